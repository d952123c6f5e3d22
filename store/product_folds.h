// The search texts of the in-memory product list, folded once when the list is read: each
// product's name in lower case and as a search key, and its codes joined by single
// spaces. A search over tens of thousands of goods then only compares texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "store/text_fold.h"

namespace varokan {

struct ProductFold {
    FoldedName name;
    std::string codes;  // the main barcode and the other codes, as bc_text() joins them
    // What the fold was made from, as stored: the name, barcode and other barcodes.
    Record name_value, barcode, alt_barcodes;

    // Whether `product` still has the name and codes this fold was made from.
    bool made_from(const Record& product) const;
};

ProductFold fold_product(const Record& product);

// The folds of one product list, position for position. `list` is the list they were made
// for: a reader given another list (a store that keeps a list of its own) must not use them.
struct ProductFolds {
    const Records* list = nullptr;
    std::vector<ProductFold> folds;

    bool fit(const Records& products) const {
        return list == &products && folds.size() == products.size();
    }
};

using ProductFoldList = std::shared_ptr<const ProductFolds>;

}  // namespace varokan
