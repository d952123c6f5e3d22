// The scan entry's code look-up: the code tables of the product list the store hands out
// now (store/product_codes.h), built once per list (the list is immutable, so a new
// version is a new list) and asked in constant time per scan.
#pragma once

#include <string>

#include "store/product_codes.h"
#include "store/store_interface.h"

namespace varokan::app {

class BarcodeIndex {
  public:
    // The code tables of `list`.
    const ProductCodes& codes(const ProductList& list) { return cache_.of(list); }
    // The id of the product whose barcode is exactly `code` in `list`; "" when none. A
    // main barcode wins over another product's additional one; among equal kinds the
    // first product in list order wins. The UPC-A / EAN-13 twin and the GTIN of a GS1
    // text count as the code.
    std::string find(const ProductList& list, const std::string& code);

  private:
    ProductCodesCache cache_;
};

}  // namespace varokan::app
