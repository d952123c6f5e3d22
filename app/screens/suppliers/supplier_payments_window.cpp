/*
 * Shows one supplier's payments to an administrator and passes corrections on to
 * PaymentCorrections. open() settles store, supplier and rights before an object exists; build()
 * then lays out the window and ends with the first fill(). A correction comes back through
 * after_change(), which reads the lists again and refreshes the suppliers screen. The object lives
 * through self_ until close() or the window's destruction, and methods that may wait on a dialog
 * hold a second reference.
 */
#include "app/screens/suppliers/supplier_payments_window.h"

#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/payment_corrections.h"
#include "app/screens/suppliers/payment_rows.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "app/screens/suppliers/window_parts.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

void _supplier_payments_window(AppContext& ctx, const Record& sid) {
    SupplierPaymentsWindow::open(ctx, sid);
}

std::shared_ptr<SupplierPaymentsWindow> SupplierPaymentsWindow::open(AppContext& ctx,
                                                                     const Record& sid) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    Record sup = store->get_supplier(sid);
    // Comes before the check of rights, so an unknown id ends silently for every user.
    if (!sup.is_object() || sup.empty()) return nullptr;
    if (!ctx._is_admin()) {
        ctx.dialogs().info(TITLE, "Ödənişi yalnız Admin düzəldə bilər.");
        return nullptr;
    }
    std::shared_ptr<SupplierPaymentsWindow> w(new SupplierPaymentsWindow(ctx, std::move(sup)));
    // Must precede build(), which copies self_ into a weak pointer; from an empty self_ that
    // pointer would never lock and corrections would not refill the table.
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

SupplierPaymentsWindow::SupplierPaymentsWindow(AppContext& ctx, Record sup)
    : ctx_(ctx), sup_(std::move(sup)) {}

// Defined here because the header only declares PaymentCorrections, and unique_ptr needs the
// complete type to delete it.
SupplierPaymentsWindow::~SupplierPaymentsWindow() = default;

void SupplierPaymentsWindow::build() {
    Look& look = ctx_.look();
    const std::string name = text_of(member(sup_, "name"));
    const DialogFrame dialog = open_dialog_frame(ctx_, std::string(TITLE) + " — " + name, "820x540",
                                                [this] { self_.reset(); });
    win = dialog.win;
    // Undoes the fixed size set by open_dialog_frame(), so that the table can grow with the
    // window.
    win->resizable(true, true);
    // This window does not go through show_dialog_frame(), which would size it to its card, so the
    // grab is asked for separately.
    grab_later(win);
    ui::Frame* card = dialog.card;
    // Packing the card again replaces its margin of 14 with 12.
    card->pack(Record{{"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "📋  Ödənişlər — " + name},
                                 {"font", font_spec(17, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({16, 2})}});
    card
        ->make<ui::Label>(Record{
            {"text",
             "Səhv ödənişi seçib «Düzəlt» (və ya 2 klik) — məbləği dəyişin; lazım deyilsə «Sil»."},
            {"font", font_spec(12)},
            {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({0, 8})}});
    // The buttons and the footer are packed from the bottom before the table, so that they
    // keep their height in a short window and the table takes what is left.
    build_buttons(card);
    // Packed to the bottom after the buttons, which places it directly above them.
    footer = card->make<ui::Label>(Record{
        {"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    footer->pack(
        Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 18}, {"pady", Record::array({6, 0})}});
    auto* holder = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}});
    auto [table_frame, table] = ctx_.tables()._fast_table(holder, payment_columns());
    tree = table;
    table_frame->pack(Record{{"fill", "both"}, {"expand", true}});
    // The colour belongs to the tag, not to rows, so setting it once also serves every later
    // refill.
    tree->call("tag", {"configure", BIG_TAG, "-foreground", COLOR_RED});
    // The edit dialog calls back after a save; by then this window may be gone.
    std::weak_ptr<SupplierPaymentsWindow> alive = self_;
    // The table is passed as a function, so that after close() corrections_ gets null and not a
    // stale pointer.
    corrections_ = std::make_unique<PaymentCorrections>(
        ctx_, [this] { return tree; }, sup_,
        [alive] {
            // A shared pointer in this callback could keep the window alive for good, since the
            // window itself owns corrections_. The locked w holds the object through the refill.
            if (auto w = alive.lock()) w->after_change();
        });
    bind_keys();
    // Needs both the table and the footer, so it follows their creation.
    fill();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
}

void SupplierPaymentsWindow::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    // The 3 goes with the three buttons placed below in columns 0, 1 and 2; another button means
    // changing both.
    ui::Frame* row =
        bottom_button_row(card, 3, Record{{"padx", 14}, {"pady", Record::array({10, 14})}});
    edit_btn = emerald_button(row, "✎  Düzəlt", 13, [this] { edit(); });
    delete_btn = _btn2(
        look, row, "🗑  Sil", [this] { remove(); }, 40, 10, std::string(COLOR_RED));
    close_btn = _btn2(
        look, row, "Bağla", [this] { close(); }, 40);
    int column = 0;
    for (ui::Button* b : {edit_btn, delete_btn, close_btn})
        b->grid(Record{{"row", 0}, {"column", column++}, {"sticky", "ew"}, {"padx", 4}});
}

void SupplierPaymentsWindow::bind_keys() {
    // On a row only: a double click on a heading or a separator sizes a column.
    tree->bind("<Double-1>", [this](const ui::Event& e) {
        if (tree->identify("region", e.x, e.y) == "cell") edit();
        return ui::Flow::Go;
    });
    // Break stops the key here, so the table's own handling of Return does not run as well.
    tree->bind("<Return>", [this](const ui::Event&) {
        edit();
        return ui::Flow::Break;
    });
    // Sends the title bar's close button through close(), which clears the widget pointers before
    // the window goes.
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void SupplierPaymentsWindow::fill() {
    StoreInterface* store = ctx_.shop_store();
    // A null test alone is not enough: a window destroyed without close() leaves tree set, so its
    // path is checked too.
    if (!store || !tree || !ui::window_exists(tree->path())) return;
    const Record& sid = member(sup_, "id");
    // One payment more than is shown tells whether the list was cut.
    const Records payments = store->list_supplier_payments(
        sid, nullptr, nullptr, static_cast<int64_t>(PAYMENTS_SHOWN + 1));
    // Rows and footer come from the same merged list, which keeps the count and sum in step with
    // the table.
    const PaymentList list = payment_list(payments, store->receipt_payments(sid));
    TableKit::_tree_fill(*tree, list.rows);
    footer->configure(Record{{"text", payments_footer(list)}});
}

void SupplierPaymentsWindow::after_change() {
    fill();
    _suppliers_refresh(ctx_);
}

void SupplierPaymentsWindow::edit() {
    // Once closed, win is null and a late call ends here.
    if (!win) return;
    // Keeps this object while a dialog waits: the window may be closed meanwhile.
    std::shared_ptr<SupplierPaymentsWindow> keep = self_;
    corrections_->edit();
}

void SupplierPaymentsWindow::remove() {
    if (!win) return;
    // Held for the same reason as in edit(): closing the window during a question would otherwise
    // free corrections_ while its remove() is still running.
    std::shared_ptr<SupplierPaymentsWindow> keep = self_;
    corrections_->remove();
}

void SupplierPaymentsWindow::close() {
    ui::Toplevel* w = win;
    // A repeated call stops here, so the window is destroyed only once.
    if (!w) return;
    win = nullptr;
    tree = nullptr;
    footer = nullptr;
    edit_btn = delete_btn = close_btn = nullptr;
    // Taking self_ out leaves the destruction callback nothing to reset, and keep carries the
    // object to the end of this function.
    std::shared_ptr<SupplierPaymentsWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
