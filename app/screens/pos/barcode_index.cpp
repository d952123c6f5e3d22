#include "app/screens/pos/barcode_index.h"

#include "store/product_fields.h"

namespace varokan::app {

void BarcodeIndex::build(const ProductList& list) {
    ids_.clear();
    built_ = list;
    if (!list) return;
    for (const Record& p : *list) {
        const std::string code = text_of(member(p, "barcode"));
        if (!code.empty()) ids_.emplace(code, text_of(member(p, "id")));
    }
    for (const Record& p : *list)
        for (const std::string& code : alt_codes(p))
            if (!code.empty()) ids_.emplace(code, text_of(member(p, "id")));
}

std::string BarcodeIndex::find(const ProductList& list, const std::string& code) {
    if (code.empty()) return "";
    if (list != built_) build(list);
    const auto it = ids_.find(code);
    return it == ids_.end() ? "" : it->second;
}

}  // namespace varokan::app
