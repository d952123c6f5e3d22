/*
 * Takes a payment toward a customer's debt, from the checks at the till to the printed slip.
 * _pos_debt_payment goes through the shift, the connection, the customer and the debt in that
 * order, and calls itself again with the record once a customer has been picked. The dialog it
 * opens holds itself through self_ until its window is destroyed, so the window's handlers can use
 * it without another owner. save() books the payment in the store first; closing, the drawer, the
 * receipt and the message follow only when the store has accepted it.
 */
#include "app/screens/pos/debt_payment.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/receipts/receipt_fields.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/till_host.h"
#include "net/client_store.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// A debt of 0.004 or less counts as paid off, while one cent still opens the dialog.
constexpr double CENT_EPS = 0.004;
const char* const HINT = "Nağd ödəniş növbənin kassasına girir (X / Z hesabatında görünür).";

// The label, then blanks, then the value, 32 wide; a label too long is not cut.
std::string receipt_row(const std::string& label, double value) {
    const std::string v = plain_money(value);
    // Measured with receipt::width and not size(), because letters such as "ə" take more than one
    // byte in UTF-8 and would push the value out of its column.
    const size_t used = receipt::width(label) + receipt::width(v);
    // "Qalan borc:" is 11 wide, so with a value 4 wide 15 are used and 17 blanks fill the line to
    // 32. The comparison comes first because the sizes are unsigned: 32 - 40 would wrap to a huge
    // count instead of giving no blanks.
    return label + std::string(used < DEBT_RECEIPT_WIDTH ? DEBT_RECEIPT_WIDTH - used : 0, ' ') + v;
}

}  // namespace

// Each text of free length is cut to the width: the shop's name and the footer before they are
// centred, the cashier and the customer together with their labels, so that the label counts
// toward the 32.
std::string debt_payment_receipt(const DebtReceipt& r) {
    const size_t w = DEBT_RECEIPT_WIDTH;
    const std::string rule = receipt::rule(w);
    const std::string business = r.business.empty() ? "Varokan" : r.business;
    const std::string footer = r.footer.empty() ? "Təşəkkür edirik!" : r.footer;
    const std::string lines[] = {
        receipt::centred(receipt::cut(az_upper(business), w), w),
        receipt::centred("BORC ÖDƏNİŞİ", w),
        rule,
        "Tarix : " + r.when,
        receipt::cut("Kassir: " + r.cashier, w),
        receipt::cut("Müştəri: " + r.customer, w),
        rule,
        receipt_row("Əvvəlki borc:", r.debt),
        receipt_row("Ödənildi (" + r.method + "):", r.paid),
        receipt_row("Qalan borc:", r.rest),
        rule,
        receipt::centred(receipt::cut(footer, w), w),
    };
    std::string text;
    // The break goes in front of a line, except while the text is still empty, so the receipt
    // neither starts nor ends with one.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// ----- The entry at the till -----

KeyAnswer SaleTill::_pos_debt_payment() {
    // An empty Record is not an object, which sends the call below to the customer picker.
    _pos_debt_payment(Record());
    return ui::Flow::Break;
}

// The shift and the link are checked before the picker opens, so the cashier is not asked to
// choose a customer for a payment that cannot be taken.
void SaleTill::_pos_debt_payment(const Record& cust) {
    Dialogs& dialogs = ctx_.dialogs();
    const Record shift = host_.my_shift();
    if (!shift.is_object()) {
        dialogs.warning("Növbə", "Növbə bağlıdır. Borc ödənişi üçün növbə açın.");
        return;
    }
    // A null link means there is no connection to ask about, and the offline check is skipped.
    const net::ClientLink* link = net::client_link(&store());
    if (link && link->offline()) {
        dialogs.warning("Oflayn", "Oflayn rejimdə borc ödənişi qəbul olunmur (borc serverdədir).");
        return;
    }
    if (!cust.is_object()) {
        // The picked customer comes back here, and the shift and the link are checked again.
        _open_customer_dialog([this](const Record& c) { _pos_debt_payment(c); }, "Borc ödənişi — müştəri");
        return;
    }
    Record c;
    try {
        // Only the id is used from the picked record. The debt may have changed since that list
        // was read, so the figures come from the store now.
        c = store().get_customer(member(cust, "id"));
    } catch (const std::exception& e) {
        dialogs.warning("Borc ödənişi", e.what());
        return;
    }
    if (!c.is_object()) {
        dialogs.warning("Borc ödənişi", "Müştəri tapılmadı");
        return;
    }
    // A missing debt, or one that is not a number, counts as zero and ends in the "no debt"
    // message. Past this check the dialog's constructor can read the field as a number without
    // testing it again.
    const double debt = money(member(c, "debt").is_number() ? c["debt"].get<double>() : 0.0);
    if (debt <= CENT_EPS) {
        dialogs.info("Borc ödənişi", text_of(c["name"]) + ": borcu yoxdur.");
        _refocus_pos();
        return;
    }
    _debt_payment = TillDebtPayment::open(*this, c, shift["id"]);
}

// ----- The dialog -----

std::shared_ptr<TillDebtPayment> TillDebtPayment::open(SaleTill& till, const Record& c, const Record& shift_id) {
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    std::shared_ptr<TillDebtPayment> dlg(new TillDebtPayment(till, c, shift_id));
    // Set before build(), since the handlers made there capture the bare `this` and rely on this
    // hold. The dialog and its pointer keep each other alive until the window's destroy handler
    // moves the pointer out.
    dlg->self_ = dlg;
    dlg->build();
    return dlg;
}

TillDebtPayment::TillDebtPayment(SaleTill& till, Record c, Record shift_id)
    : till_(till), c_(std::move(c)), shift_id_(std::move(shift_id)), pay_id_(uid()) {
    // The debt as it was at opening. The amount offered, the remainder on the receipt and the
    // closing message are all based on this figure.
    debt_ = money(c_["debt"].get<double>());
}

void TillDebtPayment::build() {
    Look& look = till_.ctx().look();
    ui::Window& main = till_.host().till_window();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Borc ödənişi");
    win->transient(main);
    win->resizable(false, false);
    SaleTill* till = &till_;
    // In Tk a binding on a toplevel also receives the events of the widgets inside it, so the path
    // tells the window's own end from that of a label or a button. The path is captured by value
    // because close() has already set win to null when this runs.
    win->bind("<Destroy>", [this, till, path = win->path()](const ui::Event& e) {
        if (e.widget != path) return ui::Flow::Go;
        win = nullptr;
        // The timer hangs on the root window, as this window is just being destroyed.
        till->ctx().tables().root().after(REFOCUS_MS, [till] { till->_refocus_pos(); });
        // The last holder may be this very dialog: it ends after the handler has run.
        auto keep = std::move(self_);
        till->ctx().tables().root().after(0, [keep] {});
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    auto label = [&](const std::string& text, const Record& font, const std::string& color, int above) {
        auto* l = card->make<ui::Label>(Record{{"text", text}, {"font", font}, {"text_color", color},
                                               {"wraplength", 360}, {"justify", "left"}});
        l->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({above, 0})}});
        return l;
    };
    label("💰  Borc ödənişi", font_spec(18, true), look._text(), 16);
    label(text_of(c_["name"]) + "  •  " + text_of(member(c_, "phone")), font_spec(13), look._text(), 6);
    label("Borc: " + fmt_money(debt_), font_spec(22, true), COLOR_RED, 4);
    label("Ödənilən məbləğ (₼)", font_spec(12), look._muted(), 10);
    amount = card->make<ui::Entry>(Record{{"height", 48}, {"justify", "right"}, {"font", font_spec(22, true)},
                                          {"corner_radius", 10}, {"fg_color", look._bg()},
                                          {"border_color", look._border()}, {"text_color", look._text()}});
    amount->pack(Record{{"fill", "x"}, {"padx", 20}});
    // The whole debt is offered, and the text is selected once the field has the focus: Enter pays
    // everything, while typing replaces the amount.
    amount->insert("0", plain_money(debt_));
    const std::string cash = payment_method_text(PaymentMethod::Cash);
    method = card->make<ui::SegmentedButton>(
        Record{{"values", Texts{cash, payment_method_text(PaymentMethod::Card)}}, {"height", 34}});
    // Preselected so that save() has a method to read even if the cashier does not touch the
    // switch.
    method->set(cash);
    method->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    print = card->make<ui::CheckBox>(Record{{"text", "Qəbz çap olunsun"}, {"font", font_spec(12)},
                                            {"text_color", look._text()}});
    print->select();
    print->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    hint = label(HINT, font_spec(11), look._muted(), 8);
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 16}});
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    row->make<ui::Button>(Record{{"text", "İmtina (Esc)"}, {"height", 42}, {"fg_color", look._bg()},
                                 {"hover_color", look._border()}, {"text_color", look._text()}},
                          [this] { close(); })
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    row->make<ui::Button>(Record{{"text", "✔  Ödənişi qəbul et"}, {"height", 42}, {"font", font_spec(13, true)},
                                 {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { save(); })
        ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
    for (const char* key : {"<Return>", "<KP_Enter>"})
        win->bind(key, [this](const ui::Event&) {
            save();
            return ui::Flow::Break;
        });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    ui::Toplevel* w = win;
    ui::Entry* a = amount;
    w->after(100, [w, a] {
        w->grab_set();
        a->focus();
        a->select_all();
    });
}

// win is cleared before the destroy, so a second call finds nothing to do and save() returns at
// once. Letting go of self_ is left to the destroy handler, which also covers a window ended in
// another way.
void TillDebtPayment::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

// Every refusal returns with the dialog open and the typed amount still in place, ready for
// another try.
void TillDebtPayment::save() {
    if (!win) return;
    const std::optional<double> typed = _num(amount->get(), std::nullopt);
    // Text that gives no number, zero and negative amounts all get the same message, and the store
    // is not called.
    if (!typed || *typed <= 0) {
        hint->configure(Record{{"text", "Məbləği düzgün yazın"}, {"text_color", COLOR_RED}});
        return;
    }
    const std::string how = method->get();
    const Record& user = till_.ctx().signed_in_user();
    try {
        // When this throws, nothing after it happens: no drawer, no receipt, no message. A retry
        // from the same dialog sends the same pay_id_.
        till_.store().add_customer_payment(c_["id"], *typed, how, "", text_of(member(user, "full_name")),
                                           text_of(member(user, "username")), shift_id_, pay_id_);
    } catch (const std::exception& e) {
        hint->configure(Record{{"text", e.what()}, {"text_color", COLOR_RED}});
        return;
    }
    // What follows belongs to the payment, not to the dialog, which closing ends.
    const std::shared_ptr<TillDebtPayment> keep = self_;
    // Read before close(), because the check box is destroyed with the window.
    const bool printed = print->get();
    close();
    const double paid = money(*typed);
    // With a debt of 50.00 at opening and 20.00 paid, the receipt and the message show 30.00 left.
    const double rest = money(debt_ - paid);
    AppContext& ctx = till_.ctx();
    const Record& settings = till_.host().shop_settings();
    // The drawer opens only for a cash payment and only where the shop's setting is "1"; a card
    // payment leaves it shut.
    if (is_method_text(how, PaymentMethod::Cash) && text_of(member(settings, "cash_drawer")) == "1")
        ctx.desk()._open_drawer();
    if (printed) {
        DebtReceipt r;
        r.business = text_of(member(settings, "business_name"));
        r.when = format_local(now(), "%d.%m.%Y %H:%M");
        r.cashier = text_of(member(user, "full_name"));
        r.customer = text_of(c_["name"]);
        r.method = how;
        r.debt = debt_;
        r.paid = paid;
        r.rest = rest;
        r.footer = text_of(member(settings, "receipt_footer"));
        // The root window is passed, since the dialog's own window is gone by now.
        ctx.desk()._print_text(debt_payment_receipt(r), "borc_" + text_of(c_["id"]), &ctx.tables().root());
    }
    till_._flash("✓ " + text_of(c_["name"]) + ": " + fmt_money(paid) + " ödənildi • qalan borc " + fmt_money(rest),
                 COLOR_EMERALD);
}

}  // namespace varokan::app
