// The safe: the shop's cash box behind the drawers. Every entry and exit is one row of
// `safe_moves`; the balance is always summed from the moves, never stored.
#include <cmath>
#include <cstdio>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/safe_book.h"
#include "store/shift_rights.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const OWNED_MOVE =
    "Bu yazı xərcdən / firma və ya borc ödənişindən yaranıb — onu öz bölməsindən silin";

const char* const SAFE_FOR_OTHER =
    "İcazə yoxdur: başqa kassirin növbəsinin pulunu yalnız administrator seyfə qoya bilər";

constexpr int64_t MICROS_PER_DAY = 86400LL * 1000000;

// The local time `days` days before now, counted on the wall clock as the stored times
// are, so that a change to or from summer time inside the window does not move its start.
std::string days_before_now(double days) {
    return iso_of_wall_micros(wall_micros(iso_micro(now())).value_or(0) -
                              static_cast<int64_t>(std::llround(days * MICROS_PER_DAY)));
}

}  // namespace

Record DataStore::safe_balance(const Record& before) {
    return SafeBook(conn()).balance(text_of(before));
}

Record DataStore::safe_add(const Record& kind, const Record& amount, const Record& note,
                           const Record& user, const Record& username) {
    const std::string k = text_of(kind);
    if (k != "in" && k != "out") throw ValidationError("Səhv əməliyyat");
    const double amt = read_money(amount);
    if (amt <= 0) throw ValidationError("Məbləğ 0-dan böyük olmalıdır");
    const std::string text = trim(text_of(note));
    if (k == "out" && text.empty()) throw ValidationError("Pulu kimin / nə üçün götürdüyünü yazın");
    const auto who = acting_user(user, username);
    Record id;
    conn().transaction([&] {
        const SafeMove move(k, amt, text, who.first, who.second);
        SafeBook book(conn());
        id = k == "out" ? book.take_out(move) : book.insert(move);
    });
    std::string details = safe_kind_name(k) + ": " + plain_money(amt) + " ₼";
    if (!text.empty()) details += " • " + text;
    audit("Seyf", details);
    return id;
}

Record DataStore::safe_from_shift(const Record& shift_id, const Record& amount, const Record& user,
                                  const Record& username, const Record& at) {
    const std::string sid = text_of(shift_id);
    // A move without a shift could never be found again, so a replay would write it twice.
    if (sid.empty()) return nullptr;
    const bool no_amount = amount.is_null() || amount == "";
    const double amt = no_amount ? 0.0 : read_money(amount);
    const std::string when = time_or_now(at);
    auto hand_over = [&] {
        return conn().scalar(
            "SELECT id FROM safe_moves WHERE kind = 'z_in' AND shift_id = ? "
            "ORDER BY created_at, id LIMIT 1",
            {sid});
    };
    if (Record existing = hand_over(); !existing.is_null()) return existing;
    if (amt <= 0) return nullptr;

    Record shift =
        conn().query_one("SELECT username, full_name, opened_at FROM shifts WHERE id = ?", {sid});
    if (!shift.is_null()) check_shift_hand(*this, text_of(shift["username"]), SAFE_FOR_OTHER);
    // The move is made by whoever acts on the store; the names a caller passes stand only
    // for the program's own work, which has no acting user.
    const auto who = acting_user(user, username);
    const std::string note = shift.is_null() ? "Növbə"
                                             : "Növbə: " + text_of(shift["full_name"]) + " (" +
                                                   cut_chars(text_of(shift["opened_at"]), 10) + ")";
    Record id;
    bool written = false;
    conn().transaction([&] {
        // Asked again inside the write: two computers handing the same shift over at once
        // write one move, and the second is answered with it.
        id = hand_over();
        if (!id.is_null()) return;
        SafeMove move("z_in", amt, note, who.first, who.second);
        move.shift_id = sid;
        move.created_at = when;
        id = SafeBook(conn()).insert(move);
        keep_deposit_with_shift(conn(), sid, amt);
        written = true;
    });
    if (written) audit("Seyf", "Növbədən: " + plain_money(amt) + " ₼ • " + note);
    return id;
}

Record DataStore::safe_delete(const Record& mid) {
    Record move, refusal;
    // The move and the balance are read inside the deletion's transaction: money taken out
    // meanwhile on another computer counts, and the balance never goes below zero.
    conn().transaction([&] {
        move = conn().query_one("SELECT * FROM safe_moves WHERE id = ?", {text_of(mid)});
        if (move.is_null()) {
            refusal = "Yazı tapılmadı";
            return;
        }
        const std::string kind = text_of(move["kind"]);
        if (kind == "expense" || kind == "supplier" || !text_of(move["ref"]).empty()) {
            refusal = OWNED_MOVE;
            return;
        }
        if (is_safe_in(kind) &&
            SafeBook(conn()).balance() < number_of(move["amount"]) - MONEY_TOLERANCE) {
            refusal = "Silinsə, seyfin qalığı mənfi olar";
            return;
        }
        conn().run("DELETE FROM safe_moves WHERE id = ?", {move["id"]});
    });
    if (!refusal.is_null()) return refusal;
    const std::string kind = text_of(move["kind"]);
    const double amount = number_of(move["amount"]);
    std::string details = safe_kind_name(kind) + ": " + plain_money(amount) + " ₼ • " +
                          cut_chars(text_of(move["created_at"]), 16);
    if (const std::string note = text_of(move["note"]); !note.empty()) details += " • " + note;
    audit("Seyf yazısı silindi", details);
    return nullptr;
}

Record DataStore::safe_report(const Record& start, const Record& end) {
    const std::string from = text_of(start);
    const std::string until = text_of(end);
    std::string where;
    Params params;
    auto add_condition = [&](const std::string& condition, const std::string& value) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
        params.push_back(value);
    };
    if (!from.empty()) add_condition("created_at >= ?", from);
    if (!until.empty()) add_condition("created_at < ?", until);
    Records moves =
        conn().query("SELECT * FROM safe_moves" + where + " ORDER BY created_at, id", params);

    const double opening = from.empty() ? 0.0 : number_of(safe_balance(from));
    double balance = opening, in = 0, out = 0;
    Record by_kind = Record::object();
    Record rows = Record::array();
    for (Record& move : moves) {
        const std::string kind = text_of(move["kind"]);
        const double amount = number_of(move["amount"]);
        const int sign = is_safe_in(kind) ? 1 : -1;
        balance = money(balance + sign * amount);
        (sign > 0 ? in : out) += amount;
        by_kind[kind] = money(number_of(member(by_kind, kind)) + amount);
        move["balance"] = balance;
        move["sign"] = sign;
        move["kind_name"] = safe_kind_name(kind);
        rows.push_back(std::move(move));
    }
    return Record{{"opening", money(opening)},
                  {"in", money(in)},
                  {"out", money(out)},
                  {"closing", balance},
                  {"rows", rows},
                  {"by_kind", by_kind},
                  {"balance_now", safe_balance(nullptr)}};
}

Record DataStore::shifts_not_in_safe(const Record& days) {
    Records found = conn().query(
        "SELECT * FROM shifts s WHERE s.status = 'closed' AND s.closed_at >= ? "
        "AND NOT EXISTS (SELECT 1 FROM safe_moves m WHERE m.kind = 'z_in' AND m.shift_id = s.id) "
        "ORDER BY s.closed_at DESC",
        {days_before_now(number_of(days, 14))});
    Record out = Record::array();
    for (const Record& row : found) out.push_back(_row_to_shift(row));
    return out;
}

}  // namespace varokan
