/*
 * Opens a window over the main one that shows a stored payment for correction and writes the typed
 * values back through the store. The factory reads the payment, and the object then keeps itself
 * alive through `self_` while its window stands. save() ends either with the store's refusal in
 * `error` or in close(), after which it works only on copies. The modal grab is noted before the
 * window opens and handed back by close().
 */
#include "app/screens/suppliers/payment_edit_dialog.h"

#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/line_values.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/screens/suppliers/window_parts.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

std::shared_ptr<PaymentEditDialog> PaymentEditDialog::_payment_edit_dialog(
    AppContext& ctx, const std::string& pid, std::function<void()> on_saved) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    // Read by its id, so that a payment of any age can be corrected.
    Record payment = store->get_supplier_payment(pid);
    if (!payment.is_object() || payment.empty()) return nullptr;
    std::shared_ptr<PaymentEditDialog> d(
        new PaymentEditDialog(ctx, std::move(payment), std::move(on_saved)));
    // The object owns itself from here, so it survives a caller that drops the returned handle.
    // The cycle ends in close() or when the window's destroy callback resets `self_`; without that
    // it would not be freed.
    d->self_ = d;
    last_ = d;
    d->build();
    return d;
}

PaymentEditDialog::PaymentEditDialog(AppContext& ctx, Record payment,
                                     std::function<void()> on_saved)
    : ctx_(ctx), payment_(std::move(payment)), on_saved_(std::move(on_saved)) {}

// Defined here because the header only forward-declares ui::Variable, and the unique_ptr in
// `method_` needs the complete type to delete it.
PaymentEditDialog::~PaymentEditDialog() = default;

void PaymentEditDialog::build() {
    Look& look = ctx_.look();
    // Read before the new window exists: once this dialog has its own grab, the answer would no
    // longer be the window below it.
    grab_before_ = ui::grab_current();
    const DialogFrame frame = open_dialog_frame(ctx_, TITLE, "420x400", [this] { self_.reset(); });
    win = frame.win;
    grab_later(win);
    // The window's close request takes the same way out as the cancel button, so the earlier grab
    // is restored there too.
    win->protocol_close([this] { close(); });
    save_btn = add_button_row(
        look, frame.card, ButtonRow{"✓  Yadda saxla"}, [this] { close(); }, [this] { save(); });
    frame.card
        ->make<ui::Label>(Record{{"text", "Ödəniş — " + text_of(member(payment_, "supplier"))},
                                 {"font", font_spec(17, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({16, 8})}});
    build_fields(frame.card);
    DialogKit::_fit_dialog(win, frame.card, WIDTH);
}

void PaymentEditDialog::build_fields(ui::Widget* card) {
    Look& look = ctx_.look();
    auto label = [&](const char* text) {
        card->make<ui::Label>(
                Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({6, 2})}});
    };
    auto entry = [&](int height, const Record& extra) {
        Record kw{{"height", height},
                  {"corner_radius", 10},
                  {"fg_color", look._bg()},
                  {"border_color", look._border()},
                  {"text_color", look._text()}};
        kw.update(extra);
        auto* e = card->make<ui::Entry>(kw);
        e->pack(Record{{"fill", "x"}, {"padx", 18}});
        return e;
    };
    label("Məbləğ (₼)");
    amount = entry(40, Record{{"justify", "right"}, {"font", font_spec(15)}});
    amount->insert("0", exact_num(number_of(member(payment_, "amount"))));
    // The stored method, even one that is none of the choices: it is saved unchanged
    // unless a choice is picked.
    method_ = std::make_unique<ui::Variable>(text_of(member(payment_, "method")));
    Record values = Record::array();
    for (PaymentMethod m : METHODS) values.push_back(payment_method_text(m));
    // The choices are tied to `method_` by the variable's name, so method() reads the variable and
    // need not ask the widget.
    methods = card->make<ui::SegmentedButton>(
        Record{{"values", values}, {"variable", method_->name()}, {"height", 34}});
    methods->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({10, 4})}});
    label("Qeyd");
    note = entry(38, Record::object());
    const std::string stored_note = text_of(member(payment_, "note"));
    if (!stored_note.empty()) note->insert("0", stored_note);
    error = card->make<ui::Label>(Record{{"text", ""},
                                         {"font", font_spec(12)},
                                         {"text_color", COLOR_RED},
                                         {"wraplength", WIDTH - 60},
                                         {"justify", "left"},
                                         {"anchor", "w"}});
    error->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({6, 0})}});
}

std::string PaymentEditDialog::method() const { return method_ ? method_->get() : ""; }

void PaymentEditDialog::save() {
    StoreInterface* store = ctx_.shop_store();
    // After close() `win` is null, and so are `amount` and `note`, so a late call must stop here.
    if (!win || !store) return;
    // An empty or unreadable amount is 0, which the store refuses with its own message.
    const double typed = _num(amount->get(), 0.0).value_or(0.0);
    const Record refusal =
        store->update_payment(text_of(member(payment_, "id")), typed, method(), note->get());
    // Null and empty text both mean that the store accepted the change. On a refusal nothing is
    // audited or closed here, so the user can retype and save again.
    if (!refusal.is_null() && !text_of(refusal).empty()) {
        error->configure(Record{{"text", text_of(refusal)}});
        return;
    }
    // Must come before close(), since the old amount and the supplier's name are read from
    // `payment_`, which may be gone afterwards.
    store->audit("Firma ödənişi düzəldildi",
                 text_of(member(payment_, "supplier")) + ": " +
                     plain_money(number_of(member(payment_, "amount"))) + " → " +
                     plain_money(typed) + " ₼");
    // These locals outlive the object: close() gives up `self_`, and with no other handle held the
    // members are destroyed as it returns.
    std::function<void()> done = on_saved_;
    AppContext& ctx = ctx_;
    close();  // may end this object
    _docs_refresh(ctx);
    if (done) done();
}

void PaymentEditDialog::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    // Cleared before the window is destroyed, so a second close() arriving during the teardown
    // finds no window and returns.
    win = nullptr;
    amount = note = nullptr;
    methods = nullptr;
    error = nullptr;
    save_btn = nullptr;
    const std::string before = grab_before_;
    // Keeps the object alive to the end of this function. The destroy callback then resets an
    // already empty `self_` and cannot delete the object in the middle of its own method.
    std::shared_ptr<PaymentEditDialog> keep = std::move(self_);
    w->release_and_destroy();
    // The window this dialog was opened over is modal again.
    if (!before.empty() && ui::window_exists(before)) {
        // Tk can refuse the grab, for example on a window that is not viewable; closing goes on
        // without it.
        try {
            ui::Tk::get().call({"grab", "set", before});
        } catch (const ui::TclError&) {
        }
    }
}

}  // namespace varokan::app
