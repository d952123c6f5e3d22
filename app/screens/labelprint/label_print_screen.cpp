/*
 * Shows the catalogue as a table in which goods get a label count, and hands the chosen goods to
 * the label dialog. A full refresh reads the products, filters them and rebuilds the rows; changes
 * to counts go into the shared selection first and then redraw just the rows concerned. The row
 * map points into the product list of the last refresh, which is therefore kept alive beside it.
 * Callbacks that may run late go through a shared pointer that the destructor clears, and table
 * work first checks that the widget still exists.
 */
#include "app/screens/labelprint/label_print_screen.h"

#include <algorithm>
#include <memory>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/products/product_windows.h"
#include "app/shell/screen_memory.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

Record lp_pad(int before, int after) { return Record::array({before, after}); }
Record lp_clear() { return Record{{"fg_color", "transparent"}}; }

// The order of these columns must match the order of the values that lp_row builds. The key "qty"
// is also used by _lp_edit to name the cell it opens.
ColumnDefs lp_columns() {
    return {{"chk", "✓", 44, "center", false},       {"name", "Məhsul", 340, "w", true},
            {"cat", "Kateqoriya", 160, "w", true},   {"code", "Barkod / PLU", 150, "w", false},
            {"price", "Qiymət", 100, "e", false},    {"qty", "Etiket sayı ✎", 110, "e", false}};
}

// The table's item command is given plain words, so each value is turned into text first.
Texts cell_words(const Record& values) {
    Texts out;
    for (const Record& v : values) out.push_back(text_of(v));
    return out;
}

}  // namespace

// self_ is a shared cell holding the screen's address. Callbacks copy the shared pointer, so the
// cell outlives the screen and can still be asked whether the screen is there.
LabelPrintScreen::LabelPrintScreen(AppContext& ctx)
    : Screen(ctx), self_(std::make_shared<LabelPrintScreen*>(this)) {}

// Every callback holding the cell now reads null and does nothing, instead of using a destroyed
// screen.
LabelPrintScreen::~LabelPrintScreen() { *self_ = nullptr; }

// Wraps `fn` so that it runs only while the screen exists. The lambda takes self_ and not `this`,
// since reading a member through a dead `this` would already be invalid.
ui::Callback LabelPrintScreen::while_alive(std::function<void(LabelPrintScreen&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

LabelSelection& LabelPrintScreen::lp_selected() { return ctx_.memory().lp_selected; }

// The path is kept separately because lp_tree may point to a widget that is gone; asking by path
// avoids touching the pointer.
bool LabelPrintScreen::table_alive() const { return lp_tree && ui::window_exists(tree_path_); }

void LabelPrintScreen::build(ui::Widget* parent) {
    if (!parent) return;
    auto* page = parent->make<ui::Frame>(lp_clear());
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20}, {"pady", lp_pad(14, 16)}});
    page->columnconfigure(0, Record{{"weight", 1}});
    page->rowconfigure(2, Record{{"weight", 1}});
    // The refresh below reads the entry, both menus and the table, and its info update writes to
    // the print button, so all three parts must be built before it.
    build_header(page);
    build_search(page);
    build_table(page);
    _lp_refresh();
    ui::Entry* q = lp_q;
    const std::string q_path = q->path();
    // The delayed focus holds the entry and its path, not the screen. The path is checked first,
    // since the entry may have been destroyed within those 150 ms.
    page->after(FOCUS_MS, [q, q_path] {
        if (ui::window_exists(q_path)) q->focus();
    });
}

void LabelPrintScreen::build_header(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* head = page->make<ui::Frame>(lp_clear());
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", lp_pad(0, 8)}});
    head->make<ui::Label>(Record{{"text", "Etiket çapı"}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    head->make<ui::Label>(Record{{"text", "  barkod etiketi, cennik, çəki malı cenniki"},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", lp_pad(8, 0)}});
    lp_print_btn = head->make<ui::Button>(Record{{"text", "🏷  Seçilənləri çap et"},
                                                 {"height", 42},
                                                 {"corner_radius", 12},
                                                 {"font", font_spec(14, true)},
                                                 {"fg_color", COLOR_AMBER},
                                                 {"hover_color", "#d97706"}},
                                          [this] { _lp_print(); });
    lp_print_btn->pack(Record{{"side", "right"}});
    head->make<ui::Button>(Record{{"text", "Seçimi təmizlə"},
                                  {"height", 42},
                                  {"corner_radius", 12},
                                  {"fg_color", look._card()},
                                  {"hover_color", look._border()},
                                  {"text_color", look._muted()}},
                           [this] { _lp_clear(); })
        ->pack(Record{{"side", "right"}, {"padx", lp_pad(0, 10)}});
}

void LabelPrintScreen::build_search(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* bar = page->make<ui::Frame>(lp_clear());
    bar->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", lp_pad(0, 10)}});
    lp_q = bar->make<ui::Entry>(Record{{"height", 40},
                                       {"corner_radius", 12},
                                       {"placeholder_text", "📷 Barkodu oxudun və ya adla axtarın..."},
                                       {"fg_color", look._card()},
                                       {"border_color", COLOR_EMERALD},
                                       {"border_width", 2},
                                       {"text_color", look._text()}});
    lp_q->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", lp_pad(0, 10)}});
    // A job id left from an earlier build belongs to that build's entry and must not be cancelled
    // through this one.
    _lp_job.clear();
    lp_q->bind("<KeyRelease>", [this](const ui::Event& e) {
        on_key(e);
        return ui::Flow::Go;
    });
    lp_q->bind("<Return>", [this](const ui::Event&) { return on_enter(); });
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    // Without a store or a list the categories are made from an empty set of products. The result
    // still holds the "all categories" entry, so front() below is valid.
    const Texts cats = lp_categories(list ? *list : Records{});
    lp_cat_menu = bar->make<ui::OptionMenu>(Record{{"values", cats}, {"width", 180}, {"height", 40}, {"corner_radius", 12}},
                                            [this](const std::string&) { _lp_refresh(); });
    lp_cat_menu->set(cats.front());
    lp_cat_menu->pack(Record{{"side", "left"}, {"padx", lp_pad(0, 8)}});
    lp_filter_menu = bar->make<ui::OptionMenu>(Record{{"values", LP_FILTERS}, {"width", 190}, {"height", 40}, {"corner_radius", 12}},
                                               [this](const std::string&) { _lp_refresh(); });
    // The filters are told apart by their shown text, here and in lp_shows, so a changed caption
    // must be changed in every comparison too.
    lp_filter_menu->set("Hamısı");
    lp_filter_menu->pack(Record{{"side", "left"}});
}

void LabelPrintScreen::build_table(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(0, Record{{"weight", 1}});
    // The "extended" mode lets several rows be selected at once, which Space, plus and minus then
    // work on together.
    auto [frame, table] = ctx_.tables()._fast_table(card, lp_columns(), "extended");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 14}, {"pady", lp_pad(14, 4)}});
    lp_tree = table;
    // Taken while the table surely exists; table_alive relies on it later.
    tree_path_ = table->path();
    lp_tree->call("tag", {"configure", "sel", "-foreground", COLOR_EMERALD});
    bind_table();
    auto* bottom = card->make<ui::Frame>(lp_clear());
    bottom->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"padx", 16}, {"pady", lp_pad(0, 10)}});
    lp_info = bottom->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    lp_info->pack(Record{{"side", "left"}});
    lp_all_btn = bottom->make<ui::Button>(Record{{"text", "☑  Görünənlərin hamısını seç"},
                                                 {"height", 30},
                                                 {"width", 210},
                                                 {"corner_radius", 8},
                                                 {"fg_color", look._bg()},
                                                 {"hover_color", look._border()},
                                                 {"text_color", look._text()}},
                                          [this] { _lp_select_visible(); });
    lp_all_btn->pack(Record{{"side", "right"}});
    card->make<ui::Label>(Record{{"text", "✓ sütununa basın və ya Boşluq — seç / götür  •  sayına iki dəfə basın — dəyiş  •  "
                                          "+ / − — say  •  Ctrl / Shift — bir neçə sətir"},
                                 {"font", font_spec(11)},
                                 {"text_color", look._muted()}})
        ->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "w"}, {"padx", 16}, {"pady", lp_pad(0, 8)}});
}

void LabelPrintScreen::bind_table() {
    lp_tree->bind("<Button-1>", [this](const ui::Event& e) { return _lp_click(e); });
    lp_tree->bind("<Double-1>", [this](const ui::Event& e) { return _lp_dclick(e); });
    // Break keeps the table's own handling of the key from running after the toggle. The same
    // holds for the other keys bound here.
    lp_tree->bind("<space>", [this](const ui::Event&) {
        _lp_toggle(lp_tree->selection());
        return ui::Flow::Break;
    });
    lp_tree->bind("<Return>", [this](const ui::Event&) {
        const std::string focus = lp_tree->focus_item();
        if (!focus.empty()) _lp_edit(focus);
        return ui::Flow::Break;
    });
    for (const char* key : {"<plus>", "<KP_Add>"})
        lp_tree->bind(key, [this](const ui::Event&) { return _lp_step(1); });
    for (const char* key : {"<minus>", "<KP_Subtract>"})
        lp_tree->bind(key, [this](const ui::Event&) { return _lp_step(-1); });
}

void LabelPrintScreen::on_key(const ui::Event& e) {
    // Enter is handled by on_enter when pressed; its release must not start another delayed
    // refresh.
    if (e.keysym == "Return" || e.keysym == "KP_Enter") return;
    // Each key replaces the waiting refresh, so quick typing or a scan leads to one refresh after
    // the last character and not one per character.
    if (!_lp_job.empty()) lp_q->after_cancel(_lp_job);
    _lp_job = lp_q->after(SEARCH_MS, while_alive([](LabelPrintScreen& s) {
        // The job has fired, so its id is dropped before the refresh; otherwise the next key would
        // try to cancel a finished job.
        s._lp_job.clear();
        s._lp_refresh();
    }));
}

// Looks the typed code up as a barcode. A hit adds one label and empties the field, so scanning
// the same product three times gives a count of 3. Without a hit the text stays and simply serves
// as the search.
ui::Flow LabelPrintScreen::on_enter() {
    const std::string code = trim(lp_q->get());
    Record found;
    if (StoreInterface* store = ctx_.shop_store(); store && !code.empty()) found = store->find_by_barcode(code);
    const std::string pid = found.is_object() ? field(found, "id") : "";
    if (!pid.empty()) {
        LabelSelection& sel = lp_selected();
        sel.set(pid, sel.count(pid).value_or(0) + 1);
        lp_q->erase("0");
    }
    // A scan that leaves the search, category and filter as they were changes one row only
    // (the ticked goods' filter apart, where a new tick adds a row): that row is redrawn.
    StoreInterface* store = ctx_.shop_store();
    // The key is compared after the field was emptied. If the field was empty before a scan and
    // the delayed refresh has not run yet, the keys are equal and one row is enough. If the
    // refresh already ran with the scanned digits, they differ and the full list is rebuilt. The
    // product list must also be the very same object, since the row map points into it.
    const bool same_rows = !pid.empty() && table_alive() && lp_filter_menu->get() != "Seçilənlər" &&
                           query_key() == shown_query_ && store && store->products() == shown_list_;
    if (same_rows) {
        // The refresh the scanner's characters started would show these same rows.
        if (!_lp_job.empty()) lp_q->after_cancel(_lp_job);
        _lp_job.clear();
        _lp_update({pid});
    }
    else
        _lp_refresh();
    // The scanned product may be left out by the category or filter, so it is selected only if it
    // has a row now.
    if (!pid.empty() && table_alive() && _lp_by_id.count(pid)) lp_tree->select_only(pid);
    return ui::Flow::Break;
}

// The line breaks keep the three parts apart, so that text moving from one part to the next cannot
// give the same key.
std::string LabelPrintScreen::query_key() const {
    return pylower(trim(lp_q->get())) + '\n' + lp_cat_menu->get() + '\n' + lp_filter_menu->get();
}

// Rebuilds all rows from the current products and inputs. It also records the list and the query
// used, which on_enter later compares to decide whether redrawing one row will do.
void LabelPrintScreen::_lp_refresh() {
    if (!table_alive()) return;
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    LabelListQuery q;
    q.search = pylower(trim(lp_q->get()));
    q.name = NameQuery(q.search);
    q.category = lp_cat_menu->get();
    q.filter = lp_filter_menu->get();
    // The store is asked for recent receipts only when this filter is chosen; lp_shows reads the
    // set under no other filter.
    if (q.filter == "Son 7 gündə qəbul edilən" && store)
        for (const Record& id : store->recent_received_ids(7)) q.recent.insert(text_of(id));
    // The map's pointers lead into the list held by shown_list_, so they are dropped before that
    // list is replaced and possibly freed.
    _lp_by_id.clear();
    shown_list_ = list;
    shown_query_ = query_key();
    std::vector<TableRow> rows;
    const LabelSelection& sel = lp_selected();
    const ProductFoldList folds = store ? store->product_folds() : nullptr;
    // Folds are matched to products by position. They are used only if they fit this list;
    // otherwise lp_shows gets null and works from the product record itself.
    const bool folded = list && folds && folds->fit(*list);
    if (list)
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Record& p = (*list)[i];
            if (!lp_shows(p, q, sel, folded ? &folds->folds[i] : nullptr)) continue;
            rows.push_back(lp_row(p, sel));
            // The pointer stays valid after this function because shown_list_ shares ownership of
            // the list.
            _lp_by_id[rows.back().iid] = &p;
        }
    shown_rows_ = rows.size();
    TableKit::_tree_fill(*lp_tree, rows);
    _lp_info_update(rows.size());
}

// Redraws the given rows in place without filtering again. A row that no longer fits the filter,
// such as one unticked under the ticked goods' filter, therefore stays until the next refresh.
void LabelPrintScreen::_lp_update(const Texts& pids) {
    if (!table_alive()) return;
    // A few rows are found by the table itself; many at once by one pass over its rows.
    std::unordered_map<std::string, std::size_t> at;
    if (pids.size() > FEW_ROWS) {
        const Texts items = lp_tree->items();
        for (std::size_t i = 0; i < items.size(); ++i) at[items[i]] = i;
    } else {
        // Existence is asked before the index, because the table reports an error for the index of
        // an unknown item. With up to 32 ids this costs a few calls each; above that, a pass over
        // all rows replaces them.
        for (const std::string& pid : pids)
            if (_lp_by_id.count(pid) && lp_tree->call("exists", {pid}) == "1")
                at[pid] = static_cast<std::size_t>(std::stoul(lp_tree->call("index", {pid})));
    }
    const LabelSelection& sel = lp_selected();
    for (const std::string& pid : pids) {
        const auto p = _lp_by_id.find(pid);
        const auto row_at = at.find(pid);
        // Ids without a shown row are skipped here, though their count in the selection has
        // already changed.
        if (p == _lp_by_id.end() || row_at == at.end()) continue;
        TableRow row = lp_row(*p->second, sel);
        // Setting the tags replaces the whole tag list, so the stripe of every second row has to
        // be added again from its position.
        if (row_at->second % 2 == 1) row.tags.push_back("odd");
        lp_tree->call("item", {pid, "-values", cell_words(row.values), "-tags", row.tags});
    }
    _lp_info_update();
}

// Unticks the rows only if all of them are ticked. In a mixed choice the missing ones get 1 label
// and the others keep their count: counts of 5 and none become 5 and 1.
void LabelPrintScreen::_lp_toggle(const Texts& pids) {
    if (pids.empty()) return;
    LabelSelection& sel = lp_selected();
    const bool all = std::all_of(pids.begin(), pids.end(), [&sel](const std::string& id) { return sel.has(id); });
    for (const std::string& id : pids) {
        if (all)
            sel.erase(id);
        else if (!sel.has(id))
            sel.set(id, 1);
    }
    _lp_update(pids);
}

// Changes the count of each selected row by `d`. An unticked row counts from 0, so plus gives it 1
// label.
ui::Flow LabelPrintScreen::_lp_step(int d) {
    const Texts rows = lp_tree->selection();
    LabelSelection& sel = lp_selected();
    for (const std::string& id : rows) sel.set(id, sel.count(id).value_or(0) + d);
    _lp_update(rows);
    return ui::Flow::Break;
}

void LabelPrintScreen::_lp_select_visible() {
    if (!table_alive()) return;
    const Texts rows = lp_tree->items();
    // The question comes only above the limit: 300 rows are ticked at once, 301 are asked about
    // first. Answering no leaves the selection untouched.
    if (rows.size() > ASK_ABOVE &&
        !ctx_.dialogs().ask_yes_no("Etiket", std::to_string(rows.size()) + " mal seçilsin (hər birinə 1 etiket)?"))
        return;
    LabelSelection& sel = lp_selected();
    // Goods already ticked keep their count; the others start with 1.
    for (const std::string& id : rows)
        if (!sel.has(id)) sel.set(id, 1);
    _lp_update(rows);
}

// Only a click on a cell of the first column toggles. Other clicks return Go, so the table's
// normal selecting, also with Ctrl and Shift, goes on working.
ui::Flow LabelPrintScreen::_lp_click(const ui::Event& e) {
    if (lp_tree->identify("region", e.x, e.y) != "cell" || !TableKit::_is_first_col(*lp_tree, e.x))
        return ui::Flow::Go;
    const std::string row = lp_tree->identify("row", e.x, e.y);
    if (row.empty()) return ui::Flow::Go;
    _lp_toggle({row});
    // Since Break stops the table's own click handling, the focus is moved here; Enter then edits
    // the row just clicked.
    lp_tree->call("focus", {row});
    return ui::Flow::Break;
}

ui::Flow LabelPrintScreen::_lp_dclick(const ui::Event& e) {
    if (lp_tree->identify("region", e.x, e.y) != "cell") return ui::Flow::Go;
    const std::string row = lp_tree->identify("row", e.x, e.y);
    // The tick column is left to the click handler, so a double click there opens no editor.
    if (row.empty() || TableKit::_is_first_col(*lp_tree, e.x)) return ui::Flow::Go;
    _lp_edit(row);
    return ui::Flow::Break;
}

// Opens the count cell for typing, starting from the current count or from 1 for an unticked row.
// The product is ticked only when the text is committed, not by opening the editor.
void LabelPrintScreen::_lp_edit(const std::string& pid) {
    if (!table_alive()) return;
    const std::string initial = std::to_string(lp_selected().count(pid).value_or(1));
    std::shared_ptr<LabelPrintScreen*> self = self_;
    // The editor may outlive the screen, so both callbacks hold the shared cell and not `this`.
    // False tells the editor that the text was not taken: the screen is gone or the count is not
    // valid.
    const auto commit = [self, pid](const std::string& text) {
        if (!*self) return false;
        LabelPrintScreen& s = **self;
        const std::optional<long long> n = lp_typed_count(text);
        if (!n) return false;
        s.lp_selected().set(pid, *n);
        s._lp_update({pid});
        return true;
    };
    const auto move = [self](const std::string& iid, int step) {
        if (!*self || !(*self)->table_alive()) return;
        LabelPrintScreen& s = **self;
        // The row's place is looked up anew on each move, because a refresh may have changed the
        // rows since the editor opened. Stepping past the first or last row does nothing.
        const Texts rows = s.lp_tree->items();
        const auto at = std::find(rows.begin(), rows.end(), iid);
        if (at == rows.end()) return;
        const long next = (at - rows.begin()) + step;
        if (next < 0 || next >= static_cast<long>(rows.size())) return;
        s.lp_tree->select_only(rows[static_cast<std::size_t>(next)]);
        // Opens the next editor through the same function, so counts can be typed row after row.
        s._lp_edit(rows[static_cast<std::size_t>(next)]);
    };
    ctx_.tables()._tree_edit_cell(*lp_tree, pid, "qty", initial, commit, move);
}

void LabelPrintScreen::_lp_clear() {
    lp_selected().clear();
    // Clearing can touch every row and empties the ticked goods' filter, so the whole list is
    // rebuilt, not single rows.
    _lp_refresh();
}

// Writes the counts under the table and on the print button. A refresh passes its row count; other
// callers leave it out and the last one is used.
void LabelPrintScreen::_lp_info_update(std::optional<std::size_t> shown) {
    if (!lp_info) return;
    // Rows are only added or removed by a refresh, which counts them.
    const std::size_t n = shown ? *shown : shown_rows_;
    const LabelSelection& sel = lp_selected();
    lp_info->configure(Record{{"text", lp_info_text(n, sel)}});
    // With no labels in total there is nothing to print, so the button is disabled.
    lp_print_btn->configure(Record{{"text", lp_print_caption(sel)}, {"state", sel.total() ? "normal" : "disabled"}});
}

// Works from the whole catalogue, not the shown rows, so ticked goods hidden by the search or
// filter are printed too. The products are read anew here, and a ticked id that is no longer among
// them is left out.
void LabelPrintScreen::_lp_print() {
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    if (!list) return;
    // These pointers lead into `list`, which stays alive until the function ends.
    std::map<std::string, const Record*> by_id;
    for (const Record& p : *list) by_id[field(p, "id")] = &p;
    Records items;
    for (const auto& [id, n] : lp_selected().ordered())
        if (const auto it = by_id.find(id); it != by_id.end())
            items.push_back(Record{{"product", *it->second}, {"qty", n}});
    const ProductWindows& w = product_windows();
    // The dialog is a hook that may be unset; without it, or with no goods left, nothing opens.
    if (!items.empty() && w.label_dialog) w.label_dialog(items);
}

}  // namespace varokan::app
