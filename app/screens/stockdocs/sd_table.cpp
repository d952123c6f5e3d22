// The line table kept in step with the document's lines, and the totals line under it.
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/stockdocs/sd_rows.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/store_interface.h"
#include "ui/label.h"

namespace varokan::app {

namespace {


// The store's record of `pid` now; null when the product is not in the list.
Record current_of(StoreInterface* store, const std::string& pid) {
    if (!store) return nullptr;
    if (const ProductList list = store->products())
        for (const Record& p : *list)
            if (text_of(member(p, "id")) == pid) return p;
    return nullptr;
}

// The records of the store's list now (kept alive by `list`) of the products the lines
// hold, by product id (views of the list's own ids): one pass over the list.
std::unordered_map<std::string_view, const Record*> by_id_of(const ProductList& list,
                                                             const Records& lines) {
    std::unordered_map<std::string_view, const Record*> by_id;
    if (!list) return by_id;
    std::unordered_set<std::string> wanted;
    for (const Record& ln : lines) wanted.insert(pid_of(ln));
    for (const Record& p : *list) {
        const Record& id = member(p, "id");
        if (id.is_string() && wanted.count(id.get_ref<const std::string&>()))
            by_id.emplace(id.get_ref<const std::string&>(), &p);
    }
    return by_id;
}

Record values_of(const StockDocRow& row) {
    Record v = Record::array();
    for (const std::string& t : row.values) v.push_back(t);
    return v;
}

}  // namespace

StockDocRow StockDocsScreen::_sd_row(int n, const Record& ln) const {
    const std::string loc = kind() == "inventory" ? loc_now() : "";
    // Only a count at a location reads the store's record of the product now.
    const Record current = loc.empty() ? Record() : current_of(ctx_.shop_store(), pid_of(ln));
    return sd_row(kind(), n, ln, loc, current);
}

void StockDocsScreen::_sd_redraw(const std::string& focus_pid) {
    if (!alive(form_.tree)) return;
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    const auto by_id = by_id_of(list, state().sd_lines);
    const std::string loc = kind() == "inventory" ? loc_now() : "";
    std::vector<TableRow> rows;
    int n = 0;
    for (Record& ln : state().sd_lines) {
        const auto it = by_id.find(pid_of(ln));
        const Record* now = it != by_id.end() ? it->second : nullptr;
        if (now) ln["product"] = *now;
        const StockDocRow row = sd_row(kind(), ++n, ln, loc, now ? *now : Record());
        rows.push_back(TableRow{pid_of(ln), values_of(row), row.tags});
    }
    TableKit::_tree_fill(*form_.tree, rows);
    if (!focus_pid.empty() && form_.tree->call("exists", {focus_pid}) == "1")
        form_.tree->select_only(focus_pid);
    _sd_recalc();
}

void StockDocsScreen::_sd_update_row(const Record& ln, bool focus) {
    if (!alive(form_.tree)) return;
    const std::string pid = pid_of(ln);
    if (form_.tree->call("exists", {pid}) != "1") {
        _sd_redraw(pid);
        return;
    }
    const int n = std::stoi(form_.tree->call("index", {pid})) + 1;
    const StockDocRow row = _sd_row(n, ln);
    Texts tags = row.tags;
    if (n % 2 == 0) tags.push_back("odd");
    form_.tree->call("item", {pid, "-values", row.values, "-tags", tags});
    if (focus) form_.tree->select_only(pid);
    _sd_recalc();
}

void StockDocsScreen::_sd_recalc() {
    if (!alive(form_.total)) return;
    const std::string loc = kind() == "inventory" ? loc_now() : "";
    // A count at a location measures against the store's records now: looked up once.
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = !loc.empty() && store ? store->products() : nullptr;
    const auto by_id = by_id_of(list, state().sd_lines);
    std::vector<StockDocRow> rows;
    for (const Record& ln : state().sd_lines) {
        const auto it = by_id.find(pid_of(ln));
        const Record* now = it != by_id.end() ? it->second : nullptr;
        rows.push_back(sd_row(kind(), 0, ln, loc, now ? *now : Record(), false));
    }
    const SdTotals t = sd_totals(kind(), rows);
    form_.total->configure(
        Record{{"text", t.text}, {"text_color", t.error ? COLOR_RED : ctx_.look()._text()}});
}

}  // namespace varokan::app
