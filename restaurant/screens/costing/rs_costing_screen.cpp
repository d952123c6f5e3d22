/*
 * Runs the costing page: a list of recipe owners on the left, narrowed by a filter and a search,
 * and a panel for the chosen recipe on the right. Opening the page starts the cost recalculation,
 * registers the screen as the live one of its window, then builds the widgets and fills the list.
 * The filter, typing in the search and a finished recalculation all lead to the same refill, while
 * a selection leads to opening a recipe. Callbacks capture the context and look the live screen up
 * when they fire, so they never hold a pointer to a destroyed screen.
 */
#include "restaurant/screens/costing/rs_costing_screen.h"

#include <map>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/background/recipe_cost_job.h"
#include "restaurant/screens/costing/rc_dish_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/screens/rs_widget_life.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

// At most one screen per context, the one whose page was built last. The pointers do not own; the
// destructor takes its entry out.
std::map<const app::AppContext*, RsCostingScreen*>& screens() {
    static std::map<const app::AppContext*, RsCostingScreen*> of;
    return of;
}

app::ColumnDefs dish_columns() {
    return {{"name", "Yemək", 190, "w", true}, {"cost", "Maya", 84, "e", false}, {"fc", "FC", 64, "e", false}};
}

}  // namespace

// The memory belongs to the window and so outlives each screen. A context that is no ZidezizaDev
// makes the reference cast throw std::bad_cast.
RsCostingMemory& rs_costing_memory(app::AppContext& ctx) {
    return dynamic_cast<ZidezizaDev&>(ctx).rc_memory;
}

RsCostingScreen::RsCostingScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window), memory_(rs_costing_memory(ctx)) {}

// The entry is erased only if it still points here: a newer screen of the same window may have
// registered before this one is destroyed, and removing its entry would leave its callbacks
// without a screen.
RsCostingScreen::~RsCostingScreen() {
    auto& of = screens();
    if (const auto it = of.find(&ctx_); it != of.end() && it->second == this) of.erase(it);
}

// Gives null before a page has been registered for the context and after its screen is destroyed,
// so callers must test the result.
RsCostingScreen* RsCostingScreen::live(const app::AppContext& ctx) {
    const auto& of = screens();
    const auto it = of.find(&ctx);
    return it == of.end() ? nullptr : it->second;
}

bool RsCostingScreen::alive(const ui::Widget* w, const std::string& path) { return rs_widget_alive(w, path); }

void RsCostingScreen::destroy_children(ui::Widget* w) { rs_destroy_children(w); }

RestoranInterface& RsCostingScreen::rs() { return rs_store_of(ctx_); }

// The given parent is not used: the page comes from the window itself.
void RsCostingScreen::build(ui::Widget*) { show_recipes(); }

// ----- Building the page -----

void RsCostingScreen::show_recipes() {
    // The stored costs are brought up to date first: where the store recalculates itself (a
    // terminal's) that happens here, and a failure leaves the last page standing; elsewhere
    // a worker does it and the list is filled again once the costs are written, on
    // whichever costing screen stands then.
    app::AppContext& ctx = ctx_;
    // If the callback runs before this screen is registered below, it finds no screen or an
    // earlier one; the fill near the end of this method covers that case.
    window_.recipe_costs().recalculate([&ctx] {
        if (RsCostingScreen* s = live(ctx)) s->_rc_fill();
    });
    const RsPage page = window_._page("Kalkulyasiya", "Reseptlər, maya və food cost");
    // Registered only once the page exists, so a failure before this point leaves the earlier
    // entry in place, and before the widgets are made, so their callbacks can find this screen.
    screens()[&ctx_] = this;
    // The editor state is reset before the list is filled; a leftover selection would be
    // highlighted again beside an empty panel.
    _rc_sel.reset();
    _rc_dirty = false;
    _rc_prod = nullptr;
    _rc_lines.clear();
    if (memory_.filter.empty()) memory_.filter = RC_FILTERS.front();
    // The order matters: the fill reads the search entry made by the first call and writes to the
    // table made by the second.
    tools(page.actions);
    body(page.page);
    _rc_fill();
    _rc_empty();
}

void RsCostingScreen::tools(ui::Widget* actions) {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    Record values = Record::array();
    for (const std::string& v : RC_FILTERS) values.push_back(v);
    auto* filter = actions->make<ui::SegmentedButton>(
        Record{{"values", values}, {"height", 34}, {"font", F(12)}}, [&ctx](const std::string& v) {
            // Stored before the refill, which reads the filter from this memory.
            rs_costing_memory(ctx).filter = v;
            if (RsCostingScreen* s = live(ctx)) s->_rc_fill();
        });
    filter->set(memory_.filter);
    filter->pack(Record{{"side", "left"}, {"padx", pad(0, 10)}});
    _rc_q = actions->make<ui::Entry>(Record{{"placeholder_text", "Axtar"},
                                            {"width", 220},
                                            {"height", 36},
                                            {"corner_radius", 18},
                                            {"font", F(13)},
                                            {"fg_color", look._card()},
                                            {"border_color", look._border()},
                                            {"border_width", 1},
                                            {"text_color", look._text()}});
    _rc_q->pack(Record{{"side", "left"}});
    // The path is kept beside the pointer because the check that the widget still exists needs
    // both.
    q_path_ = _rc_q->path();
    _rc_q->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        if (RsCostingScreen* s = live(ctx)) s->_rc_fill();
        return ui::Flow::Go;
    });
}

void RsCostingScreen::body(ui::Widget* page) {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    auto* grid = page->make<ui::Frame>(TRANSPARENT);
    grid->pack(Record{{"fill", "both"}, {"expand", true}});
    grid->rowconfigure(0, Record{{"weight", 1}});
    grid->columnconfigure(0, Record{{"minsize", 360}});
    grid->columnconfigure(1, Record{{"weight", 1}});
    auto* card = grid->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}, {"width", 360}});
    card->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ns"}, {"padx", pad(0, 18)}});
    card->pack_propagate(false);  // the card keeps its width whatever the columns ask
    auto [frame, tree] = ctx_.tables()._fast_table(card, dish_columns(), "browse");
    _rc_info = card->make<ui::Label>(
        Record{{"text", ""}, {"anchor", "w"}, {"font", F(12)}, {"text_color", look._muted()}});
    // Packed before the table although it stands below it: Tk gives out space in packing order, so
    // in a low window the table shrinks and this line stays visible.
    _rc_info->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", pad(0, 10)}});
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    _rc_tree = tree;
    tree_path_ = tree->path();
    _rc_tree->call("tag", {"configure", "off", "-foreground", look._muted()});
    _rc_tree->call("tag", {"configure", "amber", "-foreground", OCHRE});
    _rc_tree->bind(
        "<<TreeviewSelect>>",
        [&ctx](const ui::Event&) {
            if (RsCostingScreen* s = live(ctx)) s->_rc_on_select();
            return ui::Flow::Go;
        },
        true);
    _rc_panel = grid->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    _rc_panel->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    panel_path_ = _rc_panel->path();
}

// ----- The list -----

std::string RsCostingScreen::search_text() const {
    if (!alive(_rc_q, q_path_)) return "";
    return pylower(trim(_rc_q->get()));
}

// Rebuilds the whole list from the store, the remembered filter and the search text. The open
// recipe and its unsaved lines are not touched; only its row is selected again.
void RsCostingScreen::_rc_fill() {
    if (!alive(_rc_tree, tree_path_)) return;
    const std::string q = search_text();
    const Texts owner_ids = rs().rs_recipe_owner_ids();  // one question for the whole fill
    const std::unordered_set<std::string> has(owner_ids.begin(), owner_ids.end());
    const Records listed = rc_listed(rs().rs_recipe_owners(), has, memory_.filter, q);
    const double target = rs().rs_target_fc();
    std::vector<app::TableRow> rows;
    rows.reserve(listed.size());
    for (const Record& p : listed) rows.push_back(rc_dish_row(p, has.count(text_of(member(p, "id"))) > 0, target));
    // Replacing and reselecting rows changes the table's selection. While this flag is up, the
    // selection handler returns at once, so these changes are not taken for the user's choice.
    _rs_tree_keep = true;
    try {
        app::TableKit::_tree_fill(*_rc_tree, rows);
        reselect_open();
    } catch (...) {
        // Lowered on failure too, or every later click in the list would be ignored.
        _rs_tree_keep = false;
        throw;
    }
    _rs_tree_keep = false;
    // Counted over all dishes whatever the filter and search say, so it can exceed the number of
    // rows listed. Each comparison adds 1 for a dish without a recipe and 0 otherwise.
    int64_t without = 0;
    for (const Record& d : rs().rs_products("dish")) without += has.count(text_of(member(d, "id"))) == 0;
    _rc_info->configure(Record{{"text", rc_count_line(rows.size(), without)}});
}

// The open recipe may be hidden by the filter or search; then nothing is selected and the editor
// keeps it open.
void RsCostingScreen::reselect_open() {
    if (!_rc_sel || _rc_tree->call("exists", {*_rc_sel}) != "1") return;
    _rc_tree->call("selection", {"set", Texts{*_rc_sel}});
    // Tk keeps the focused row apart from the selected one, and arrow keys move from the focused
    // row.
    _rc_tree->call("focus", {*_rc_sel});
}

void RsCostingScreen::_rc_on_select() {
    if (_rs_tree_keep || !alive(_rc_tree, tree_path_)) return;
    const Texts sel = _rc_tree->selection();
    // Selecting the recipe already open does nothing; reopening it would reload the editor and
    // could drop unsaved lines.
    if (sel.empty() || (_rc_sel && *_rc_sel == sel.front())) return;
    // The question is asked only with unsaved changes. On "no" the mark returns to the open
    // recipe's row and the editor stays as it was.
    if (_rc_dirty &&
        !ctx_.dialogs().ask_yes_no("Kalkulyasiya", "Reseptdəki dəyişikliklər yadda saxlanmayıb — itsin?")) {
        _rs_tree_keep = true;
        // Checked again because the page may have been replaced while the dialog was open.
        if (alive(_rc_tree, tree_path_)) reselect_open();
        _rs_tree_keep = false;
        return;
    }
    _rc_open(sel.front());
}

// Fills the panel with an invitation to choose a recipe, shown until one is opened.
void RsCostingScreen::_rc_empty() {
    if (!alive(_rc_panel, panel_path_)) return;
    const app::Look& look = ctx_.look();
    destroy_children(_rc_panel);
    auto* box = _rc_panel->make<ui::Frame>(TRANSPARENT);
    box->place(Record{{"relx", 0.5}, {"rely", 0.45}, {"anchor", "center"}});
    box->make<ui::Label>(Record{{"text", "Yemək seçin"}, {"font", S(24)}, {"text_color", look._text()}})->pack();
    box->make<ui::Label>(Record{{"text", "Solda yeməyi və ya yarımfabrikatı seçin — reseptini yazın, maya özü hesablanacaq"},
                                {"font", F(13)},
                                {"text_color", look._muted()},
                                {"wraplength", 360}})
        ->pack(Record{{"pady", pad(6, 0)}});
}

app::ScreenFactory rs_costing_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        // The pointer form of the cast gives null for another kind of window, which then gets a
        // placeholder instead of an exception from the screen's constructor.
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "recipes");
        return std::make_unique<RsCostingScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
