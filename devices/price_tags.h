// Shelf price tags on A4 sheets: a fixed grid of tags (36, 24 or 10 a sheet), each with
// dashed cut marks around its cell, the shop name, the product name on at most two lines,
// the price with the manat sign and the unit, the old price struck through, a barcode
// with its digits and a date. Lengths are millimetres of paper at the pages' resolution;
// type sizes follow the tag size. The pages are drawn one at a time when asked for
// (page_source.h), so a job of thousands of tags costs one page of memory.
//
// Threads: any thread; a PriceTagPages is read-only once made.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "devices/page_source.h"
#include "store/record.h"

namespace varokan::devices {

struct A4TagSize {
    std::string_view key;
    std::string_view label;
    int cols;
    int rows;
};
// The tag sizes in the order the price-tag window offers them.
inline constexpr std::array<A4TagSize, 3> A4_TAG_SIZES = {{
    {"s4", "Kiçik", 4, 9},
    {"s3", "Orta", 3, 8},
    {"s2", "Böyük", 2, 5},
}};

// The font of a tag text at `px` pixels (at least 6): Segoe UI (or its stand-in), Arial,
// DejaVu Sans, Liberation Sans, regular or bold, the first installed.
Font tag_font(double px, bool bold = false);

// The price-tag pages of `items` (LabelItem records: qty, store, name, price, old, unit,
// weighed, barcode, date) in `size` ("s4", "s3", "s2"; any other code the "s3" grid) at
// `dpi`. Each item gives its `qty` tags (a whole number, at least 1), in order, filling the
// cells left to right and top to bottom; an empty list gives one blank page. Every tag is
// drawn within its own cell. The manat sign is "₼" when the currency font has it, else
// "AZN". EAN-13 only for a right check digit, Code 128 for other codes; a code with a
// character outside printable ASCII gets its digits line but no bars.
class PriceTagPages : public PageSource {
  public:
    PriceTagPages(std::vector<Record> items, std::string size = "s3", int dpi = 200);

    int count() const override;
    int width() const override { return pw_; }
    int height() const override { return ph_; }
    int dpi() const override { return dpi_; }
    void draw(int k, Canvas& canvas) const override;

    int tags() const { return static_cast<int>(cells_.size()); }
    int per_page() const { return cols_ * rows_; }

  private:
    void draw_tag(const Record& item, double x0, double y0, Canvas& canvas) const;

    std::vector<Record> items_;
    std::vector<int> cells_;  // the item of each tag
    std::string size_;
    int dpi_;
    double mm_;
    int pw_, ph_, cols_, rows_, margin_, cw_, ch_;
};

}  // namespace varokan::devices
