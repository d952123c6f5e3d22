// Which product a scanned or typed code stands for: main and additional barcodes, the
// UPC-A / EAN-13 twin of a code, the GTIN inside a GS1 text, box barcodes, PLU numbers and
// the item code of a weight-scale barcode.
//
// `ProductCodes` holds lookup tables built once over one immutable product list, so a scan
// costs a few hash look-ups whatever the size of the shop. Wherever a rule takes "the first
// product" it is the first in list order. The pointers it answers point into the list it
// holds and stay valid while that list lives (a caller that keeps one keeps the list).
//
// Threads: any thread once built; the tables never change after construction.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "store/record.h"
#include "store/scale_barcodes.h"

namespace varokan {

using ProductList = std::shared_ptr<const Records>;

// The code without white space or the ASCII separators 28..31 at either end (a GS1 group
// separator around a scan goes too).
std::string strip_code(const std::string& code);

// The other form of one UPC number: the 12 digits after the 0 of a 13-digit code that
// begins with 0, or 0 put in front of a 12-digit code; "" for any other code.
std::string code_twin(const std::string& code);

// A weight-scale barcode read with the format: the item code (digits after the prefix, as
// many as the format's code length, leading zeros kept) and the value after it up to the
// 12th digit (grams). None unless the stripped code is 13 digits that begin with one of the
// format's prefixes, the longest prefix tried first. The check digit is not verified.
struct ScaleReading {
    std::string item;
    long long value = 0;
};
std::optional<ScaleReading> parse_scale_barcode(const std::string& code, const ScaleFormat& format);
std::optional<ScaleReading> parse_scale_barcode(const std::string& code);  // program-wide format

// A short scale code: 1 to 6 digits once the code is stripped.
bool is_scale_code(const std::string& code);

class ProductCodes {
  public:
    explicit ProductCodes(ProductList list);
    const ProductList& list() const { return list_; }

    // The first product whose main barcode is exactly `code` (no folding on either side).
    const Record* by_main(const std::string& code) const { return find(main_, code); }
    // The first product whose box barcode is exactly `code`.
    const Record* by_box(const std::string& code) const { return find(box_, code); }

    // The product a code stands for: a GS1 text by its GTIN (unless some product carries
    // the whole text as its barcode), else the main barcode, the twin's main barcode, then
    // an additional barcode equal to the code or its twin. Null for a blank code.
    const Record* find_by_barcode(const std::string& code) const;
    // The first product whose PLU has the same PLU key as `plu`; null for an empty key.
    const Record* find_by_plu(const Record& plu) const;
    // The first weighed product whose own barcode is a short scale code (1 to 6 digits) of
    // the same PLU key as `code`, else `find_by_plu` of it.
    const Record* find_by_scale_code(const Record& code) const;

    // A scanned code as (product, quantity): a piece product found by its barcode gives 1;
    // a weight barcode with a right check digit whose item code finds a product gives its
    // grams in kilograms (1 for a value of 0, never below 0.001): a mistyped digit must not
    // sell another weight; else the barcode's product (weighed ones too) with 1; (null, 0)
    // when nothing matches.
    struct Resolved {
        const Record* product = nullptr;
        double qty = 0.0;
    };
    Resolved resolve(const std::string& code, const ScaleFormat& format) const;

    // Takes `list` over when its products carry, position by position, the same codes as
    // the list the tables were built from (a sale changes stock, not codes), so the tables
    // need not be built again; false, changing nothing, when some code differs.
    bool take_over(const ProductList& list);

  private:
    // Code text -> position of the first product in the list that has it.
    using Table = std::unordered_map<std::string, uint32_t>;
    const Record* find(const Table& table, const std::string& code) const;
    // The plain lookup of a code that is no GS1 text.
    const Record* find_plain(const std::string& code) const;

    ProductList list_;
    Table main_, alt_, box_, plu_, scale_;
};

// The tables of the list a store hands out now, built again only when it hands out a list
// whose codes differ (a new product version is a new list; one whose codes are all as they
// were is taken over) or the scale format changed. Window thread only.
class ProductCodesCache {
  public:
    const ProductCodes& of(const ProductList& list);

  private:
    std::unique_ptr<ProductCodes> codes_;
    ScaleFormat format_;  // the scale format the tables were built under
};

// A product as an operation answers it over the LAN: a copy of the record, null for none.
inline Record product_or_null(const Record* p) { return p ? *p : Record(); }

// The answers of the store's code operations over the tables of a product list, as the
// store gives them and as a LAN till whose server is away gives them from its own list: the
// product (null for none) of a barcode, a PLU and a scale code, and a scan resolved as
// [product, quantity] under the program-wide scale format.
Record product_of_barcode(const ProductCodes& codes, const Record& code);
Record product_of_plu(const ProductCodes& codes, const Record& plu);
Record product_of_scale_code(const ProductCodes& codes, const Record& code);
Record resolved_scan(const ProductCodes& codes, const Record& code);

}  // namespace varokan
