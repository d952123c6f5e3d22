// Adding ingredients to the open recipe: the suggestions of the add entry, the making of
// a new recipe line, and a new raw material made from the recipe through the product
// dialog. Lines join the editor only; nothing reaches the store before the recipe is saved.
#include "restaurant/screens/costing/rc_add_ingredient.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "app/app_context.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/screens/products/rs_product_dialog.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"

namespace varokan::restaurant {

namespace {

constexpr size_t SUGGEST_ROWS = 12;
constexpr int GROSS_EDIT_MS = 40;
const char* const SEP = "   ·   ";
const Texts INGREDIENT_KINDS = {"raw", "semi", "goods"};

// Raw materials first, then semi-finished products, then ready goods.
int kind_rank(const std::string& kind) {
    const auto it = std::find(INGREDIENT_KINDS.begin(), INGREDIENT_KINDS.end(), kind);
    return static_cast<int>(it - INGREDIENT_KINDS.begin());
}

std::string plural_title(const std::string& kind) {
    for (const auto& [key, title] : RS_KIND_PLURAL)
        if (key == kind) return title;
    return "";
}

std::set<std::string> line_ids(const RcLines& lines) {
    std::set<std::string> ids;
    for (const RcLine& ln : lines) ids.insert(ln.ingredient_id);
    return ids;
}

}  // namespace

RcProductOpener& rc_product_opener() {
    static RcProductOpener opener = [](app::AppContext& ctx, const app::ProductFormRequest& request,
                                       app::ProductSaved on_saved) {
        rs_open_product_form(ctx, request, std::move(on_saved));
    };
    return opener;
}

RcCellEditor& rc_cell_editor() {
    static RcCellEditor editor = [](RsCostingScreen& s, const std::string& iid,
                                    const std::string& col) { s._rc_edit(iid, col); };
    return editor;
}

void rc_select_and_edit_gross(RsCostingScreen& screen, const std::string& id, int ms) {
    if (!RsCostingScreen::alive(screen._rc_lt, screen.lt_path_)) return;
    screen._rc_lt->select_only(id);
    // The timer ends with the table: a panel rebuilt meanwhile opens no editor.
    app::AppContext& ctx = screen.ctx();
    screen._rc_lt->after(ms, [&ctx, id] {
        if (RsCostingScreen* s = RsCostingScreen::live(ctx)) rc_cell_editor()(*s, id, "g");
    });
}

Record rc_find_product(app::AppContext& ctx, const std::string& id) {
    if (id.empty()) return nullptr;
    if (StoreInterface* store = ctx.shop_store())
        if (const ProductList list = store->products())
            for (const Record& p : *list)
                if (text_of(member(p, "id")) == id) return p;
    return nullptr;
}

std::string rc_suggest_label(const Record& product, double unit_cost) {
    return text_of(member(product, "name")) + SEP + pylower(plural_title(rs_kind_of(product))) +
           SEP + fmt_money(unit_cost) + " / " + text_of(member(product, "unit"));
}

std::vector<Record> RsCostingScreen::_rc_suggest(const std::string& q) {
    const std::set<std::string> taken = line_ids(_rc_lines);
    struct Candidate {
        bool later;  // the name does not begin with the typed text
        int rank;
        std::string lower;
        const Record* product;
    };
    const Records products = rs().rs_products(INGREDIENT_KINDS);
    std::vector<Candidate> kept;
    for (const Record& p : products) {
        const std::string id = text_of(member(p, "id"));
        if ((_rc_sel && id == *_rc_sel) || taken.count(id)) continue;
        const std::string name = text_of(member(p, "name"));
        if (!q.empty() && !nmatch(q, name)) continue;
        std::string lower = pylower(name);
        const bool later = !q.empty() && lower.compare(0, q.size(), q) != 0;
        kept.push_back({later, kind_rank(rs_kind_of(p)), std::move(lower), &p});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.later, a.rank, a.lower) < std::tie(b.later, b.rank, b.lower);
    });
    if (kept.size() > SUGGEST_ROWS) kept.resize(SUGGEST_ROWS);
    // Only the shown suggestions are valued.
    Record ids = Record::array();
    for (const Candidate& c : kept) ids.push_back(member(*c.product, "id"));
    const Record costs = rs().rs_unit_costs_of(ids);
    std::vector<Record> items;
    for (size_t i = 0; i < kept.size(); ++i) {
        const Record& p = *kept[i].product;
        const double cost = number_of(member(costs, text_of(member(p, "id"))));
        items.push_back(Record{{"label", rc_suggest_label(p, cost)}, {"product", p}});
    }
    return items;
}

bool RsCostingScreen::_rc_add_line(const Record& p, bool edit) {
    const std::string id = text_of(member(p, "id"));
    // A line belongs to an open recipe and to a product of the list: an id-less record or
    // no open recipe makes no line that a save could lose or store wrongly.
    if (id.empty() || !_rc_sel || _rc_sel->empty() || _rc_line(id)) return false;
    if (alive(_rc_add, add_path_)) _rc_add->erase("0", "end");
    const Record& ing_unit = member(p, "unit");
    const auto& last = memory_.last_unit;
    const auto remembered = last.find(text_of(ing_unit));
    RcLine ln;
    ln.ingredient_id = id;
    ln.name = text_of(member(p, "name"));
    ln.ing_unit = text_of(ing_unit);
    ln.unit = _rc_valid_unit(
        ing_unit, remembered == last.end() ? Record(nullptr) : Record(remembered->second));
    ln.unit_cost = number_of(member(rs().rs_unit_costs_of(Record::array({id})), id));
    _rc_lines.push_back(ln);
    _rc_mark_dirty();
    // A refill forgets the table's focus row; an add that does not edit leaves it as it was.
    const std::string focus_row = alive(_rc_lt, lt_path_) ? _rc_lt->focus_item() : "";
    _rc_redraw();
    if (edit)
        rc_select_and_edit_gross(*this, id, GROSS_EDIT_MS);
    else if (!focus_row.empty() && alive(_rc_lt, lt_path_) &&
             _rc_lt->call("exists", {focus_row}) == "1")
        _rc_lt->call("focus", {focus_row});
    return true;
}

app::ProductSaved rc_new_raw_saved(app::AppContext& ctx) {
    return [&ctx](const std::string& new_id) {
        RsCostingScreen* s = RsCostingScreen::live(ctx);
        if (!s || !s->_rc_sel || s->_rc_sel->empty()) return;
        const Record p = rc_find_product(ctx, new_id);
        if (p.is_null() || rs_kind_of(p) == "dish") return;
        s->_rc_add_line(p);
    };
}

void RsCostingScreen::_rc_new_raw() {
    rc_product_opener()(ctx_, app::ProductFormRequest{}, rc_new_raw_saved(ctx_));
}

}  // namespace varokan::restaurant
