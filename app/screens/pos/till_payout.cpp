/*
 * Runs the cash-desk payout dialog from key to booking. SaleTill::_pos_payout checks for an open
 * dialog and an open shift, then TillPayout::open creates the object, lets it hold itself through
 * self_ and builds the widgets. save checks the input, book writes an expense or a supplier
 * payment, and after_booking audits it, closes the dialog, opens the drawer if due and flashes the
 * result. A non-null win means the dialog is open, saving_ blocks a second booking meanwhile, and
 * pay_id_ stays the same for every attempt from one dialog.
 */
#include "app/screens/pos/till_payout.h"

#include <optional>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/till_dialog_frame.h"
#include "app/screens/pos/till_host.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const HINT = "Nağd ödəniş növbənin kassasındakı puldan çıxılır (\"Kassada olmalı\" azalır).";

std::string supplier_label(const Record& s) {
    const Record debt = member(s, "debt");
    // A debt stored as a number is taken directly; other forms go through number_of with 0 as the
    // fallback, so a supplier without a readable debt is listed by name alone.
    const double owed = debt.is_number() ? debt.get<double>() : number_of(debt, 0.0);
    std::string label = text_of(member(s, "name"));
    if (owed > MONEY_TOLERANCE) label += "  (borc " + fmt_money(owed) + ")";
    return label;
}

}  // namespace

// Each label is checked against the finished labels, not just the base names. Suppliers labelled
// "A", "A (2)" and "A" come out as "A", "A (2)" and "A (3)": the third finds "A" taken, then n = 2
// taken, and settles at n = 3.
std::vector<PayoutSupplier> payout_suppliers(const Records& suppliers) {
    std::vector<PayoutSupplier> out;
    auto taken = [&out](const std::string& label) {
        for (const PayoutSupplier& p : out)
            if (p.label == label) return true;
        return false;
    };
    for (const Record& s : suppliers) {
        const std::string base = supplier_label(s);
        std::string label = base;
        for (int n = 2; taken(label); ++n) label = base + " (" + std::to_string(n) + ")";
        out.push_back({label, s});
    }
    return out;
}

KeyAnswer SaleTill::_pos_payout() {
    // _payout_dlg may still point to a closed dialog, so win is tested as well. A repeated key
    // leaves the open dialog and its typed values alone.
    if (_payout_dlg && _payout_dlg->win) return ui::Flow::Break;
    if (!_till_shift_or_refuse("Növbə bağlıdır. Kassadan ödəniş üçün növbə açın.")) return ui::Flow::Break;
    // The shift is read once here and stays with the dialog; the booking uses its id rather than
    // asking again.
    _payout_dlg = TillPayout::open(*this, host_.my_shift());
    return ui::Flow::Break;
}

std::shared_ptr<TillPayout> TillPayout::open(SaleTill& till, const Record& shift) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<TillPayout> dlg(new TillPayout(till, shift));
    // A deliberate cycle: it keeps the object alive for the widget callbacks that capture a bare
    // this, until the frame's closing callback moves self_ out.
    dlg->self_ = dlg;
    dlg->build();
    return dlg;
}

// Suppliers and categories are loaded once, so changes made while the dialog is open do not appear
// in its lists.
TillPayout::TillPayout(SaleTill& till, Record shift) : till_(till), shift_(std::move(shift)), pay_id_(uid()) {
    suppliers_ = payout_suppliers(till_.store().list_suppliers(true, true));
    for (const Record& c : till_.store().expense_categories()) categories_.push_back(text_of(c));
}

void TillPayout::build() {
    Look& look = till_.ctx().look();
    TillDialogFrame frame(till_, "Kassadan ödəniş", REFOCUS_MS, [this] {
        // win goes null first, so that save, close and _pos_payout see the dialog as closed. self_
        // is handed to release_later because dropping it here could destroy the object whose
        // callback is still running.
        win = nullptr;
        TillDialogFrame::release_later(till_, std::move(self_));
    });
    win = frame.win;
    ui::Frame* card = frame.card;
    frame.label("💸  Kassadan ödəniş", font_spec(18, true), look._text(), {16, 8});
    kind = card->make<ui::SegmentedButton>(Record{{"values", Texts{SUPPLIER, EXPENSE}}, {"height", 36}},
                                           [this](const std::string&) { switch_form(); });
    // Expense is the starting kind. The lists do not exist yet, and switch_form needs them, so
    // build calls it itself further down.
    kind->set(EXPENSE);
    frame.place(kind);
    build_lists(card);
    frame.label("Məbləğ (₼)", font_spec(12), look._muted(), {10, 0});
    amount = card->make<ui::Entry>(Record{{"height", 46}, {"justify", "right"}, {"font", font_spec(22, true)},
                                          {"corner_radius", 10}, {"fg_color", look._bg()},
                                          {"border_color", look._border()}, {"text_color", look._text()}});
    frame.place(amount);
    frame.label("Qeyd (məs. qaimə №, ay)", font_spec(12), look._muted(), {10, 0});
    note = card->make<ui::Entry>(Record{{"height", 36}, {"corner_radius", 10}, {"fg_color", look._bg()},
                                        {"border_color", look._border()}, {"text_color", look._text()}});
    frame.place(note);
    const std::string cash = payment_method_text(PaymentMethod::Cash);
    method = card->make<ui::SegmentedButton>(
        Record{{"values", Texts{cash, payment_method_text(PaymentMethod::Card)}}, {"height", 32}});
    method->set(cash);
    method->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    frame.label(HINT, font_spec(11), look._muted(), {6, 0})->configure(Record{{"wraplength", 380}});
    error = frame.label("", font_spec(12), COLOR_RED, {4, 0});
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 16}});
    // Equal weights in one uniform group keep both buttons the same width, however long their
    // texts are.
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    row->make<ui::Button>(Record{{"text", "İmtina (Esc)"}, {"height", 42}, {"fg_color", look._bg()},
                                 {"hover_color", look._border()}, {"text_color", look._text()}},
                          [this] { close(); })
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    pay_btn = row->make<ui::Button>(Record{{"text", "✔  Ödə (Enter)"}, {"height", 42}, {"font", font_spec(14, true)},
                                           {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                    [this] { save(); });
    pay_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
    // Enter in either field books the payout just as the button does; Break keeps the key from
    // reaching later bindings.
    auto saves = [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    };
    amount->bind("<Return>", saves);
    note->bind("<Return>", saves);
    // Neither list has been packed so far; this shows the one for the starting kind and sets its
    // caption.
    switch_form();
    frame.finish(WIDTH, HEIGHT, GRAB_MS, amount, [this] { close(); });
}

void TillPayout::build_lists(ui::Widget* card) {
    Look& look = till_.ctx().look();
    // The caption and the one list shown share a borderless area under the kind switch.
    auto* area = card->make<ui::Frame>(TRANSPARENT);
    area->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    list_caption = area->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    list_caption->pack(Record{{"anchor", "w"}});
    // With no categories in the store the menu still offers one, so an expense has a category to
    // be booked under.
    const Texts cats = categories_.empty() ? Texts{"Digər"} : categories_;
    category = area->make<ui::OptionMenu>(Record{{"values", cats}, {"height", 36}});
    category->set(cats.front());
    Texts labels;
    for (const PayoutSupplier& s : suppliers_) labels.push_back(s.label);
    // The placeholder only fills the menu. It has no entry in suppliers_, so choosing it still
    // gives a null supplier and save refuses.
    supplier = area->make<ui::OptionMenu>(
        Record{{"values", labels.empty() ? Texts{NO_SUPPLIER} : labels}, {"height", 36}});
    supplier->set(labels.empty() ? std::string() : labels.front());
}

void TillPayout::switch_form() {
    // Both lists are unpacked before one is packed, so switching back and forth leaves just one
    // under the caption.
    category->pack_forget();
    supplier->pack_forget();
    const bool to_supplier = kind->get() == SUPPLIER;
    list_caption->configure(Record{{"text", to_supplier ? "Firma" : "Xərcin növü"}});
    (to_supplier ? supplier : category)->pack(Record{{"fill", "x"}});
}

// Maps the menu text back to its record. The first match is enough because payout_suppliers made
// the labels unique.
Record TillPayout::chosen_supplier() const {
    const std::string label = supplier->get();
    for (const PayoutSupplier& s : suppliers_)
        if (s.label == label) return s.supplier;
    return nullptr;
}

void TillPayout::close() {
    // win is cleared before destroy, so a callback run during the destruction finds the dialog
    // closed and a second close does nothing.
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

// Relies on save having refused a null supplier, and lets store exceptions pass to save. The
// user's names are read at booking time, while the shift is the one from opening.
std::string TillPayout::book(double amt, const std::string& how) {
    const Record& user = till_.ctx().signed_in_user();
    const std::string full_name = text_of(member(user, "full_name"));
    const std::string username = text_of(member(user, "username"));
    if (kind->get() == SUPPLIER) {
        const Record s = chosen_supplier();
        till_.store().add_supplier_payment(s["id"], amt, how, note->get(), full_name, username, nullptr,
                                           shift_["id"], false, pay_id_);
        return "Firmaya ödəniş: " + text_of(s["name"]);
    }
    const std::string cat = category->get();
    till_.store().add_expense(cat, amt, how, note->get(), full_name, username, nullptr, "", shift_["id"], false,
                              pay_id_);
    return "Xərc: " + cat;
}

void TillPayout::save() {
    if (!win || saving_) return;
    const std::optional<double> typed = _num(amount->get(), std::nullopt);
    // Rounding comes before the test, so an amount that money turns into zero is refused like a
    // negative or unreadable one.
    const double amt = typed ? money(*typed) : 0.0;
    if (!typed || amt <= 0) {
        error->configure(Record{{"text", "Məbləği düzgün yazın"}});
        return;
    }
    if (kind->get() == SUPPLIER && chosen_supplier().is_null()) {
        error->configure(Record{{"text", "Firma seçin"}});
        return;
    }
    const std::string how = method->get();
    // The button waits while the store answers.
    saving_ = true;
    pay_btn->configure(Record{{"state", "disabled"}});
    std::string what, refusal;
    // A validation or permission error becomes text for the red line. The dialog keeps its
    // pay_id_, so a corrected retry carries the same id.
    try {
        what = book(amt, how);
    } catch (const ValidationError& e) {
        refusal = e.what();
    } catch (const PermissionError& e) {
        refusal = e.what();
    } catch (...) {
        // Any other failure goes to the window's handler; the dialog stays usable.
        saving_ = false;
        if (win) pay_btn->configure(Record{{"state", "normal"}});
        throw;
    }
    saving_ = false;
    if (!refusal.empty()) {
        // The dialog may have closed while the store answered, so its widgets are touched only
        // while win is set.
        if (win) {
            pay_btn->configure(Record{{"state", "normal"}});
            error->configure(Record{{"text", refusal}});
        }
        return;
    }
    after_booking(what, amt, how);
}

void TillPayout::after_booking(const std::string& what, double amt, const std::string& how) {
    // Joins the parts as description • amount ₼ • method, with the trimmed note last if there is
    // one. The note has to be read before close destroys its entry.
    std::string details = what + " • " + plain_money(amt) + " ₼ • " + how;
    if (const std::string n = trim(note->get()); !n.empty()) details += " • " + n;
    till_.store().audit("Kassadan ödəniş", details);
    // What follows belongs to the payout, not to the dialog, which closing ends.
    const std::shared_ptr<TillPayout> keep = self_;
    close();
    // The drawer opens only for a cash payout in a shop whose cash_drawer setting is "1"; a card
    // payout leaves it shut.
    if (is_method_text(how, PaymentMethod::Cash) &&
        text_of(member(till_.host().shop_settings(), "cash_drawer")) == "1")
        till_.ctx().desk()._open_drawer();
    till_._flash("✓ " + what + " — " + fmt_money(amt), COLOR_EMERALD);
}

}  // namespace varokan::app
