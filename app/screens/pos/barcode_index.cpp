/*
 * Looks a scanned code up, giving "" at once when it is empty or strip_code would alter it.
 */
#include "app/screens/pos/barcode_index.h"

namespace varokan::app {

std::string BarcodeIndex::find(const ProductList& list, const std::string& code) {
    if (code.empty() || code != strip_code(code)) return "";
    const Record* p = codes(list).find_by_barcode(code);
    return p ? text_of(member(*p, "id")) : "";
}

}  // namespace varokan::app
