/*
 * Turns the store's grouped list into flat lines, one per item, and derives everything shown or
 * sent from those lines: table cells, search matches, the info text, the message and the A4 sheet.
 * Product fields are read from the line's record each time, while the quantity to order is text of
 * its own, so it can differ from the record. The functions keep no state. Both order outputs sort
 * a copy, so the caller's lines stay in their order.
 */
#include "app/screens/inventory/reorder_lines.h"

#include <algorithm>

#include "app/kits/text_format.h"
#include "app/screens/pos/cart_input.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

std::string qty_unit(const std::string& qty, const ReorderLine& line) {
    return qty + " " + text_of(member(line.it, "unit"));
}

std::string lower_name(const ReorderLine& line) { return pylower(text_of(member(line.it, "name"))); }

// The lines ordered by supplier name as plain bytes, keeping their order otherwise.
ReorderLines by_supplier(ReorderLines lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const ReorderLine& a, const ReorderLine& b) { return a.sup < b.sup; });
    return lines;
}

}  // namespace

bool ReorderLine::relevant() const {
    const Record& r = member(it, "relevant");
    return r.is_null() || truth_of(r);
}

ReorderLines reorder_lines(const Record& grouped) {
    ReorderLines lines;
    if (!grouped.is_object()) return lines;
    for (const auto& [sup, items] : grouped.items()) {
        // A group whose value is not an array is skipped, and the other groups still give their
        // lines.
        if (!items.is_array()) continue;
        for (const Record& it : items) lines.push_back(ReorderLine{sup, it, true, fmt_qty(member(it, "qty"))});
    }
    return lines;
}

ColumnDefs reorder_columns() {
    return {{"chk", "✓", 40, "center", false},    {"sup", "Firma", 170, "w", true},
            {"name", "Mal", 280, "w", true},       {"stock", "Stok", 80, "e", false},
            {"min", "Min", 60, "e", false},        {"qty", "Sifariş ✎", 90, "e", false}};
}

Record reorder_row_vals(const ReorderLine& line) {
    return Record::array({line.on ? "☑" : "☐", line.sup, text_of(member(line.it, "name")),
                          qty_unit(fmt_qty(member(line.it, "stock")), line), fmt_qty(member(line.it, "min_stock")),
                          line.on ? qty_unit(line.qty, line) : ""});
}

std::string reorder_query(const std::string& typed) { return pylower(trim(typed)); }

// The relevance check comes first, so a search does not bring up a hidden line unless `all` is on.
// The query may match either the product or the supplier name.
bool reorder_visible(const ReorderLine& line, const std::string& query, bool all) {
    if (!all && !line.relevant()) return false;
    if (query.empty()) return true;
    return lower_name(line).find(query) != std::string::npos || pylower(line.sup).find(query) != std::string::npos;
}

// An empty choice gives false, because all_of holds for no elements. With one line on and one off
// the result is true, so a mixed choice is first ticked as a whole.
bool reorder_toggle_to(const std::vector<const ReorderLine*>& lines) {
    return !std::all_of(lines.begin(), lines.end(), [](const ReorderLine* l) { return l->on; });
}

std::optional<double> reorder_typed_qty(const std::string& typed) {
    const std::optional<double> n = read_typed_decimal(typed);
    if (!n || *n < 0) return std::nullopt;
    // Negative zero passes the check above because it is not below 0; this turns it into plain 0,
    // so no minus sign can show up in the text.
    return *n == 0 ? 0.0 : *n;
}

std::string reorder_info(size_t visible, size_t ticked, size_t hidden, bool all) {
    std::string text = std::to_string(visible) + " mal  •  sifarişdə: " + std::to_string(ticked);
    if (hidden > 0 && !all)
        text += "  •  minimumu olmayan " + std::to_string(hidden) + " tükənmiş mal gizlədilib";
    return text;
}

std::string reorder_text(const ReorderLines& chosen, const std::string& shop, const std::string& dmy) {
    if (chosen.empty()) return "";
    std::string text = (shop.empty() ? std::string("Varokan") : shop) + " — SİFARİŞ\n" + dmy + "\n";
    // Starts without a value, so the first line always opens a group, even when its supplier name
    // is empty. The blank line between groups is added only once a group has been set.
    std::optional<std::string> group;
    // Headings are written when the supplier changes from one line to the next, so equal suppliers
    // must stand together; without the sort a supplier could get several headings.
    for (const ReorderLine& line : by_supplier(chosen)) {
        if (line.sup != group) {
            if (group) text += "\n";
            text += "\n*" + line.sup + "*";
            group = line.sup;
        }
        text += "\n- " + text_of(member(line.it, "name")) + ": " + qty_unit(line.qty, line);
    }
    return text;
}

A4Request reorder_a4(const ReorderLines& chosen, const std::string& dmy, const std::string& ymd) {
    ReorderLines lines = chosen;
    std::stable_sort(lines.begin(), lines.end(), [](const ReorderLine& a, const ReorderLine& b) {
        // The supplier decides first and the lower-cased name only within one supplier; lines
        // equal in both keep the order they were chosen in.
        if (a.sup != b.sup) return a.sup < b.sup;
        return lower_name(a) < lower_name(b);
    });
    A4Request req;
    req.title = "SİFARİŞ SİYAHISI";
    req.meta = {{"Tarix:", dmy}, {"Mal sayı:", static_cast<int64_t>(lines.size())}};
    req.headers = {"№", "Firma", "Mal", "Barkod", "Stok", "Sifariş"};
    int64_t n = 0;
    for (const ReorderLine& line : lines)
        req.rows.push_back(Records{++n, line.sup, text_of(member(line.it, "name")),
                                   text_of(member(line.it, "barcode")), fmt_qty(member(line.it, "stock")),
                                   qty_unit(line.qty, line)});
    req.signs = {"Tərtib etdi:"};
    req.fname = "sifaris_" + ymd;
    req.aligns = Texts{"l", "l", "l", "l", "r", "r"};
    return req;
}

}  // namespace varokan::app
