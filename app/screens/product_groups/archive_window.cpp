/*
 * Shows the archived goods in a searchable table and sends the chosen ones back to the store.
 * build() lays out the widgets and ends with load(), which reads the store's list; fill() then
 * filters that held list at each key release, so typing does not read the store again. restore()
 * passes the selected row ids to the store, reports the answer and loads afresh. The object holds
 * itself through self_ until its window goes, and _arch_dirty carries a restore request over to
 * close(), which then rebuilds the product screen if it is in view.
 */
#include "app/screens/product_groups/archive_window.h"

#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/archive_texts.h"
#include "app/screens/product_groups/dialog_open.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int GRAB_MS = 100;
constexpr int FOCUS_MS = 150;

}  // namespace

std::shared_ptr<ArchiveWindow> ArchiveWindow::_archive_dialog(AppContext& ctx) {
    // The archive is the administrators' (the store refuses others' restores as well).
    if (!ctx._is_admin()) return nullptr;
    std::shared_ptr<ArchiveWindow> w(new ArchiveWindow(ctx));
    // The object holds itself from here on, so it outlives a caller that drops the returned
    // handle. The reference is given up in close() or in the <Destroy> handler.
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

void ArchiveWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(TITLE);
    win->transient(main);
    ui::Toplevel* w = win;
    grab_later(w, GRAB_MS);
    // The object ends with its window, however the window goes.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        // Tk delivers the <Destroy> of child widgets to the toplevel's bindings too, so the path
        // is compared first. The reset may end this object, so nothing of it is read afterwards.
        if (e.widget == path) self_.reset();
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "🗄  Arxivdəki mallar"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({16, 2})}});
    card->make<ui::Label>(Record{{"text", "Bu mallar siyahılarda, axtarışda və kassada görünmür. Seçin → \"Geri qaytar\"."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({0, 10})}});
    search = card->make<ui::Entry>(Record{{"height", 38},
                                          {"corner_radius", 10},
                                          {"placeholder_text", "Ad və ya barkod ilə axtar..."},
                                          {"fg_color", look._bg()},
                                          {"border_color", look._border()},
                                          {"text_color", look._text()}});
    search->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 10})}});
    build_bar(card);
    auto [frame, table] = ctx_.tables()._fast_table(card, archive_columns(), "extended");
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}});
    _arch_dirty = false;
    // The keys are bound only now because the bindings need both `search` and `tree`; load()
    // follows later since it fills `tree` and `count`.
    bind_keys();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    load();
    ui::Entry* s = search;
    w->after(FOCUS_MS, [s] { s->focus(); });
}

void ArchiveWindow::build_bar(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Packed before the table, so that it keeps its height in a short window.
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 16})}});
    count = bar->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    count->pack(Record{{"side", "left"}});
    restore_btn = bar->make<ui::Button>(Record{{"text", "↩  Geri qaytar"},
                                               {"height", 38},
                                               {"width", 150},
                                               {"corner_radius", 10},
                                               {"fg_color", COLOR_EMERALD},
                                               {"hover_color", COLOR_EMERALD_HOVER},
                                               {"font", font_spec(14, true)}},
                                        [this] { restore(); });
    restore_btn->pack(Record{{"side", "right"}});
    close_btn = _btn2(look, bar, "Bağla", [this] { close(); }, 38, 100);
    close_btn->pack(Record{{"side", "right"}, {"padx", Record::array({0, 8})}});
}

void ArchiveWindow::bind_keys() {
    search->bind("<KeyRelease>", [this](const ui::Event&) {
        fill();
        return ui::Flow::Go;
    });
    // Tk reports a different key name with Shift or Caps Lock, so both letters are bound.
    for (const char* seq : {"<Control-a>", "<Control-A>"})
        tree->bind(seq, [this](const ui::Event&) {
            select_all();
            return ui::Flow::Break;
        });
    // On a row only: a double click on a heading sizes a column.
    tree->bind("<Double-1>", [this](const ui::Event& e) {
        if (tree->identify("region", e.x, e.y) == "cell") restore();
        return ui::Flow::Go;
    });
    // The close box and Escape both go through close(), because a bare destroy would end the
    // object without rebuilding the product screen after a restore.
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void ArchiveWindow::load() {
    StoreInterface* store = ctx_.shop_store();
    // When the window was closed during the report box of restore(), `win` is null here and the
    // store is not read again.
    if (!store || !win) return;
    list = store->archived_products();
    fill();
}

void ArchiveWindow::fill() {
    if (!tree || !ui::window_exists(tree->path())) return;
    const std::string query = archive_query(search->get());
    std::vector<TableRow> rows;
    for (const Record& p : list)
        if (archive_shows(p, query)) rows.push_back(archive_row(p));
    TableKit::_tree_fill(*tree, rows);
    // With 40 goods in the list and 3 matching, the line is built from 3, 40 and true. Blanks
    // alone are trimmed to an empty query, so they do not count as searching.
    count->configure(Record{{"text", archive_count_line(rows.size(), list.size(), !query.empty())}});
}

// Takes the rows now in the table, so goods hidden by the search stay unselected and a following
// restore() leaves them in the archive.
void ArchiveWindow::select_all() {
    const Texts shown = tree->items();
    tree->call("selection", {"set", shown});
}

void ArchiveWindow::restore() {
    StoreInterface* store = ctx_.shop_store();
    if (!win || !store) return;
    const Texts chosen = tree->selection();
    if (chosen.empty()) {
        ctx_.dialogs().info(TITLE, "Qaytarmaq üçün malları seçin.");
        return;
    }
    Record ids = Record::array();
    for (const std::string& id : chosen) ids.push_back(id);
    const auto [restored, refusals] = store->restore_products(ids);
    // Keeps this object while the box waits: the window may be closed meanwhile.
    std::shared_ptr<ArchiveWindow> keep = self_;
    // Set before the box opens, since close() may run while the box waits and reads this flag. It
    // is set even when the store refused all the goods, and is left unchanged when the store call
    // throws.
    _arch_dirty = true;
    ctx_.dialogs().info(TITLE, restore_report(restored, refusals));
    load();
}

void ArchiveWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    // Clearing `win` makes a second call return at once, and with these pointers null load() and
    // fill() do nothing while the window goes.
    win = nullptr;
    search = nullptr;
    tree = nullptr;
    count = nullptr;
    restore_btn = close_btn = nullptr;
    // self_ is emptied into a local, so the reset in the <Destroy> handler finds nothing to
    // release and this object lasts to the end of the function, where _arch_dirty and ctx_ are
    // still read.
    std::shared_ptr<ArchiveWindow> keep = std::move(self_);
    w->release_and_destroy();
    if (_arch_dirty && ctx_.view_now() == "products") ctx_._navigate("products");
}

}  // namespace varokan::app
