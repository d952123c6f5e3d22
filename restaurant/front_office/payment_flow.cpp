// The way from the order screen to the payment dialog: the bill must hold a live line, the
// person at the terminal must be cleared to take the money, a front-office cash shift must
// be open (the shift guard opens one on the spot), and unsent lines are offered for
// sending before the bill is read anew for the dialog.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/live_lines.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/payment_dialog.h"
#include "restaurant/front_office/refusal_box.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"

namespace varokan::restaurant::fo {

namespace {

const char* const PAY_TITLE = "Ödəniş";
const char* const OPEN_SHIFT_TITLE = "Növbəni aç";

}  // namespace

void FrontOffice::_fo_pay() {
    const Record o = _fo_cur;
    if (!has_live_line(o)) {
        dialogs().info(PAY_TITLE, "Hesab boşdur.");
        return;
    }
    const Record who = _fo_authorize(staff_action_name(StaffAction::Pay), PAY_TITLE);
    if (!who.is_object()) return;
    // A PIN typed for this payment keeps its session until the dialog ends.
    bool handed = false;
    const auto stop = [&] {
        if (!handed) end_borrowed_session(who);
    };
    if (!_fo_ensure_shift(who)) return stop();
    const int64_t unsent = static_cast<int64_t>(number_of(member(o, "unsent")));
    if (unsent != 0) {
        const std::optional<bool> send = dialogs().ask_yes_no_cancel(
            "Göndərilməyib", std::to_string(unsent) +
                                 " sətir mətbəxə göndərilməyib.\n\nGöndərilsin? (Xeyr — "
                                 "göndərmədən ödənişə keç)");
        if (!send) return stop();
        // A refused send has shown its warning; the payment goes on.
        if (*send) order_screen()._fo_send();
    }
    const Record fresh = order_screen()._fo_refresh_order();
    if (fresh.is_null()) return stop();
    handed = true;
    _fo_pay_dialog(fresh, who);
}

bool FrontOffice::_fo_ensure_shift(const Record& who) {
    if (rs().rs_fo_shift().is_object()) return true;
    if (_fo_offline()) {
        dialogs().info("Oflayn rejim",
                       "Kassa növbəsi açılmayıb, oflayn rejimdə isə növbə açmaq olmur.\n\n"
                       "Serverlə əlaqə qayıdanda kassir növbəni açmalıdır.");
        return false;
    }
    // The person who opens the shift: `who`, or a cashier or a manager by PIN; `who`
    // still takes the payment.
    const Record opener =
        _fo_can(staff_action_name(StaffAction::Shift), who)
            ? who
            : _fo_authorize(staff_action_name(StaffAction::Shift), OPEN_SHIFT_TITLE);
    if (!opener.is_object()) return false;
    const std::optional<std::string> cash = w_.dialogs().ask_quick(
        OPEN_SHIFT_TITLE,
        "Kassa növbəsi açıq deyil — " + text_of(member(opener, "name")) +
            " adına açılacaq.\nKassada olan pul (açılış qalığı), ₼",
        "0", {}, false);
    const bool opened = cash && passed_or_warned(*this, "Növbə", [&] {
                            rs().rs_open_fo_shift(_fo_actor(opener), *cash);
                        });
    if (member(opener, "token") != member(who, "token")) end_borrowed_session(opener);
    return opened;
}

void FrontOffice::_fo_pay_dialog(const Record& o, const Record& who,
                                 std::function<void()> on_cancel,
                                 std::function<void(const std::string&)> after_paid) {
    if (pay_) pay_->drop();
    auto dialog =
        std::make_shared<PaymentDialog>(*this, o, who, std::move(on_cancel), std::move(after_paid));
    dialog->on_end([this, who] { end_borrowed_session(who); });
    pay_ = dialog;
    dialog->open();
}

}  // namespace varokan::restaurant::fo
