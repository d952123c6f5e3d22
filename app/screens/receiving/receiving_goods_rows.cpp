/*
 * Filters and sorts the goods, then turns the places found into picker rows. Both row builders go
 * through goods_found, so the two lists search and sort alike and differ only in their columns.
 * The search works on positions, and each row builder follows them back to the caller's records,
 * which must stay alive during the call. Each row carries its product as payload, and its values
 * are matched to the columns by position.
 */
#include "app/screens/receiving/receiving_goods_rows.h"

#include <algorithm>
#include <utility>

#include "app/kits/text_format.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/reading_order.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const NONE = "—";

// `q` must already be lower-cased, since it is compared as it stands with the codes and the
// lowered category. The category comes last because it is lowered anew at each check, while the
// name and codes are ready in the fold.
bool finds(const NameQuery& query, const std::string& q, const GoodsItem& item) {
    if (query.finds(item.fold->name)) return true;
    if (item.fold->codes.find(q) != std::string::npos) return true;
    return pylower(text_of(member(*item.product, "category"))).find(q) != std::string::npos;
}

std::string stock_text(const Record& p) {
    return fmt_qty(member(p, "stock")) + " " + text_of(member(p, "unit"));
}

Texts red_when_short(const Record& p) {
    // Only a stock below zero is red; exactly zero stays plain.
    return number_of(member(p, "stock")) < 0 ? Texts{"red"} : Texts{};
}

PickerRow row_of(const Record& p, Record values) {
    return {text_of(member(p, "id")), std::move(values), red_when_short(p), p};
}

}  // namespace

std::vector<size_t> goods_found(const std::vector<GoodsItem>& items, const std::string& q) {
    std::vector<size_t> out;
    out.reserve(items.size());
    // Built once and used for every item of this search.
    const NameQuery query(q);
    for (size_t i = 0; i < items.size(); ++i)
        if (q.empty() || finds(query, q, items[i])) out.push_back(i);
    // In the Azerbaijani alphabet, as every list sorted for reading.
    sort_for_reading(out, [&items](size_t i) { return items[i].fold->name.lower; });
    return out;
}

ColumnDefs goods_columns() {
    // The order here must match the array built in goods_rows, which carries no column names; a
    // column moved in one place must move in the other.
    return {{"n", "Məhsul", 320, "w", true},   {"b", "Barkod", 130, "w", false},
            {"c", "Kateqoriya", 120, "w", false}, {"s", "Stok", 90, "e", false},
            {"m", "Maya", 80, "e", false},        {"p", "Satış", 80, "e", false}};
}

ColumnDefs supplier_goods_columns() {
    // Tied in the same way to the array in supplier_goods_rows.
    return {{"n", "Məhsul", 320, "w", true},     {"b", "Barkod", 130, "w", false},
            {"s", "Stok", 90, "e", false},         {"lc", "Son alış", 90, "e", false},
            {"ld", "Son tarix", 100, "center", false}, {"p", "Satış", 80, "e", false}};
}

PickerRows goods_rows(const std::vector<GoodsItem>& items, const std::string& q) {
    PickerRows rows;
    for (size_t i : goods_found(items, q)) {
        const Record& p = *items[i].product;
        rows.push_back(row_of(p, Record::array({text_of(member(p, "name")), text_of(member(p, "barcode")),
                                                text_of(member(p, "category")), stock_text(p),
                                                fmt_money(member(p, "cost")), fmt_money(member(p, "price"))})));
    }
    return rows;
}

PickerRows supplier_goods_rows(const std::vector<GoodsItem>& items, const std::string& q) {
    PickerRows rows;
    for (size_t i : goods_found(items, q)) {
        const Record& p = *items[i].product;
        // An item without a purchase record reads from an empty one, so the null pointer is never
        // followed. The reference keeps the temporary alive to the end of this pass.
        const Record& entry = items[i].entry ? *items[i].entry : Record();
        const double last_cost = number_of(member(entry, "last_cost"));
        const std::string last_date = text_of(member(entry, "last_date"));
        // A last cost of 0 is shown as "—", not as a zero amount, and so is an empty last date.
        rows.push_back(row_of(p, Record::array({text_of(member(p, "name")), text_of(member(p, "barcode")),
                                                stock_text(p), last_cost == 0 ? NONE : fmt_money(last_cost),
                                                last_date.empty() ? NONE : receipt_day(last_date),
                                                fmt_money(member(p, "price"))})));
    }
    return rows;
}

std::string receipt_day(const std::string& created_at) { return dmy_text(created_at, NONE); }

}  // namespace varokan::app
