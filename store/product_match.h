// Goods that come from another shop's database: every store has its own product ids, so a
// line of goods carries a snapshot of the product's own fields, by which the receiving store
// finds its product (by main barcode, then by name in any letter case) or makes one.
//
// A `ProductMatcher` is made from the active products of one moment and answers every line
// of one document against that list; a product still to be made for an earlier line is
// found by later lines of the same document, so two lines of one unknown product make one
// product. Finding writes nothing and refuses bad snapshots before anything is made; the
// products are made afterwards, in one go. Window thread only, as the store.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/product_cache.h"
#include "store/record.h"

namespace varokan {

class DataStore;

// The product fields of a snapshot, in this order; the keys of the wire form.
extern const Texts SNAP_FIELDS;

// Sets the store's bulk flag for its life (product writes skip reloading the list) and
// clears it however the scope ends. The owner reloads the list once afterwards.
class BulkProducts {
  public:
    explicit BulkProducts(DataStore& store);
    ~BulkProducts();
    BulkProducts(const BulkProducts&) = delete;
    BulkProducts& operator=(const BulkProducts&) = delete;

  private:
    DataStore& store_;
    bool was_;
};

class ProductMatcher {
  public:
    // Indexes `active` (the active products in table order) once: the first product of each
    // trimmed main barcode and every PLU held; the first of each trimmed lower-cased name
    // when a snapshot first needs it. Holds the list until it is destroyed.
    explicit ProductMatcher(ProductList active);

    // The product of `snap` (a snapshot or a goods line; a missing key counts as null): the
    // id of the active product found, or the placeholder of a product to be made. Refuses
    // with a ValidationError a snapshot that finds nothing and has no name ("Malın adı
    // yoxdur") or carries a field value the catalogue cannot hold. Writes nothing.
    std::string find(const Record& snap);

    // Whether `found` stands for a product still to be made.
    bool is_new(const std::string& found) const;
    // The product `found` stands for as it is before the document: the store's active
    // product, or the fields a product to be made gets (its stock 0).
    const Record& product(const DataStore& store, const std::string& found) const;

    // Makes the products still to be made, in the order they were first found, in bulk mode
    // inside the caller's transaction if there is one, and gives how many it made; the
    // caller reloads the product list. Afterwards `id_of` answers their ids; the matcher
    // lets go of the list (so that the store can refresh it in place) and finds no more.
    size_t create(DataStore& store);

    // The product id of what `find` gave: itself for a found product, the made id else.
    const std::string& id_of(const std::string& found) const;

  private:
    std::string pending(const Record& snap, const std::string& name);
    const std::unordered_map<std::string, std::string>& names();

    ProductList active_;
    bool names_built_ = false;
    std::unordered_map<std::string, std::string> by_barcode_, by_name_;
    std::unordered_set<std::string> plus_;
    std::vector<Record> to_make_;
    std::unordered_map<std::string, std::string> made_;
};

}  // namespace varokan
