// The barcode look-up of the scan entry: every main and additional barcode of the product
// list mapped to its product id, built once per product list the store hands out (the list
// is immutable, so a new version is a new list) and asked in constant time per scan.
#pragma once

#include <string>
#include <unordered_map>

#include "store/store_interface.h"

namespace varokan::app {

class BarcodeIndex {
  public:
    // The id of the product whose barcode is exactly `code` in `list`; "" when none. A
    // main barcode wins over another product's additional one; among equal kinds the
    // first product in list order wins.
    std::string find(const ProductList& list, const std::string& code);

  private:
    void build(const ProductList& list);
    ProductList built_;  // the list the map was built from
    std::unordered_map<std::string, std::string> ids_;
};

}  // namespace varokan::app
