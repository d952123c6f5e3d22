// Shifts: a cashier's working period at a cash desk, opened with the cash in the drawer
// and closed with the counted cash and the shift's X/Z figures; and the cash put into
// the drawer while a shift is open. Tills that worked offline replay their shift and
// cash-in with their own ids and times, so every write here is harmless when repeated.
#include <cmath>
#include <cstdint>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/receiptless_return.h"
#include "store/safe_book.h"
#include "store/sale_discount_check.h"
#include "store/shift_rights.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const OPEN = "open";
const char* const OPEN_FOR_OTHER = "İcazə yoxdur: başqa istifadəçinin adına növbə açmaq olmaz";
const char* const CLOSE_FOR_OTHER =
    "İcazə yoxdur: başqa kassirin növbəsini yalnız administrator bağlaya bilər";
const char* const CASH_IN_NEEDS_OPEN_SHIFT = "Növbə bağlıdır — kassaya mədaxil üçün növbə açın";
const char* const CASH_IN_OTHER = "İcazə yoxdur: kassaya mədaxil yalnız öz açıq növbənizə yazılır";
constexpr size_t WHO_MAX_CHARS = 60;
constexpr size_t NOTE_MAX_CHARS = 200;

// The row limit of a listing as a whole number, fractions cut toward zero. A negative
// limit (and one too large to count) lists every row, as the database reads it.
int64_t row_limit(const Record& limit) {
    const double n = number_of(limit, NAN);
    if (std::isnan(n)) throw ValidationError("Sətir sayı rəqəm olmalıdır");
    if (n >= 9.0e18 || n <= -9.0e18) return -1;
    return static_cast<int64_t>(std::trunc(n));
}

// The cash-in amount: nothing or empty text counts as 0; rounded as money and above 0, and
// within the limit of every payment (a barcode read into the amount field is no cash-in).
double cash_in_amount(const Record& amount) {
    const bool empty =
        amount.is_null() || (amount.is_string() && amount.get_ref<const std::string&>().empty());
    const double amt = empty ? 0.0 : read_money(amount);
    if (amt <= 0) throw ValidationError("Məbləğ 0-dan böyük olmalıdır");
    if (const Record refusal = DataStore::check_pay_amount(amt); !refusal.is_null())
        throw ValidationError(text_of(refusal));
    return amt;
}

// Audit details of a cash-in: the amount, then who and why as the caller typed them.
std::string cash_in_details(double amount, const std::string& who, const std::string& note) {
    std::string text = plain_money(amount) + " ₼";
    if (!who.empty()) text += " • " + who;
    if (!note.empty()) text += " • " + note;
    return text;
}

Record shift_row(Database& db, const std::string& id) {
    return db.query_one("SELECT * FROM shifts WHERE id = ?", {id});
}

}  // namespace

void check_shift_hand(DataStore& store, const std::string& shift_username, const char* refusal) {
    // The restaurant's front-office shift belongs to a pseudo user and has its own rights.
    if (store.mode() == "restoran") return;
    const std::string& actor = store.actor_username();
    // A store nobody acts on is the program's own work (an import, a tool).
    if (trim(actor).empty() || actor == shift_username) return;
    if (actor_is_admin(store)) return;
    throw PermissionError(refusal);
}

bool shift_is_open(DataStore& store, const std::string& shift_id) {
    if (shift_id.empty()) return false;
    return text_of(store.conn().scalar("SELECT status FROM shifts WHERE id = ?", {shift_id})) == "open";
}

void check_own_open_shift(DataStore& store, const std::string& shift_id, const char* closed, const char* other) {
    // Money put into a closed shift (whose figures are final) or an unknown one would be
    // counted in no drawer at all.
    if (!shift_is_open(store, shift_id)) throw ValidationError(closed);
    const std::string& actor = store.actor_username();
    if (trim(actor).empty() || store.mode() == "restoran") return;
    const Record owner = store.conn().scalar("SELECT username FROM shifts WHERE id = ?", {shift_id});
    if (text_of(owner) != actor) throw PermissionError(other);
}

Record DataStore::_row_to_shift(const Record& row) {
    if (row.is_null()) return nullptr;
    Record shift = row;
    shift["summary"] = _jload(member(row, "summary"));
    count_returns_of_stored_summary(conn(), shift);
    return shift;
}

Records DataStore::list_shifts(const Record& status, const Record& username, const Record& limit) {
    const int64_t rows = row_limit(limit);
    std::string where;
    Params params;
    if (given(status)) {
        where += " WHERE status = ?";
        params.push_back(text_of(status));
    }
    if (given(username)) {
        where += where.empty() ? " WHERE username = ?" : " AND username = ?";
        params.push_back(text_of(username));
    }
    params.push_back(rows);
    Records out;
    for (const Record& row :
         conn().query("SELECT * FROM shifts" + where + " ORDER BY opened_at DESC LIMIT ?", params))
        out.push_back(_row_to_shift(row));
    return out;
}

Records DataStore::shifts() { return list_shifts(nullptr, nullptr, 100000); }

Record DataStore::open_shift_for(const Record& username) {
    return _row_to_shift(conn().query_one(
        "SELECT * FROM shifts WHERE username = ? AND status = ? ORDER BY opened_at DESC LIMIT 1",
        {text_of(username), OPEN}));
}

Record DataStore::open_shift(const Record& username, const Record& full_name,
                             const Record& opening_cash, const Record& shift_id,
                             const Record& opened_at) {
    if (given(shift_id)) {
        // A till replaying a shift it opened offline: the stored shift stands as it is.
        Record stored = shift_row(conn(), text_of(shift_id));
        if (!stored.is_null()) return _row_to_shift(stored);
    } else {
        Record current = open_shift_for(username);
        if (!current.is_null()) return current;
    }
    check_shift_hand(*this, text_of(username), OPEN_FOR_OTHER);
    const double cash = read_money(opening_cash);
    const std::string id = given(shift_id) ? text_of(shift_id) : uid();
    const std::string at = time_or_now(opened_at);
    conn().transaction([&] {
        conn().run(
            "INSERT INTO shifts(id, username, full_name, opened_at, opening_cash, status) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, text_of(username), text_of(full_name), at, cash, OPEN});
    });
    return _row_to_shift(shift_row(conn(), id));
}

Record DataStore::close_shift(const Record& shift_id, const Record& counted_cash,
                              const Record& closed_at) {
    const std::string id = text_of(shift_id);
    const Record shift = _row_to_shift(shift_row(conn(), id));
    if (!shift.is_null()) check_shift_hand(*this, text_of(shift["username"]), CLOSE_FOR_OTHER);
    if (shift.is_null() || text_of(shift["status"]) != OPEN)
        // A replayed offline closing counts as done; the first closing stays as it is.
        return !shift.is_null() && given(closed_at) ? shift : Record();
    // The counted cash is kept as money, as the deposit into the safe is, and the difference
    // is that of the two figures the Z report shows.
    const double counted_rounded = read_money(counted_cash);
    const std::string at = time_or_now(closed_at);
    Record summary = shift_summary(shift);
    summary["counted_cash"] = counted_rounded;
    summary["difference"] = money(counted_rounded - number_of(summary["expected_cash"]));
    // A till that worked offline may replay its safe deposit before the closing reaches here.
    if (const auto deposit = shift_deposit(conn(), id)) summary["to_safe"] = *deposit;
    conn().transaction([&] {
        conn().run(
            "UPDATE shifts SET status = 'closed', closed_at = ?, counted_cash = ?, summary = ? "
            "WHERE id = ? AND status = ?",
            {at, counted_rounded, _jdump(summary), id, OPEN});
    });
    return _row_to_shift(shift_row(conn(), id));
}

Record DataStore::add_cash_in(const Record& shift_id, const Record& amount, const Record& who,
                              const Record& note, const Record& user, const Record& username,
                              const Record& created_at, const Record& cid) {
    const double amt = cash_in_amount(amount);
    const std::string at = time_or_now(created_at);
    // Cash goes into the acting user's own open shift only: another cashier's drawer is
    // counted by that cashier, and a closed shift's figures are final.
    check_own_open_shift(*this, text_of(shift_id), CASH_IN_NEEDS_OPEN_SHIFT, CASH_IN_OTHER);
    const std::string id = given(cid) ? text_of(cid) : uid();
    // A replayed cash-in is already in the drawer's figures: answered, not recorded again.
    if (!conn().scalar("SELECT 1 FROM shift_cash_in WHERE id = ?", {id}).is_null()) return id;
    const std::string who_text = text_of(who);
    const std::string note_text = text_of(note);
    const auto by = acting_user(user, username);
    conn().transaction([&] {
        conn().run(
            "INSERT INTO shift_cash_in(id, shift_id, created_at, amount, who, note, user, "
            "username) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, text_of(shift_id), at, amt, cut_chars(trim(who_text), WHO_MAX_CHARS),
             cut_chars(trim(note_text), NOTE_MAX_CHARS), by.first, by.second});
    });
    audit("Kassaya mədaxil", cash_in_details(amt, who_text, note_text));
    return id;
}

Records DataStore::list_cash_in(const Record& shift_id) {
    return conn().query("SELECT * FROM shift_cash_in WHERE shift_id = ? ORDER BY created_at",
                        {text_of(shift_id)});
}

}  // namespace varokan
