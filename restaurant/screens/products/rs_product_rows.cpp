/*
 * Turns product records into what the catalogue's page shows, with no widget involved and no state
 * kept between calls. rsp_rows filters the candidates, sorts what is left by kind, category and
 * name, and returns copies; rsp_row makes a table row of each, and rsp_count_line sums up the same
 * list. kind_key and rsp_preset serve the form instead: one reads a kind back from a selector's
 * title, the other fills the record a new product starts from.
 */
#include "restaurant/screens/products/rs_product_rows.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "app/kits/text_format.h"
#include "restaurant/store/product_kinds.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const char* const NONE = "—";

bool in(const Texts& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

size_t kind_rank(const std::string& kind) {
    for (size_t i = 0; i < RS_KINDS.size(); ++i)
        if (RS_KINDS[i].first == kind) return i;
    // An unknown kind sorts with the first of RS_KINDS instead of dropping out of the list.
    return 0;
}

bool found(const Record& p, const std::string& q) {
    if (q.empty()) return true;
    if (nmatch(q, member(p, "name"))) return true;
    if (pylower(text_of(member(p, "category"))).find(q) != std::string::npos) return true;
    return bc_text(p).find(q) != std::string::npos;
}

bool low_stock(const Record& p) {
    const double stock = number_of(member(p, "stock"));
    const double least = number_of(member(p, "min_stock"));
    // With a minimum of 5 a stock of 5 is already low; with a minimum of 0 only an empty or
    // negative stock is.
    return least != 0 ? stock <= least : stock <= 0;
}

// `rs_menu` unset (none or empty) counts as shown.
bool on_menu(const Record& p) {
    const Record& menu = member(p, "rs_menu");
    return menu.is_null() || (menu.is_string() && menu.get<std::string>().empty()) || truth_of(menu);
}

}  // namespace

Records rsp_rows(const Records& candidates, const std::optional<std::string>& kind, const std::string& q,
                 const std::optional<std::string>& cat) {
    using Key = std::tuple<size_t, std::string, std::string>;
    // Sorting moves pointers, not records; they point into candidates, which must stay unchanged
    // until out is filled.
    std::vector<std::pair<Key, const Record*>> keyed;
    for (const Record& p : candidates) {
        if (kind && rs_kind_of(p) != *kind) continue;
        if (cat && !cat->empty() && text_of(member(p, "category")) != *cat) continue;
        if (!found(p, q)) continue;
        keyed.push_back({Key{kind_rank(rs_kind_of(p)), pylower(text_of(member(p, "category"))),
                             pylower(text_of(member(p, "name")))},
                         &p});
    }
    // Only the keys are compared: the pair's own order would break ties by address and lose the
    // store order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Records out;
    for (const auto& entry : keyed) out.push_back(*entry.second);
    return out;
}

bool rsp_hidden(const Record& p) { return in(RS_SELLABLE, rs_kind_of(p)) && !on_menu(p); }

app::TableRow rsp_row(const Record& p) {
    const std::string kind = rs_kind_of(p);
    const bool stocked = in(RS_STOCKED, kind);
    const double cost = number_of(member(p, "cost"));
    app::TableRow row;
    row.iid = text_of(member(p, "id"));
    row.values = Record::array(
        {text_of(member(p, "name")), rs_kind_label(kind), text_of(member(p, "category")),
         in(RS_SELLABLE, kind) ? fmt_money(member(p, "price")) : NONE,
         cost != 0 ? fmt_money(cost) : NONE,
         stocked ? app::fmt_qty(member(p, "stock")) + " " + text_of(member(p, "unit")) : NONE});
    // Low stock is tested first, so a hidden product that is also low shows red; rsp_count_line
    // still counts it as hidden.
    if (stocked && low_stock(p))
        row.tags = {"red"};
    else if (rsp_hidden(p))
        row.tags = {"off"};
    return row;
}

std::string rsp_count_line(const Records& rows) {
    const auto hidden = std::count_if(rows.begin(), rows.end(), rsp_hidden);
    std::string line = std::to_string(rows.size()) + " məhsul";
    if (hidden > 0) line += "  ·  " + std::to_string(hidden) + "-i menyuda gizlidir";
    return line;
}

std::string kind_key(const std::string& title) {
    // Reads both lists with one index, so RS_KIND_PLURAL must be as long as RS_KINDS and hold the
    // kinds in the same order.
    for (size_t i = 0; i < RS_KINDS.size(); ++i)
        if (title == RS_KINDS[i].second || title == RS_KIND_PLURAL[i].second) return RS_KINDS[i].first;
    return "dish";
}

Record rsp_preset(const std::optional<std::string>& kind, const std::optional<std::string>& cat) {
    // An unknown kind key is treated like none given and starts a dish.
    const std::string k = kind && is_rs_kind(*kind) ? *kind : "dish";
    std::string unit = "ədəd";
    for (const auto& [key, units] : RS_UNITS)
        if (key == k && !units.empty()) unit = units.front();
    return Record{{"rs_kind", k},
                  {"category", cat.value_or("")},
                  {"unit", unit},
                  {"rs_menu", 1},
                  {"rs_station", k == "goods" ? "bar" : "kitchen"}};
}

}  // namespace varokan::restaurant
