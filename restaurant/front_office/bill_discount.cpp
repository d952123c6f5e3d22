// The whole-bill discount and the pre-bill of the order screen.
#include <algorithm>
#include <optional>
#include <string>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/live_lines.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/refusal_box.h"
#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"

namespace varokan::restaurant::fo {

namespace {

const Texts DISCOUNT_CHOICES = {"0", "5", "10", "15", "20"};

// Ends the session of a PIN typed for the discount alone, whichever way the action ends.
struct BorrowedPin {
    FrontOffice& fo;
    const Record& who;
    ~BorrowedPin() { fo.end_borrowed_session(who); }
};

// Whether the order screen still shows bill `oid`: a question may have been open while
// the lock was lost and the floor came up.
bool still_on(const FrontOffice& fo, const std::string& oid) {
    return !oid.empty() && fo._fo_view == "order" && fo._fo_oid == oid;
}

// The entry's first text: the bill's percent as the store writes it (10, 12.5, 33.33),
// empty without a discount.
std::string discount_text(const Record& order) {
    const double d = number_of(member(order, "discount_pct"));
    return d == 0 ? std::string() : short_form(d);
}

}  // namespace

void FrontOffice::_fo_discount() {
    const std::string oid = _fo_oid;
    if (!still_on(*this, oid)) return;
    const Record who = _fo_authorize(staff_action_name(StaffAction::Discount), "Endirim");
    const BorrowedPin borrowed{*this, who};
    if (who.is_null() || !still_on(*this, oid)) return;
    const std::optional<std::string> answer = w_.dialogs().ask_quick(
        "Endirim", "Bütün hesaba endirim, %", discount_text(_fo_cur), DISCOUNT_CHOICES, false);
    if (!answer || !still_on(*this, oid)) return;
    // An empty answer takes the discount off; the store reads the text ("," as the point)
    // and refuses what is not a percent.
    const Record pct = answer->empty() ? Record(0) : Record(*answer);
    passed_or_warned(*this, "Endirim", [&] {
        rs().rs_set_order(oid, nullptr, nullptr, pct, nullptr, nullptr, _fo_actor(who));
    });
    order_screen()._fo_refresh_order();
}

void FrontOffice::_fo_prebill() {
    const std::string oid = _fo_oid;
    if (!still_on(*this, oid)) return;
    Record o = _fo_cur;
    if (!has_live_line(o)) return;
    if (number_of(member(o, "unsent")) != 0 &&
        dialogs().ask_yes_no("Hesab", "Göndərilməyən sətirlər var — əvvəlcə mətbəxə göndərilsin?")) {
        order_screen()._fo_send();
        // A bill closed meanwhile has taken the screen back to the floor: nothing to print.
        if (!still_on(*this, oid)) return;
        o = _fo_cur;
    }
    const bool printed =
        w_._rs_print(_fo_check_lines(o, true), "hesab_" + text_of(member(o, "number")));
    // The mark says the guests have the bill in hand: a job the printer did not take
    // (its failure has been shown) leaves the bill unmarked.
    if (printed)
        passed_or_warned(*this, "Hesab", [&] {
            rs().rs_set_order(text_of(member(o, "id")), nullptr, nullptr, nullptr, true, nullptr,
                              _fo_actor());
        });
    order_screen()._fo_refresh_order();
}

}  // namespace varokan::restaurant::fo
