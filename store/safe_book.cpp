/*
 * Keeps the safe's money as signed sums over safe_moves, and copies a shift's deposit into the
 * JSON summary stored with that shift. A withdrawal through take_out reads the balance and then
 * inserts on the same connection, while insert alone tests no balance. The pass over earlier
 * shifts picks them with one query, then reads each deposit and stores it through the same
 * function that writes a single one.
 */
#include "store/safe_book.h"

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const NOT_ENOUGH = "Seyfdə kifayət qədər pul yoxdur (qalıq ";

// The signed amount of a move in SQL: incoming kinds add, every other kind takes away.
// The incoming kinds are bound as the first parameters.
std::string signed_amount_sql() {
    // One mark is made for each incoming kind, so the list in SAFE_IN can grow without touching
    // the SQL: two kinds give "IN (?, ?)".
    std::string marks;
    for (size_t i = 0; i < SAFE_IN.size(); ++i) marks += i ? ", ?" : "?";
    return "CASE WHEN kind IN (" + marks + ") THEN amount ELSE -amount END";
}

}  // namespace

double SafeBook::balance(const std::string& before) const {
    std::string sql = "SELECT COALESCE(SUM(" + signed_amount_sql() + "), 0) FROM safe_moves";
    // The kinds go in first because their marks stand in the SELECT list, ahead of the one in
    // WHERE.
    Params params(SAFE_IN.begin(), SAFE_IN.end());
    // The comparison is strict: a move stamped exactly `before` is left out.
    if (!before.empty()) {
        sql += " WHERE created_at < ?";
        params.push_back(before);
    }
    return money(number_of(db_.scalar(sql, params)));
}

void SafeBook::check_out(double amount) const {
    const double now_in_safe = balance();
    // The tolerance lets the safe be emptied to its last coin even when the sum of doubles falls a
    // hair short.
    if (amount > now_in_safe + MONEY_TOLERANCE)
        throw ValidationError(NOT_ENOUGH + plain_money(now_in_safe) + " ₼)");
}

std::string SafeBook::insert(const SafeMove& m) {
    const std::string id = m.id.empty() ? uid() : m.id;
    const std::string at = m.created_at.empty() ? iso_micro(now()) : m.created_at;
    // The amount is stored without a sign of its own, as balance takes the direction from the
    // kind; an outgoing move is therefore given as a positive amount.
    db_.run(
        "INSERT INTO safe_moves(id, created_at, kind, amount, note, user, username, shift_id, "
        "ref) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, at, m.kind, money(m.amount), trim(m.note), m.user, m.username, m.shift_id,
         m.ref});
    return id;
}

std::string SafeBook::take_out(const SafeMove& move) {
    check_out(move.amount);
    return insert(move);
}

void keep_deposit_with_shift(Database& db, const std::string& shift_id, double amount) {
    Record summary = json_or(text_of(db.scalar("SELECT summary FROM shifts WHERE id = ?",
                                                {shift_id})),
                             nullptr);
    // Text that cannot be parsed becomes null through json_or, so it stops here and the stored
    // summary is not overwritten.
    if (!summary.is_object()) return;
    summary["to_safe"] = amount;
    db.run("UPDATE shifts SET summary = ? WHERE id = ?", {_jdump(summary), shift_id});
}

std::optional<double> shift_deposit(Database& db, const std::string& shift_id) {
    // The earliest move wins and the id breaks a tie, so repeated reads give the same row.
    const Record amount = db.scalar(
        "SELECT amount FROM safe_moves WHERE kind = 'z_in' AND shift_id = ? "
        "ORDER BY created_at, id LIMIT 1",
        {shift_id});
    if (amount.is_null()) return std::nullopt;
    return number_of(amount);
}

void keep_earlier_deposits_with_shifts(Database& db) {
    // The quoted key is searched for as plain text, so a shift that already has it is not selected
    // again.
    const Records shifts = db.query(
        "SELECT s.id FROM shifts s WHERE s.status = 'closed' AND s.summary IS NOT NULL AND "
        "instr(s.summary, '\"to_safe\"') = 0 AND EXISTS (SELECT 1 FROM safe_moves m "
        "WHERE m.kind = 'z_in' AND m.shift_id = s.id)");
    for (const Record& row : shifts) {
        const std::string id = text_of(row["id"]);
        keep_deposit_with_shift(db, id, shift_deposit(db, id).value_or(0.0));
    }
}

}  // namespace varokan
