/*
 * Runs the payment of one bill: a dialog asks for the method and the amount, the store records the
 * payment, and then the receipt, the cash drawer and the next screen follow. open() builds the
 * widgets of every method once, and mode() shows those the chosen method needs. confirm() goes
 * through pay(), which checks the entry and calls the store, to finish(), which runs only after a
 * payment. `paid_` and `busy_` shut out a second payment and a late cancel. cancel(), finish() and
 * drop() each end in ended(), which reports the end once.
 */
#include "restaurant/front_office/payment_dialog.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/busy_flag.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/payment_amounts.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/order_payment.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

constexpr const char* TOO_LITTLE = "Alınan məbləğ cəmdən az ola bilməz";
constexpr int WIDTH = 520, HEIGHT = 560;
constexpr int ENTRY_WIDTH = 160;
constexpr int FOCUS_MS = 60;

// "ara cəm 30.00 ₼  ·  endirim −3.00 ₼  ·  xidmət 10% 2.70 ₼": the parts that are there.
std::string breakdown(const Record& o) {
    std::string text = "ara cəm " + fmt_money(member(o, "subtotal"));
    // Discount and service are named only when they do not round to zero. The minus sign is part
    // of the text, so the discount is taken as a positive amount.
    if (money(member(o, "discount")) != 0.0)
        text += "  ·  endirim −" + fmt_money(member(o, "discount"));
    if (money(member(o, "service")) != 0.0)
        text += "  ·  xidmət " + short_money(number_of(member(o, "service_pct"))) + "% " +
                fmt_money(member(o, "service"));
    return text;
}

}  // namespace

// `total_` is read from `o_`, since the parameter has been moved from by then; this needs `o_`
// declared before `total_`, as members are initialised in declaration order. `sale_id_` is made
// once per dialog, so a second try after a refusal reaches the store under the same id.
PaymentDialog::PaymentDialog(FrontOffice& fo, Record o, Record who, OnCancel on_cancel,
                             AfterPaid after_paid)
    : fo_(fo),
      o_(std::move(o)),
      who_(std::move(who)),
      on_cancel_(std::move(on_cancel)),
      after_paid_(std::move(after_paid)),
      total_(money(member(o_, "total"))),
      sale_id_(uid()) {}

PaymentDialog::~PaymentDialog() = default;

// Closes the dialog without reporting a cancel or a payment: both callbacks are cleared uncalled,
// and only the end is reported.
void PaymentDialog::drop() {
    if (ui::Toplevel* win = window()) win->destroy();
    on_cancel_ = nullptr;
    after_paid_ = nullptr;
    ended();
}

// The callback is moved out and cleared before it runs, so a second call, or one made from inside
// the callback, does nothing. No member is touched after the call.
void PaymentDialog::ended() {
    if (!on_end_) return;
    std::function<void()> fn = std::move(on_end_);
    on_end_ = nullptr;
    fn();
}

// Looks the window up anew on each call and gives null once it is gone, which is how the other
// methods learn whether the widgets may still be touched.
ui::Toplevel* PaymentDialog::window() const {
    return dynamic_cast<ui::Toplevel*>(app::ref_live(&fo_.window(), win_));
}

std::string PaymentDialog::method() const {
    return method_sel ? method_sel->get() : payment_method_text(PaymentMethod::CashPlain);
}

// ----- Building -----

void PaymentDialog::open() {
    ZidezizaDev& w = fo_.window();
    ZidezizaDev::RsDialog d = w._rs_dialog("Ödəniş");
    win_ = app::WidgetRef{d.win, d.win->path()};
    build_header(d.body);
    build_method(d.body);
    build_amounts(d.body);
    err = d.body->make<ui::Label>(
        Record{{"text", ""}, {"font", F(12)}, {"text_color", BRICK}, {"anchor", "w"}});
    err->pack(Record{{"anchor", "w"}});
    print_sw = d.body->make<ui::Switch>(Record{{"text", "Çek çap olunsun"},
                                               {"font", F(13)},
                                               {"text_color", w._text()},
                                               {"progress_color", ACCENT}});
    print_sw->select();
    print_sw->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 0})}});
    build_buttons(d.body);
    bind_keys();
    // The first layout has to wait until here: mode() reads the method control and places the
    // widgets made by build_amounts().
    mode();
    w._rs_dialog_show(d.win, d.card, WIDTH, HEIGHT);
}

void PaymentDialog::build_header(ui::Widget* body) {
    ZidezizaDev& w = fo_.window();
    body->make<ui::Label>(Record{{"text", text_of(member(o_, "table_name")) + "  ·  hesab №" +
                                              text_of(member(o_, "number"))},
                                 {"font", F(13)},
                                 {"text_color", w._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    body->make<ui::Label>(Record{{"text", fmt_money(total_)},
                                 {"font", N(52)},
                                 {"text_color", w._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    body->make<ui::Label>(Record{{"text", breakdown(o_)},
                                 {"font", F(12)},
                                 {"text_color", w._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 16})}});
}

void PaymentDialog::build_method(ui::Widget* body) {
    method_sel = body->make<ui::SegmentedButton>(
        Record{{"values", Record(RS_PAY_METHODS)}, {"height", 44}, {"font", F(15)}},
        [this](const std::string&) { mode(); });
    method_sel->set(payment_method_text(PaymentMethod::CashPlain));
    method_sel->pack(Record{{"fill", "x"}});
}

// Makes the widgets of all the methods but places none of them inside `area_`; mode() does that.
// Both entries live as long as the dialog, so text typed for one method is still there after
// switching away and back.
void PaymentDialog::build_amounts(ui::Widget* body) {
    ZidezizaDev& w = fo_.window();
    area_ = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    area_->pack(Record{{"fill", "x"}, {"pady", Record::array({16, 4})}});
    caption_ = w.widgets()._label(area_, "");
    hint_ = area_->make<ui::Label>(Record{{"text", "Terminaldan ödənişi aldıqdan sonra təsdiqləyin"},
                                          {"font", F(13)},
                                          {"text_color", w._muted()},
                                          {"anchor", "w"}});
    given = w.widgets()._entry(area_, "", ENTRY_WIDTH);
    card_e = w.widgets()._entry(area_, "", ENTRY_WIDTH);
    change = area_->make<ui::Label>(
        Record{{"text", ""}, {"font", N(28)}, {"text_color", SAGE}, {"anchor", "w"}});
    quick = area_->make<ui::Frame>(Record{{"fg_color", "transparent"}});
}

void PaymentDialog::build_buttons(ui::Widget* body) {
    ZidezizaDev& w = fo_.window();
    auto* row = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({18, 0})}});
    ok_btn = row->make<ui::Button>(Record{{"text", "Ödənişi təsdiqlə"},
                                          {"height", 52},
                                          {"corner_radius", 10},
                                          {"font", F(16, "bold")},
                                          {"fg_color", SAGE},
                                          {"hover_color", "#5A7560"},
                                          {"text_color", "#FFFFFF"}},
                                   [this] { confirm(); });
    ok_btn->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    w.widgets()
        ._ghost_btn(row, "Ləğv", [this] { cancel(); }, "",
                    Record{{"width", 100}, {"height", 52}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

// Escape and closing the window take the same path as the cancel button, so `on_cancel_` and the
// end are reported whichever way the dialog is shut.
void PaymentDialog::bind_keys() {
    ui::Toplevel* win = window();
    win->bind("<Escape>", [this](const ui::Event&) {
        cancel();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { cancel(); });
    for (ui::Entry* entry : {given, card_e}) {
        // On release the entry already holds the new character, so upd() reads the text as it now
        // stands.
        entry->bind("<KeyRelease>", [this](const ui::Event&) {
            upd();
            return ui::Flow::Go;
        });
        for (const char* enter : {"<Return>", "<KP_Enter>"})
            entry->bind(enter, [this](const ui::Event&) {
                confirm();
                return ui::Flow::Break;
            });
    }
}

// ----- The amount area -----

void PaymentDialog::mode() {
    // Hiding all six first keeps a widget of the previous method from staying beside the new
    // layout. A method text that is not recognised gets the card layout, which has no entry.
    for (ui::Widget* child : {static_cast<ui::Widget*>(caption_), static_cast<ui::Widget*>(hint_),
                              static_cast<ui::Widget*>(given), static_cast<ui::Widget*>(card_e),
                              static_cast<ui::Widget*>(change), quick})
        child->grid_remove();
    const std::optional<PaymentMethod> m = payment_method_of(method());
    if (m == PaymentMethod::CashPlain)
        cash_layout();
    else if (m == PaymentMethod::Mixed)
        mixed_layout();
    else
        card_layout();
    upd();
}

void PaymentDialog::cash_layout() {
    caption_->configure(Record{{"text", az_upper("Qonaqdan alınan")}});
    caption_->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
    given->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"pady", Record::array({4, 0})}});
    change->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "w"}, {"padx", 18}});
    fill_quick();
    quick->grid(Record{{"row", 2},
                       {"column", 0},
                       {"columnspan", 2},
                       {"sticky", "w"},
                       {"pady", Record::array({10, 0})}});
    focus_later(given);
}

void PaymentDialog::mixed_layout() {
    caption_->configure(Record{{"text", az_upper("Kart ilə")}});
    caption_->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
    card_e->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"pady", Record::array({4, 0})}});
    change->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "w"}, {"padx", 18}});
    focus_later(card_e);
}

// No amount is asked here: for this method pay() sends neither a given amount nor a card part.
void PaymentDialog::card_layout() {
    hint_->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
}

// The old buttons go first, since this runs each time the cash layout is chosen and would
// otherwise add a second set.
void PaymentDialog::fill_quick() {
    while (!quick->children().empty()) quick->children().back()->destroy();
    ZidezizaDev& w = fo_.window();
    for (const auto& [label, amount] : quick_amounts(total_)) {
        // The entry gets the amount and not the label, because the first button is labelled with a
        // word.
        const std::string text = short_money(amount);
        quick
            ->make<ui::Button>(Record{{"text", label},
                                      {"width", 72},
                                      {"height", 36},
                                      {"corner_radius", 8},
                                      {"font", F(13)},
                                      {"fg_color", w._raise()},
                                      {"hover_color", w._border()},
                                      {"text_color", w._text()}},
                               [this, text] {
                                   // Replaces whatever was typed; upd() is called directly because
                                   // no key is released here.
                                   given->erase("0");
                                   given->insert("0", text);
                                   upd();
                               })
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    }
}

void PaymentDialog::focus_later(ui::Entry* entry) {
    // The timer ends with the entry, so a dialog closed meanwhile moves no focus.
    entry->after(FOCUS_MS, [entry] { entry->focus(); });
}

// Redraws only the result line; pay() reads the entries again for itself. With no window left it
// returns before touching a widget.
void PaymentDialog::upd() {
    if (!window()) return;
    const std::optional<PaymentMethod> m = payment_method_of(method());
    std::string text;
    std::string color = SAGE;
    if (m == PaymentMethod::CashPlain) {
        const TypedAmount a = read_typed_amount(given->get());
        // For a total of 29.70, 50 typed shows 20.30 of change and 20 shows 9.70 missing; the
        // exact sum counts as enough and shows zero change. A blank or unreadable entry leaves the
        // line empty.
        if (a.value && !a.blank) {
            const bool short_of = *a.value < total_;
            text = short_of ? "çatmır " + fmt_money(money(total_ - *a.value))
                            : "qalıq " + fmt_money(money(*a.value - total_));
            color = short_of ? BRICK : SAGE;
        }
    } else if (m == PaymentMethod::Mixed) {
        const TypedAmount card = read_typed_amount(card_e->get());
        // The cash share is what the card leaves: 10 of 29.70 leaves 19.70. Text that is no amount
        // counts as 0, so the whole total shows as cash, and a card share above the total shows 0
        // rather than a negative sum.
        text = "nağd " + fmt_money(std::max(0.0, money(total_ - card.value.value_or(0.0))));
        color = fo_.window()._text();
    }
    change->configure(Record{{"text", text}, {"text_color", color}});
}

// ----- Closing -----

void PaymentDialog::cancel() {
    // A bill paid, or being paid, is past cancelling.
    if (paid_ || busy_) return;
    if (ui::Toplevel* win = window()) win->destroy();
    if (on_cancel_) {
        // Once only, whichever way the dialog was closed.
        OnCancel fn = std::move(on_cancel_);
        on_cancel_ = nullptr;
        fn();
    }
    ended();
}

void PaymentDialog::confirm() {
    // A second tap, or Enter while the first payment is on its way, pays nothing more.
    if (paid_ || busy_ || !window()) return;
    const std::string m = method();
    const Record paid = pay(m);
    if (paid.is_null()) return;
    finish(paid);
}

// Checks the entry of the chosen method, then asks the store to take the payment. Null stands for
// a refusal, made here or by the store, and leaves the dialog open for another try; any other
// result means the bill is paid.
Record PaymentDialog::pay(const std::string& m) {
    Record given_amount, card_part;
    const std::optional<PaymentMethod> how = payment_method_of(m);
    if (how == PaymentMethod::CashPlain) {
        // Words in the cash entry are no amount that covers the bill; an amount beyond what
        // the till takes is told in its own words.
        const TypedAmount a = read_typed_amount(given->get());
        // A blank cash entry is allowed: `given_amount` stays null and the payment goes out
        // without a stated sum. Otherwise 20 for a total of 29.70 stops here, before the store is
        // asked.
        if (!a.blank) {
            if (!a.value || *a.value < total_) {
                const bool beyond = !a.value && a.error != NOT_A_NUMBER;
                err->configure(Record{{"text", beyond ? a.error : TOO_LITTLE}});
                return nullptr;
            }
            given_amount = *a.value;
        }
    } else if (how == PaymentMethod::Mixed) {
        // A card share that is no number goes as none: the store refuses it with the range
        // of the card share.
        const TypedAmount a = read_typed_amount(card_e->get());
        if (!a.value && a.error != NOT_A_NUMBER) {
            err->configure(Record{{"text", a.error}});
            return nullptr;
        }
        // A blank entry reads as 0, so the store gets a card part of 0 and not a missing one.
        if (a.value) card_part = *a.value;
    }
    // Taken only after the entry checks, so their early returns never mark the dialog busy.
    // confirm() and cancel() both test `busy_`, which keeps them out during the store call.
    Busy busy(busy_);
    Record paid;
    const auto refused = store_refusal([&] {
        paid = fo_.rs().rs_pay(text_of(member(o_, "id")), fo_._fo_actor(who_), m, nullptr,
                               card_part, given_amount, sale_id_);
    });
    if (refused) {
        // The window is looked up again after the call, because `err` belongs to it and may be
        // gone with it.
        if (window()) err->configure(Record{{"text", *refused}});
        return nullptr;
    }
    // An accepted payment that came back without a record becomes an empty object, since confirm()
    // takes null as not paid.
    return paid.is_null() ? Record::object() : paid;
}

void PaymentDialog::finish(const Record& paid) {
    // Set before anything else, so a cancel arriving from here on is ignored.
    paid_ = true;
    // Read while the window stands, because the switch is destroyed with it.
    const bool print = print_sw->get();
    if (ui::Toplevel* win = window()) win->destroy();
    if (print) print_receipt(paid);
    open_drawer(paid);
    const std::string message = closing_message(paid);
    // `after_paid_`, when given, takes the place of the return to the floor and gets the same
    // message.
    if (after_paid_)
        after_paid_(message);
    else
        fo_._fo_floor(message);
    ended();
}

std::string PaymentDialog::closing_message(const Record& paid) const {
    std::string message = "✓ " + text_of(member(paid, "table_name")) + " bağlandı — " +
                          fmt_money(member(paid, "total"));
    const Record& given_amount = member(paid, "given");
    // Change is named only when the store's record holds a given amount above the total: 50 for
    // 29.70 adds 20.30. Without a number there, or with the exact sum, the message ends after the
    // total.
    if (given_amount.is_number() && money(given_amount) > total_)
        message += "  ·  qalıq " + fmt_money(money(money(given_amount) - total_));
    return message;
}

// The guest receipt of the paid bill, under the bill's number. The bill is paid by now, so
// nothing here may stop the drawer and the floor: a printer failure has been shown by the
// print path, and a receipt that could not even be made up (the receipt layout unreadable)
// is shown the same way.
void PaymentDialog::print_receipt(const Record& paid) {
    ZidezizaDev& w = fo_.window();
    try {
        w._rs_print(fo_._fo_check_lines(paid), "cek_" + text_of(member(paid, "number")));
    } catch (const std::exception& e) {
        fo_.dialogs().error("Çap", std::string("Çapa göndərmək alınmadı:\n") + e.what());
    }
}

// The cash drawer opens for a payment with a cash part on a computer whose setting
// `cash_drawer` is "1"; a card payment never opens it.
void PaymentDialog::open_drawer(const Record& paid) {
    ZidezizaDev& w = fo_.window();
    // The paid record decides, not the chosen method: a mixed payment passes this test only when
    // its cash part is not zero.
    if (money(member(paid, "cash_part")) == 0.0) return;
    if (text_of(member(w.settings, "cash_drawer")) != "1") return;
    w.cash_desk()._open_drawer();
}

}  // namespace varokan::restaurant::fo
