// The sales races: the cashiers by the total of the completed sales they rang up, the
// sellers by the total of the completed sales credited to them, over today, this week, this
// month or a given window. A refunded receipt never counts.
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"

namespace varokan {

namespace {

// The window's bounds: the caller's start, else the period's first moment; the caller's
// end, or none.
struct RaceWindow {
    std::string where;
    Params params;
};

// A given bound as the stored times read: a day is its 00:00; anything but a day or a local
// date-time is refused.
std::string bound_text(const Record& bound) {
    if (const auto day = iso_day(text_of(bound))) return day_start_iso(*day);
    return time_or_now(bound);
}

RaceWindow race_window(const Record& period, const Record& start, const Record& end) {
    const Day today = local_today();
    const std::string p = text_of(period);
    const std::string from =
        given(start) ? bound_text(start)
                     : day_start_iso(p == "week" ? week_start(today) : p == "month" ? month_start(today) : today);
    RaceWindow w{" AND created_at >= ?", {from}};
    if (given(end)) {
        w.where += " AND created_at < ?";
        w.params.push_back(bound_text(end));
    }
    return w;
}

Record race_row(const std::string& username, const std::string& name, const Record& total, const Record& count) {
    return Record{{"username", username}, {"name", name}, {"total", money(number_of(total))}, {"count", count}};
}

}  // namespace

Records DataStore::cashier_race(const Record& period, const Record& start, const Record& end) {
    const RaceWindow w = race_window(period, start, end);
    Records out;
    // A sale's name is its cashier's display name, else the user name; the greatest byte by byte.
    for (const Record& g : conn().query(
             "SELECT COALESCE(cashier_username, '') AS u, "
             "MAX(COALESCE(NULLIF(cashier, ''), NULLIF(cashier_username, ''), '')) AS name, "
             "COALESCE(SUM(total), 0) AS total, COUNT(*) AS n FROM sales WHERE status = 'completed'" +
                 w.where + " GROUP BY u ORDER BY total DESC",
             w.params)) {
        if (!(number_of(g["total"]) > 0)) continue;
        const std::string user = text_of(g["u"]), name = text_of(g["name"]);
        out.push_back(race_row(user, !name.empty() ? name : !user.empty() ? user : "—", g["total"], g["n"]));
    }
    return out;
}

Records DataStore::seller_race(const Record& period, const Record& start, const Record& end) {
    const RaceWindow w = race_window(period, start, end);
    Records out;
    for (const Record& g : conn().query(
             "SELECT TRIM(seller) AS s, COALESCE(SUM(total), 0) AS total, COUNT(*) AS n FROM sales "
             "WHERE status = 'completed' AND seller IS NOT NULL AND TRIM(seller) <> ''" +
                 w.where + " GROUP BY TRIM(seller) ORDER BY total DESC",
             w.params)) {
        if (!(number_of(g["total"]) > 0)) continue;
        const std::string name = text_of(g["s"]);
        out.push_back(race_row("s:" + name, name, g["total"], g["n"]));
    }
    return out;
}

}  // namespace varokan
