#include "restaurant/screens/costing/rs_costing_screen.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::restaurant {

namespace {

const Record CLEAR{{"fg_color", "transparent"}};

std::map<const app::AppContext*, RsCostingScreen*>& screens() {
    static std::map<const app::AppContext*, RsCostingScreen*> of;
    return of;
}

app::ColumnDefs dish_columns() {
    return {{"name", "Yemək", 190, "w", true}, {"cost", "Maya", 84, "e", false}, {"fc", "FC", 64, "e", false}};
}

}  // namespace

RsCostingMemory& rs_costing_memory(app::AppContext& ctx) {
    return dynamic_cast<ZidezizaDev&>(ctx).rc_memory;
}

RsCostingScreen::RsCostingScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window), memory_(rs_costing_memory(ctx)) {}

RsCostingScreen::~RsCostingScreen() {
    auto& of = screens();
    if (const auto it = of.find(&ctx_); it != of.end() && it->second == this) of.erase(it);
}

RsCostingScreen* RsCostingScreen::live(const app::AppContext& ctx) {
    const auto& of = screens();
    const auto it = of.find(&ctx);
    return it == of.end() ? nullptr : it->second;
}

bool RsCostingScreen::alive(const ui::Widget* w, const std::string& path) {
    return w && !path.empty() && ui::window_exists(path);
}

void RsCostingScreen::destroy_children(ui::Widget* w) {
    std::vector<ui::Widget*> old;
    for (const auto& child : w->children()) old.push_back(child.get());
    for (ui::Widget* c : old) c->destroy();
}

RestoranInterface& RsCostingScreen::rs() {
    auto* rs = dynamic_cast<RestoranInterface*>(ctx_.shop_store());
    if (!rs) throw std::runtime_error("the restaurant store is not open");
    return *rs;
}

void RsCostingScreen::build(ui::Widget*) { show_recipes(); }

// A first form of the page: the list and the panel (the filter, the search's rules, the
// row texts and tags and the count line come with the screen's own work).
void RsCostingScreen::show_recipes() {
    rs().rs_recalc_costs();
    const RsPage page = window_._page("Kalkulyasiya", "Reseptlər, maya və food cost");
    screens()[&ctx_] = this;
    _rc_sel.reset();
    _rc_dirty = false;
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    _rc_q = page.actions->make<ui::Entry>(Record{{"placeholder_text", "Axtar"}, {"width", 220}, {"height", 36}});
    _rc_q->pack(Record{{"side", "left"}});
    _rc_q->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        if (RsCostingScreen* s = live(ctx)) s->_rc_fill();
        return ui::Flow::Go;
    });
    auto* grid = page.page->make<ui::Frame>(CLEAR);
    grid->pack(Record{{"fill", "both"}, {"expand", true}});
    grid->rowconfigure(0, Record{{"weight", 1}});
    grid->columnconfigure(0, Record{{"minsize", 360}});
    grid->columnconfigure(1, Record{{"weight", 1}});
    auto* card = grid->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}, {"width", 360}});
    card->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ns"}, {"padx", Record::array({0, 18})}});
    auto [frame, tree] = ctx_.tables()._fast_table(card, dish_columns(), "browse");
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    _rc_tree = tree;
    tree_path_ = tree->path();
    _rc_tree->bind(
        "<<TreeviewSelect>>",
        [&ctx](const ui::Event&) {
            if (RsCostingScreen* s = live(ctx)) s->_rc_on_select();
            return ui::Flow::Go;
        },
        true);
    _rc_info = card->make<ui::Label>(Record{{"text", ""}, {"anchor", "w"}, {"font", F(12)}});
    _rc_info->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({0, 10})}});
    _rc_panel = grid->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    _rc_panel->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    panel_path_ = _rc_panel->path();
    _rc_fill();
    _rc_empty();
}

void RsCostingScreen::_rc_fill() {
    if (!alive(_rc_tree, tree_path_)) return;
    std::vector<app::TableRow> rows;
    for (const Record& p : rs().rs_recipe_owners())
        rows.push_back({text_of(member(p, "id")), Record::array({member(p, "name"), "", ""}), {}});
    _rs_tree_keep = true;
    app::TableKit::_tree_fill(*_rc_tree, rows);
    _rs_tree_keep = false;
    _rc_info->configure(Record{{"text", std::to_string(rows.size()) + " məhsul"}});
}

void RsCostingScreen::_rc_on_select() {
    if (_rs_tree_keep || !alive(_rc_tree, tree_path_)) return;
    const Texts sel = _rc_tree->selection();
    if (sel.empty() || (_rc_sel && *_rc_sel == sel.front())) return;
    _rc_open(sel.front());
}

void RsCostingScreen::_rc_empty() {
    if (!alive(_rc_panel, panel_path_)) return;
    destroy_children(_rc_panel);
    auto* box = _rc_panel->make<ui::Frame>(CLEAR);
    box->place(Record{{"relx", 0.5}, {"rely", 0.45}, {"anchor", "center"}});
    box->make<ui::Label>(Record{{"text", "Yemək seçin"}, {"font", S(24)}})->pack();
}

app::ScreenFactory rs_costing_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "recipes");
        return std::make_unique<RsCostingScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
