/*
 * Builds the import window and keeps its preview in step with the column menus. The constructor
 * guesses the columns, reads the invoice's header data and proposes a supplier; the build steps
 * lay out the widgets, and refill turns rows and menu choices into `state_`, which fills the table
 * and is later added to the receipt. The object owns itself through `self_` while the window is
 * open, and closing ends that. `win` doubles as the sign of an open window: once it is null,
 * refill, apply and close do nothing.
 */
#include "app/screens/receiving/invoice_import/invoice_import_window.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

// Weak, so remembering the newest window does not keep it alive; last() gives null once the object
// is gone.
std::weak_ptr<InvoiceImportWindow> InvoiceImportWindow::last_;

namespace {

constexpr int WIDTH = 960;

// The window's height: the screen's less 80, within 600 and 780.
int window_height() {
    // Stays at 768 when Tk's answer cannot be read as a number, which gives a height of 688. A
    // screen of 1080 gives 1000, cut to 780, and one of 600 gives 520, raised to 600.
    int screen = 768;
    try {
        screen = std::stoi(ui::Tk::get().call({"winfo", "screenheight", "."}));
    } catch (const std::exception&) {
    }
    return std::clamp(screen - 80, 600, 780);
}

ui::Frame* panel(AppContext& ctx, ui::Frame* card) {
    auto* f = card->make<ui::Frame>(Record{{"fg_color", ctx.look()._bg()}, {"corner_radius", 12}});
    f->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({0, 8})}});
    return f;
}

ui::CheckBox* check_box(ui::Widget* parent, const std::string& text, bool on) {
    auto* c = parent->make<ui::CheckBox>(Record{{"text", text}, {"font", font_spec(12)}});
    if (on) c->select();
    return c;
}

// The code tables and the name index of the product list, shared by every import window
// and made again only for another list (a list never changes, a new version is a new one).
ProductCodesCache& shared_codes() {
    static ProductCodesCache codes;
    return codes;
}

// A window that took an earlier index keeps it through its own pointer when a newer list replaces
// the pair held here.
std::shared_ptr<const NameIndex> name_index(const ProductList& list) {
    static ProductList indexed;
    static std::shared_ptr<const NameIndex> index;
    if (!index || indexed != list) {
        index = std::make_shared<const NameIndex>(list);
        indexed = list;
    }
    return index;
}

}  // namespace

// The store is asked for at each call and not kept, so one closed while the window is open is
// noticed. The refusal is an exception: move_debt shows it in a box, while refill and add_lines
// let it pass to their caller.
StoreInterface& InvoiceImportWindow::store() const {
    StoreInterface* store = ctx_.shop_store();
    if (!store) throw ValidationError("Baza açıq deyil");
    return *store;
}

std::string InvoiceImportWindow::file_name() const { return std::filesystem::path(path_).filename().string(); }

std::shared_ptr<InvoiceImportWindow> InvoiceImportWindow::open(AppContext& ctx, ReceivingScreen& screen,
                                                               const std::string& path,
                                                               std::vector<SheetRow> rows) {
    // The constructor is private and out of make_shared's reach, hence the plain new.
    std::shared_ptr<InvoiceImportWindow> w(new InvoiceImportWindow(ctx, screen, path, std::move(rows)));
    // A deliberate cycle: the object holds itself, so the window lives on when the caller drops
    // the returned pointer. It has to be set before build(), whose callbacks keep only a bare
    // `this`, and it is broken in close() or in the frame's callback.
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

// Members are initialised in the order of their declaration: `rows_` has to stand before `choice_`
// and `meta_`, which read it, and `ctx_` before `by_name_`, which asks it for the store. With no
// store open this throws before any window exists.
InvoiceImportWindow::InvoiceImportWindow(AppContext& ctx, ReceivingScreen& screen, std::string path,
                                         std::vector<SheetRow> rows)
    : ctx_(ctx),
      screen_(screen),
      life_(screen.life()),
      path_(std::move(path)),
      rows_(std::move(rows)),
      choice_(rows_, guess_invoice_columns(rows_)),
      meta_(invoice_meta(rows_)),
      by_name_(name_index(store().products())) {
    Record cur_sid;
    // Without the supplier box there is nothing to ask, and the proposal is made with a null id
    // for the current supplier.
    if (screen_.supplier().box()) cur_sid = screen_.supplier()._recv_supplier_id();
    proposal_ = propose_supplier(meta_, store().list_suppliers(true), cur_sid);
}

void InvoiceImportWindow::build() {
    Look& look = ctx_.look();
    const DialogFrame dialog = open_dialog_frame(ctx_, "Qaimə faylı → mal qəbulu", "960x700", [this] {
        // `win` goes null first, so a later refill or apply stops at once. Moving `self_` into a
        // local ends the self-ownership while the object still lasts until the callback returns.
        win = nullptr;
        std::shared_ptr<InvoiceImportWindow> keep = std::move(self_);
    });
    win = dialog.win;
    win->resizable(true, true);
    ui::Frame* card = dialog.card;
    card->make<ui::Label>(Record{{"text", "📥  Firmanın qaiməsi"},
                                 {"font", font_spec(20, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 0})}});
    card->make<ui::Label>(Record{{"text", file_name()},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({0, 8})}});
    build_columns(card);
    build_supplier(card);
    // Packed before the table on purpose: pack hands out space in the order of the calls, so in a
    // low window the table shrinks and the buttons keep their height.
    build_bottom(card);
    auto [frame, table] = ctx_.tables()._fast_table(card, preview_columns());
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({0, 6})}});
    ctx_.tables()._tree_fit_when_narrow(*tree, [] { return preview_columns(); });
    // Tk colours a table row through the tags it carries; a row with neither "new" nor "ok" keeps
    // the ordinary colour.
    tree->call("tag", {"configure", "new", "-foreground", COLOR_AMBER});
    tree->call("tag", {"configure", "ok", "-foreground", COLOR_EMERALD});
    // Needs the menus, the table and the line under it, so it runs after all of them have been
    // made.
    refill();
    DialogKit::_center_dialog(win, WIDTH, window_height());
    // The title bar's button takes the same way as the others, so the widget pointers are cleared
    // before the widgets go.
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        // This destroys the window the key event came from; Break then stops Tk from going on to
        // further bindings for that key.
        close();
        return ui::Flow::Break;
    });
}

// Each field gets one grid column, with its caption in row 0 and its menu in row 1. The menus
// share one list of titles and start on the entry `choice_` gives for the field.
void InvoiceImportWindow::build_columns(ui::Frame* card) {
    Look& look = ctx_.look();
    ui::Frame* grid = panel(ctx_, card);
    const std::vector<std::string>& titles = choice_.titles();
    int col = 0;
    for (const MenuField& f : invoice_menu_fields()) {
        grid->make<ui::Label>(Record{{"text", f.caption}, {"font", font_spec(11)}, {"text_color", look._muted()}})
            ->grid(Record{{"row", 0}, {"column", col}, {"sticky", "w"}, {"padx", 8}, {"pady", Record::array({6, 0})}});
        auto* menu = grid->make<ui::OptionMenu>(
            Record{{"values", titles}, {"width", 150}, {"height", 30}},
            [this](const std::string&) { refill(); });
        menu->set(choice_.first_entry(f.key));
        menu->grid(Record{{"row", 1}, {"column", col}, {"padx", 8}, {"pady", Record::array({2, 8})}});
        // Stored under the field's key, by which cur_cols hands the shown text back to `choice_`.
        menus[f.key] = menu;
        ++col;
    }
}

// The proposal only sets the starting name and switch. Both can be changed by the user, and
// write_supplier reads them as they stand when the lines are added.
void InvoiceImportWindow::build_supplier(ui::Frame* card) {
    Look& look = ctx_.look();
    ui::Frame* grid = panel(ctx_, card);
    grid->make<ui::Label>(Record{{"text", "Firma"}, {"font", font_spec(11)}, {"text_color", look._muted()}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", 8}, {"pady", Record::array({6, 0})}});
    summary = grid->make<ui::Label>(
        Record{{"text", header_summary(meta_)}, {"font", font_spec(12, true)}, {"text_color", look._text()}});
    summary->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", 8}, {"pady", Record::array({6, 0})}});
    sup_e = grid->make<ui::Entry>(Record{{"width", 240}, {"height", 30}});
    sup_e->insert("0", proposal_.entry);
    sup_e->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", 8}, {"pady", 6}});
    sup_var = check_box(grid, "Mal qəbuluna bu firmanı yaz (yoxdursa yaradılır)", proposal_.write);
    sup_var->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "w"}, {"padx", 8}, {"pady", 6}});
    // Moving a debt writes an opening debt: offered only to whom the store lets write one.
    if (meta_.prev_debt && may_move_debt(ctx_)) {
        // Starts unticked, so a debt is moved only on the user's decision. When the switch is not
        // offered, `debt_var` stays null, which apply tests before reading it.
        debt_var = check_box(grid, "Qaimədəki əvvəlki borcu (" + fmt_money(*meta_.prev_debt) + ") firmanın borcuna köçür",
                             false);
        debt_var->grid(Record{{"row", 2}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}, {"padx", 8},
                              {"pady", Record::array({0, 8})}});
    }
}

// With side "bottom" the widget packed first lies lowest: the button bar at the very bottom, the
// summary line above it and the switch for new goods above that.
void InvoiceImportWindow::build_bottom(ui::Frame* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({4, 14})}});
    bar->make<ui::Button>(Record{{"text", "📥  Mal qəbuluna əlavə et"},
                                 {"height", 42},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(14, true)}},
                          [this] { apply(); })
        ->pack(Record{{"side", "left"}});
    bar->make<ui::Button>(Record{{"text", "Bağla"},
                                 {"height", 42},
                                 {"width", 100},
                                 {"corner_radius", 12},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { close(); })
        ->pack(Record{{"side", "right"}});
    info = card->make<ui::Label>(Record{{"text", ""},
                                        {"font", font_spec(12, true)},
                                        {"wraplength", 820},
                                        {"justify", "left"},
                                        {"anchor", "w"}});
    info->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}});
    // Starts ticked, so unmatched lines become new goods unless the user turns it off; add_lines
    // reads it at the moment of adding.
    new_var = check_box(card,
                        "Tapılmayan malları yeni mal kimi yarat (satış qiyməti — qaimədəki pərakəndə, "
                        "yoxdursa alış; sonra düzəldin)",
                        true);
    new_var->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", 4}});
}

// The menus hold titles, not column numbers, so the shown texts are collected by field key and
// `choice_` turns them back into columns.
InvoiceColumnMap InvoiceImportWindow::cur_cols() const {
    std::map<std::string, std::string> shown;
    for (const auto& [key, menu] : menus) shown[key] = menu->get();
    return choice_.cur_cols(shown);
}

// Rebuilds the whole preview on each menu change. The product list is fetched anew and held in
// `list` until the code tables have been used.
void InvoiceImportWindow::refill() {
    if (!win) return;
    const ProductList list = store().products();
    state_ = build_preview(rows_, choice_.header(), cur_cols(), shared_codes().of(list), *by_name_);
    std::vector<TableRow> table;
    // Rows are numbered from 1 for the user, while the items count from 0.
    for (std::size_t i = 0; i < state_.items.size(); ++i) table.push_back(preview_row(i + 1, state_.items[i]));
    TableKit::_tree_fill(*tree, table);
    // Red marks a choice of columns that yields no lines, the same state in which apply does
    // nothing.
    info->configure(Record{{"text", preview_summary(state_)},
                           {"text_color", state_.items.empty() ? COLOR_RED : ctx_.look()._text()}});
}

// Clears the pointers before destroying anything, so a call that comes in during the destruction
// finds `win` null and returns. The window itself is reached through the local `w` after that.
void InvoiceImportWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    win = nullptr;
    menus.clear();
    sup_e = nullptr;
    sup_var = debt_var = new_var = nullptr;
    tree = nullptr;
    info = summary = nullptr;
    // Keeps the object alive until release_and_destroy has returned; without it, emptying `self_`
    // could delete the object in the middle of its own method.
    std::shared_ptr<InvoiceImportWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
