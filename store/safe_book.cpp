#include "store/safe_book.h"

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const NOT_ENOUGH = "Seyfdə kifayət qədər pul yoxdur (qalıq ";

// The signed amount of a move in SQL: incoming kinds add, every other kind takes away.
// The incoming kinds are bound as the first parameters.
std::string signed_amount_sql() {
    std::string marks;
    for (size_t i = 0; i < SAFE_IN.size(); ++i) marks += i ? ", ?" : "?";
    return "CASE WHEN kind IN (" + marks + ") THEN amount ELSE -amount END";
}

}  // namespace

double SafeBook::balance(const std::string& before) const {
    std::string sql = "SELECT COALESCE(SUM(" + signed_amount_sql() + "), 0) FROM safe_moves";
    Params params(SAFE_IN.begin(), SAFE_IN.end());
    if (!before.empty()) {
        sql += " WHERE created_at < ?";
        params.push_back(before);
    }
    return py_round(number_of(db_.scalar(sql, params)), 2);
}

void SafeBook::check_out(double amount) const {
    const double now_in_safe = balance();
    if (amount > now_in_safe + MONEY_TOLERANCE)
        throw ValidationError(NOT_ENOUGH + amount_text(now_in_safe) + " ₼)");
}

std::string SafeBook::insert(const SafeMove& m) {
    const std::string id = m.id.empty() ? uid() : m.id;
    const std::string at = m.created_at.empty() ? iso_micro(now()) : m.created_at;
    db_.run(
        "INSERT INTO safe_moves(id, created_at, kind, amount, note, user, username, shift_id, "
        "ref) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, at, m.kind, py_round(m.amount, 2), trim(m.note), m.user, m.username, m.shift_id,
         m.ref});
    return id;
}

}  // namespace varokan
