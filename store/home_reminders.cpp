// The start screen's reminders, in their fixed order, each step guarded on its own.
#include "store/home_reminders.h"

#include <algorithm>
#include <functional>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"

namespace varokan {

namespace {

constexpr double SETTLED = AMOUNT_TOLERANCE;  // a debt this small or smaller is settled
// The factor that turns days into microseconds stays well inside int64_t at this bound: 36500 days
// are about 3.2e15.
constexpr int64_t MAX_DAYS = 36500;            // look-ahead and lateness, at most a century

// The count comes in as a Record, so one builder serves both a real figure and the null of a step
// that could not be read.
Record reminder(const char* key, const char* icon, const char* level, const Record& n, const std::string& text) {
    return Record{{"key", key}, {"icon", icon}, {"level", level}, {"n", n}, {"text", text}};
}

std::string num(int64_t n) { return std::to_string(n); }

// Clamped while still a double, so that a huge value cannot overflow the cast: 50000 becomes
// 36500, -3 becomes 0, and 7.9 is cut to 7.
int64_t day_count(const Record& v, int64_t otherwise) {
    const double d = number_of(v, static_cast<double>(otherwise));
    return static_cast<int64_t>(std::clamp(d, 0.0, static_cast<double>(MAX_DAYS)));
}

// Runs one step; a failure becomes the step's unread reminder and a line in the log.
void guarded(Records& out, const char* key, const std::function<void()>& step) {
    // The length before the step marks what earlier steps added; cutting back to it removes only
    // the failed step's own reminders.
    const size_t before = out.size();
    try {
        step();
    } catch (const std::exception& e) {
        out.resize(before);
        log_unread(std::string("home_reminders ") + key, e);
        out.push_back(unread_reminder(key));
    }
}

}  // namespace

Record expired_reminder(int64_t n) {
    return reminder("expiry", "⛔", "red", n, "Son tarixi keçmiş " + num(n) + " mal — rəfdən götürün");
}

Record expiring_reminder(int64_t days, int64_t n) {
    return reminder("expiry", "⏳", "amber", n, num(days) + " gün içində son tarixi bitən " + num(n) + " mal");
}

Record late_customers_reminder(int64_t n, int64_t late_days, double total) {
    return reminder("cust_late", "👥", "amber", n,
                    num(n) + " müştəri " + num(late_days) + " gündən çoxdur nisyə borcunu ödəmir — cəmi " +
                        plain_money(total) + " ₼");
}

Record late_suppliers_reminder(int64_t n, int64_t late_days, double total) {
    return reminder("sup_late", "🏢", "amber", n,
                    num(n) + " firmaya " + num(late_days) + " gündən çoxdur ödəniş edilməyib — borc " +
                        plain_money(total) + " ₼");
}

// The parts are cut by position: "2026-03-05 09:41:00" gives "05.03 09:41". The text must have 16
// characters for a whole time, and substr throws when it has fewer than 11, so the caller checks
// the length first.
Record open_shift_reminder(const std::string& cashier, const std::string& opened_at) {
    const std::string day = opened_at.substr(8, 2), month = opened_at.substr(5, 2), time = opened_at.substr(11, 5);
    return reminder("shift_open", "🕘", "red", 1,
                    cashier + ": növbə " + day + "." + month + " " + time + "-dan açıq qalıb — Z-hesabat vurulmayıb");
}

// The level is amber for each key, also where the real reminder is red. A key that is not one of
// the first three gets the shift's text.
Record unread_reminder(const std::string& key) {
    if (key == "expiry") return reminder("expiry", "⛔", "amber", nullptr, "Son tarixi keçən mallar oxunmadı: —");
    if (key == "cust_late")
        return reminder("cust_late", "👥", "amber", nullptr, "Nisyə borcu gecikən müştərilər oxunmadı: —");
    if (key == "sup_late") return reminder("sup_late", "🏢", "amber", nullptr, "Ödənişi gecikən firmalar oxunmadı: —");
    return reminder("shift_open", "🕘", "amber", nullptr, "Açıq qalan növbələr oxunmadı: —");
}

// The two day counts, today and the cutoff are worked out before the first guarded step, so an
// exception there reaches the caller instead of becoming a reminder. After that, one failed step
// does not stop the next.
Records DataStore::home_reminders(const Record& exp_days, const Record& late_days) {
    const int64_t look_ahead = day_count(exp_days, 7), late = day_count(late_days, 30);
    const Day today = local_today();
    // The moment `late` days before now, the time of day kept.
    const std::string cutoff = iso_of_wall_micros(*wall_micros(iso_micro(now())) - late * 86'400'000'000LL);
    Records out;
    guarded(out, "expiry", [&] {
        const Records rows = expiring_products(look_ahead);
        // A `left` of 0 is not counted as expired. Of 12 rows with 5 below zero, 5 go to the red
        // reminder and 7 to the amber one.
        const auto expired = std::count_if(rows.begin(), rows.end(),
                                           [](const Record& p) { return number_of(member(p, "left")) < 0; });
        const auto soon = static_cast<int64_t>(rows.size()) - expired;
        if (expired) out.push_back(expired_reminder(expired));
        if (soon) out.push_back(expiring_reminder(look_ahead, soon));
    });
    guarded(out, "cust_late", [&] {
        int64_t n = 0;
        double total = 0;
        for (const Record& c : debtors()) {
            const double debt = number_of(member(c, "debt"));
            if (debt <= SETTLED) continue;
            // MAX gives null when the customer has no payment at all; such a customer goes on to
            // the credit check below.
            const Record paid = conn().scalar("SELECT MAX(created_at) FROM customer_payments WHERE customer_id = ?",
                                              {member(c, "id")});
            // A payment since the cutoff, of whatever size, takes the customer off the list. The
            // times are compared as text, which needs the stored times and the cutoff in the same
            // ISO layout.
            if (!paid.is_null() && text_of(paid) >= cutoff) continue;
            // Having paid nothing lately is not enough: there must be a completed credit sale
            // older than the cutoff. With 30 days, a customer whose first credit sale was 10 days
            // ago is not late yet.
            const Record old_credit = conn().scalar(
                "SELECT 1 FROM sales WHERE customer_id = ? AND status = 'completed' AND credit_part > 0 "
                "AND created_at < ? LIMIT 1",
                {member(c, "id"), cutoff});
            if (old_credit.is_null()) continue;
            ++n;
            // The whole debt is added, newer credit sales included, not only the part older than
            // the cutoff.
            total += debt;
        }
        if (n) out.push_back(late_customers_reminder(n, late, total));
    });
    guarded(out, "sup_late", [&] {
        int64_t n = 0;
        double total = 0;
        for (const Record& s : list_suppliers(false, true, nullptr, nullptr)) {
            const double debt = number_of(member(s, "debt"));
            if (debt <= SETTLED) continue;
            const Record paid = conn().scalar("SELECT MAX(created_at) FROM supplier_payments WHERE supplier_id = ?",
                                              {member(s, "id")});
            if (!paid.is_null() && text_of(paid) >= cutoff) continue;
            // The earliest completed receipt answers whether there is one older than the cutoff.
            // MIN gives null when there is none, and that supplier is skipped.
            const Record first = conn().scalar(
                "SELECT MIN(created_at) FROM receipts WHERE supplier_id = ? AND status = 'completed'", {member(s, "id")});
            if (first.is_null() || text_of(first) >= cutoff) continue;
            ++n;
            total += debt;
        }
        if (n) out.push_back(late_suppliers_reminder(n, late, total));
    });
    guarded(out, "shift_open", [&] {
        // Times of today sort after the bare date, so a shift opened today does not match. Only
        // the oldest open shift is fetched, which is why its reminder carries the count 1.
        const Record s = conn().query_one(
            "SELECT full_name, username, opened_at FROM shifts WHERE status = 'open' AND opened_at < ? "
            "ORDER BY opened_at LIMIT 1",
            {iso_text(today)});
        if (s.is_null()) return;
        const std::string full = text_of(member(s, "full_name"));
        const std::string opened = text_of(member(s, "opened_at"));
        // Thrown inside the guard on purpose: a time too short to cut becomes the step's unread
        // reminder and a log line.
        if (opened.size() < 16) throw ValidationError("növbənin açılış vaxtı oxunmur: " + opened);
        out.push_back(open_shift_reminder(full.empty() ? text_of(member(s, "username")) : full, opened));
    });
    return out;
}

}  // namespace varokan
