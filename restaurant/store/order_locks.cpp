// Terminal locks on bills: taking, renewing and releasing a bill's lock, and the check that
// the writes on a bill make first. See order_locks.h.
#include "restaurant/store/order_locks.h"

#include <cmath>

#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const char* const LOCK_COLUMNS_SQL =
    "SELECT id, number, table_name, lock_term, lock_name, lock_at FROM rs_orders WHERE id = ?";

// The refusal of a write by a terminal that does not hold the bill.
std::string busy_message(const Record& holder) {
    const std::string name = text_of(holder["name"]);
    const std::string since = std::to_string(holder["seconds"].get<int64_t>()) + " saniyə əvvəl";
    return "Bu hesab hazırda başqa terminalda açıqdır" +
           (name.empty() ? " (" + since + ")" : ": " + name + " (" + since + ")") +
           ". Orada bağlanandan sonra dəyişin və ya menecer hesabı bu terminala alsın.";
}

// "Masa 3 №12: Aysel · Kassa → Kamran": the audit details of a bill taken over by force.
std::string takeover_details(const Record& bill, const Record& holder, const Record& who) {
    return text_of(bill["table_name"]) + " №" + text_of(bill["number"]) + ": " +
           text_of(holder["name"]) + " (" + text_of(holder["seconds"]) + " saniyə əvvəl) → " +
           text_of(who["name"]);
}

}  // namespace

std::optional<Record> rs_lock_holder(const Record& lock, const std::string& term, TimePoint at) {
    const std::string holder = text_of(member(lock, "lock_term"));
    const std::string lock_at = text_of(member(lock, "lock_at"));
    if (holder.empty() || holder == term || lock_at.empty()) return std::nullopt;
    const std::optional<TimePoint> taken = parse_iso_local(lock_at);
    const double age = taken ? std::chrono::duration<double>(at - *taken).count()
                             : static_cast<double>(RS_LOCK_SECONDS + 1);
    if (age >= RS_LOCK_SECONDS) return std::nullopt;
    return Record{{"name", text_of(member(lock, "lock_name"))},
                  {"seconds", static_cast<int64_t>(std::floor(std::max(age, 0.0)))}};
}

Record RestoranStore::rs_lock_order(const std::string& oid, const std::string& term,
                                    const Record& name, bool force, const Record& staff) {
    if (term.empty()) throw ValidationError("Terminal göstərilməyib");
    Database& db = conn();
    Record bill, busy, who;
    std::optional<Record> holder;
    // The lock is read and taken under one write lock: of two terminals taking a free bill
    // at the same moment, the second finds it held by the first.
    db.transaction([&] {
        bill = db.query_one(LOCK_COLUMNS_SQL, {oid});
        if (bill.is_null()) throw ValidationError("Hesab tapılmadı");
        const TimePoint at = now();
        holder = rs_lock_holder(bill, term, at);
        if (holder) {
            if (!force) {
                busy = *holder;
                return;
            }
            // Taking a bill from a terminal that is working on it is the manager's decision:
            // the role comes from the caller's session, never from the record it sent.
            who = _rs_acting_staff(staff);
            if (text_of(who["role"]) != "manager")
                throw PermissionError("Başqa terminalda açıq hesabı yalnız menecer ala bilər");
        }
        db.run("UPDATE rs_orders SET lock_term = ?, lock_name = ?, lock_at = ? WHERE id = ?",
               {term, cut_chars(text_of(name), RS_LOCK_NAME_CHARS), iso_seconds(at), oid});
    });
    if (!busy.is_null()) return busy;
    if (holder) audit("Front office: hesab ələ keçirildi", takeover_details(bill, *holder, who));
    return nullptr;
}

void RestoranStore::rs_unlock_order(const std::string& oid, const std::string& term) {
    Database& db = conn();
    db.transaction([&] {
        db.run("UPDATE rs_orders SET lock_at = NULL WHERE id = ? AND lock_term = ?", {oid, term});
    });
}

void RestoranStore::_rs_lock_guard(const std::string& order_id, const Record& terminal) {
    const Record bill = conn().query_one(LOCK_COLUMNS_SQL, {order_id});
    if (bill.is_null()) return;
    const std::optional<Record> holder =
        rs_lock_holder(bill, text_of(member(terminal, "term")), now());
    if (holder) throw ValidationError(busy_message(*holder));
}

}  // namespace varokan::restaurant
