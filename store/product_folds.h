// The search texts of the in-memory product list, folded once when the list is read: each
// product's name in lower case and as a search key, and its codes joined by single
// spaces. A search over tens of thousands of goods then only compares texts. Beside them
// the places of the goods flagged for quick pick, so that the sale screen's quick-pick
// chip finds its few goods without a pass over the whole list.
//
// Threads: folding on any thread; folds once made are only read, by any thread.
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
    bool quick = false;  // flagged for quick pick
    // What the fold was made from, as stored: the name, barcode and other barcodes.
    Record name_value, barcode, alt_barcodes;

    // Whether `product` still has the name, codes and quick-pick flag this fold was made from.
    bool made_from(const Record& product) const;
};

ProductFold fold_product(const Record& product);

// The folds of one product list, position for position. `list` is the list they were made
// for: a reader given another list (a store that keeps a list of its own) must not use them.
struct ProductFolds {
    const Records* list = nullptr;
    std::vector<ProductFold> folds;
    // The places in `list` of the goods whose fold is flagged for quick pick, in list
    // order; `index_quick` makes them from the folds.
    std::vector<size_t> quick;

    bool fit(const Records& products) const {
        return list == &products && folds.size() == products.size();
    }
    void index_quick();
};

// The folds of `list`, each product folded anew, with the quick-pick places.
ProductFolds fold_products(const Records& list);

using ProductFoldList = std::shared_ptr<const ProductFolds>;

}  // namespace varokan
