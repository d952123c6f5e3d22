#include "app/screens/pos/receipt_lookup.h"

#include "store/sale_number.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr std::size_t SALE_ID_CHARS = 12;

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

bool is_sale_id(const std::string& code) {
    return code.size() == SALE_ID_CHARS && code.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

SaleLookup sale_of_receipt_number(StoreInterface& store, const std::string& code) {
    SaleLookup out;
    if (is_sale_id(code)) {
        out.sale = store.get_sale(lower_ascii(code));
        if (out.sale.is_object()) out.named = 1;
        else out.sale = Record();
        return out;
    }
    const std::optional<std::string> number = typed_sale_number(code);
    if (!number) return out;
    // The sales search finds the number anywhere in an id (and in the goods' names): only
    // the ids that begin with it count.
    const Records found = store.query_sales(nullptr, nullptr, nullptr, nullptr, nullptr, lower_ascii(*number));
    for (const Record& sale : found) {
        if (sale_number(text_of(member(sale, "id"))) != *number) continue;
        if (++out.named == 1) out.sale = sale;
    }
    if (out.named != 1) out.sale = Record();
    return out;
}

}  // namespace varokan::app
