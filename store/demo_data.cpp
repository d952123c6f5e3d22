// STUB: replaced by the real implementation
#include "store/data_store.h"
#include "store/product_fields.h"
#include <stdexcept>
#include "store/demo_data.h"
namespace varokan {
Records seed_products(const std::optional<std::string>&) { throw std::logic_error("not built yet"); }
Records seed_sales(const Records&) { throw std::logic_error("not built yet"); }
}