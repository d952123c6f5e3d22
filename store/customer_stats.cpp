// A customer's purchase history read from the stored sales: statistics, latest sales and
// the visit rows of all active customers; and the win-back messages: the marks of sent
// messages, whether a customer came back, the lapsed-customer list and the results.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "store/amount_then_name.h"
#include "store/clock.h"
#include "store/coupon_book.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/money.h"
#include "store/sender_marks.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

const char* const LAPSED_KIND = "lapsed";
const char* const LAPSED_KEY = "winback_sent";
const char* const BONUS_KEY = "bonus_remind_sent";
constexpr size_t FAV_BATCH = 500;
constexpr int64_t MICROS_PER_DAY = int64_t{86400} * 1000000;

// The rows moved into one array record: a list of many thousand records is not copied.
Record as_list(Records rows) {
    Record out = Record::array();
    out.get_ref<Record::array_t&>() = std::move(rows);
    return out;
}

// A whole number read from a value, as a count of days or visits: a number loses its
// fraction, a text must be a whole number. From 1 to a million (over 2700 years).
int64_t whole_at_least_one(const Record& v) {
    constexpr int64_t most = 1000000;
    int64_t n = 0;
    if (v.is_number()) {
        const double d = v.get<double>();  // NaN gives the least
        n = d >= static_cast<double>(most) ? most : d >= 1 ? static_cast<int64_t>(d) : 1;
    } else {
        const std::string s = trim(text_of(v));
        char* end = nullptr;
        const long long parsed = std::strtoll(s.c_str(), &end, 10);
        const bool whole = !s.empty() && s.find_first_not_of("+-0123456789") == std::string::npos;
        if (!whole || *end != '\0')
            throw ValidationError("Tam ədəd düzgün yazılmayıb: '" + text_of(v) + "'");
        n = parsed;
    }
    return std::clamp<int64_t>(n, 1, most);
}

// Local times are reckoned as wall-clock microseconds (see the store clock), so that
// "days before" moves the date and keeps the time of day.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The present as wall-clock micros.
int64_t now_micros() { return wall_micros(iso_micro(now())).value_or(0); }

// Whole days from a visit time (its first 19 characters) to now; an unreadable time
// counts as now.
int64_t days_since(const std::string& last, int64_t now_at) {
    const int64_t at = wall_micros(last.substr(0, 19)).value_or(now_at);
    return floor_div(now_at - at, MICROS_PER_DAY);
}

bool has_visits(const Record& row) { return number_of(row["visits"]) >= 1; }

std::string placeholders(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += i ? ",?" : "?";
    return out;
}

// Sets `fav` of each row: the product name the customer bought most of in completed
// sales; at equal quantities the name met first (in byte order) stays.
void fill_favourites(Database& db, Records& rows) {
    for (size_t start = 0; start < rows.size(); start += FAV_BATCH) {
        const size_t end = std::min(rows.size(), start + FAV_BATCH);
        Params ids;
        for (size_t i = start; i < end; ++i) ids.push_back(rows[i]["id"]);
        std::map<std::string, std::pair<std::string, double>> best;
        for (const Record& r : db.query(
                 "SELECT s.customer_id AS cid, i.name AS name, SUM(i.quantity) AS qty "
                 "FROM sale_items i JOIN sales s ON s.id = i.sale_id WHERE s.customer_id IN (" +
                     placeholders(ids.size()) +
                     ") AND s.status = 'completed' AND i.quantity > 0 "
                     "GROUP BY s.customer_id, i.name ORDER BY s.customer_id, i.name",
                 ids)) {
            const double qty = number_of(r["qty"]);
            auto [it, fresh] = best.try_emplace(text_of(r["cid"]), text_of(r["name"]), qty);
            if (!fresh && qty > it->second.second) it->second = {text_of(r["name"]), qty};
        }
        for (size_t i = start; i < end; ++i) {
            const auto it = best.find(text_of(rows[i]["id"]));
            if (it != best.end()) rows[i]["fav"] = it->second.first;
        }
    }
}

// Sets `back` of each row that carries a message mark (`sent`): whether the customer has a
// completed sale created after it, as `came_back` answers, asked for many rows at once so
// that a list does not cost one question per customer (over the LAN, one round trip each).
void mark_returns(Database& db, Records& rows) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!text_of(rows[i]["sent"]).empty()) marked.push_back(i);
    for (size_t start = 0; start < marked.size(); start += FAV_BATCH) {
        const size_t end = std::min(marked.size(), start + FAV_BATCH);
        Params ids;
        for (size_t k = start; k < end; ++k) ids.push_back(rows[marked[k]]["id"]);
        std::map<std::string, std::string> latest;
        for (const Record& r : db.query("SELECT customer_id AS cid, MAX(created_at) AS at FROM sales "
                                        "WHERE customer_id IN (" + placeholders(ids.size()) +
                                            ") AND status = 'completed' GROUP BY customer_id",
                                        ids))
            latest[text_of(r["cid"])] = text_of(r["at"]);
        for (size_t k = start; k < end; ++k) {
            Record& row = rows[marked[k]];
            const auto it = latest.find(text_of(row["id"]));
            row["back"] = it != latest.end() && it->second > text_of(row["sent"]);
        }
    }
}

}  // namespace

Record DataStore::customer_stats(const Record& cid) {
    const Record row = conn().query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS spent, "
        "COALESCE(SUM(bonus_earned), 0) AS earned, COALESCE(SUM(bonus_used), 0) AS used, "
        "MAX(created_at) AS last FROM sales WHERE customer_id = ? AND status = 'completed'",
        {cid});
    return {{"sales_count", row["n"]},
            {"spent", money(number_of(row["spent"]))},
            {"earned", money(number_of(row["earned"]))},
            {"used", money(number_of(row["used"]))},
            {"last", row["last"]}};
}

Record DataStore::customer_sales(const Record& cid, const Record& limit) {
    return as_list(conn().query(
        "SELECT id, created_at, total, bonus_earned, bonus_used, status, cashier FROM sales "
        "WHERE customer_id = ? ORDER BY created_at DESC LIMIT ?",
        {cid, static_cast<int64_t>(number_of(limit, 200))}));
}

Records DataStore::_visit_rows() {
    // A visit is a completed sale with a total above 0; customers without one still get
    // a row, with no visits.
    return conn().query(
        "SELECT c.id, c.name, c.phone, c.bonus, c.wholesale, " + CDEBT +
        ", COUNT(s.id) AS visits, COALESCE(SUM(s.total), 0.0) AS spent, "
        "MIN(s.created_at) AS first, MAX(s.created_at) AS last FROM customers c "
        "LEFT JOIN sales s ON s.customer_id = c.id AND s.status = 'completed' AND s.total > 0 "
        "WHERE c.active = 1 GROUP BY c.id");
}

Record DataStore::_wb_sent(const std::string& key) {
    const std::string text = text_of(get_meta(key, ""));
    Record map = json_or(text.empty() ? "{}" : text, Record::object());
    return map.is_object() ? map : Record::object();
}

Record DataStore::winback_sent_map(const Record& kind) {
    return _wb_sent(text_of(kind) == LAPSED_KIND ? LAPSED_KEY : BONUS_KEY);
}

Record DataStore::winback_mark_sent(const Record& cid, const Record& kind) {
    const std::string key = text_of(kind) == LAPSED_KIND ? LAPSED_KEY : BONUS_KEY;
    // Read and written in one transaction, so that two tills sending at once keep both marks.
    conn().transaction([&] {
        Record map = _wb_sent(key);
        map[text_of(cid)] = iso_seconds(now());  // an earlier mark keeps its place
        write_meta(conn(), key, json_line(map));
        record_sender(conn(), key, text_of(cid), actor_username());
    });
    return nullptr;
}

Record DataStore::came_back(const Record& cid, const Record& since_iso) {
    return !conn()
                .scalar(
                    "SELECT 1 FROM sales WHERE customer_id = ? AND status = 'completed' "
                    "AND created_at > ? LIMIT 1",
                    {cid, since_iso})
                .is_null();
}

Record DataStore::lapsed_customers(const Record& days, const Record& min_visits) {
    const int64_t period = whole_at_least_one(days);
    const int64_t least_visits = whole_at_least_one(min_visits);
    const int64_t now_at = now_micros();
    const std::string cutoff = iso_of_wall_micros(now_at - period * MICROS_PER_DAY);
    const auto sent = marks_by_customer(winback_sent_map(LAPSED_KIND));

    int64_t loyal = 0, buyers = 0, risk = 0, lost = 0;
    Records rows;
    for (Record& row : _visit_rows()) {
        if (!has_visits(row)) continue;
        ++buyers;
        const std::string last = text_of(row["last"]);
        if (last >= cutoff) {
            ++loyal;
            continue;
        }
        if (number_of(row["visits"]) < static_cast<double>(least_visits)) continue;
        const int64_t away = days_since(last, now_at);
        const bool at_risk = away <= 2 * period;
        ++(at_risk ? risk : lost);
        row["spent"] = money(number_of(row["spent"]));
        row["debt"] = money(number_of(row["debt"], 0.0));
        row["days_since"] = away;
        row["group"] = at_risk ? "risk" : "lost";
        const auto mark = sent.find(text_of(row["id"]));
        row["sent"] = mark == sent.end() ? "" : mark->second;
        row["fav"] = "";
        rows.push_back(std::move(row));
    }
    fill_favourites(conn(), rows);
    mark_returns(conn(), rows);
    sort_by_amount_then_name(rows, "spent");
    return {{"rows", as_list(std::move(rows))},
            {"loyal", loyal},
            {"buyers", buyers},
            {"risk", risk},
            {"lost", lost}};
}

Record DataStore::winback_stats(const Record& since) {
    const std::string from = text_of(since).substr(0, 10);
    Record out = Record::object();
    for (const char* kind : {"lapsed", "bonus"}) {
        int64_t sent = 0, back = 0;
        double total = 0.0;
        const Record marks = winback_sent_map(kind);
        for (const auto& [cid, mark] : marks.items()) {
            const std::string at = text_of(mark);
            if (at < from) continue;
            ++sent;
            const Record after = conn().query_one(
                "SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS total FROM sales "
                "WHERE customer_id = ? AND status = 'completed' AND created_at > ?",
                {cid, at});
            if (number_of(after["n"]) > 0) ++back;
            total += number_of(after["total"]);
        }
        out[kind] = {{"sent", sent}, {"back", back}, {"sales", money(total)}};
    }
    int64_t used = 0;
    const Record coupons = CouponBook(conn()).all();
    for (const auto& [code, coupon] : coupons.items()) {
        if (text_of(member(coupon, "kind")) == "winback" &&
            !text_of(member(coupon, "used")).empty() && text_of(member(coupon, "created")) >= from)
            ++used;
    }
    out["coupons_used"] = used;
    return out;
}

Record DataStore::create_winback_coupon(const Record& cid, const Record& name, const Record& pct,
                                        const Record& days) {
    return CouponBook(conn()).create("GD", cid, name, pct, days, "winback");
}

}  // namespace varokan
