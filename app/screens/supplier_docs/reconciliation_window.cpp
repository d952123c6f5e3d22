/*
 * Shows the reconciliation statement of one supplier in a dialog, with buttons to print and save
 * it. The supplier and the ledger are read once on opening; a change of period recomputes the text
 * from them without asking the store again. build_statement() leaves its result in `text_`, the
 * source for both print() and save(), so these give the statement last shown, not dates typed
 * since. The object owns itself through `self_` while the window is open.
 */
#include "app/screens/supplier_docs/reconciliation_window.h"

#include <utility>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/date_range.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/screens/suppliers/window_parts.h"
#include "app/screens/supplier_docs/reconciliation_text.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/textbox.h"
#include "ui/window.h"

namespace varokan::app {

void _supplier_ledger_window(AppContext& ctx, const Record& sid) { ReconciliationWindow::open(ctx, sid); }

// Gives nullptr without a store or when the supplier's record is missing or empty. The ledger is a
// snapshot: documents entered later appear after the statement is opened again.
std::shared_ptr<ReconciliationWindow> ReconciliationWindow::open(AppContext& ctx, const Record& sid) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    Record sup = store->get_supplier(sid);
    if (!sup.is_object() || sup.empty()) return nullptr;
    Records ledger = store->supplier_ledger(sid);
    std::shared_ptr<ReconciliationWindow> w(
        new ReconciliationWindow(ctx, std::move(sup), std::move(ledger)));
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

// The file name is taken from `sup_`, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so `sup_` has to be declared before
// `output_name_`.
ReconciliationWindow::ReconciliationWindow(AppContext& ctx, Record sup, Records ledger)
    : ctx_(ctx),
      sup_(std::move(sup)),
      ledger_(std::move(ledger)),
      output_name_(statement_file_name(text_of(member(sup_, "name")))) {}

void ReconciliationWindow::build() {
    // The callback gives up the object's hold on itself, which may delete it, so resetting `self_`
    // has to stay its last step.
    const DialogFrame dialog =
        open_dialog_frame(ctx_, "Üzləşmə aktı — " + text_of(member(sup_, "name")), "760x660", [this] {
            win = nullptr;
            self_.reset();
        });
    win = dialog.win;
    win->resizable(true, true);
    card_ = dialog.card;
    grab_later(win);
    build_period_row();
    build_buttons();
    // The fixed font keeps the columns of the statement under one another.
    box = card_->make<ui::Textbox>(Record{{"font", Record{{"family", "Consolas"}, {"size", 12}}},
                                          {"wrap", "none"}});
    box->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14},
                     {"pady", Record::array({10, 8})}});
    // Comes after the period row and the text box, since it reads the two entries and writes into
    // the box. The window thus opens with a statement already in it.
    build_statement();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    // The title bar's close button and Escape both go through close(), so the widget pointers are
    // cleared whichever way the user leaves.
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

// The period starts as the first of the current month to today. Editing an entry changes nothing
// by itself; the show button or a range picked in the calendar rebuilds the statement.
void ReconciliationWindow::build_period_row() {
    auto* row = card_->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 0})}});
    row->make<ui::Label>(Record{{"text", "Dövr:"}, {"font", font_spec(13)}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    const Day today = local_today();
    auto entry = [&](const Day& d) {
        auto* e = row->make<ui::Entry>(Record{{"width", 110}, {"height", 34}, {"justify", "center"}});
        e->insert("0", day_text(d));
        e->pack(Record{{"side", "left"}});
        return e;
    };
    from = entry(month_start(today));
    row->make<ui::Label>(Record{{"text", "—"}})->pack(Record{{"side", "left"}, {"padx", 6}});
    to = entry(today);
    ctx_.kits().calendar()._cal_button(row, from, to, [this] { build_statement(); })
        ->pack(Record{{"side", "left"}, {"padx", 6}});
    show_btn = row->make<ui::Button>(Record{{"text", "Göstər"},
                                             {"width", 90},
                                             {"height", 34},
                                             {"fg_color", COLOR_EMERALD},
                                             {"hover_color", COLOR_EMERALD_HOVER}},
                                      [this] { build_statement(); });
    show_btn->pack(Record{{"side", "left"}, {"padx", 6}});
}

void ReconciliationWindow::build_buttons() {
    Look& look = ctx_.look();
    ui::Frame* row = bottom_button_row(card_, 3, Record{{"padx", 14}, {"pady", Record::array({0, 14})}});
    print_btn = emerald_button(row, "🖨  Çapa ver", 13, [this] { print(); });
    save_btn = row->make<ui::Button>(Record{{"text", "💾  TXT saxla"},
                                            {"height", 42},
                                            {"corner_radius", 12},
                                            {"fg_color", COLOR_BLUE}},
                                     [this] { save(); });
    close_btn = _btn2(look, row, "Bağla", [this] { close(); }, 42);
    int column = 0;
    // Columns 0 to 2 in reading order; the number of buttons has to match the 3 passed to
    // bottom_button_row() above.
    for (ui::Button* b : {print_btn, save_btn, close_btn})
        b->grid(Record{{"row", 0}, {"column", column++}, {"sticky", "ew"}, {"padx", 4}});
}

// Both days must be readable. If one is not, the user is warned and `text_` and the box keep the
// previous statement, which print() and save() go on using.
void ReconciliationWindow::build_statement() {
    if (!win) return;
    const std::optional<Day> first = parse_day(from->get());
    const std::optional<Day> last = parse_day(to->get());
    if (!first || !last) {
        ctx_.dialogs().warning("Tarix", STATEMENT_DATE_WARNING);
        return;
    }
    // An empty business name is passed on as it is; reconciliation_text() puts its default buyer
    // in its place.
    text_ = reconciliation_text(
        {sup_, ledger_, text_of(ctx_._get_meta("business_name", "")), *first, *last});
    // A disabled Tk text widget ignores insertions from code as well as from the keyboard, so it
    // is enabled for the change and then made read-only again.
    box->configure(Record{{"state", "normal"}});
    box->erase("1.0", "end");
    box->insert("1.0", text_);
    box->configure(Record{{"state", "disabled"}});
}

void ReconciliationWindow::print() {
    if (!win) return;
    // The receipt printer holds fewer columns than the statement: laid out again so that
    // no figure is cut off at the paper's edge.
    StoreInterface* store = ctx_.shop_store();
    size_t cols = 0;
    try {
        // The template is needed just for its line width. With no store, or when reading the
        // template throws, the width of the template for an empty string is used, so printing
        // still goes ahead.
        cols = receipt_template_of(store ? store->receipt_template() : "").line_chars;
    } catch (const std::exception&) {
        cols = receipt_template_of("").line_chars;
    }
    // The refitted text goes straight to the printer; `text_` keeps its 64 columns for the screen
    // and for save().
    ctx_.desk()._print_text(fit_to_width(text_, cols), output_name_, win);
}

void ReconciliationWindow::save() {
    if (win) ctx_.tables()._save_text_file(text_, output_name_ + ".txt", win);
}

// The widgets die with the window, so their pointers are cleared first; build_statement(), print()
// and save() then return at once on an empty `win`. `keep` delays the object's deletion until the
// window has been destroyed and this function ends.
void ReconciliationWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    win = nullptr;
    from = to = nullptr;
    box = nullptr;
    show_btn = print_btn = save_btn = close_btn = nullptr;
    std::shared_ptr<ReconciliationWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
