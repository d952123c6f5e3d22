// Turning a code into a product: the in-memory product list first, the store where the
// list cannot answer; and telling a code from a name.
#include <algorithm>
#include <exception>

#include "app/screens/pos/scan_entry.h"
#include "store/product_codes.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ScanEntry::_looks_like_barcode(const Record& text) {
    const std::string t = trim(text.is_null() ? std::string() : text_of(text));
    const size_t digits = static_cast<size_t>(std::count_if(t.begin(), t.end(), is_digit));
    if (!t.empty() && digits == t.size() && t.size() >= 6 && t.size() <= 14) return true;
    return t.size() >= 8 && t.find(' ') == std::string::npos && digits >= 1 && digits >= t.size() / 2;
}

// The list's own answer comes from the code tables (a few hash look-ups, whatever the size
// of the shop); the store is asked only for a code the list does not know, so a LAN
// client answers a known barcode without a request to its server.
std::pair<std::optional<Record>, double> ScanEntry::_lookup_code(const std::string& text) {
    const std::string code = trim(text);
    const ProductCodes& codes = _barcodes.codes(store().products());
    const Record* p = code.empty() ? nullptr : codes.by_main(code);
    if (!p && !code.empty()) p = codes.find_by_barcode(code);
    if (!p) {
        if (const auto reading = parse_scale_barcode(code)) p = codes.find_by_scale_code(reading->item);
    }
    if (p) return {*p, 1.0};
    try {
        const Record r = store().resolve_barcode(code);
        const Record& product = r.is_array() && !r.empty() ? r[0] : Record();
        if (!product.is_object()) return {std::nullopt, r.is_array() && r.size() > 1 ? number_of(r[1]) : 0.0};
        return {product, number_of(r[1], 1.0)};
    } catch (const std::exception&) {
        return {std::nullopt, 0.0};
    }
}

}  // namespace varokan::app
