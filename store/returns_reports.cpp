// What came back in a period and what came in: the returns in money per cash desk, by their
// refund time, and the quantities received on goods receipts and returned by customers per
// product.
#include <cmath>
#include <map>
#include <string>

#include "store/data_store.h"
#include "store/money.h"
#include "store/partial_returns.h"
#include "store/report_periods.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// A sale line's key in the returned quantities: its product id, else its name.
const char* const LINE_KEY = "COALESCE(NULLIF(i.product_id, ''), i.name)";

// Per-terminal amounts and counts, in the order the terminals were first met.
struct DeskReturns {
    double total = 0;
    int64_t count = 0;
    Record amounts = Record::object(), counts = Record::object();
    void add(const std::string& desk, double amount) {
        total += amount;
        ++count;
        amounts[desk] = number_of(member(amounts, desk)) + amount;
        counts[desk] = static_cast<int64_t>(number_of(member(counts, desk))) + 1;
    }
};

// Quantities that customers returned, each a running sum kept to 3 decimals.
class ReturnedQuantities {
  public:
    void add(const std::string& key, double qty) {
        if (key.empty() || !(std::fabs(qty) > 1e-9)) return;
        map_[key] = py_round(number_of(member(map_, key)) + qty, 3);
    }
    Record take() { return std::move(map_); }

  private:
    Record map_ = Record::object();
};

}  // namespace

Record DataStore::returns_summary(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Database& db = conn();
    DeskReturns desks;
    // A refunded sale counts for what went back of it: its whole total, or after a partial
    // return its total less the sale of the goods kept, as every figure of returns counts it.
    for (const Record& sale :
         db.query("SELECT COALESCE(terminal, 'Kassa 1') AS desk, total, refund_reason FROM sales "
                  "WHERE status = 'refunded' AND refunded_at >= ? AND refunded_at < ?",
                  a.params()))
        desks.add(text_of(sale["desk"]), returned_amount(db, sale));
    for (const Record& sale :
         db.query("SELECT COALESCE(terminal, 'Kassa 1') AS desk, total FROM sales "
                  "WHERE status = 'completed' AND total < 0 AND created_at >= ? AND created_at < ?",
                  a.params()))
        desks.add(text_of(sale["desk"]), -number_of(sale["total"]));
    for (auto& [desk, amount] : desks.amounts.items()) amount = money(number_of(amount));
    return Record{{"total", money(desks.total)},
                  {"count", desks.count},
                  {"by_terminal", desks.amounts},
                  {"count_by_terminal", desks.counts}};
}

Record DataStore::received_qty(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Record out = Record::object();
    for (const Record& row :
         conn().query("SELECT i.product_id AS pid, SUM(i.quantity) AS qty FROM receipt_items i "
                      "JOIN receipts r ON r.id = "
                      "i.receipt_id WHERE r.status = 'completed' AND r.created_at >= ? AND "
                      "r.created_at < ? GROUP BY i.product_id",
                      a.params()))
        if (!row["pid"].is_null()) out[text_of(row["pid"])] = number_of(row["qty"]);
    return out;
}

Record DataStore::returned_qty(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Database& db = conn();
    ReturnedQuantities back;
    // Returns without a receipt: the negative lines of the period's completed sales.
    for (const Record& row :
         db.query(std::string("SELECT ") + LINE_KEY + " AS k, SUM(i.quantity) AS qty " +
                      report_sql::ITEMS + " AND i.quantity < 0 GROUP BY k",
                  a.params()))
        back.add(text_of(row["k"]), -number_of(row["qty"]));
    // Refunds of the period: each sale's positive lines, less what a partial return kept.
    const Records refunded = db.query(
        "SELECT id, refund_reason FROM sales WHERE status = 'refunded' AND refunded_at >= ? AND "
        "refunded_at < ?",
        a.params());
    const std::string lines_sql = std::string("SELECT ") + LINE_KEY +
                                  " AS k, SUM(i.quantity) AS qty FROM sale_items i "
                                  "WHERE i.sale_id = ?";
    for (const Record& sale : refunded) {
        std::map<std::string, double> per_key;
        for (const Record& row :
             db.query(lines_sql + " AND i.quantity > 0 GROUP BY k", {sale["id"]}))
            per_key[text_of(row["k"])] += number_of(row["qty"]);
        const std::string kept = kept_sale_named(text_of(sale["refund_reason"]));
        if (!kept.empty())
            for (const Record& row : db.query(lines_sql + " GROUP BY k", {pylower(kept)}))
                per_key[text_of(row["k"])] -= number_of(row["qty"]);
        for (const auto& [key, qty] : per_key)
            if (qty > 1e-9) back.add(key, qty);
    }
    return back.take();
}

}  // namespace varokan
