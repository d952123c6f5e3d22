// What the order screen writes about the order as a whole: the guest count, sending the
// unsent lines to preparation, and settling the order when the waiter leaves it.
#include <algorithm>
#include <string>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/live_lines.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/store/restoran_interface.h"

namespace varokan::restaurant::fo {

void OrderScreen::_fo_guests(int step) {
    const int64_t guests = static_cast<int64_t>(number_of(member(fo_._fo_cur, "guests"), 1));
    const int64_t count = std::max<int64_t>(1, guests + step);
    try {
        fo_.rs().rs_set_order(text_of(fo_._fo_cur["id"]), count, nullptr, nullptr, nullptr, nullptr,
                              fo_._fo_actor());
    } catch (const ValidationError&) {
        return;  // a count the store will not take (past 500, a bill closed): no word
    } catch (const PermissionError& e) {
        // A staff session that has ended is told, as every other write tells it.
        fo_.dialogs().warning("Front office", e.what());
        return;
    }
    _fo_refresh_order();
}

bool OrderScreen::_fo_send() {
    Record tickets;
    if (const auto refused =
            store_refusal([&] { tickets = fo_.rs().rs_send(fo_._fo_oid, fo_._fo_actor()); })) {
        fo_.dialogs().warning("Front office", *refused);
        return false;
    }
    const Record order = _fo_refresh_order();
    if (tickets.is_object() && !tickets.empty() && !order.is_null() &&
        truth_of(member(fo_._fo_settings(), "tickets")))
        fo_._fo_print_tickets(order, tickets);
    return true;
}

bool OrderScreen::leave() {
    if (fo_._fo_oid.empty()) return true;
    const Record order = fo_.rs().rs_order(fo_._fo_oid);
    if (order.is_null() || text_of(order["status"]) != "open") return true;
    const int64_t unsent = static_cast<int64_t>(number_of(member(order, "unsent")));
    if (unsent > 0) {
        const std::optional<bool> send = fo_.dialogs().ask_yes_no_cancel(
            "Göndərilməyib",
            std::to_string(unsent) + " sətir mətbəxə göndərilməyib.\n\nGöndərilsin?");
        if (!send) return false;
        // A refused send has shown its warning; leaving goes on with the lines unsent.
        if (*send) _fo_send();
    }
    // A refusal to close it leaves the order as it is; leaving goes on.
    if (!has_live_line(order))
        store_refusal([&] { fo_.rs().rs_close_empty(text_of(order["id"]), fo_._fo_actor()); });
    return true;
}

}  // namespace varokan::restaurant::fo
