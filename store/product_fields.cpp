// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
const Texts PRODUCT_FIELDS = {};
const Record PRODUCT_DEFAULTS = Record::object();
Texts split_barcodes(const Record&) { throw std::logic_error("not built yet"); }
Texts alt_codes(const Record&) { throw std::logic_error("not built yet"); }
std::string bc_text(const Record&) { throw std::logic_error("not built yet"); }
}