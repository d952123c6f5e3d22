// Paying a bill at a terminal. The sale id and time are made here before the first attempt,
// so the payment the server records is the same one whether it goes at once, goes again
// after a lost answer, or is taken on the local copy and replayed later: the server books
// one sale per sale id. Offline the bill's local copy is paid with the server's own rules
// and the payment is queued behind every earlier change of the same bill.
#include <algorithm>

#include "net/client_store.h"
#include "net/terminal/restoran_remote.h"
#include "net/terminal/terminal_payment_plan.h"
#include "restaurant/store/order_rows.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

// The online attempt of a payment waits longer than other writes: the server books a sale.
constexpr double PAY_TIMEOUT_S = 10;

// A remembered read, or null while the server cannot be reached and nothing is remembered.
template <class Read>
Record known_or_null(Read read) {
    try {
        return read();
    } catch (const ServerUnavailable&) {
        return nullptr;
    }
}

bool queued_sale(OfflineBox& box, const std::string& sale_id) {
    const std::vector<QueuedCall> rows = box.pending();
    return std::any_of(rows.begin(), rows.end(), [&](const QueuedCall& c) {
        return c.name == "rs_pay" &&
               text_of(member(member(c.payload, "kwargs"), "sale_id")) == sale_id;
    });
}

// The payment taken on the local copy of the bill and queued (the server did not run it).
Record pay_local_copy(RestoranRemote& t, const std::string& oid, const Record& args,
                      const Record& kwargs) {
    {
        std::lock_guard<std::recursive_mutex> hold(t._rs_lock);
        (void)t._lo(oid);
    }
    // Both reads may ask the server: no lock is held across them.
    const Record shift = known_or_null([&] { return t.rs_fo_shift(); });
    if (!shift.is_object() || shift.empty()) throw ValidationError(NO_SHIFT_OFFLINE);
    const Record fo = known_or_null([&] { return t.rs_fo_settings(); });

    Record result;
    {
        std::lock_guard<std::recursive_mutex> hold(t._rs_lock);
        // Looked up again: a flush may have changed the copies while the shift was read.
        Record& order = t._lo(oid);
        const OfflinePayment paid = offline_payment(
            RestoranRemote::_lo_view(order), args[1], fo, args[2], kwargs["card_part"],
            text_of(kwargs["sale_id"]), text_of(kwargs["at"]), shift["id"]);
        const Record before = order;
        for (const auto& [field, value] : paid.fields.items()) order[field] = value;
        Record queued = kwargs;
        queued["shift_id"] = shift["id"];
        queued["offline"] = true;
        queued["charged"] = paid.charge;
        try {
            t._rs_put("rs_pay", args, queued);
        } catch (const std::exception&) {
            // Nothing queued: the copy stays unpaid, so the bill can be paid again. Once the
            // payment is queued the copy stays paid, saved or not, so it is never paid twice.
            if (!queued_sale(t.box(), text_of(kwargs["sale_id"]))) order = before;
            throw;
        }
        result = RestoranRemote::_lo_view(order);
    }
    result["given"] = kwargs["given"];
    t._rs_journal(result);
    return result;
}

}  // namespace

Record RestoranRemote::rs_pay(const std::string& oid, const Record& staff, const Record& method,
                              const Record& cash_part, const Record& card_part, const Record& given,
                              const Record& sale_id, const Record& at, const Record& shift_id,
                              bool offline, const Record& charged) {
    // The shift, the offline mark and the charge of a replay are the terminal's to make.
    (void)shift_id, (void)offline, (void)charged;
    // The payment dialog names its sale id, so that paying again after a failure stays the
    // same payment; a caller without one gets a new id here.
    const std::string sid = restaurant::is_given(sale_id) ? trim(text_of(sale_id)) : uid();
    const std::string when = restaurant::is_given(at) ? text_of(at) : iso_micro(now());
    const Record args = Record::array({oid, staff, method});
    const Record kwargs{{"cash_part", cash_part},
                        {"card_part", card_part},
                        {"given", given},
                        {"sale_id", sid},
                        {"at", when}};
    const RsAttempt online = _rs_try("rs_pay", args, kwargs, PAY_TIMEOUT_S);
    if (!online.sent) return pay_local_copy(*this, oid, args, kwargs);
    _rs_journal(online.result);
    std::lock_guard<std::recursive_mutex> hold(_rs_lock);
    if (_rs["orders"].erase(oid)) {
        try {
            _rs_save();
        } catch (const std::exception&) {
            // The bill is paid on the server; the copy left in the box is dropped by the
            // next save or the floor's sync, and a payment is never reported as failed for it.
        }
    }
    return online.result;
}

}  // namespace varokan::net
