// Folding a product's search texts.
#include "store/product_folds.h"

#include "store/product_fields.h"

namespace varokan {

bool ProductFold::made_from(const Record& product) const {
    return member(product, "name") == name_value && member(product, "barcode") == barcode &&
           member(product, "alt_barcodes") == alt_barcodes;
}

ProductFold fold_product(const Record& product) {
    ProductFold fold;
    fold.name_value = member(product, "name");
    fold.barcode = member(product, "barcode");
    fold.alt_barcodes = member(product, "alt_barcodes");
    fold.name = fold_name(fold.name_value);
    fold.codes = bc_text(product);
    return fold;
}

}  // namespace varokan
