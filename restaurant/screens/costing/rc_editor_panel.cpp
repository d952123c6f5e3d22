// The recipe editor panel: one product's stored recipe loaded into the editor's lines and
// the panel built for it, the unsaved-changes mark, and a dish without a recipe made
// ready goods.
#include <charconv>
#include <cmath>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

app::ColumnDefs line_columns() {
    return {{"name", "Tərkib", 210, "w", true},      {"g", "Brutto ✎", 90, "e", false},
            {"n", "Netto ✎", 90, "e", false},        {"u", "Vahid ⇄", 70, "center", false},
            {"loss", "İtki", 54, "e", false},        {"uc", "Vahidin mayası", 120, "e", false},
            {"sum", "Məbləğ", 90, "e", false}};
}

// Binds `sequence` on `w` to `fn` run on the costing screen standing when it comes.
template <class Fn>
void on(app::AppContext& ctx, ui::Widget* w, const std::string& sequence, Fn fn) {
    w->bind(sequence, [&ctx, fn](const ui::Event& e) {
        if (RsCostingScreen* s = RsCostingScreen::live(ctx)) return fn(*s, e);
        return ui::Flow::Go;
    });
}

// A button's command run on the costing screen standing when it is clicked.
template <class Fn>
ui::Callback on_live(app::AppContext& ctx, Fn fn) {
    return [&ctx, fn] {
        if (RsCostingScreen* s = RsCostingScreen::live(ctx)) fn(*s);
    };
}

// The first product of the store's list whose id is `pid`; null when none is.
Record find_product(StoreInterface* store, const std::string& pid) {
    if (!store) return nullptr;
    if (const auto list = store->products())
        for (const Record& p : *list)
            if (text_of(member(p, "id")) == pid) return p;
    return nullptr;
}

// The yield entry's text: the stored yield, 1 when it is missing, empty or not above 0.
std::string rc_yield_text(const Record& prod) {
    const double y = number_of(member(prod, "rs_yield"));
    if (!(y > 0) || !std::isfinite(y)) return "1";
    // The stored number in full, so that saving an untouched yield keeps it exactly.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, y, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : text_of(Record(y));
}

// The kind's title and the category; for a dish also its sale price.
std::string rc_subtitle(const Record& prod) {
    const std::string kind = rs_kind_of(prod);
    std::string line = rs_kind_label(kind) + "  ·  " + text_of(member(prod, "category"));
    if (kind == "dish") line += "  ·  satış qiyməti " + fmt_money(member(prod, "price"));
    return line;
}

}  // namespace

void RsCostingScreen::_rc_open(const std::string& pid) {
    const Record prod = find_product(ctx_.shop_store(), pid);
    if (prod.is_null() || !alive(_rc_panel, panel_path_)) return;
    RcLines lines = rc_lines_from_rows(rs().rs_recipe(pid));
    _rc_sel = pid;
    _rc_prod = prod;
    _rc_dirty = false;
    _rc_lines = std::move(lines);
    destroy_children(_rc_panel);
    _rc_panel->columnconfigure(0, Record{{"weight", 1}});
    _rc_panel->rowconfigure(3, Record{{"weight", 1}});
    panel_header(prod);
    const app::Look& look = ctx_.look();
    _rc_panel->make<ui::Label>(Record{{"text", rc_subtitle(prod)}, {"font", F(13)}, {"text_color", look._muted()}, {"anchor", "w"}})
        ->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", 20}});
    panel_add_bar();
    panel_table();
    // Empty until the summary fills it: it asks for no room of its own meanwhile.
    _rc_sum = _rc_panel->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 1}});
    _rc_sum->grid(Record{{"row", 4}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}});
    sum_path_ = _rc_sum->path();
    panel_bottom_bar(pid, rs_kind_of(prod), !_rc_lines.empty());
    _rc_redraw();
    if (_rc_lines.empty()) {
        app::AppContext& ctx = ctx_;
        // The entry is read when the timer fires: a rebuilt panel's own, or none. Lines
        // added and typed into meanwhile keep the keyboard: taking it would close their cell
        // editor under the keys.
        window_.after(ADD_FOCUS_MS, [&ctx] {
            RsCostingScreen* s = live(ctx);
            if (s && alive(s->_rc_add, s->add_path_) && !another_window_has_keyboard(s->add_path_) &&
                !keyboard_within(s->lt_path_))
                s->_rc_add->focus();
        });
    }
}

// Whether the keyboard is on `path` or a widget inside it (a table's cell editor).
bool RsCostingScreen::keyboard_within(const std::string& path) {
    return !path.empty() && ui::path_within(ui::Tk::get().call({"focus"}), path);
}

// Whether a window other than `path`'s own holds the input grab or the keyboard: a
// picker or dialog opened over the editor before a late timer keeps what it was given.
bool RsCostingScreen::another_window_has_keyboard(const std::string& path) {
    ui::Tk& tk = ui::Tk::get();
    const std::string own = tk.call({"winfo", "toplevel", path});
    for (const std::string& held : {tk.call({"grab", "current"}), tk.call({"focus"})})
        if (!held.empty() && tk.call({"winfo", "exists", held}) == "1" &&
            tk.call({"winfo", "toplevel", held}) != own)
            return true;
    return false;
}

void RsCostingScreen::panel_header(const Record& prod) {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    auto* head = _rc_panel->make<ui::Frame>(TRANSPARENT);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}, {"pady", pad(16, 2)}});
    head->make<ui::Label>(Record{{"text", member(prod, "name")}, {"font", S(26)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    _rc_dirty_lbl = head->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", OCHRE}});
    _rc_dirty_lbl->pack(Record{{"side", "left"}, {"padx", 10}});
    dirty_path_ = _rc_dirty_lbl->path();

    auto* box = head->make<ui::Frame>(TRANSPARENT);
    box->pack(Record{{"side", "right"}});
    box->make<ui::Label>(Record{{"text", "Resept verir  "}, {"font", F(13)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    _rc_yield = window_.widgets()._entry(box, rc_yield_text(prod), 70, Record{{"justify", "right"}});
    _rc_yield->pack(Record{{"side", "left"}});
    yield_path_ = _rc_yield->path();
    box->make<ui::Label>(
           Record{{"text", "  " + text_of(member(prod, "unit"))}, {"font", F(13)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    on(ctx, _rc_yield, "<KeyRelease>", [](RsCostingScreen& s, const ui::Event&) {
        s._rc_mark_dirty();
        s._rc_summary();
        return ui::Flow::Go;
    });
}

void RsCostingScreen::panel_add_bar() {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    RsWidgets w = window_.widgets();
    auto* add = _rc_panel->make<ui::Frame>(TRANSPARENT);
    add->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}, {"pady", 10}});
    w._ghost_btn(add, "+ Yeni xammal", on_live(ctx, [](RsCostingScreen& s) { s._rc_new_raw(); }), "",
                 Record{{"width", 130}, {"height", 40}})
        ->pack(Record{{"side", "right"}});
    w._accent_btn(add, "☰  Siyahıdan seç", on_live(ctx, [](RsCostingScreen& s) { s._rc_pick(); }),
                  Record{{"width", 150}, {"height", 40}})
        ->pack(Record{{"side", "right"}, {"padx", 8}});
    _rc_add = add->make<ui::Entry>(Record{{"height", 40},
                                          {"corner_radius", 8},
                                          {"font", F(14)},
                                          {"fg_color", look._bg()},
                                          {"border_color", look._border()},
                                          {"border_width", 1},
                                          {"text_color", look._text()},
                                          {"placeholder_text", "+  Tərkib əlavə et — adını yazın (xammal, yarımfabrikat)"}});
    _rc_add->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    add_path_ = _rc_add->path();
    ctx_.kits().suggest()._attach_suggest(
        _rc_add,
        [&ctx](const std::string& q) {
            RsCostingScreen* s = live(ctx);
            return s ? s->_rc_suggest(q) : std::vector<Record>{};
        },
        [&ctx](const Record& item) {
            if (RsCostingScreen* s = live(ctx)) s->_rc_add_line(member(item, "product"));
        },
        true);
    on(ctx, _rc_add, "<Return>", [&ctx](RsCostingScreen& s, const ui::Event&) {
        if (!alive(s._rc_add, s.add_path_)) return ui::Flow::Go;
        return ctx.kits().suggest()._suggest_enter(s._rc_add) ? ui::Flow::Go : ui::Flow::Break;
    });
}

void RsCostingScreen::panel_table() {
    const app::Look& look = ctx_.look();
    app::AppContext& ctx = ctx_;
    auto* table = _rc_panel->make<ui::Frame>(TRANSPARENT);
    table->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20}});
    auto [frame, lt] = ctx_.tables()._fast_table(table, line_columns(), "extended");
    _rc_lt = lt;
    lt_path_ = lt->path();
    _rc_hint = table->make<ui::Label>(Record{
        {"text", ""}, {"font", F(11)}, {"text_color", look._muted()}, {"anchor", "w"}, {"justify", "left"}});
    // The hint keeps its lines at the bottom, wrapped to the table's width; the table takes
    // all the room above it.
    _rc_hint->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", pad(4, 0)}});
    wrap_to_width(table, _rc_hint);
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    // A panel narrower than the columns fits them into its width rather than cutting the
    // last ones off.
    lt->bind(
        "<Configure>",
        [&ctx](const ui::Event& e) {
            RsCostingScreen* s = live(ctx);
            if (!s || !alive(s->_rc_lt, s->lt_path_)) return ui::Flow::Go;
            int wanted = 0;
            for (const app::ColumnDef& c : line_columns()) wanted += s->_rc_lt->column_width(c.id);
            if (wanted > e.width) ctx.tables()._tree_autofit(*s->_rc_lt, line_columns());
            return ui::Flow::Go;
        },
        true);
    hint_path_ = _rc_hint->path();
    on(ctx, _rc_lt, "<Double-1>", [](RsCostingScreen& s, const ui::Event& e) { return s._rc_dclick(e); });
    on(ctx, _rc_lt, "<ButtonRelease-1>", [](RsCostingScreen& s, const ui::Event& e) {
        s._rc_click(e);
        return ui::Flow::Go;
    });
    on(ctx, _rc_lt, "<Return>", [](RsCostingScreen& s, const ui::Event&) {
        s._rc_edit(s._rc_lt->focus_item(), "g");
        return ui::Flow::Break;
    });
    on(ctx, _rc_lt, "<Delete>", [](RsCostingScreen& s, const ui::Event&) {
        s._rc_remove_selected();
        return ui::Flow::Break;
    });
    // In place of the table's own type-ahead: letters typed here do not jump to rows.
    on(ctx, _rc_lt, "<Key>", [](RsCostingScreen& s, const ui::Event& e) { return s._rc_key(e); });
}

void RsCostingScreen::panel_bottom_bar(const std::string& pid, const std::string& kind, bool has_lines) {
    app::AppContext& ctx = ctx_;
    RsWidgets w = window_.widgets();
    auto* bar = _rc_panel->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 5}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}, {"pady", 14}});
    w._accent_btn(bar, "Yadda saxla", on_live(ctx, [](RsCostingScreen& s) { s._rc_save(); }), Record{{"width", 150}})
        ->pack(Record{{"side", "left"}});
    w._ghost_btn(bar, "Texnoloji kart (A4)", on_live(ctx, [](RsCostingScreen& s) { s._rc_print(); }), "",
                 Record{{"width", 170}})
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    w._ghost_btn(bar, "Ləğv et", on_live(ctx, [pid](RsCostingScreen& s) { s._rc_open(pid); }), "",
                 Record{{"width", 100}})
        ->pack(Record{{"side", "left"}});
    // Chosen once, as the panel is built: adding or removing lines later changes nothing.
    // Packed before the message, so that the button keeps the room its text asks for and
    // the message takes what is left between.
    if (has_lines)
        w._ghost_btn(bar, "Resepti sil", on_live(ctx, [](RsCostingScreen& s) { s._rc_clear(); }), BRICK,
                     Record{{"width", 110}})
            ->pack(Record{{"side", "right"}});
    else if (kind == "dish")
        w._ghost_btn(bar, "Resept lazım deyil → Hazır mal", on_live(ctx, [](RsCostingScreen& s) { s.to_goods(); }),
                     "", Record{{"width", 230}})
            ->pack(Record{{"side", "right"}});
    _rc_msg = bar->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", SAGE}});
    _rc_msg->pack(Record{{"side", "left"}, {"padx", 10}});
    msg_path_ = _rc_msg->path();
}

void RsCostingScreen::_rc_mark_dirty() {
    _rc_dirty = true;
    if (alive(_rc_dirty_lbl, dirty_path_)) _rc_dirty_lbl->configure(Record{{"text", "● yadda saxlanmayıb"}});
}

void RsCostingScreen::to_goods() {
    if (!_rc_sel || _rc_prod.is_null()) return;
    const std::string pid = *_rc_sel;
    const std::string name = text_of(member(_rc_prod, "name"));
    if (!ctx_.dialogs().ask_yes_no("Hazır mal", "\"" + name +
                                                    "\" resept tələb etmir, birbaşa satılır?\n\n"
                                                    "Hazır mala çevrilsin — mal qəbulu və stok ona yazılacaq."))
        return;
    rs().rs_make_goods(Record::array({pid}));
    // No recipe is open any more: nothing is left unsaved, and the next choice asks nothing.
    _rc_sel.reset();
    _rc_dirty = false;
    _rc_prod = nullptr;
    _rc_lines.clear();
    _rc_fill();
    _rc_empty();
}

}  // namespace varokan::restaurant
