// The preliminary figures of a terminal. Money sums are rounded with the one money rounding
// after every addition where the waiters' and voids' rows are built, so a row shows what a
// person adding the receipts one by one would write.
#include "net/terminal/terminal_shift_figures.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "store/money.h"

namespace varokan::net {

namespace {

// Cuts an opening time such as "2024-05-01T09:00:00.250" to its seconds. Times are compared as
// text, where a prefix sorts first, so without the cut a void stamped "2024-05-01T09:00:00" would
// fall before the opening.
constexpr size_t SHIFT_SECONDS_FORM = 19;

// A bill's value counts as given unless it is missing, null or empty text.
bool filled(const Record& r, const char* key) {
    // A stored 0 or false counts as given, so it is kept and not replaced by a fallback.
    const Record& v = member(r, key);
    return !v.is_null() && !(v.is_string() && v.get_ref<const std::string&>().empty());
}

Record value_or(const Record& r, const char* key, Record fallback) {
    return filled(r, key) ? member(r, key) : fallback;
}

// Drops the fraction toward zero: 2.9 gives 2.
int64_t whole(const Record& v) { return static_cast<int64_t>(number_of(v)); }

// A bill whose status is missing, not text or empty counts as open. The type test must come first,
// since it keeps `order["status"]` from being read on a record without that key.
bool is_open(const Record& order) {
    return !member(order, "status").is_string() || text_of(order["status"]) == "open" ||
           text_of(order["status"]).empty();
}

// Running totals over payments: `add` is called once per counted payment and the waiters are
// sorted only when read at the end.
struct PaymentSums {
    int64_t orders = 0, guests = 0;
    double service = 0, discount = 0, gross = 0;
    Records waiters;

    void add(const Record& row) {
        ++orders;
        guests += whole(member(row, "guests"));
        service = money(service + number_of(member(row, "service")));
        discount = money(discount + number_of(member(row, "discount")));
        gross = money(gross + number_of(member(row, "subtotal")));
        const std::string seller = text_of(member(row, "seller"));
        Record& waiter = waiter_row(seller.empty() ? NO_WAITER : seller);
        waiter["orders"] = whole(waiter["orders"]) + 1;
        waiter["total"] = money(number_of(waiter["total"]) + number_of(member(row, "total")));
        waiter["guests"] = whole(waiter["guests"]) + whole(member(row, "guests"));
    }
    // Finds the waiter's row or appends a zeroed one, so rows stand in the order of first payment.
    // The reference points into `waiters` and holds only until the next row is appended.
    Record& waiter_row(const std::string& name) {
        for (Record& w : waiters)
            if (text_of(w["name"]) == name) return w;
        waiters.push_back(Record{{"name", name}, {"orders", 0}, {"total", 0.0}, {"guests", 0}});
        return waiters.back();
    }
    Record sorted_waiters() const {
        Records out = waiters;
        // Highest total first; the stable sort leaves waiters with equal totals in the order they
        // were first met.
        std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
            return number_of(a["total"]) > number_of(b["total"]);
        });
        return Record(out);
    }
};

// Voided lines of every local copy from the shift's opening on, by dish name in the order
// first met.
Record void_rows(const Record& local_orders, const std::string& since) {
    Record rows = Record::array();
    for (const auto& [oid, order] : local_orders.items()) {
        (void)oid;
        for (const Record& line : member(order, "items")) {
            // A text comparison: a void at exactly `since` counts, and an empty `since` (a shift
            // without an opening time) lets every voided line in.
            if (!truth_of(member(line, "void")) || text_of(member(line, "void_at")) < since)
                continue;
            const std::string name = text_of(member(line, "name"));
            auto it = std::find_if(rows.begin(), rows.end(),
                                   [&](const Record& r) { return text_of(r["name"]) == name; });
            if (it == rows.end()) {
                rows.push_back(Record{{"name", name}, {"qty", 0.0}, {"sum", 0.0}});
                // Appending may move the array's storage, so the iterator is taken anew.
                it = rows.end() - 1;
            }
            // Lines of one name share a row even at different prices: 2 at 3.00 and then 1 at 4.00
            // give qty 3 and sum 10.00.
            const double qty = number_of(member(line, "qty"));
            (*it)["qty"] = number_of((*it)["qty"]) + qty;
            (*it)["sum"] = money(number_of((*it)["sum"]) + qty * number_of(member(line, "price")));
        }
    }
    return rows;
}

// False for a bill with no lines or with voided ones only, which keeps it out of the open count.
bool order_has_live_line(const Record& order) {
    for (const Record& line : member(order, "items"))
        if (!truth_of(member(line, "void"))) return true;
    return false;
}

int64_t own_open_orders(const Record& local_orders) {
    int64_t n = 0;
    for (const auto& [oid, order] : local_orders.items()) {
        (void)oid;
        // The three tests give one bool, added as 0 or 1.
        n += is_open(order) && truth_of(member(order, "mine")) && order_has_live_line(order);
    }
    return n;
}

}  // namespace

Record rs_journal_entry(const Record& paid, const std::string& now) {
    // The "completed" written here is the status `preliminary_report` looks for when it picks the
    // rows to sum.
    return {{"id", value_or(paid, "sale_id", member(paid, "id"))},
            {"shift_id", value_or(paid, "shift_id", "")},
            {"created_at", value_or(paid, "closed_at", now)},
            {"status", "completed"},
            {"total", value_or(paid, "total", 0)},
            {"payment_method", value_or(paid, "payment", nullptr)},
            {"cash_part", value_or(paid, "cash_part", 0)},
            {"card_part", value_or(paid, "card_part", 0)},
            {"discount", value_or(paid, "discount", 0)},
            {"subtotal", value_or(paid, "subtotal", 0)},
            {"service", value_or(paid, "service", 0)},
            {"guests", value_or(paid, "guests", 0)},
            {"seller", value_or(paid, "waiter_name", "")},
            {"table", value_or(paid, "table_name", "")}};
}

Record preliminary_report(Record summary, const Records& payments, const Record& local_orders,
                          const Record& shift) {
    PaymentSums sums;
    for (const Record& row : payments)
        if (text_of(member(row, "status")) == "completed") sums.add(row);
    const std::string opened_at = text_of(member(shift, "opened_at"));
    const Record voids = void_rows(local_orders, opened_at.substr(0, SHIFT_SECONDS_FORM));
    double void_total = 0;
    for (const Record& v : voids) void_total += number_of(v["sum"]);

    if (!summary.is_object()) summary = Record::object();
    summary["orders"] = sums.orders;
    summary["guests"] = sums.guests;
    summary["service"] = sums.service;
    summary["rs_discount"] = sums.discount;
    summary["gross"] = sums.gross;
    // The total comes from `summary`, the count from the payments summed above: 90.00 over 3
    // payments gives 30.00. Without payments the result is 0.0, which avoids dividing by zero.
    summary["avg_check"] =
        sums.orders ? money(number_of(member(summary, "total")) / sums.orders) : 0.0;
    summary["voids"] = voids;
    summary["void_total"] = money(void_total);
    summary["waiters"] = sums.sorted_waiters();
    summary["open_orders"] = own_open_orders(local_orders);
    summary["opened_by"] = text_of(member(shift, "full_name"));
    summary["opened_at"] = value_or(shift, "opened_at", "");
    summary["closed_at"] = "";
    summary["z_no"] = "";
    summary["offline"] = 1;
    return summary;
}

Records merged_today_paid(Records listed, const Records& local_paid) {
    std::set<std::string> known;
    for (const Record& bill : listed) known.insert(text_of(member(bill, "id")));
    // `insert` reports whether the id was new, so the listed version of a bill wins over the local
    // one, and an id repeated in `local_paid` is added once.
    for (const Record& bill : local_paid)
        if (known.insert(text_of(member(bill, "id"))).second) listed.push_back(bill);
    std::stable_sort(listed.begin(), listed.end(), [](const Record& a, const Record& b) {
        return text_of(member(a, "closed_at")) > text_of(member(b, "closed_at"));
    });
    return listed;
}

}  // namespace varokan::net
