/*
 * Builds and runs the product catalogue's page: a rail of kinds and categories, the list in the
 * middle and the editor panel at the right. show_rs_products registers the screen under its
 * context, makes these parts and fills them; from then on buttons, key and tree events and the
 * search timer find the screen through live(). The list follows three filters, memory_.kind,
 * _rsp_cat and the search entry's text, which _rsp_rows reads anew on each _rsp_refresh. A refresh
 * also stores the texts that fit_columns measures, so a resize can refit the columns without going
 * through the products again.
 */
#include "restaurant/screens/products/rs_products_screen.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_product_columns.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/screens/rs_widget_life.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

const int GAP = 18;
// What a cell needs beside its text.
const int CELL_PAD = 16;

// One entry per context, so a window has at most one standing catalogue. The entry is made in
// show_rs_products and not in the constructor: live() does not find a screen whose page was never
// built.
std::map<const app::AppContext*, RsProductsScreen*>& screens() {
    static std::map<const app::AppContext*, RsProductsScreen*> of;
    return of;
}

// Runs `fn` on the catalogue standing on `ctx`'s window, if one stands: the page's
// callbacks and timers may outlive the screen object for a moment.
template <class Fn>
ui::Callback on_live(app::AppContext& ctx, Fn fn) {
    // The context is held by reference and must outlive the callback; the screen is looked up only
    // when the callback runs, and with none standing nothing happens.
    return [&ctx, fn] {
        if (RsProductsScreen* s = RsProductsScreen::live(ctx)) fn(*s);
    };
}

Record kind_arg(const std::optional<std::string>& kind) {
    return kind ? Record(*kind) : Record(nullptr);
}

}  // namespace

RsProductsMemory& rs_products_memory(app::AppContext& ctx) {
    // The reference cast throws std::bad_cast on any other kind of window, so callers must be sure
    // of theirs; rs_products_factory checks before it makes a screen.
    return dynamic_cast<ZidezizaDev&>(ctx).rsp_memory;
}

void rs_new_product_from_home(app::AppContext& ctx) {
    // Set before navigating, because show_rs_products reads the flag while it builds the page.
    rs_products_memory(ctx).pending_new = true;
    ctx._navigate("products");
}

RsProductsScreen::RsProductsScreen(app::AppContext& ctx, ZidezizaDev& window)
    : Screen(ctx), window_(window), memory_(rs_products_memory(ctx)) {}

RsProductsScreen::~RsProductsScreen() {
    auto& of = screens();
    // A newer screen may already have taken this context's entry; erasing it without the
    // comparison would cut that screen off from its callbacks.
    if (const auto it = of.find(&ctx_); it != of.end() && it->second == this) of.erase(it);
}

RsProductsScreen* RsProductsScreen::live(const app::AppContext& ctx) {
    const auto& of = screens();
    const auto it = of.find(&ctx);
    return it == of.end() ? nullptr : it->second;
}

void RsProductsScreen::destroy_children(ui::Widget* w) { rs_destroy_children(w); }

bool RsProductsScreen::alive(const ui::Widget* w, const std::string& path) { return rs_widget_alive(w, path); }

RestoranInterface& RsProductsScreen::rs() { return rs_store_of(ctx_); }

void RsProductsScreen::build(ui::Widget*) { show_rs_products(); }

void RsProductsScreen::products_changed() {
    _rsp_build_rail();
    _rsp_refresh();
}

// ----- Building the page -----

void RsProductsScreen::show_rs_products() {
    // Before anything is built: a failure (an offline terminal) leaves the last page.
    rs().rs_recalc_costs();
    const RsPage page = window_._page("Məhsullar", "Menyu yeməkləri, hazır mallar, xammal və yarımfabrikatlar");
    // Category and selection start afresh with each opening, while the kind in the window's memory
    // carries over.
    _rsp_cat.reset();
    _rsp_sel.reset();
    _rsp_flash_lbl = nullptr;
    // Registered before the widgets are made, so their first events already find this screen; an
    // entry left by an earlier screen is overwritten.
    screens()[&ctx_] = this;
    header(page.actions);
    body(page.page);
    _rsp_build_rail();
    _rsp_refresh();
    if (memory_.pending_new) {
        // Cleared before the form opens, so one request opens one form even when _rsp_new throws.
        memory_.pending_new = false;
        _rsp_new();
    } else {
        _rsp_editor_empty();
    }
}

void RsProductsScreen::header(ui::Widget* actions) {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    _rsp_q = actions->make<ui::Entry>(Record{{"placeholder_text", "Axtar: ad, kateqoriya, barkod"},
                                             {"width", 280},
                                             {"height", 38},
                                             {"corner_radius", 19},
                                             {"font", F(13)},
                                             {"fg_color", look._bg()},
                                             {"border_color", look._border()},
                                             {"text_color", look._text()}});
    _rsp_q->pack(Record{{"side", "left"}, {"padx", pad(0, 10)}});
    q_path_ = _rsp_q->path();
    window_.widgets()
        ._accent_btn(actions, "+  Yeni məhsul", on_live(ctx, [](RsProductsScreen& s) { s._rsp_new(); }),
                     Record{{"width", 150}})
        ->pack(Record{{"side", "left"}});
    memory_.job.clear();
    _rsp_q->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        if (RsProductsScreen* s = live(ctx)) s->_rsp_search_key();
        return ui::Flow::Go;
    });
}

void RsProductsScreen::body(ui::Widget* page) {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    auto* grid = page->make<ui::Frame>(TRANSPARENT);
    grid->pack(Record{{"fill", "both"}, {"expand", true}});
    grid->rowconfigure(0, Record{{"weight", 1}});
    // Only the middle column has weight, so spare width goes to the list while the rail and the
    // editor keep theirs.
    grid->columnconfigure(0, Record{{"minsize", 190}});
    grid->columnconfigure(1, Record{{"weight", 1}});
    grid->columnconfigure(2, Record{{"minsize", 380}});

    _rsp_rail = grid->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}, {"width", 180}});
    _rsp_rail->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ns"}, {"padx", pad(0, GAP)}});

    auto* card = grid->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 12}, {"width", 300}, {"height", 300}});
    card->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    // The list takes the width left to it; its columns never widen the window.
    card->pack_propagate(false);
    auto [frame, tree] = ctx_.tables()._fast_table(card, rsp_columns(), "browse");
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", pad(10, 4)}});
    _rsp_tree = tree;
    tree_path_ = tree->path();
    _rsp_tree->call("tag", {"configure", "off", "-foreground", look._muted()});
    // In a panel narrower than the columns, the columns are fitted into it rather than
    // cut off at the right.
    _rsp_tree->bind(
        "<Configure>",
        [&ctx](const ui::Event&) {
            if (RsProductsScreen* s = live(ctx)) s->fit_columns();
            return ui::Flow::Go;
        },
        true);
    // Tk sends this event for selection changes made by code too, not only for the user's clicks.
    _rsp_tree->bind(
        "<<TreeviewSelect>>",
        [&ctx](const ui::Event&) {
            if (RsProductsScreen* s = live(ctx)) s->_rsp_on_select();
            return ui::Flow::Go;
        },
        true);
    _rsp_info = card->make<ui::Label>(
        Record{{"text", ""}, {"anchor", "w"}, {"font", F(12)}, {"text_color", look._muted()}});
    _rsp_info->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", pad(0, 10)}});

    _rsp_editor = grid->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 12}, {"width", 380}});
    _rsp_editor->grid(Record{{"row", 0}, {"column", 2}, {"sticky", "ns"}, {"padx", pad(GAP, 0)}});
    // The panel keeps its width whatever the form inside asks for.
    _rsp_editor->pack_propagate(false);
    _rsp_editor->grid_propagate(false);
}

// ----- The rail -----

void RsProductsScreen::_rsp_build_rail() {
    // The rail is null until body() has made it; a call before that does nothing.
    if (!_rsp_rail) return;
    // The rows are made anew, not updated: their marks are fixed from memory_.kind and _rsp_cat as
    // they are built, so a change of either shows only after this has run.
    destroy_children(_rsp_rail);
    rail_kinds(rs().rs_kind_counts());
    rail_categories(rs().rs_categories(kind_arg(memory_.kind)));
}

void RsProductsScreen::rail_kinds(const Record& counts) {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    std::vector<std::pair<std::optional<std::string>, std::string>> entries{{std::nullopt, "Hamısı"}};
    for (const auto& [key, title] : RS_KIND_PLURAL) entries.push_back({key, title});
    // The first row's count is the sum over the kinds: 40 dishes, 12 goods and nothing else make
    // 52.
    int64_t all = 0;
    for (const auto& [key, title] : RS_KIND_PLURAL) all += static_cast<int64_t>(number_of(member(counts, key)));
    for (const auto& [kind, title] : entries) {
        // Two empty optionals compare equal, so the row "Hamısı" is the marked one when no kind is
        // chosen.
        const bool on = kind == memory_.kind;
        const int64_t count = kind ? static_cast<int64_t>(number_of(member(counts, *kind))) : all;
        auto* row = _rsp_rail->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"fill", "x"}, {"pady", 1}});
        // The strip is made for unmarked rows too, only transparent, so that the titles stay in
        // line.
        row->make<ui::Frame>(Record{{"width", 3}, {"height", 30}, {"corner_radius", 2},
                                    {"fg_color", on ? std::string(ACCENT) : std::string("transparent")}})
            ->pack(Record{{"side", "left"}});
        // Packed before the button, which takes the width that is left; packed after it, the count
        // would be the first to be squeezed in a narrow rail.
        row->make<ui::Label>(Record{{"text", std::to_string(count)}, {"width", 28}, {"font", F(12)},
                                    {"text_color", look._muted()}})
            ->pack(Record{{"side", "right"}});
        row->make<ui::Button>(
               Record{{"text", title},
                      {"anchor", "w"},
                      {"height", 34},
                      {"corner_radius", 6},
                      {"font", F(14, on ? "bold" : "normal")},
                      {"fg_color", "transparent"},
                      {"hover_color", window_._raise()},
                      {"text_color", on ? look._text() : look._muted()}},
               on_live(ctx, [kind = kind](RsProductsScreen& s) { s._rsp_set_kind(kind); }))
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", pad(4, 0)}});
    }
}

void RsProductsScreen::rail_categories(const Texts& cats) {
    if (cats.empty()) return;
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    window_.widgets()._label(_rsp_rail, "Kateqoriya")->pack(Record{{"fill", "x"}, {"pady", pad(GAP, 4)}});
    std::vector<std::optional<std::string>> entries{std::nullopt};
    for (const std::string& c : cats) entries.push_back(c);
    for (const auto& cat : entries) {
        const bool on = cat == _rsp_cat;
        _rsp_rail
            ->make<ui::Button>(Record{{"text", cat.value_or("Hamısı")},
                                      {"anchor", "w"},
                                      {"height", 28},
                                      {"corner_radius", 6},
                                      {"font", F(13, on ? "bold" : "normal")},
                                      {"fg_color", "transparent"},
                                      {"hover_color", window_._raise()},
                                      {"text_color", on ? std::string(ACCENT) : look._muted()}},
                               on_live(ctx, [cat](RsProductsScreen& s) { s._rsp_set_cat(cat); }))
            ->pack(Record{{"fill", "x"}, {"pady", 1}});
    }
}

// ----- The list -----

std::string RsProductsScreen::search_text() const {
    // With the entry gone the search counts as empty and filters nothing. Otherwise the text is
    // trimmed and folded here, because rsp_rows compares it as it comes.
    if (!alive(_rsp_q, q_path_)) return "";
    return pylower(trim(_rsp_q->get()));
}

Records RsProductsScreen::_rsp_rows() {
    // The loaded list is read in place: a copy of the kind's records on every refill would
    // cost more than the search itself in a large catalogue.
    const ProductList list = ctx_.shop_store()->products();
    return list ? rsp_rows(*list, memory_.kind, search_text(), _rsp_cat) : Records{};
}

void RsProductsScreen::_rsp_refresh() {
    memory_.job.clear();
    if (!alive(_rsp_tree, tree_path_)) return;
    const Records rows = _rsp_rows();
    std::vector<app::TableRow> table;
    table.reserve(rows.size());
    for (const Record& p : rows) table.push_back(rsp_row(p));
    // Stands exactly while the rows are replaced. The catch block takes it back before passing the
    // exception on; otherwise a failed fill would leave it set.
    _rs_tree_keep = true;
    try {
        app::TableKit::_tree_fill(*_rsp_tree, table);
    } catch (...) {
        _rs_tree_keep = false;
        throw;
    }
    _rs_tree_keep = false;
    _rsp_info->configure(Record{{"text", rsp_count_line(rows)}});
    // Kept for fit_columns, which also runs on each resize, when no rows are at hand.
    widest_ = rsp_widest_texts(table);
    idle_ = rsp_idle_columns(table);
    fit_columns();
}

void RsProductsScreen::fit_columns() {
    if (!alive(_rsp_tree, tree_path_)) return;
    const int width = _rsp_tree->width();
    if (width <= 1) return;  // not laid out yet
    ui::Tk& tk = ui::Tk::get();
    // Texts are measured in the font of the tree's own style, since widths taken in another font
    // would not match what is drawn; a style that names no font falls back to Tk's default one.
    std::string font = tk.call({"ttk::style", "lookup", _rsp_tree->call("cget", {"-style"}), "-font"});
    if (font.empty()) font = "TkDefaultFont";
    std::map<std::string, int> need;
    for (const auto& [id, texts] : widest_) {
        int widest = 0;
        for (const std::string& t : texts) widest = std::max(widest, std::stoi(tk.call({"font", "measure", font, t})));
        // Texts measuring 80 and 112 make a need of 112 + 16 = 128.
        need[id] = widest + CELL_PAD;
    }
    const RspColumnPlan plan = rsp_fit_columns(need, idle_, width);
    // True when the plan hides no column and leaves the name at its designed width. The name must
    // stay the first of rsp_columns(), as front() stands for it here.
    const bool own = plan.shown.size() == rsp_columns().size() && plan.width.at("name") == rsp_columns().front().width;
    // Columns that fit at their own widths keep whatever widths the user gave them.
    if (own && !fitted_) return;
    // Set only after the test above has read the old value: when the panel grows wide enough
    // again, fitted_ is still true, so the plan is applied once more to bring back the hidden
    // columns and designed widths, and later calls then leave the user's widths alone.
    fitted_ = !own;
    _rsp_tree->call("configure", {"-displaycolumns", plan.shown});
    for (const auto& [id, w] : plan.width) _rsp_tree->call("column", {id, "-width", w});
}

void RsProductsScreen::_rsp_search_key() {
    app::AppContext& ctx = ctx_;
    // Each key release drops the waiting refresh and starts the delay again, so a quickly typed
    // word filters the list once, SEARCH_DELAY_MS after its last key, and not once per letter.
    if (!memory_.job.empty()) window_.after_cancel(memory_.job);
    // The refresh works on whichever catalogue stands when its time comes.
    memory_.job = window_.after(SEARCH_DELAY_MS, [&ctx] {
        // The timer has fired, so its id must not be cancelled by a later key. It is cleared here
        // as well as in _rsp_refresh, which does not run when no catalogue stands.
        rs_products_memory(ctx).job.clear();
        if (RsProductsScreen* s = live(ctx)) s->_rsp_refresh();
    });
}

app::ScreenFactory rs_products_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        // The pointer cast gives null instead of throwing, so a window of another kind gets the
        // placeholder page and never reaches the screen's constructor, where rs_products_memory
        // would throw.
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "products");
        return std::make_unique<RsProductsScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
