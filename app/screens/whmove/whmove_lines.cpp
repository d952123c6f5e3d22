#include "app/screens/whmove/whmove_lines.h"

#include <unordered_map>

#include "app/kits/text_format.h"
#include "store/warehouse_stock.h"

namespace varokan::app {

size_t whm_add(Record& lines, const Record& product) {
    if (!lines.is_array()) lines = Record::array();
    const std::string pid = text_of(member(product, "id"));
    for (size_t i = 0; i < lines.size(); ++i) {
        Record& line = lines[i];
        if (text_of(line["product"]["id"]) != pid) continue;
        line["qty"] = fmt_qty(number_of(line["qty"]) + 1);
        return i;
    }
    lines.push_back(Record{{"product", product}, {"qty", "1"}});
    return lines.size() - 1;
}

Record whm_items(const Record& lines) {
    Record items = Record::array();
    if (!lines.is_array()) return items;
    for (const Record& line : lines) {
        const std::string typed = text_of(line["qty"]);
        char* end = nullptr;
        const double q = std::strtod(typed.c_str(), &end);
        const bool number = !typed.empty() && end && *end == '\0';
        items.push_back(Record{{"product_id", line["product"]["id"]},
                               {"quantity", number ? Record(q) : Record(typed)}});
    }
    return items;
}

std::vector<TableRow> whm_rows(const Record& lines) {
    std::vector<TableRow> rows;
    if (!lines.is_array()) return rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Record& p = lines[i]["product"];
        rows.push_back(TableRow{std::to_string(i),
                                Record::array({text_of(member(p, "name")), fmt_qty(wh_qty(p)),
                                               fmt_qty(store_qty(p)), text_of(lines[i]["qty"])}),
                                {}});
    }
    return rows;
}

WhmReopened whm_lines_of(const Record& doc, const Records& products) {
    std::unordered_map<std::string, const Record*> by_id;
    for (const Record& p : products) by_id[text_of(member(p, "id"))] = &p;
    WhmReopened out;
    const Record& items = member(doc, "items");
    if (!items.is_array()) return out;
    for (const Record& item : items) {
        const auto it = by_id.find(text_of(member(item, "product_id")));
        if (it == by_id.end()) {
            out.missing.push_back(text_of(member(item, "name")));
            continue;
        }
        out.lines.push_back(
            Record{{"product", *it->second}, {"qty", fmt_qty(member(item, "quantity"))}});
    }
    return out;
}

}  // namespace varokan::app
