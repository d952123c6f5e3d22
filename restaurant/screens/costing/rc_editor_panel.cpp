// The recipe editor panel: one product's stored recipe loaded into the editor's lines and
// the panel built for it, the unsaved-changes mark, and a dish without a recipe made
// ready goods.
#include <cmath>
#include <sstream>

#include "app/kits/suggest_list.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant {

namespace {

const Record CLEAR{{"fg_color", "transparent"}};

app::ColumnDefs line_columns() {
    return {{"name", "Tərkib", 210, "w", true},      {"g", "Brutto ✎", 90, "e", false},
            {"n", "Netto ✎", 90, "e", false},        {"u", "Vahid ⇄", 70, "center", false},
            {"loss", "İtki", 54, "e", false},        {"uc", "Vahidin mayası", 120, "e", false},
            {"sum", "Məbləğ", 90, "e", false}};
}

// The yield in the general number form: at most six significant digits.
std::string yield_text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Binds `sequence` on `w` to `fn` run on the costing screen standing when it comes.
template <class Fn>
void on(app::AppContext& ctx, ui::Widget* w, const std::string& sequence, Fn fn) {
    w->bind(sequence, [&ctx, fn](const ui::Event& e) {
        if (RsCostingScreen* s = RsCostingScreen::live(ctx)) return fn(*s, e);
        return ui::Flow::Go;
    });
}

}  // namespace

// A first form of the panel: every widget the other parts of the editor use, laid out in
// its rows (the look, the subtitle and the optional button come with the panel's own work).
void RsCostingScreen::_rc_open(const std::string& pid) {
    Record prod = nullptr;
    if (StoreInterface* store = ctx_.shop_store())
        if (const auto list = store->products())
            for (const Record& p : *list)
                if (text_of(member(p, "id")) == pid) {
                    prod = p;
                    break;
                }
    if (prod.is_null() || !alive(_rc_panel, panel_path_)) return;
    _rc_sel = pid;
    _rc_prod = prod;
    _rc_dirty = false;
    _rc_lines = rc_lines_from_rows(rs().rs_recipe(pid));
    destroy_children(_rc_panel);
    _rc_panel->columnconfigure(0, Record{{"weight", 1}});
    _rc_panel->rowconfigure(3, Record{{"weight", 1}});
    app::AppContext& ctx = ctx_;
    RsWidgets w = window_.widgets();

    auto* head = _rc_panel->make<ui::Frame>(CLEAR);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}, {"pady", Record::array({16, 0})}});
    head->make<ui::Label>(Record{{"text", member(prod, "name")}, {"font", S(26)}})->pack(Record{{"side", "left"}});
    _rc_dirty_lbl = head->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", OCHRE}});
    _rc_dirty_lbl->pack(Record{{"side", "left"}, {"padx", 10}});
    dirty_path_ = _rc_dirty_lbl->path();
    const double y = number_of(member(prod, "rs_yield"));
    _rc_yield = w._entry(head, yield_text(y > 0 ? y : 1), 70);
    _rc_yield->pack(Record{{"side", "right"}});
    yield_path_ = _rc_yield->path();
    on(ctx, _rc_yield, "<KeyRelease>", [](RsCostingScreen& s, const ui::Event&) {
        s._rc_mark_dirty();
        s._rc_summary();
        return ui::Flow::Go;
    });

    auto* add = _rc_panel->make<ui::Frame>(CLEAR);
    add->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}, {"pady", 10}});
    w._ghost_btn(add, "+ Yeni xammal", [&ctx] { if (auto* s = live(ctx)) s->_rc_new_raw(); }, "", Record{{"width", 130}})
        ->pack(Record{{"side", "right"}});
    w._accent_btn(add, "☰  Siyahıdan seç", [&ctx] { if (auto* s = live(ctx)) s->_rc_pick(); }, Record{{"width", 150}})
        ->pack(Record{{"side", "right"}, {"padx", 8}});
    _rc_add = add->make<ui::Entry>(
        Record{{"height", 40}, {"placeholder_text", "+  Tərkib əlavə et — adını yazın (xammal, yarımfabrikat)"}});
    _rc_add->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    add_path_ = _rc_add->path();
    ctx_.kits().suggest()._attach_suggest(
        _rc_add, [&ctx](const std::string& q) { auto* s = live(ctx); return s ? s->_rc_suggest(q) : std::vector<Record>{}; },
        [&ctx](const Record& item) { if (auto* s = live(ctx)) s->_rc_add_line(member(item, "product")); }, true);

    auto* table = _rc_panel->make<ui::Frame>(CLEAR);
    table->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20}});
    auto [frame, lt] = ctx_.tables()._fast_table(table, line_columns(), "extended");
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    _rc_lt = lt;
    lt_path_ = lt->path();
    _rc_hint = table->make<ui::Label>(Record{{"text", ""}, {"font", F(11)}, {"anchor", "w"}});
    _rc_hint->pack(Record{{"fill", "x"}});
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
    on(ctx, _rc_lt, "<Key>", [](RsCostingScreen& s, const ui::Event& e) { return s._rc_key(e); });

    _rc_sum = _rc_panel->make<ui::Frame>(CLEAR);
    _rc_sum->grid(Record{{"row", 4}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}});
    sum_path_ = _rc_sum->path();

    auto* bar = _rc_panel->make<ui::Frame>(CLEAR);
    bar->grid(Record{{"row", 5}, {"column", 0}, {"sticky", "ew"}, {"padx", 20}, {"pady", 14}});
    w._accent_btn(bar, "Yadda saxla", [&ctx] { if (auto* s = live(ctx)) s->_rc_save(); }, Record{{"width", 150}})
        ->pack(Record{{"side", "left"}});
    w._ghost_btn(bar, "Texnoloji kart (A4)", [&ctx] { if (auto* s = live(ctx)) s->_rc_print(); }, "",
                 Record{{"width", 170}})
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    w._ghost_btn(bar, "Ləğv et", [&ctx, pid] { if (auto* s = live(ctx)) s->_rc_open(pid); }, "", Record{{"width", 100}})
        ->pack(Record{{"side", "left"}});
    _rc_msg = bar->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", SAGE}});
    _rc_msg->pack(Record{{"side", "left"}, {"padx", 10}});
    msg_path_ = _rc_msg->path();

    _rc_redraw();
}

void RsCostingScreen::_rc_mark_dirty() {
    _rc_dirty = true;
    if (alive(_rc_dirty_lbl, dirty_path_)) _rc_dirty_lbl->configure(Record{{"text", "● yadda saxlanmayıb"}});
}

void RsCostingScreen::to_goods() {}

}  // namespace varokan::restaurant
