// The X/Z report of the front-office shift: the core shift summary enlarged with the
// restaurant's own figures (paid bills, guests, service, bill discounts, gross, the average
// bill, voided lines, the waiters' takings, the bills still open and the Z number). The open
// shift's report is computed afresh at every call; a closed shift shows the report its Z
// stored. It only reads.
#include <cstdint>

#include "restaurant/store/fo_shift.h"
#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// Longest form of a time the void window compares: date, "T" and time to the second.
constexpr size_t SECONDS_FORM = 19;

std::string to_second(const Record& time) { return text_of(time).substr(0, SECONDS_FORM); }

int64_t whole(const Record& v) { return static_cast<int64_t>(number_of(v)); }

// Count, guests and money sums of the shift's paid bills.
void add_paid_bills(Database& db, const std::string& shift_id, Record& report) {
    const Record row = db.query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(guests), 0) AS guests, "
        "COALESCE(SUM(service), 0) AS service, COALESCE(SUM(discount), 0) AS discount, "
        "COALESCE(SUM(subtotal), 0) AS gross FROM rs_orders WHERE shift_id = ? AND status = 'paid'",
        {shift_id});
    const int64_t orders = whole(row["n"]);
    report["orders"] = orders;
    report["guests"] = whole(row["guests"]);
    report["service"] = money(row["service"]);
    report["rs_discount"] = money(row["discount"]);
    report["gross"] = money(row["gross"]);
    report["avg_check"] = orders ? money(number_of(member(report, "total")) / orders) : 0.0;
}

// Lines voided from the shift's opening to its closing (or now), both to the second and
// both included, whatever bill they belong to; one entry per dish name, largest sum first.
void add_voids(Database& db, const Record& shift, Record& report) {
    const Record& closed_at = member(shift, "closed_at");
    const std::string until = closed_at.is_null() ? iso_seconds(now()) : to_second(closed_at);
    Record voids = Record::array();
    double total = 0;
    for (const Record& row :
         db.query("SELECT name, SUM(qty) AS qty, SUM(qty * price) AS sum FROM rs_order_items "
                  "WHERE void = 1 AND void_at >= ? AND void_at <= ? "
                  "GROUP BY name ORDER BY sum DESC, name COLLATE reading, name",
                  {to_second(member(shift, "opened_at")), until})) {
        const double sum = number_of(row["sum"]);
        total += sum;
        voids.push_back(Record{{"name", row["name"]},
                               {"qty", round_places(number_of(row["qty"]), 3)},
                               {"sum", money(sum)}});
    }
    report["voids"] = voids;
    report["void_total"] = money(total);
}

// The shift's paid bills by the waiter name stored on them, largest total first.
void add_waiters(Database& db, const std::string& shift_id, Record& report) {
    Record waiters = Record::array();
    for (const Record& row : db.query(
             "SELECT waiter_name, COUNT(*) AS n, COALESCE(SUM(total), 0) AS total, "
             "COALESCE(SUM(guests), 0) AS guests FROM rs_orders "
             "WHERE shift_id = ? AND status = 'paid' "
             "GROUP BY waiter_name ORDER BY total DESC, waiter_name COLLATE reading, waiter_name",
             {shift_id}))
        waiters.push_back(Record{{"name", row["waiter_name"]},
                                 {"orders", whole(row["n"])},
                                 {"total", money(row["total"])},
                                 {"guests", whole(row["guests"])}});
    report["waiters"] = waiters;
}

// A summary that a Z stored: the whole front-office report, not the core figures alone.
bool is_stored_report(const Record& summary) {
    return summary.is_object() && summary.contains("z_no") && summary.contains("closed_by");
}

}  // namespace

int64_t RestoranStore::_rs_open_bill_count() {
    return whole(
        conn().scalar("SELECT COUNT(*) FROM rs_orders o WHERE status = 'open' AND EXISTS "
                      "(SELECT 1 FROM rs_order_items i WHERE i.order_id = o.id AND i.void = 0)"));
}

Record RestoranStore::rs_shift_report(const Record& shift) {
    const bool none_given = shift.is_null() || (shift.is_object() && shift.empty());
    // The stored row, not the record the caller holds: a closed shift's report is the one its
    // Z stored, and an open shift's figures are those of its own rows.
    const Record stored = none_given ? rs_fo_shift() : _rs_stored_shift(shift);
    if (stored.is_null()) return nullptr;
    const bool open = text_of(stored["status"]) == "open";
    const Record& summary = member(stored, "summary");
    if (!open && is_stored_report(summary)) return summary;

    Database& db = conn();
    const std::string id = text_of(stored["id"]);
    Record report =
        open ? shift_summary(stored) : (summary.is_object() ? summary : Record::object());
    add_paid_bills(db, id, report);
    add_voids(db, stored, report);
    add_waiters(db, id, report);
    report["open_orders"] = _rs_open_bill_count();
    report["opened_by"] = member(stored, "full_name");
    report["opened_at"] = member(stored, "opened_at");
    report["closed_at"] = member(stored, "closed_at");
    report["z_no"] =
        whole(db.scalar("SELECT COUNT(*) FROM shifts WHERE username = ? AND opened_at <= ?",
                        {RS_FO_USER, text_of(stored["opened_at"])}));
    return report;
}

}  // namespace varokan::restaurant
