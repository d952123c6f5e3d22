/*
 * Runs a pick list that feeds products into the recipe open on the costing screen. Opening
 * registers the picker under its app context, builds the window and fills the table; the kind
 * switch, the search and each add lead back to the same refill, which marks what the recipe
 * already holds. Actions look the costing screen up again rather than keep a pointer to it. The
 * registry owns the picker and the window's destruction removes it from there, so methods that may
 * close the window first take a shared pointer to themselves.
 */
#include "restaurant/screens/costing/rc_ingredient_picker.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rc_add_ingredient.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

const char* const MARK = "✓  ";

// Holds the owning reference of each open picker, at most one per app context. Erasing an entry
// can therefore delete the picker.
std::map<const app::AppContext*, std::shared_ptr<RcIngredientPicker>>& pickers() {
    static std::map<const app::AppContext*, std::shared_ptr<RcIngredientPicker>> of;
    return of;
}

app::ColumnDefs picker_columns() {
    return {{"name", "Ad", 230, "w", true},
            {"cat", "Kateqoriya", 130, "w", false},
            {"unit", "Vahid", 60, "center", false},
            {"cost", "Maya", 90, "e", false}};
}

using CostMap = std::unordered_map<std::string, double>;

// The unit costs by id in a hash map: looking each listed product up in the store's record
// would search all its entries every time.
CostMap cost_map(const Record& costs) {
    CostMap out;
    // Anything but an object gives an empty map, and every product then shows a dash for its cost.
    if (!costs.is_object()) return out;
    out.reserve(costs.size());
    for (const auto& [id, cost] : costs.items()) out.emplace(id, number_of(cost));
    return out;
}

std::string cost_text(const CostMap& costs, const std::string& id) {
    const auto it = costs.find(id);
    const double cost = it == costs.end() ? 0.0 : it->second;
    return cost != 0 ? fmt_money(cost) : "—";
}

// Whether the search text `q` lists product `p`: its name found, or its category holding it.
bool listed_by(const std::string& q, const Record& p) {
    // Only the category is lowered here, so `q` must arrive in lower case already; an empty `q`
    // lists everything.
    return q.empty() || nmatch(q, member(p, "name")) ||
           pylower(text_of(member(p, "category"))).find(q) != std::string::npos;
}

}  // namespace

// Entries are found by their exact title, and build() picks its starting kind by the literals
// "Xammal" and "Hamısı", so a title renamed here has to be renamed there too.
const std::vector<RcPickerKind> RC_PICKER_KINDS = {{"Xammal", {"raw"}},
                                                   {"Yarımfabrikat", {"semi"}},
                                                   {"Hazır mal", {"goods"}},
                                                   {"Hamısı", {"raw", "semi", "goods"}}};

Texts rc_picker_kinds(const std::string& title) {
    for (const RcPickerKind& k : RC_PICKER_KINDS)
        if (k.title == title) return k.kinds;
    return {};
}

std::vector<app::TableRow> rc_picker_rows(const Records& products, const Record& costs,
                                          const std::string& own_id,
                                          const std::set<std::string>& in_recipe,
                                          const std::string& q) {
    struct Row {
        std::string key;  // the shown name in lower case
        app::TableRow row;
    };
    const CostMap by_id = cost_map(costs);
    std::vector<Row> rows;
    for (const Record& p : products) {
        const std::string id = text_of(member(p, "id"));
        // Leaving out the recipe's own product keeps it from being picked as its own ingredient.
        if (id == own_id || !listed_by(q, p)) continue;
        const bool taken = in_recipe.count(id) > 0;
        const std::string name = (taken ? MARK : "") + text_of(member(p, "name"));
        app::TableRow row{id,
                          Record::array({name, text_of(member(p, "category")),
                                         text_of(member(p, "unit")), cost_text(by_id, id)}),
                          taken ? Texts{"off"} : Texts{}};
        // The key is taken from the name with its mark. The mark's first UTF-8 byte (E2) compares
        // above those of Latin letters, so products already in the recipe gather below the others.
        rows.push_back({pylower(name), std::move(row)});
    }
    // Stable, so products with equal names keep the order of the product list.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.key < b.key; });
    std::vector<app::TableRow> out;
    for (Row& r : rows) out.push_back(std::move(r.row));
    return out;
}

// ----- opening -----

std::shared_ptr<RcIngredientPicker> RcIngredientPicker::open(RsCostingScreen& screen) {
    if (!screen._rc_sel || screen._rc_sel->empty()) return nullptr;
    app::AppContext& ctx = screen.ctx();
    // A second call hands back the picker that is already open, without building or refilling
    // anything.
    if (RcIngredientPicker* open_now = current(ctx)) return open_now->shared_from_this();
    // The constructor is private, which rules out std::make_shared. The object must belong to a
    // shared_ptr before build() runs, because fill() calls shared_from_this().
    std::shared_ptr<RcIngredientPicker> picker(new RcIngredientPicker(ctx, *screen._rc_sel));
    // Registered before the window is built, so the destroy handler finds the entry to erase even
    // if the first fill() closes the window.
    pickers()[&ctx] = picker;
    picker->build(screen);
    return picker;
}

RcIngredientPicker* RcIngredientPicker::current(const app::AppContext& ctx) {
    const auto& of = pickers();
    const auto it = of.find(&ctx);
    // An entry counts only while its window exists, which is checked by path and not through the
    // widget pointer.
    if (it == of.end() || !ui::window_exists(it->second->win_path_)) return nullptr;
    return it->second.get();
}

void RsCostingScreen::_rc_pick() { RcIngredientPicker::open(*this); }

void RcIngredientPicker::build(RsCostingScreen& screen) {
    const ZidezizaDev::RsDialog d = screen.window()._rs_dialog(TITLE);
    win = d.win;
    // The path is kept as a string so that it can still be tested once the window is gone and
    // `win` points to nothing.
    win_path_ = win->path();
    // The picker ends with its window, however the window goes.
    win->bind(
        "<Destroy>",
        [this](const ui::Event& e) {
            // A binding on a toplevel also receives the destroy events of its children, hence the
            // check of the widget. The erase may delete this picker, so nothing of it may be
            // touched afterwards.
            if (e.widget == win_path_) pickers().erase(&ctx_);
            return ui::Flow::Go;
        },
        true);
    build_top(screen, d.body);
    build_buttons(screen, d.body);
    build_table(d.body);
    const bool has_raw = !screen.rs().rs_products("raw").empty();
    // Starts on raw materials; when the store has none, the list of all kinds opens instead of an
    // empty one.
    kind->set(has_raw ? "Xammal" : "Hamısı");
    // Has to come before fill(), which takes the cost column from this copy and does not ask the
    // store for it.
    costs = screen.rs().rs_unit_costs();
    bind_keys();
    fill();
    app::DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    // The timer ends with the window, so a picker closed at once takes no grab.
    win->after(GRAB_MS, [this] {
        // Tk refuses a grab on a window that is not yet viewable, hence the short delay.
        win->grab_set();
        search->focus();
    });
}

// The search stands at the right of the heading, as a page's tools stand at the right of
// its title: the kind switch, whose four segments share its width equally, needs the
// whole width of the window for its longest title.
void RcIngredientPicker::build_top(RsCostingScreen& screen, ui::Widget* body) {
    const app::Look& look = ctx_.look();
    auto* head = body->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}});
    search = head->make<ui::Entry>(Record{{"width", 200},
                                          {"height", 34},
                                          {"corner_radius", 17},
                                          {"font", F(13)},
                                          {"placeholder_text", "Axtar"},
                                          {"fg_color", look._bg()},
                                          {"border_color", look._border()},
                                          {"border_width", 1},
                                          {"text_color", look._text()}});
    // Packed before the title, so the search keeps its room and a long product name gets what is
    // left.
    search->pack(Record{{"side", "right"}, {"padx", Record::array({12, 0})}});
    head->make<ui::Label>(Record{{"text", text_of(member(screen._rc_prod, "name")) + " — tərkib"},
                                 {"font", S(22)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    auto* hint = body->make<ui::Label>(Record{{"text", HINT},
                                              {"font", F(12)},
                                              {"text_color", look._muted()},
                                              {"anchor", "w"},
                                              {"justify", "left"}});
    hint->pack(Record{{"fill", "x"}, {"pady", Record::array({4, 12})}});
    wrap_to_width(body, hint);
    Texts titles;
    // The titles come from the same table that fill() looks them up in, so switch and lookup
    // cannot drift apart.
    for (const RcPickerKind& k : RC_PICKER_KINDS) titles.push_back(k.title);
    kind =
        body->make<ui::SegmentedButton>(Record{{"values", titles}, {"height", 34}, {"font", F(12)}},
                                        [this](const std::string&) { fill(); });
    kind->pack(Record{{"fill", "x"}});
}

// Packed after the buttons, which take the bottom edge first, so the table gives up
// room before they do on a small screen.
void RcIngredientPicker::build_table(ui::Widget* body) {
    auto* area = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 380}});
    area->pack(Record{{"fill", "both"}, {"expand", true}, {"pady", Record::array({12, 6})}});
    auto [frame, t] = ctx_.tables()._fast_table(area, picker_columns(), "browse");
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    tree = t;
    // "off" is the tag rc_picker_rows gives to products already in the recipe; both places must
    // use the same name.
    tree->call("tag", {"configure", "off", "-foreground", ctx_.look()._muted()});
}

void RcIngredientPicker::build_buttons(RsCostingScreen& screen, ui::Widget* body) {
    const RsWidgets w = screen.window().widgets();
    auto* bar = body->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({8, 0})}});
    w._accent_btn(
         bar, "Bitdi", [this] { done(); }, Record{{"width", 140}})
        ->pack(Record{{"side", "right"}});
    // Packed to the right after "Bitdi", so it stands to the left of it.
    w._ghost_btn(
         bar, "Əlavə et", [this] { add(); }, "", Record{{"width", 110}})
        ->pack(Record{{"side", "right"}, {"padx", 8}});
    w._ghost_btn(
         bar, "+ Yeni xammal", [this] { new_raw(); }, "", Record{{"width", 130}})
        ->pack(Record{{"side", "left"}});
    info = body->make<ui::Label>(
        Record{{"text", ""}, {"font", F(12)}, {"text_color", SAGE}, {"anchor", "w"}});
    // Also packed to the bottom but after the button bar, which puts the message line just above
    // the buttons.
    info->pack(Record{{"side", "bottom"}, {"fill", "x"}});
}

void RcIngredientPicker::bind_keys() {
    // A double click adds the row it lands on; one on a heading (a column being fitted) or
    // below the rows adds nothing, though a row may still hold the focus.
    tree->bind("<Double-1>", [this](const ui::Event& e) {
        return tree->identify("region", e.x, e.y) == "cell" ? add() : ui::Flow::Go;
    });
    tree->bind("<Return>", [this](const ui::Event&) { return add(); });
    // Bound to the release because the entry already holds the typed character by then.
    search->bind("<KeyRelease>", [this](const ui::Event&) {
        fill();
        return ui::Flow::Go;
    });
    search->bind("<Down>", [this](const ui::Event&) {
        tree->focus();
        const Texts rows = tree->items();
        // Selects the first row, so the list can be walked by keyboard straight from the search.
        if (!rows.empty()) tree->select_only(rows.front());
        return ui::Flow::Break;
    });
    search->bind("<Return>", [this](const ui::Event&) {
        const Texts rows = tree->items();
        // Enter adds a product only when the search has narrowed the table to a single row; with
        // none or several it does nothing.
        if (rows.size() != 1) return ui::Flow::Break;
        // add() reads the focus row first, so the single row must get the focus before the call.
        tree->call("focus", {rows.front()});
        return add();
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        done();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { done(); });
}

// ----- working -----

std::string RcIngredientPicker::kind_title() const { return kind->get(); }

RsCostingScreen* RcIngredientPicker::screen() const {
    RsCostingScreen* s = RsCostingScreen::live(ctx_);
    // A live screen is not enough: it must also have this picker's recipe selected, or an action
    // would change another one.
    return s && s->_rc_sel && *s->_rc_sel == pid_ ? s : nullptr;
}

RsCostingScreen* RcIngredientPicker::screen_or_close() {
    RsCostingScreen* s = screen();
    if (!s) close();
    return s;
}

void RcIngredientPicker::close() {
    // The window may already be gone, and then `win` must not be used. Destroying it runs the
    // handler that drops the registry's reference, so callers hold their own until they return.
    if (ui::window_exists(win_path_)) win->release_and_destroy();
}

void RcIngredientPicker::say(const std::string& text, const std::string& color) {
    info->configure(Record{{"text", text}, {"text_color", color}});
}

void RcIngredientPicker::fill() {
    // screen_or_close() may end the window and with it the registry's reference; this one keeps
    // the object valid until the method returns.
    const auto keep = shared_from_this();
    RsCostingScreen* s = screen_or_close();
    if (!s) return;
    std::set<std::string> in_recipe;
    // Read from the editor's current lines, so lines not yet saved are marked as well.
    for (const RcLine& ln : s->_rc_lines) in_recipe.insert(ln.ingredient_id);
    const Records products = s->rs().rs_products(rc_picker_kinds(kind_title()));
    // Trimming and lowering meet what rc_picker_rows expects of its search text: "  Un " searches
    // for "un".
    const auto rows =
        rc_picker_rows(products, costs, pid_, in_recipe, pylower(trim(search->get())));
    app::TableKit::_tree_fill(*tree, rows);
    // The message is cleared only if it is the empty note, so the confirmation add() has just
    // shown survives the refill that follows it.
    if (rows.empty())
        say(EMPTY_NOTE, OCHRE);
    else if (text_of(info->cget("text")) == EMPTY_NOTE)
        say("", SAGE);  // the note is about a list that is no longer shown
}

ui::Flow RcIngredientPicker::add() {
    const auto keep = shared_from_this();
    RsCostingScreen* s = screen_or_close();
    if (!s) return ui::Flow::Break;
    std::string iid = tree->focus_item();
    // Without a focus row the first selected row is taken.
    if (iid.empty()) {
        const Texts sel = tree->selection();
        if (!sel.empty()) iid = sel.front();
    }
    const Record p = rc_find_product(ctx_, iid);
    // Covers an id that leads to no product: the recipe and the table stay as they are.
    if (p.is_null()) return ui::Flow::Break;
    // The confirmation appears only when the screen reports the line as added; the table is
    // refilled either way.
    if (s->_rc_add_line(p, false)) say("✓ " + text_of(member(p, "name")) + " əlavə olundu", SAGE);
    fill();
    const Texts rows = tree->items();
    // The refill may have dropped the row, so it is selected again only if the table still lists
    // it.
    if (std::find(rows.begin(), rows.end(), iid) != rows.end()) tree->select_only(iid);
    return ui::Flow::Break;
}

void RcIngredientPicker::done() {
    const auto keep = shared_from_this();
    // The screen is looked up before closing, and the window closes even when there is none.
    // Closing first also ends the grab, so the cell editor opens on a screen that takes input
    // again.
    RsCostingScreen* s = screen();
    close();
    if (!s) return;
    // With gross amounts 0.2, 0 and 0 this finds the second line; when every line has an amount,
    // no editor opens.
    const auto first = std::find_if(s->_rc_lines.begin(), s->_rc_lines.end(),
                                    [](const RcLine& ln) { return ln.gross == 0; });
    if (first == s->_rc_lines.end()) return;
    rc_select_and_edit_gross(*s, first->ingredient_id, EDIT_MS);
}

void RcIngredientPicker::new_raw() {
    const auto keep = shared_from_this();
    RsCostingScreen* s = screen();
    // The picker goes before the product dialog comes up, so its grab does not hold input back
    // from the dialog.
    close();
    if (s) s->_rc_new_raw();
}

}  // namespace varokan::restaurant
