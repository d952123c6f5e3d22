// The rows of the product screen's table, without a window: which products the search,
// category and supplier filters keep, the eleven cells of a product row and of a category
// folder row, the rows of the four views (by name, newest first, category folders, weighed
// goods by PLU) and the texts of the info line, the stock cell, the supplier filter and
// the deleting of goods without movements.
//
// Pure functions over the store's product list; safe on any thread.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/product_folds.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

inline constexpr const char* PR_ALL_CATEGORIES = "Bütün kateqoriyalar";
inline constexpr const char* PR_ALL_SUPPLIERS = "Bütün firmalar";
inline constexpr const char* PR_NO_SUPPLIER = "Firmasız";
inline constexpr const char* PR_OTHER_CATEGORY = "Digər";

// The values of a category filter: every category first, then the store's categories.
Texts category_choices(StoreInterface& store);

// The view ids of the table.
inline constexpr const char* VIEW_LIST = "list";
inline constexpr const char* VIEW_DESC = "desc";
inline constexpr const char* VIEW_CATS = "cats";
inline constexpr const char* VIEW_PLU = "plu";

// The three toolbar filters.
struct ProductFilter {
    std::string q;                            // the search text as typed
    std::string category = PR_ALL_CATEGORIES;
    std::string supplier = PR_ALL_SUPPLIERS;  // "" counts as every supplier
};

// Product id -> supplier name, as the store's supplier map gives it, for look-ups by id.
using SupplierIndex = std::unordered_map<std::string, std::string>;
SupplierIndex supplier_index(const Record& map);

// What the cells of one refresh share: read once, used for every row.
struct ProductCellTexts {
    std::string vat_label = "18%";  // the VAT cell of a product with VAT
    bool wh = false;                // the shop keeps a warehouse apart
    // The margin / markup cell of cost and price.
    std::function<std::string(std::optional<double>, std::optional<double>)> pct;
    const SupplierIndex* suppliers = nullptr;
};

// The products of `list` that the filters keep, in the list's order. The search finds a
// name (case and spelling folded as everywhere), a piece of any barcode whatever the letter
// case of query or code, or the PLU number without its leading zeros.
// `folds`, when given and made for `list`, holds the names and codes folded beforehand.
std::vector<const Record*> kept_products(const Records& list, const ProductFilter& filter,
                                         const SupplierIndex& suppliers, const ProductFolds* folds = nullptr);

// `red` for a product sold below zero or costing more than it sells for, else nothing.
Texts red_tag(const Record& p);
// The stock cell: the total and its unit, and in warehouse mode with a warehouse part
// above 0 the split "  (mağaza 7 · anbar 5)".
std::string stock_text(const Record& p, bool wh);
// The PLU cell: a weighed product's all-digit PLU as its number, else "—".
std::string plu_cell(const Record& p);
// The eleven cells of a product row; `n` is its number (an integer or "3.1").
Record product_cells(const ProductCellTexts& t, const Record& n, const Record& p,
                     const std::string& indent = "");

// Products in name order: Unicode lower case compared by code point, stable.
void sort_by_name(std::vector<const Record*>& products);

// The rows of the flat views: `list` by name, `desc` newest first numbered downwards,
// `plu` the weighed goods with a PLU in PLU order.
std::vector<TableRow> list_rows(std::vector<const Record*> kept, const ProductCellTexts& t);
std::vector<TableRow> desc_rows(const std::vector<const Record*>& kept, const ProductCellTexts& t);
std::vector<const Record*> plu_products(const std::vector<const Record*>& kept);
std::vector<TableRow> plu_rows(const std::vector<const Record*>& listed, const ProductCellTexts& t);
// The info line of the PLU view: the count, the largest PLU and the free numbers below it.
std::string plu_info(const std::vector<const Record*>& listed);

// One category folder of the folder view with its products in name order.
struct ProductFolder {
    std::string name;
    std::vector<const Record*> products;
};
std::vector<ProductFolder> product_folders(std::vector<const Record*> kept);
// A folder row with its children (empty while closed). `rule` is the category's rule
// (`disc`, `bonus`), null for none; `row_counter` counts every row inserted so far and
// decides the zebra stripes of the product rows.
struct FolderRow {
    TableRow row;
    std::vector<TableRow> children;
};
FolderRow folder_row(const ProductFolder& folder, int number, bool open, const Record& rule,
                     const ProductCellTexts& t, int& row_counter);
std::string cats_info(size_t folders, size_t products);

// The info line of the list views: `shown` rows on view, `selected` product rows chosen.
std::string selection_info(size_t shown, size_t selected);

// The supplier filter's choices: every firm, no firm, then the names of `suppliers`.
Texts supplier_values(const Records& suppliers);

// The deleting question for `count` products and the report of its outcome.
std::string delete_question(size_t count);
std::string delete_report(const Texts& deleted, const Texts& kept);

}  // namespace varokan::app
