/*
 * Takes an amount, a name and a note in a small window and books them as a cash-in on the
 * cashier's open shift. Opening checks for a shift, copies its record into a new dialog and builds
 * the widgets; Enter or the button then runs the save, which validates, calls the store and either
 * shows the refusal or closes and reports. The dialog owns itself through a shared pointer from
 * opening until its window is destroyed, whichever way that happens. The window pointer doubles as
 * the sign that the dialog is still open, so it is cleared before or during destruction and tested
 * before widgets are touched.
 */
#include "app/screens/pos/till_cash_in.h"

#include <optional>
#include <utility>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/till_dialog_frame.h"
#include "app/screens/pos/till_host.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const EXPLAIN =
    "Kassaya qoyulan nağd pul \"Kassada olmalı\"-ya əlavə olunur və X / Z hesabatında görünür.";
const char* const BAD_AMOUNT = "✗ Məbləği düzgün yazın";

}  // namespace

const Texts TillCashIn::WHO = {"Müdür", "Kassir", "Sahibkar", "Digər"};

ui::Flow SaleTill::_pos_cash_in() {
    // One dialog at a time: Ctrl+M inside it opens no second one.
    if (_cash_in_dlg && _cash_in_dlg->win) return ui::Flow::Break;
    if (!_till_shift_or_refuse("Növbə bağlıdır. Kassaya mədaxil üçün növbə açın."))
        return ui::Flow::Break;
    // The shift is asked for again here and copied into the dialog, so the booking goes to the
    // shift that was open at this moment even if the till's own record changes later.
    _cash_in_dlg = TillCashIn::open(*this, host_.my_shift());
    return ui::Flow::Break;
}

std::shared_ptr<TillCashIn> TillCashIn::open(SaleTill& till, const Record& shift) {
    // The constructor is private, which rules out make_shared. Setting self_ makes a deliberate
    // cycle that keeps the dialog alive until the window's end moves the pointer out.
    std::shared_ptr<TillCashIn> dlg(new TillCashIn(till, shift));
    dlg->self_ = dlg;
    dlg->build();
    return dlg;
}

TillCashIn::TillCashIn(SaleTill& till, Record shift) : till_(till), shift_(std::move(shift)), cid_(uid()) {}

void TillCashIn::build() {
    Look& look = till_.ctx().look();
    // The callback runs inside the window's destroy event, possibly below close() or save() on the
    // stack, so self_ is handed over for a later release instead of being reset here. It captures
    // the dialog and not the frame, which is gone once build() returns.
    TillDialogFrame frame(till_, "Kassaya mədaxil", REFOCUS_MS, [this] {
        win = nullptr;
        TillDialogFrame::release_later(till_, std::move(self_));
    });
    win = frame.win;
    ui::Frame* card = frame.card;
    frame.label("💵  Kassaya mədaxil", font_spec(18, true), look._text(), {16, 2});
    frame.label(EXPLAIN, font_spec(11), look._muted(), {0, 0})->configure(Record{{"wraplength", 360}});
    frame.label("Məbləğ (₼)", font_spec(12), look._muted(), {10, 0});
    amount = card->make<ui::Entry>(Record{{"height", 46}, {"justify", "right"}, {"font", font_spec(22, true)},
                                          {"corner_radius", 10}, {"fg_color", look._bg()},
                                          {"border_color", look._border()}, {"text_color", look._text()}});
    frame.place(amount);
    frame.label("Kim qoydu", font_spec(12), look._muted(), {10, 0});
    who = card->make<ui::ComboBox>(Record{{"values", WHO}, {"height", 36}, {"corner_radius", 10}});
    who->set(WHO.front());
    frame.place(who);
    frame.label("Qeyd (nə üçün)", font_spec(12), look._muted(), {10, 0});
    note = card->make<ui::Entry>(Record{{"height", 36}, {"corner_radius", 10},
                                        {"placeholder_text", "məs. xırda pul (qalıq vermək üçün)"},
                                        {"fg_color", look._bg()}, {"border_color", look._border()},
                                        {"text_color", look._text()}});
    frame.place(note);
    // Packed empty between the note and the button; save() later changes just its text, so a
    // refusal needs no new widget.
    error = frame.label("", font_spec(12), COLOR_RED, {0, 0});
    save_btn = card->make<ui::Button>(Record{{"text", "✓  Mədaxil et (Enter)"}, {"height", 42}, {"corner_radius", 10},
                                             {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                      [this] { save(); });
    frame.place(save_btn, {10, 16});
    auto saves = [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    };
    for (const char* key : {"<Return>", "<KP_Enter>"}) amount->bind(key, saves);
    note->bind("<Return>", saves);
    frame.finish(WIDTH, HEIGHT, GRAB_MS, amount, [this] { close(); });
}

// Clearing win first makes a second call do nothing, also one that arrives while destroy() is
// running. The destroy event then gives up self_, so callers that go on using the dialog must hold
// it themselves.
void TillCashIn::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

void TillCashIn::save() {
    if (!win || saving_) return;
    const std::optional<double> typed = _num(amount->get(), std::nullopt);
    // The check is made on the rounded value, the one that gets booked, so a positive entry that
    // rounds to zero is refused like an unreadable one.
    const double rounded = typed ? money(*typed) : 0.0;
    if (!typed || rounded <= 0) {
        error->configure(Record{{"text", BAD_AMOUNT}});
        return;
    }
    const std::string who_text = who->get();
    const Record& user = till_.ctx().signed_in_user();
    // The button waits while the store answers; the id stays the dialog's, so a try after
    // a lost answer is answered with the row already written.
    saving_ = true;
    save_btn->configure(Record{{"state", "disabled"}});
    std::string refusal;
    try {
        // The names of the signed-in user go along with the chosen "who", since the person who
        // brought the cash may not be the one booking it.
        till_.store().add_cash_in(shift_["id"], rounded, who_text, note->get(), text_of(member(user, "full_name")),
                                  text_of(member(user, "username")), nullptr, cid_);
    } catch (const ValidationError& e) {
        refusal = std::string("✗ ") + e.what();
    } catch (const std::exception& e) {
        refusal = std::string("✗ Yazılmadı: ") + e.what();
    }
    // Reset on success and failure alike, before the refusal is looked at; otherwise a failed try
    // would block the next one at the guard above.
    saving_ = false;
    if (!refusal.empty()) {
        // The window may have gone during the store call, and its widgets with it, so the refusal
        // is shown just when win is still set.
        if (win) {
            save_btn->configure(Record{{"state", "normal"}});
            error->configure(Record{{"text", refusal}});
        }
        return;
    }
    after_booking(rounded, who_text);
}

// Runs once the store has accepted the row. The name comes in as text read earlier because the
// combo box does not survive close(), and the drawer opens if the shop setting reads "1".
void TillCashIn::after_booking(double amount_booked, const std::string& who_text) {
    // What follows belongs to the cash-in, not to the dialog, which closing ends.
    const std::shared_ptr<TillCashIn> keep = self_;
    close();
    if (text_of(member(till_.host().shop_settings(), "cash_drawer")) == "1") till_.ctx().desk()._open_drawer();
    std::string text = "✓ Kassaya mədaxil: " + fmt_money(amount_booked);
    if (!who_text.empty()) text += " • " + who_text;
    till_._flash(text, COLOR_EMERALD);
}

}  // namespace varokan::app
