// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
namespace varokan {
int64_t DataStore::set_logo(const std::optional<std::string>&, const Bytes&) { throw std::logic_error("not built yet"); }
Bytes DataStore::logo_png() { throw std::logic_error("not built yet"); }
Record DataStore::logo_cfg() { throw std::logic_error("not built yet"); }
}