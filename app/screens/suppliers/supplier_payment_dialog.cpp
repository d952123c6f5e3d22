/*
 * Takes one payment to a supplier in a modal window and has the store record it. open() reads the
 * suppliers, builds a table of names and ids and lays out the widgets. The option menu hands back
 * only a name, so chosen_id() turns it into an id for both the balance line and the payment. The
 * object owns itself through self_ until close() or the window's destruction lets go, so whatever
 * save() needs after close() is copied first.
 */
#include "app/screens/suppliers/supplier_payment_dialog.h"

#include <algorithm>
#include <optional>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/payment_methods.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The same text is a label in METHODS(), the method set at the start and what save() passes for
// money from the safe.
const std::string& CASH = payment_method_text(PaymentMethod::Cash);

// Name to id in list order: a later supplier of the same name takes the id, the name
// keeps its first place.
void add_name(std::vector<std::pair<std::string, std::string>>& names, const std::string& name,
              const std::string& id) {
    // With (A, 1), (B, 2), (A, 3) added in turn the table ends as A to 3, B to 2.
    auto same = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == name; });
    if (same != names.end())
        same->second = id;
    else
        names.emplace_back(name, id);
}

}  // namespace

const std::vector<std::string>& SupplierPaymentDialog::METHODS() {
    // Built on the first call and kept, which makes the returned reference valid afterwards. The
    // last entry exists only on screen: save() turns it into cash plus a flag.
    static const std::vector<std::string> methods = {CASH, payment_method_text(PaymentMethod::Card),
                                                     payment_method_text(PaymentMethod::Transfer),
                                                     FROM_SAFE};
    return methods;
}

std::shared_ptr<SupplierPaymentDialog> SupplierPaymentDialog::open(AppContext& ctx, const Record& sid) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    const Records suppliers = store->list_suppliers(true, false);  // ids and names only
    // Must end here on an empty list, because suppliers.front() below needs an element.
    if (suppliers.empty()) {
        ctx.dialogs().info("Firma yoxdur", "Əvvəlcə firma əlavə edin.");
        return nullptr;
    }
    Names names;
    for (const Record& s : suppliers) add_name(names, text_of(s["name"]), text_of(s["id"]));
    // Ids are compared as text. A null sid becomes "", which the search below refuses to match, so
    // the first supplier is chosen.
    const std::string wanted = sid.is_null() ? "" : text_of(sid);
    auto cur = std::find_if(suppliers.begin(), suppliers.end(),
                            [&](const Record& s) { return !wanted.empty() && text_of(s["id"]) == wanted; });
    const Record& chosen = cur != suppliers.end() ? *cur : suppliers.front();
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<SupplierPaymentDialog> dlg(new SupplierPaymentDialog(ctx, std::move(names)));
    // Set before build(), whose window callback resets it; dlg holds the object meanwhile.
    dlg->self_ = dlg;
    dlg->build(text_of(chosen["name"]));
    return dlg;
}

// The default refresh captures ctx and not this, so the copy made in save() can run after the
// dialog has gone.
SupplierPaymentDialog::SupplierPaymentDialog(AppContext& ctx, Names names)
    : refresh_list([&ctx] { _suppliers_refresh(ctx); }), ctx_(ctx), names_(std::move(names)) {}

void SupplierPaymentDialog::build(const std::string& chosen) {
    // The callback covers a window destroyed without close(). After close() self_ is already empty
    // and the reset does nothing.
    const DialogFrame frame = open_dialog_frame(ctx_, TITLE, "460x480", [this] { self_.reset(); });
    win = frame.win;
    // Height 42, side padding 20, vertical padding 18 and gap 5 replace the row's defaults.
    save_btn = add_button_row(ctx_.look(), frame.card, ButtonRow{"✓  Ödənişi qeyd et", 42, 20, 18, 5},
                              [this] { close(); }, [this] { save(); });
    frame.card
        ->make<ui::Label>(Record{
            {"text", "💵  Firmaya ödəniş"}, {"font", font_spec(18, true)}, {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({20, 8})}});
    build_supplier(frame.card, chosen);
    build_fields(frame.card);
    // Comes last: the window is sized to a card that must be complete, and amount_e is null until
    // build_fields() has run.
    show_dialog_frame(frame, WIDTH, amount_e);
}

// `above` is the space over the label only; none is left below, so the label sits right on its
// field.
ui::Widget* SupplierPaymentDialog::field_label(ui::Widget* card, const char* text, int above) {
    auto* label = card->make<ui::Label>(
        Record{{"text", text}, {"font", font_spec(12)}, {"text_color", ctx_.look()._muted()}});
    label->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({above, 0})}});
    return label;
}

void SupplierPaymentDialog::build_supplier(ui::Widget* card, const std::string& chosen) {
    field_label(card, "Firma", 0);
    Texts values;
    for (const auto& n : names_) values.push_back(n.first);
    supplier = card->make<ui::OptionMenu>(
        Record{{"values", values}, {"height", 38}, {"corner_radius", 10}},
        [this](const std::string&) { on_pick(); });
    supplier->set(chosen);
    supplier->pack(Record{{"fill", "x"}, {"padx", 20}});
    debt_lbl = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13, true)}});
    debt_lbl->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({4, 0})}});
    // Shows the first balance. It has to follow both widgets, as on_pick() reads the name from
    // supplier and does nothing while debt_lbl is null.
    on_pick();
}

void SupplierPaymentDialog::build_fields(ui::Widget* card) {
    Look& look = ctx_.look();
    const Record entry_look{{"corner_radius", 10},
                            {"fg_color", look._bg()},
                            {"border_color", look._border()},
                            {"text_color", look._text()}};
    field_label(card, "Məbləğ (₼) *", 12);
    // Return saves from the amount only; no other key is bound.
    amount_e = add_amount_field(look, card, [this] { save(); });
    field_label(card, "Ödəniş növü", 12);
    method = card->make<ui::SegmentedButton>(Record{{"values", METHODS()}, {"height", 34}, {"font", font_spec(11)}});
    // A method is set from the start, so save() has one even when the user leaves the row alone.
    method->set(CASH);
    method->pack(Record{{"fill", "x"}, {"padx", 20}});
    field_label(card, "Qeyd", 12);
    Record note_kw = entry_look;
    note_kw.update(Record{{"height", 38}});
    note_e = card->make<ui::Entry>(note_kw);
    note_e->pack(Record{{"fill", "x"}, {"padx", 20}});
    err = add_message_line(card);
}

// Searches names_ for the text shown in the menu. Gives "" when no name matches or the dialog has
// closed.
std::string SupplierPaymentDialog::chosen_id() const {
    const std::string name = supplier ? supplier->get() : "";
    for (const auto& n : names_)
        if (n.first == name) return n.second;
    return "";
}

void SupplierPaymentDialog::on_pick() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !debt_lbl) return;
    // A positive debt is owed to the supplier, a negative one is money paid ahead: -50 is shown as
    // an advance of 50 with the sign turned, in the same green as no debt.
    const double debt = number_of(member(store->supplier_balance(chosen_id()), "debt"), 0.0);
    std::string text = "Borc yoxdur";
    std::string color = COLOR_EMERALD;
    if (debt > 0) {
        text = "Cari borc: " + fmt_money(debt);
        color = COLOR_RED;
    } else if (debt < 0) {
        text = "Avans: " + fmt_money(-debt);
    }
    debt_lbl->configure(Record{{"text", text}, {"text_color", color}});
}

void SupplierPaymentDialog::save() {
    StoreInterface* store = ctx_.shop_store();
    if (!win || !store) return;
    const std::optional<double> amount = _num(amount_e->get(), 0.0);
    // No number, 0 and -5 all end here, before the store is called.
    if (!amount || *amount <= 0) {
        err->configure(Record{{"text", "Məbləği düzgün yazın"}});
        return;
    }
    // The safe is a source of cash, not a method of its own: choosing it sends CASH with the last
    // argument true, while card sends its own text with false.
    const bool safe = method->get() == FROM_SAFE;
    const Record& user = ctx_.signed_in_user();
    // Copied now because close() nulls supplier and the confirmation still needs the name.
    const std::string name = supplier->get();
    // Only a ValidationError is turned into the red line; another exception leaves save() with the
    // dialog still open.
    try {
        store->add_supplier_payment(chosen_id(), *amount, safe ? CASH : method->get(), note_e->get(),
                                    member(user, "full_name"), member(user, "username"), nullptr,
                                    nullptr, safe);
    } catch (const ValidationError& e) {
        err->configure(Record{{"text", e.what()}});
        return;
    }
    AppContext& ctx = ctx_;
    std::function<void()> refresh = refresh_list;
    close();  // may end this object
    ctx.dialogs().info("Ödəniş", name + " firmasına " + fmt_money(*amount) + " ödəniş qeydə alındı.");
    // The view is looked up after the box, not before. An empty refresh_list is skipped, since
    // calling an empty std::function throws.
    if (ctx.view_now() == "suppliers" && refresh) refresh();
}

// Clears the pointers before destroying the window, so a handler that runs during the destruction
// finds the dialog closed. A second call finds win null and destroys nothing.
void SupplierPaymentDialog::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    supplier = nullptr;
    debt_lbl = nullptr;
    amount_e = nullptr;
    note_e = nullptr;
    err = nullptr;
    method = nullptr;
    save_btn = nullptr;
    // Holds the object until this function returns; without it, moving self_ out could free the
    // object while its window is still being destroyed.
    std::shared_ptr<SupplierPaymentDialog> keep = std::move(self_);
    if (w) w->release_and_destroy();
}

// The returned handle may be dropped, as self_ keeps the dialog alive.
void _supplier_payment_dialog(AppContext& ctx, const Record& sid) { SupplierPaymentDialog::open(ctx, sid); }

}  // namespace varokan::app
