// What a restaurant terminal writes when it takes a payment on its own copy of a bill while
// the server cannot be reached (or while earlier writes wait to be sent): the bill's charge
// and the payment fields, computed by the server's own rules so that the replayed payment
// records the same amounts. Pure: no lock, no box, no network.
//
// Threads: any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::net {

// The refusal of an offline payment while this terminal knows of no open front-office shift.
inline constexpr const char* NO_SHIFT_OFFLINE =
    "Kassa növbəsi açılmayıb — oflayn rejimdə növbə açmaq olmur";

struct OfflinePayment {
    Record charge;  // the bill's chargeable part (rs_charge), sent along for the replay
    Record fields;  // the payment fields of the local copy, in the order they are written
};

// The payment of the bill `view` (the local copy's order view) by `method` with `card_part`
// for a mixed payment, taken by `staff` under the front-office shift `shift_id`, with the
// terminal's sale id and time (`at` with its fraction; the bill keeps it to the second).
// Refused with the server's texts, in its order: a staff member the front-office rules `fo`
// do not let take payments, a method that is not one of RS_PAY_METHODS, a bill without
// chargeable lines, a mixed card share that is no number or does not lie strictly between
// 0 and the total.
OfflinePayment offline_payment(const Record& view, const Record& staff, const Record& fo,
                               const Record& method, const Record& card_part,
                               const std::string& sale_id, const std::string& at,
                               const Record& shift_id);

}  // namespace varokan::net
