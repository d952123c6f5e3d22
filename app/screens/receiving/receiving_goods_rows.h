// The rows of the receiving screen's goods lists: every active product, and the goods of
// one supplier with their last purchase. Both lists search the same way (the name, any
// part of a barcode, the category) and sort by the lower-cased name, and a product with
// stock below zero is drawn in red. Pure functions of the lists they are given.
#pragma once

#include <string>
#include <vector>

#include "app/kits/list_picker.h"
#include "app/list_tables/table_kit.h"
#include "store/product_folds.h"
#include "store/record.h"

namespace varokan::app {

// One product to show with the search texts made from it; `fold` belongs to the list the
// caller keeps, and `entry` is the supplier's purchase record (null in the all-goods list).
struct GoodsItem {
    const Record* product = nullptr;
    const ProductFold* fold = nullptr;
    const Record* entry = nullptr;
};

// The places in `items` that the search `q` (trimmed and lower-cased) finds, in ascending
// order of the lower-cased name; equal names keep their order. An empty `q` finds all.
std::vector<size_t> goods_found(const std::vector<GoodsItem>& items, const std::string& q);

// The columns of the all-goods list and of the supplier's goods list.
ColumnDefs goods_columns();
ColumnDefs supplier_goods_columns();

// The rows of both lists for the search `q`; a row's id is the product id and its payload
// the product record.
PickerRows goods_rows(const std::vector<GoodsItem>& items, const std::string& q);
PickerRows supplier_goods_rows(const std::vector<GoodsItem>& items, const std::string& q);

// The date of a stored time as DD.MM.YYYY ("2024-05-01T14:03:07" -> "01.05.2024"); "—"
// for a text too short to hold a date.
std::string receipt_day(const std::string& created_at);

}  // namespace varokan::app
