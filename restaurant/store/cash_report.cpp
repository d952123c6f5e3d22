// The restaurant's cash report: the front-office shift that is open now (the X) and every
// front-office shift closed in the period (the Z's, newest first), each with its report.
// Front-office shifts are ordinary shifts kept under the front office's own user name;
// the tills' shifts of real users never appear.
#include "restaurant/store/report_periods.h"
#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/json_text.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// The user name the front-office shifts are kept under.
constexpr const char* FRONT_OFFICE_USER = "rs_frontoffice";

double r2(double v) { return py_round(v, 2); }

Record shift_record(const Record& row) {
    Record shift = row;
    shift["summary"] = json_or(text_of(member(row, "summary")), Record::object());
    return shift;
}

// The paid orders of the shift: their count, guests, service, discounts and gross.
void add_order_figures(Database& db, const std::string& shift_id, Record& report) {
    const Record o = db.query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(guests), 0) AS guests, "
        "COALESCE(SUM(service), 0) AS service, COALESCE(SUM(discount), 0) AS discount, "
        "COALESCE(SUM(subtotal), 0) AS gross FROM rs_orders WHERE shift_id = ? AND status = 'paid'",
        {shift_id});
    const auto orders = static_cast<int64_t>(number_of(o["n"]));
    report["orders"] = orders;
    report["guests"] = static_cast<int64_t>(number_of(o["guests"]));
    report["service"] = r2(number_of(o["service"]));
    report["rs_discount"] = r2(number_of(o["discount"]));
    report["gross"] = r2(number_of(o["gross"]));
    report["avg_check"] =
        orders ? r2(number_of(member(report, "total")) / static_cast<double>(orders)) : 0.0;
    Record waiters = Record::array();
    for (const Record& w :
         db.query("SELECT waiter_name AS name, COUNT(*) AS orders, SUM(total) AS total, "
                  "SUM(guests) AS guests FROM rs_orders WHERE shift_id = ? AND status = 'paid' "
                  "GROUP BY waiter_name ORDER BY SUM(total) DESC",
                  {shift_id}))
        waiters.push_back({{"name", text_of(w["name"])},
                           {"orders", w["orders"]},
                           {"total", r2(number_of(w["total"]))},
                           {"guests", static_cast<int64_t>(number_of(w["guests"]))}});
    report["waiters"] = waiters;
}

// The order lines voided while the shift was open, by line name, largest sum first.
void add_voids(Database& db, const std::string& from, const std::string& until, Record& report) {
    Record voids = Record::array();
    double total = 0;
    for (const Record& v :
         db.query("SELECT name, SUM(qty) AS qty, SUM(price * qty) AS sum FROM rs_order_items "
                  "WHERE void = 1 AND substr(void_at, 1, 19) >= ? AND substr(void_at, 1, 19) <= ? "
                  "GROUP BY name ORDER BY SUM(price * qty) DESC",
                  {from, until})) {
        const double sum = r2(number_of(v["sum"]));
        total += sum;
        voids.push_back({{"name", text_of(v["name"])}, {"qty", number_of(v["qty"])}, {"sum", sum}});
    }
    report["voids"] = voids;
    report["void_total"] = r2(total);
}

// The front-office report of one shift: the shift's own figures (live while it is open, as
// stored at its close afterwards) with the restaurant's figures set on them.
Record front_office_report(RestoranStore& store, const Record& shift) {
    const bool open = text_of(member(shift, "status")) == "open";
    Record report = open ? store.shift_summary(shift) : member(shift, "summary");
    if (!report.is_object()) report = Record::object();
    Database& db = store.conn();
    const std::string id = text_of(member(shift, "id"));
    const std::string opened_at = text_of(member(shift, "opened_at"));
    add_order_figures(db, id, report);
    const std::string until = open ? iso_seconds(now()) : text_of(member(shift, "closed_at"));
    add_voids(db, opened_at.substr(0, 19), until.substr(0, 19), report);
    report["open_orders"] = db.scalar(
        "SELECT COUNT(*) FROM rs_orders o WHERE o.status = 'open' AND EXISTS "
        "(SELECT 1 FROM rs_order_items i WHERE i.order_id = o.id AND i.void = 0)");
    report["opened_by"] = text_of(member(shift, "full_name"));
    report["opened_at"] = member(shift, "opened_at");
    report["closed_at"] = member(shift, "closed_at");
    report["z_no"] = db.scalar("SELECT COUNT(*) FROM shifts WHERE username = ? AND opened_at <= ?",
                               {FRONT_OFFICE_USER, opened_at});
    return report;
}

}  // namespace

Records RestoranStore::rs_report_cash(const Record& start, const Record& end) {
    const ReportPeriod period{period_bound(start), period_bound(end)};
    Params params{FRONT_OFFICE_USER};
    const std::string range = period_condition("closed_at", period, params);
    Records shifts;
    const Record open = open_shift_for(FRONT_OFFICE_USER);
    if (!open.is_null()) shifts.push_back(open);
    for (const Record& row :
         conn().query("SELECT * FROM shifts WHERE username = ? AND status = 'closed'" + range +
                          " ORDER BY closed_at DESC",
                      params))
        shifts.push_back(shift_record(row));
    Records entries;
    for (const Record& s : shifts) {
        const Record shift = {{"id", member(s, "id")},
                              {"opened_at", member(s, "opened_at")},
                              {"closed_at", member(s, "closed_at")},
                              {"full_name", member(s, "full_name")},
                              {"status", member(s, "status")}};
        entries.push_back({{"shift", shift}, {"summary", front_office_report(*this, s)}});
    }
    return entries;
}

}  // namespace varokan::restaurant
