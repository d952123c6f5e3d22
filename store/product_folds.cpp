// Folding a product's search texts.
#include "store/product_folds.h"

#include "store/product_fields.h"

namespace varokan {

// Names and codes are compared as stored, while `quick` is compared by truth, so a change from 1
// to true keeps the fold.
bool ProductFold::made_from(const Record& product) const {
    return member(product, "name") == name_value && member(product, "barcode") == barcode &&
           member(product, "alt_barcodes") == alt_barcodes && truth_of(member(product, "quick")) == quick;
}

ProductFold fold_product(const Record& product) {
    ProductFold fold;
    fold.name_value = member(product, "name");
    fold.barcode = member(product, "barcode");
    fold.alt_barcodes = member(product, "alt_barcodes");
    fold.name = fold_name(fold.name_value);
    fold.codes = bc_text(product);
    fold.quick = truth_of(member(product, "quick"));
    return fold;
}

// Clears first, so it can be called again; it must be whenever `folds` changes, or the places go
// stale.
void ProductFolds::index_quick() {
    quick.clear();
    for (size_t i = 0; i < folds.size(); ++i)
        if (folds[i].quick) quick.push_back(i);
}

ProductFolds fold_products(const Records& list) {
    ProductFolds out;
    // Only the address is kept: an equal copy of the list fails fit(), and the caller keeps the
    // list alive.
    out.list = &list;
    out.folds.reserve(list.size());
    for (const Record& p : list) out.folds.push_back(fold_product(p));
    out.index_quick();
    return out;
}

}  // namespace varokan
