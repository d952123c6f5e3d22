// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
#include "store/scale_barcodes.h"
namespace varokan {
Record DataStore::scale_format() { throw std::logic_error("not built yet"); }
Record DataStore::apply_scale_format() { return Record::object(); }
std::string DataStore::scale_mode() { return "weight"; }
std::string plu_key(const Record&) { throw std::logic_error("not built yet"); }
}