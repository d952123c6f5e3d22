/*
 * Builds the stock table in one pass over the products: category, stock filter and search are
 * tested in that order, and only a product that passes all three gets a number and cells. The
 * comparison of a stock with its minimum is made in inv_level alone, and figures, filters and
 * statuses take their level from it. The caller brings the data, including the ready search texts
 * and the ids of used goods. The cells of row_values and the columns of inventory_columns have to
 * agree in order and in the warehouse flag.
 */
#include "app/screens/inventory/inventory_rows.h"

#include <cmath>
#include <utility>

#include "app/kits/text_format.h"
#include "app/screens/products/product_rows.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::app {

namespace {

double stock_of(const Record& p) { return number_of(member(p, "stock")); }
double min_of(const Record& p) { return number_of(member(p, "min_stock")); }
bool used_product(const Record& p, const UsedIds& used) { return used.count(text_of(member(p, "id"))) > 0; }

// The search of one product: its name as the catalogue's name search finds it, its
// category in lower case, or its codes. Codes are compared in lower case too, so that a
// code stored with capital letters is found by what the search lower-cased.
bool search_finds(const NameQuery& query, const std::string& q, const Record& p, const ProductFold* fold) {
    // Without ready search texts the name is folded here, for this one product.
    const bool by_name = fold ? query.finds(fold->name) : query.finds(fold_name(member(p, "name")));
    if (by_name) return true;
    // Only the category is lower-cased here; `q` must already be, or a capital letter in it would
    // never match.
    if (pylower(text_of(member(p, "category"))).find(q) != std::string::npos) return true;
    // Worked out only after name and category have failed. The search is for a part of the text,
    // so some digits from the middle of a code are enough.
    const std::string codes = fold ? fold->codes : fold_product(p).codes;
    return pylower(codes).find(q) != std::string::npos;
}

Record row_values(int64_t n, const Record& p, const InvStatus& status, bool wh) {
    // A missing barcode shows a dash and not an empty cell.
    const std::string barcode = text_of(member(p, "barcode"));
    Record values = Record::array({n, member(p, "name"), member(p, "category"),
                                   barcode.empty() ? std::string("—") : barcode,
                                   fmt_money(member(p, "price")),
                                   fmt_qty(member(p, "stock")) + " " + text_of(member(p, "unit"))});
    // The pair stands between stock and status, which makes nine cells in warehouse mode and seven
    // otherwise.
    if (wh) {
        values.push_back(fmt_qty(wh_qty(p)));
        values.push_back(fmt_qty(store_qty(p)));
    }
    values.push_back(status.text);
    return values;
}

}  // namespace

const Texts& INV_STOCK_FILTERS() {
    static const Texts values{INV_ALL_STOCK, INV_LOW_STOCK, INV_OUT_OF_STOCK, INV_NEVER_RECEIVED};
    return values;
}

InvLevel inv_level(double stock, double min_stock) {
    // The order of the tests matters: a stock of 0 with a minimum of 5 is Out and not Low. With a
    // minimum of 5, a stock of 5 is Low and 5.1 is Normal; with a minimum of 0 no stock is ever
    // Low.
    if (stock <= 0) return InvLevel::Out;
    if (stock <= min_stock) return InvLevel::Low;
    return InvLevel::Normal;
}

InvFigures inventory_figures(const Records& products, const Records& expiring) {
    InvFigures f;
    f.total = static_cast<int64_t>(products.size());
    for (const Record& p : products) {
        const double stock = stock_of(p);
        // A product has one level, so no product is counted on both the low and the out card.
        const InvLevel level = inv_level(stock, min_of(p));
        if (level == InvLevel::Low) ++f.low;
        if (level == InvLevel::Out) ++f.out;
        // Valued at the selling price, unlike expiry_value, which uses cost. A stock of -2 at a
        // price of 5 takes 10 off the sum.
        f.value += number_of(member(p, "price")) * stock;
    }
    for (const Record& e : expiring) (number_of(member(e, "left")) < 0 ? f.expired : f.soon) += 1;
    // An empty list hides the card, whether nothing expires or the caller could not read the list.
    f.expiring = !expiring.empty();
    return f;
}

// Lets the caller leave out reading the used ids, which only this one filter looks at.
bool inv_filter_needs_used(const std::string& filter) { return filter == INV_NEVER_RECEIVED; }

bool inv_stock_passes(const Record& p, const std::string& filter, const UsedIds& used) {
    const InvLevel level = inv_level(stock_of(p), min_of(p));
    if (filter == INV_LOW_STOCK) return level == InvLevel::Low;
    if (filter == INV_OUT_OF_STOCK) return level == InvLevel::Out;
    // With an empty `used` this would list the same goods as "Tükənmiş", so the caller has to
    // supply the ids for this filter.
    if (filter == INV_NEVER_RECEIVED) return level == InvLevel::Out && !used_product(p, used);
    return true;
}

InvStatus inv_status(double stock, double min_stock) {
    switch (inv_level(stock, min_stock)) {
        case InvLevel::Out:
            // Both are the same level and colour; only the text tells a stock below zero from one
            // at zero.
            return stock < 0 ? InvStatus{"Mənfi", "red"} : InvStatus{"Tükənib", "red"};
        case InvLevel::Low:
            return {"Azdır", "amber"};
        case InvLevel::Normal:
            break;
    }
    return {"Normal", ""};
}

std::vector<TableRow> inventory_rows(const Records& products, const ProductFolds* folds,
                                     const InvFilters& filters, const UsedIds& used, bool wh) {
    // Lowered once for the whole pass; the name query and the searches in category and codes use
    // the same text.
    const std::string q = pylower(filters.search);
    const NameQuery query(q);
    const bool every_category = filters.category.empty() || filters.category == PR_ALL_CATEGORIES;
    // The search texts are paired with the products by index, so they are used only when they fit
    // this very list; otherwise a product would be searched by another one's name.
    const bool use_folds = folds && folds->fit(products);
    std::vector<TableRow> rows;
    int64_t n = 0;
    for (size_t i = 0; i < products.size(); ++i) {
        const Record& p = products[i];
        if (!every_category && text_of(member(p, "category")) != filters.category) continue;
        if (!inv_stock_passes(p, filters.stock, used)) continue;
        if (!q.empty() && !search_finds(query, q, p, use_folds ? &folds->folds[i] : nullptr)) continue;
        const InvStatus status = inv_status(stock_of(p), min_of(p));
        // The number rises only for a row that is kept, so the numbers have no gaps: if the first
        // and fourth products pass, they show 1 and 2. The row id is the product id, by which the
        // screen finds its selected goods again.
        TableRow row{text_of(member(p, "id")), row_values(++n, p, status, wh), {}};
        // The normal level has an empty tag, which is not added to the row.
        if (!status.tag.empty()) row.tags.push_back(status.tag);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string inv_sel_text(size_t n, size_t k) {
    // Without rows the selection does not matter. One selected row still shows the hint about keys
    // and clicks, and the count appears from two on.
    if (n == 0) return "Məhsul tapılmadı";
    if (k > 1) return std::to_string(n) + " mal  •  seçilib: " + std::to_string(k);
    return std::to_string(n) + " mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar";
}

ColumnDefs inventory_columns(bool wh) {
    ColumnDefs cols{{"n", "№", 50, "w", false},
                    {"name", "Məhsul", 320, "w", true},
                    {"cat", "Kateqoriya", 150, "w", true},
                    {"barcode", "Barkod", 140, "w", false},
                    {"price", "Qiymət", 100, "e", false},
                    {"stock", wh ? "Stok (cəmi)" : "Stok", 100, "e", false}};
    if (wh) {
        // Inserted at the place where row_values puts the two quantities, before the status.
        cols.push_back({"wh", "Anbarda", 90, "e", false});
        cols.push_back({"st", "Mağazada", 90, "e", false});
    }
    cols.push_back({"status", "Status", 90, "center", false});
    return cols;
}

}  // namespace varokan::app
