/*
 * Runs the supplier movement window, whose table has two levels: the suppliers while `sup` is
 * empty, one supplier's goods once it is set. Choosing a preset, applying typed days, entering a
 * supplier and going back each change that state and then call load(), which reads the store and
 * redraws the table, cards and hint line. The position of a record in `rows` doubles as the
 * identifier of its table row, so a selection leads back to its record. Callbacks hold a bare
 * `this`; the object therefore owns itself through `self_` from open() until close().
 */
#include "app/screens/supplier_docs/movement_window.h"

#include <algorithm>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/cards.h"
#include "app/kits/stat_tiles.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_dialogs.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/supplier_docs/movement_rows.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {
namespace {

const char* const HOME_TITLE = "📊  Firmaların hərəkət cədvəli";

}  // namespace

void _supplier_movement_dialog(AppContext& ctx, const std::optional<std::string>& supplier) {
    SupplierMovementWindow::open(ctx, supplier);
}

// Gives nullptr when there is no content parent or no shop store, before an older window is
// touched. Otherwise the older window is closed first, so that a second call replaces it with one
// at the requested level.
std::shared_ptr<SupplierMovementWindow> SupplierMovementWindow::open(AppContext& ctx,
                                                                     const std::optional<std::string>& supplier) {
    ui::Widget* content = ctx.content_parent();
    if (!content || !ctx.shop_store()) return nullptr;
    if (auto old = open_now()) old->close();
    // The constructor is private, so std::make_shared could not reach it. `self_` is set before
    // build(), because the widgets made there call back into this object even if the caller drops
    // the returned pointer.
    std::shared_ptr<SupplierMovementWindow> w(new SupplierMovementWindow(ctx));
    w->self_ = w;
    w->sup = supplier;
    last_ = w;
    w->build();
    return w;
}

// Creates the widgets first and calls load() after them, because load() writes into the header,
// the card row, the hint line and the table frame without checking that they exist.
void SupplierMovementWindow::build() {
    Look& look = ctx_.look();
    win = ctx_.content_parent()->window()->make<ui::Toplevel>();
    win->title(MOVEMENT_TITLE);
    win->transient(*ctx_.content_parent()->window());
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    build_header(card);
    sumrow = card->make<ui::Frame>(TRANSPARENT);
    sumrow->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 6}});
    // One column for each of the five cards load() puts here; the shared `uniform` group keeps
    // them equally wide whatever the length of their figures.
    for (int i = 0; i < 5; ++i) sumrow->columnconfigure(i, Record{{"weight", 1}, {"uniform", "smv"}});
    // The bottom row first, so that the table takes only what is left above it.
    auto* bottom = card->make<ui::Frame>(TRANSPARENT);
    bottom->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", Record::array({6, 14})}});
    _btn2(look, bottom, "📤  Excel", [this] { export_rows(); }, 38)->pack(Record{{"side", "left"}});
    _btn2(look, bottom, "Bağla", [this] { close(); }, 38)->pack(Record{{"side", "right"}});
    info = card->make<ui::Label>(Record{{"text", ""},
                                        {"font", font_spec(12)},
                                        {"text_color", look._muted()},
                                        {"anchor", "w"},
                                        {"justify", "left"},
                                        {"wraplength", 1100}});
    // Packed to the bottom after the button row, so the hint line ends up directly above the
    // buttons and below the table.
    info->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}});
    tbl_ = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    tbl_->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 18}, {"pady", Record::array({0, 6})}});
    // The single grid cell takes all spare space; build_tree() places each new table in it, so the
    // table grows with the window.
    tbl_->rowconfigure(0, Record{{"weight", 1}});
    tbl_->columnconfigure(0, Record{{"weight", 1}});
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    load();
    ui::Tk& tk = ui::Tk::get();
    const int sw = std::stoi(tk.call({"winfo", "screenwidth", win->path()}));
    const int sh = std::stoi(tk.call({"winfo", "screenheight", win->path()}));
    // The size is capped by the screen less a margin. On 1366 x 768 this gives 1306 x 678; on 1920
    // x 1080 the caps of 1600 x 940 apply.
    DialogKit::_center_dialog(win, std::min(1600, sw - 60), std::min(940, sh - 90));
}

void SupplierMovementWindow::build_header(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* head = card->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 4})}});
    title = head->make<ui::Label>(Record{{"text", HOME_TITLE}, {"font", font_spec(20, true)}, {"text_color", look._text()}});
    title->pack(Record{{"side", "left"}});
    // Created but not packed here: load() shows it at the goods level and hides it at the
    // suppliers level.
    back = head->make<ui::Button>(Record{{"text", "◀  Bütün firmalar"},
                                         {"height", 34},
                                         {"width", 10},
                                         {"corner_radius", 10},
                                         {"fg_color", look._bg()},
                                         {"hover_color", look._border()},
                                         {"text_color", look._text()}},
                                  [this] { go_back(); });
    // The chosen value passed to the callback is ignored, since load() reads the preset from `per`
    // itself.
    per = head->make<ui::SegmentedButton>(Record{{"values", MOVEMENT_PERIODS}, {"height", 34}},
                                          [this](const std::string&) { seg(); });
    per->set("Bu ay");
    // Widgets packed to the right line up from the edge inwards, so the code order is the reverse
    // of the screen order. From left to right the user sees the columns button, the calendar, the
    // first day, the dash, the last day, the show button and the presets.
    per->pack(Record{{"side", "right"}});
    head->make<ui::Button>(Record{{"text", "Göstər"},
                                  {"width", 70},
                                  {"height", 34},
                                  {"corner_radius", 8},
                                  {"fg_color", COLOR_BLUE}},
                           [this] { custom(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({4, 14})}});
    // Leaves packing to the caller, because the dash has to be packed between the two entries.
    // Enter in either entry applies both days, as the show button does.
    auto date_entry = [&] {
        auto* e = head->make<ui::Entry>(Record{{"width", 104},
                                               {"height", 34},
                                               {"corner_radius", 8},
                                               {"placeholder_text", "gg.aa.iiii"},
                                               {"fg_color", look._bg()},
                                               {"border_color", look._border()},
                                               {"text_color", look._text()}});
        e->bind("<Return>", [this](const ui::Event&) {
            custom();
            return ui::Flow::Break;
        });
        return e;
    };
    d2 = date_entry();
    d2->pack(Record{{"side", "right"}});
    head->make<ui::Label>(Record{{"text", "—"}, {"text_color", look._muted()}})->pack(Record{{"side", "right"}, {"padx", 4}});
    d1 = date_entry();
    d1->pack(Record{{"side", "right"}});
    // A picked range goes into the two entries and is shown at once.
    cal = ctx_.kits().calendar()._cal_button(head, d1, d2, [this] { custom(); });
    cal->pack(Record{{"side", "right"}, {"padx", Record::array({0, 4})}});
    head->make<ui::Button>(Record{{"text", "☰  Sütunlar"},
                                  {"width", 100},
                                  {"height", 34},
                                  {"corner_radius", 8},
                                  {"fg_color", look._bg()},
                                  {"hover_color", look._border()},
                                  {"text_color", look._text()}},
                           [this] { col_menu(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
}

// With `cust` false, load() asks for the preset's period instead of the typed days.
void SupplierMovementWindow::seg() {
    cust = false;
    d1->erase("0");
    d2->erase("0");
    load();
}

// One filled entry is enough for a typed range; movement_range() supplies the other end. The
// preset is then deselected so that the header does not show two periods at once. If both entries
// are blank the current preset stays, and "Bu ay" is selected when an earlier typed range had left
// none.
void SupplierMovementWindow::custom() {
    cust = !trim(d1->get()).empty() || !trim(d2->get()).empty();
    if (cust)
        per->set("");
    else if (per->get().empty())
        per->set("Bu ay");
    load();
}

// Refreshes everything from the current `per`, `cust`, `d1`, `d2` and `sup`. It does nothing after
// close(), which clears `win`.
void SupplierMovementWindow::load() {
    if (!win) return;
    Look& look = ctx_.look();
    MovementRange range = movement_range(local_today(), per->get(), cust, d1->get(), d2->get());
    // The range already holds the dates of "Bu ay" here, so the state and the preset control are
    // brought into line with it. The message waits until the end, where the hint line is written.
    if (range.bad_date) {
        cust = false;
        per->set("Bu ay");
    }
    const bool goods = sup.has_value();
    Records got;
    try {
        // An empty Record in place of the name asks for the suppliers level. The result goes into
        // a local first, so a failing read leaves the previous rows and table in place with the
        // error below them.
        got = ctx_.shop_store()->supplier_movement(range.start, range.end, goods ? Record(*sup) : Record());
    } catch (const std::exception& e) {
        info->configure(Record{{"text", std::string("Xəta: ") + e.what()}, {"text_color", COLOR_RED}});
        return;
    }
    rows = std::move(got);
    // The table is made anew on each load because the two levels have different columns.
    build_tree();
    title->configure(Record{{"text", goods ? "📊  " + *sup : std::string(HOME_TITLE)}});
    // `after` puts the button right behind the title in the packing order. Packed without it, the
    // button would come last, behind the controls on the right, and be the first to lose space in
    // a narrow window.
    if (goods)
        back->pack(Record{{"side", "left"}, {"padx", Record::array({14, 0})}, {"after", title->path()}});
    else
        back->pack_forget();
    std::vector<TableRow> table;
    // The index passed here becomes the row's identifier, which open_sup() turns back into a
    // position in `rows`; the two must keep the same order.
    for (size_t i = 0; i < rows.size(); ++i) table.push_back(movement_row(rows[i], i, goods));
    TableKit::_tree_fill(*tree, table);
    // The pointers are collected before anything is destroyed, so that the list of children is not
    // changed while it is being walked.
    std::vector<ui::Widget*> old;
    for (const auto& child : sumrow->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    const std::string label = movement_period_label(per->get(), cust, d1->get(), d2->get());
    int col = 0;
    for (const MovementCard& c : movement_cards(rows, label)) _mini_stat(look, sumrow, col++, c.title, c.value, c.color);
    if (range.bad_date)
        info->configure(Record{{"text", MOVEMENT_BAD_DATE}, {"text_color", COLOR_RED}});
    else
        info->configure(Record{{"text", movement_hint(rows, goods)}, {"text_color", look._muted()}});
}

// Replaces the table in the cell of `tbl_`. Tags, bindings and hidden columns belong to the widget
// and go with the old one, so they are set again on each new table.
void SupplierMovementWindow::build_tree() {
    if (tree_frame_) tree_frame_->destroy();
    auto [frame, table] = ctx_.tables()._fast_table(tbl_, movement_columns(sup.has_value()), "browse");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 8}, {"pady", 8}});
    tree = table;
    tree_frame_ = frame;
    // The tag names must match those movement_row() gives its rows; a row without a tag keeps the
    // normal text colour.
    tree->call("tag", {"configure", "slow", "-foreground", COLOR_AMBER});
    tree->call("tag", {"configure", "none", "-foreground", ctx_.look()._muted()});
    for (const char* seq : {"<Double-1>", "<Return>"})
        tree->bind(seq, [this](const ui::Event&) {
            open_sup();
            return ui::Flow::Break;
        });
    apply_hidden();
}

// Reads the setting of the current level, as suppliers and goods keep separate lists. A setting
// that was never stored counts as an empty string.
void SupplierMovementWindow::apply_hidden() {
    if (!tree) return;
    const bool goods = sup.has_value();
    try {
        const Record stored = ctx_.shop_store()->get_meta(movement_hidden_key(goods));
        TableKit::_col_set_display(*tree, movement_shown(goods, stored.is_null() ? "" : text_of(stored)));
    } catch (const std::exception&) {
        // The columns stay as they are.
    }
}

// Does nothing at the goods level, where `sup` is already set, so a double click on one of the
// goods has no effect. The position is checked against `rows` before use.
void SupplierMovementWindow::open_sup() {
    if (sup || !tree) return;
    const Texts sel = tree->selection();
    if (sel.empty()) return;
    const size_t i = std::stoul(sel.front());
    if (i >= rows.size()) return;
    // The name is copied into `sup` before load() replaces `rows`, the record it comes from.
    sup = text_of(member(rows[i], "supplier"));
    load();
}

// The period controls are left alone, so the suppliers appear for the same period as the goods
// did.
void SupplierMovementWindow::go_back() {
    sup.reset();
    load();
}

// The level is fixed when the menu opens: each box captures `goods` by value and writes to that
// level's key.
void SupplierMovementWindow::col_menu() {
    if (!win) return;
    Look& look = ctx_.look();
    const bool goods = sup.has_value();
    auto* menu = win->make<ui::Toplevel>();
    columns_win = menu;
    menu->title("Sütunlar");
    menu->transient(*win);
    menu->make<ui::Label>(Record{{"text", "Görünən sütunlar"}, {"font", font_spec(15, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({14, 6})}});
    const Record stored = ctx_.shop_store()->get_meta(movement_hidden_key(goods));
    const Texts shown = movement_shown(goods, stored.is_null() ? "" : text_of(stored));
    // Shared with the box callbacks, which run after this function has returned. The list is still
    // growing while the boxes are made, but a click comes later and finds it complete.
    auto boxes = std::make_shared<std::vector<std::pair<std::string, ui::CheckBox*>>>();
    int n = 0;
    for (const ColumnDef& c : movement_columns(goods)) {
        // Column "n" gets no box, so its identifier is never written to the hidden list from here.
        if (c.id == "n") continue;
        auto* box = menu->make<ui::CheckBox>(Record{{"text", c.heading}}, [this, boxes, goods] {
            // Each click rebuilds the whole list from the boxes rather than editing the stored
            // text. With the first and third boxes unticked it is their two identifiers joined by
            // a comma; with every box ticked it is empty.
            std::string hidden;
            for (const auto& [key, b] : *boxes)
                if (!b->get()) hidden += (hidden.empty() ? "" : ",") + key;
            ctx_.shop_store()->set_meta(movement_hidden_key(goods), hidden);
            apply_hidden();
        });
        if (std::find(shown.begin(), shown.end(), c.id) != shown.end()) box->select();
        box->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", 3}});
        boxes->emplace_back(c.id, box);
        ++n;
    }
    _btn2(look, menu, "Bağla", [menu, this] {
        columns_win = nullptr;
        menu->release_and_destroy();
    }, 34)->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({10, 14})}});
    // The height follows the number of boxes: ten of them give 34 * 10 + 110 = 450.
    DialogKit::_center_dialog(menu, 280, 34 * n + 110);
    // Tk refuses a grab on a window that is not yet on the screen, hence the short delay.
    menu->after(100, [menu] { menu->grab_set(); });
}

// Takes the texts from the table widget, not from `rows`, so the row order and number formats are
// those on screen. The headings cover each column of the level, whatever the column menu has
// hidden.
void SupplierMovementWindow::export_to(const std::string& path) {
    Texts headers;
    for (const ColumnDef& c : movement_columns(sup.has_value())) headers.push_back(c.heading);
    std::vector<Cells> cells;
    // The length test keeps the subtraction from wrapping round on a short path. "A.XLSX" counts
    // as a workbook; "a.csv" does not, and its cells stay the plain texts of the table.
    const bool xlsx = path.size() >= 5 && pylower(path.substr(path.size() - 5)) == ".xlsx";
    for (const std::string& iid : tree->items()) {
        Cells row;
        for (const std::string& v : tree->values(iid)) row.push_back(xlsx ? export_cell(v) : Record(v));
        cells.push_back(std::move(row));
    }
    try {
        TableKit::_save_rows(path, headers, cells);
        info->configure(Record{{"text", "✓ Saxlanıldı: " + path}, {"text_color", COLOR_EMERALD}});
    } catch (const std::exception& e) {
        info->configure(Record{{"text", std::string("Saxlanmadı: ") + e.what()}, {"text_color", COLOR_RED}});
    }
}

// Without rows no dialog is opened, and an empty path from the dialog ends the export without a
// message.
void SupplierMovementWindow::export_rows() {
    if (rows.empty() || !tree) return;
    ui::FileDialog dialog;
    dialog.parent = win;
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = "firmalar_hereket_" + today_digits() + ".xlsx";
    dialog.filetypes = {{"Excel", {".xlsx"}}, {"CSV", {".csv"}}};
    const std::string path = ctx_.tables().dialogs()._table_save_dialog(dialog);
    if (!path.empty()) export_to(path);
}

// Safe to call twice, as the second call finds `win` empty. The pointers are cleared before the
// window is destroyed, so load() and open_sup() return early if reached meanwhile. `keep` holds
// the object until this function ends; giving up `self_` outright could delete it while it is
// still running.
void SupplierMovementWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    win = nullptr;
    tree = nullptr;
    std::shared_ptr<SupplierMovementWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
