/*
 * Serves a till's shift calls while the server is away and keeps one map of open shifts, by
 * username, in the offline box. Opening or closing checks the logged-in user, builds the shift
 * record on the till, then queues the server call and changes the map in one step. The closing
 * figures are summed from the journal's sales of that shift. When the server does answer, a second
 * set of handlers writes its answer into the same map, so an offline call that follows starts from
 * what the server last said.
 */
#include "net/offline_shift.h"

#include "net/client_store.h"
#include "net/offline_call.h"
#include "net/offline_login.h"
#include "net/offline_paths.h"
#include "net/read_cache.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/partial_returns.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::net {
namespace {

// One box entry holds an object of username to shift. A record there means an open shift, null
// means the user is known to have none, and a missing name means nothing is known; the callers
// depend on telling the last two apart.
const char* const OPEN_SHIFTS_KEY = "open_shifts";
// The server's own refusals, so the shifts screen shows the same words either way.
const char* const OPEN_FOR_OTHER = "İcazə yoxdur: başqa istifadəçinin adına növbə açmaq olmaz";
const char* const CLOSE_FOR_OTHER =
    "İcazə yoxdur: başqa kassirin növbəsini yalnız administrator bağlaya bilər";

// A shift is opened and closed by its own user, or by an administrator, logged in here.
void check_hand(OfflineSide& side, const std::string& shift_user, const char* refusal) {
    // With nobody logged in the name is empty and the call is refused, even for a shift whose own
    // username is empty.
    const std::string acting = side.user_name();
    if (acting.empty() || (acting != shift_user && !kept_admin(side.box(), acting)))
        throw PermissionError(refusal);
}

// A stored value that is not an object reads as an empty map, so callers can look up and assign
// names without checking.
Record open_shifts(OfflineBox& box) {
    Record all = box.kv_get(OPEN_SHIFTS_KEY, Record::object());
    return all.is_object() ? all : Record::object();
}

// The whole map is read, changed and written back, so the lock covers all three steps; otherwise
// two threads keeping shifts of different users could each write a map lacking the other's change.
void keep_open_shift(OfflineBox& box, const std::string& username, const Record& shift) {
    std::lock_guard<std::recursive_mutex> hold(box.lock());
    Record all = open_shifts(box);
    all[username] = shift;
    box.kv_set(OPEN_SHIFTS_KEY, all);
}

// A sale's cash or card amount: its own part when the record has one (0 included),
// otherwise its whole total when it was paid that way.
double paid_by(const Record& sale, const char* part, PaymentMethod method) {
    // A sale of 50 with cash_part 30 and card_part 20 gives 30 and 20 whatever its method says.
    // With neither part and a cash method it gives 50 in cash and 0 by card.
    const Record& own = member(sale, part);
    if (!own.is_null()) return number_of(own);
    return is_method_text(text_of(member(sale, "payment_method")), method)
               ? number_of(member(sale, "total"))
               : 0.0;
}

// The total of the remainder sale a refunded sale's reason names, when the journal holds it.
double kept_total(OfflineBox& box, const Record& sale) {
    // Zero, when no remainder is named or the journal lacks it, makes the sale count as refunded
    // in full. The id is lowercased before the lookup.
    const std::string kept = kept_sale_named(text_of(member(sale, "refund_reason")));
    if (kept.empty()) return 0;
    const Record remainder = box.j_get(pylower(kept));
    return remainder.is_object() ? number_of(member(remainder, "total")) : 0.0;
}

struct ShiftSums {
    int sales = 0, cash_count = 0, card_count = 0, refunds = 0;
    double cash = 0, card = 0, credit = 0, refund_total = 0, discount = 0, bonus_used = 0,
           bonus_earned = 0, cashier_bonus = 0;

    // `kept` is what the customer kept of a refunded sale (its partial return's remainder).
    void add(const Record& sale, double kept) {
        // A sale of 100 refunded with 60 kept adds 40 to refund_total and nothing to the sales or
        // cash. The remainder is a sale with its own journal record and is counted through that,
        // so adding the 60 here would count it twice.
        if (text_of(member(sale, "status")) == "refunded") {
            ++refunds;
            refund_total += number_of(member(sale, "total")) - kept;
            return;
        }
        ++sales;
        const double in_cash = paid_by(sale, "cash_part", PaymentMethod::Cash);
        const double by_card = paid_by(sale, "card_part", PaymentMethod::Card);
        cash += in_cash;
        card += by_card;
        // A sale paid partly in cash and partly by card raises both counts, so together they can
        // exceed the number of sales.
        cash_count += in_cash != 0;
        card_count += by_card != 0;
        credit += number_of(member(sale, "credit_part"));
        discount += number_of(member(sale, "discount"));
        bonus_used += number_of(member(sale, "bonus_used"));
        bonus_earned += number_of(member(sale, "bonus_earned"));
        cashier_bonus += number_of(member(sale, "cashier_bonus"));
    }
};

// A kept null does not stop an opening: it means the last shift is closed, and a new one is made.
Record offline_open_shift(OfflineSide& side, const OfflineCall& call) {
    const std::string username = text_of(call_arg(call, 0, "username"));
    check_hand(side, username, OPEN_FOR_OTHER);
    // A user whose shift is open here keeps it, as the server gives back an open shift.
    if (auto open = kept_open_shift(side.box(), username); open && open->is_object()) return *open;
    const double opening_cash = read_money(call_arg(call, 2, "opening_cash"));
    // An id or time the caller already chose is used, so the record matches what the caller holds.
    const std::string given_id = text_of(call_arg(call, 3, "shift_id"));
    Record shift{{"id", given_id.empty() ? uid() : given_id},
                 {"username", username},
                 {"full_name", call_arg(call, 1, "full_name")},
                 {"opened_at", till_time(call_arg(call, 4, "opened_at"))},
                 {"opening_cash", opening_cash},
                 {"status", "open"},
                 {"closed_at", nullptr},
                 {"counted_cash", nullptr},
                 {"summary", nullptr},
                 {"offline", 1}};
    // Queued and kept open together: a till that dies between the two would open a second
    // shift for the user, or keep one the server never hears of.
    side.box().together([&] {
        // The id and opening time travel with the queued call, so the server's shift is the one
        // that sales made meanwhile already name.
        queue(side, "open_shift", Record::array({username, shift["full_name"], opening_cash}),
              {{"shift_id", shift["id"]}, {"opened_at", shift["opened_at"]}});
        keep_open_shift(side.box(), username, shift);
    });
    return shift;
}

Record offline_shift_summary(OfflineSide& side, const OfflineCall& call) {
    return local_summary(side.box(), call_arg(call, 0, "shift"));
}

// The kept open shift with that id, and the user it is kept under.
std::pair<std::string, Record> held_shift(OfflineBox& box, const std::string& shift_id) {
    // The record stays null when no user holds that id; the caller tests for this. Null entries of
    // closed shifts are skipped.
    std::pair<std::string, Record> found{"", nullptr};
    const Record all = open_shifts(box);
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.value().is_object() && text_of(member(it.value(), "id")) == shift_id)
            found = {it.key(), it.value()};
    return found;
}

Record offline_close_shift(OfflineSide& side, const OfflineCall& call) {
    const std::string shift_id = text_of(call_arg(call, 0, "shift_id"));
    auto [username, shift] = held_shift(side.box(), shift_id);
    if (shift.is_null()) throw ServerUnavailable(SHIFT_NOT_HERE);
    // The permission check uses the username in the kept record, not one from the caller, who
    // passes just the shift's id.
    check_hand(side, text_of(member(shift, "username")), CLOSE_FOR_OTHER);
    const double counted = read_money(call_arg(call, 1, "counted_cash"));
    const std::string closed_at = till_time(call_arg(call, 2, "closed_at"));
    Record summary = local_summary(side.box(), shift);
    summary["counted_cash"] = counted;
    // Opening cash 50 and cash sales of 120 make 170 expected; 165 counted gives -5, so a shortage
    // is negative.
    summary["difference"] = money(counted - number_of(summary["expected_cash"]));
    // Everything that can refuse the close comes before this block, so a refused close leaves the
    // shift open and nothing queued.
    side.box().together([&] {
        queue(side, "close_shift", Record::array({shift_id, counted}), {{"closed_at", closed_at}});
        // Null is stored rather than the name removed: with the name missing, open_shift_for would
        // fall back to a cached read, which may still show this shift as open.
        keep_open_shift(side.box(), username, nullptr);
    });
    shift["status"] = "closed";
    shift["closed_at"] = closed_at;
    shift["counted_cash"] = counted;
    shift["summary"] = summary;
    shift["offline"] = 1;
    return shift;
}

Record offline_open_shift_for(OfflineSide& side, const OfflineCall& call) {
    const std::string username = text_of(call_arg(call, 0, "username"));
    // A kept null is returned as the answer, no open shift; just a user missing from the map goes
    // on to the cache.
    if (auto kept = kept_open_shift(side.box(), username)) return *kept;
    // A user whose shift this till never saw: whether one is open is the server's to say.
    const Record cached = side.cached_read(call.name, call.args, call.kwargs);
    if (cached.is_null()) throw ServerUnavailable(NO_OFFLINE_COPY);
    return cached;
}

void shift_opened(OfflineSide& side, const OfflineCall&, const Record& result) {
    if (result.is_object())
        keep_open_shift(side.box(), text_of(member(result, "username")), result);
}

// Kept under the username asked for, since an answer of no shift carries no name. An empty or
// non-object answer is stored as null and so replaces a shift kept earlier.
void open_shift_read(OfflineSide& side, const OfflineCall& call, const Record& result) {
    keep_open_shift(side.box(), text_of(call_arg(call, 0, "username")),
                    result.is_object() && !result.empty() ? result : Record(nullptr));
}

// An empty answer changes nothing, because the user whose shift closed is taken from the returned
// record.
void shift_closed(OfflineSide& side, const OfflineCall&, const Record& result) {
    if (result.is_object() && !result.empty())
        keep_open_shift(side.box(), text_of(member(result, "username")), nullptr);
}

}  // namespace

// Refunded sales never enter the cash sum, so expected_cash needs no deduction for them. With
// opening cash 50 and a 100 cash sale refunded but for a 60 cash remainder in the same shift, cash
// is 60, expected_cash 110 and refund_total 40.
Record local_summary(OfflineBox& box, const Record& shift) {
    ShiftSums s;
    for (const Record& sale : box.j_shift(text_of(member(shift, "id"))))
        s.add(sale, kept_total(box, sale));
    const double opening_cash = number_of(member(shift, "opening_cash"));
    return {{"sales_count", s.sales},
            {"old_refund_count", 0},
            {"old_refund_total", 0},
            {"total", money(s.cash + s.card + s.credit)},
            {"credit", money(s.credit)},
            {"cash", money(s.cash)},
            {"card", money(s.card)},
            {"cash_count", s.cash_count},
            {"card_count", s.card_count},
            {"refund_count", s.refunds},
            {"refund_total", money(s.refund_total)},
            {"discount", money(s.discount)},
            {"bonus_used", money(s.bonus_used)},
            {"bonus_earned", money(s.bonus_earned)},
            {"cashier_bonus", money(s.cashier_bonus)},
            {"seller_bonus", Record::array()},
            {"opening_cash", opening_cash},
            {"paid_out", 0},
            {"paid_out_expenses", 0},
            {"paid_out_suppliers", 0},
            {"paid_out_count", 0},
            {"expected_cash", money(opening_cash + s.cash)},
            {"offline", 1}};
}

// The outer optional says whether the user is known at all, and the record inside may still be
// null, so callers that need a shift must test both.
std::optional<Record> kept_open_shift(OfflineBox& box, const std::string& username) {
    const Record all = open_shifts(box);
    if (!all.contains(username)) return std::nullopt;
    return all[username];
}

// The first list answers calls while the server is away; the second runs on the server's own
// answers to keep the map current. shift_summary has no entry there, as it changes no kept shift.
void add_offline_shift_paths(OfflinePaths& paths) {
    add_forms(paths,
              {{"open_shift", offline_open_shift},
               {"close_shift", offline_close_shift},
               {"shift_summary", offline_shift_summary},
               {"open_shift_for", offline_open_shift_for}},
              {{"open_shift", shift_opened},
               {"open_shift_for", open_shift_read},
               {"close_shift", shift_closed}});
}

}  // namespace varokan::net
