// The store operations that turn a code into a product, answered from the code tables of
// the in-memory product list: no scan reaches the database.
#include "store/data_store.h"
#include "store/product_codes.h"

namespace varokan {

namespace {

std::string code_text(const Record& code) { return code.is_null() ? std::string() : text_of(code); }

}  // namespace

const ProductCodes& DataStore::product_codes() { return product_codes_.of(products()); }

Record DataStore::find_by_barcode(const Record& code) {
    return product_or_null(product_codes().find_by_barcode(code_text(code)));
}

Record DataStore::find_by_plu(const Record& plu) { return product_or_null(product_codes().find_by_plu(plu)); }

Record DataStore::find_by_scale_code(const Record& code) {
    return product_or_null(product_codes().find_by_scale_code(code));
}

Record DataStore::resolve_barcode(const Record& code) {
    const ProductCodes::Resolved r = product_codes().resolve(code_text(code), current_scale_format());
    return Record::array({product_or_null(r.product), r.qty});
}

}  // namespace varokan
