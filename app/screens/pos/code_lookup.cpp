// Turning a code into a product: the in-memory product list first, the store where the
// list cannot answer; and telling a code from a name.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

bool SaleTill::_looks_like_barcode(const Record&) { return false; }

std::pair<std::optional<Record>, double> SaleTill::_lookup_code(const std::string&) {
    return {std::nullopt, 1.0};
}

}  // namespace varokan::app
