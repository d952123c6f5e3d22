// A market store for the smart report tests: goods, suppliers, receipts and customers
// written straight into the tables beside the sales of the period report tests. Today is
// Friday 20 March 2026.
#pragma once

#include <string>
#include <vector>

#include "store/smart_reports/smart_result.h"
#include "tests/store/report_shop.h"

namespace varokan::testing {

// One receipt line: product id (empty for none), name, quantity, unit cost.
struct ReceivedLine {
    std::string pid, name;
    double qty = 0, cost = 0;
};

// The rows of a result as JSON arrays, one line each: whole numbers and decimals keep their
// kind (0 and 0.0 differ), so a golden text shows what the window will be given.
inline std::string rows_of(const smart::SmartResult& res) {
    std::string out;
    for (const smart::SmartRow& row : res.rows) out += Record(row).dump() + "\n";
    return out;
}

class SmartShopTest : public ReportShopTest {
  protected:
    // A product row `id` named `name`, price 1, cost 0.5, no stock; `more` adds or replaces
    // columns.
    void goods(const std::string& id, const std::string& name,
               const Record& more = Record::object()) {
        Record row{{"id", id}, {"name", name}, {"price", 1.0}, {"cost", 0.5}, {"stock", 0.0}};
        for (const auto& [k, v] : more.items()) row[k] = v;
        insert_row(*store, "products", row);
    }
    void supplier(const std::string& id, const std::string& name, bool active = true) {
        insert_row(*store, "suppliers",
                   {{"id", id},
                    {"name", name},
                    {"created_at", "2025-01-01T10:00:00"},
                    {"active", active ? 1 : 0}});
    }
    // A goods receipt `id` at `at` from the supplier `sid` (null for none) with the name
    // `typed` written on it; its total is the sum of its lines.
    void received(const std::string& id, const std::string& at, const Record& sid,
                  const Record& typed, const std::vector<ReceivedLine>& lines,
                  const std::string& status = "completed") {
        double total = 0;
        for (const ReceivedLine& l : lines) total += l.qty * l.cost;
        insert_row(*store, "receipts",
                   {{"id", id},
                    {"created_at", at},
                    {"supplier_id", sid},
                    {"supplier", typed},
                    {"total", total},
                    {"status", status}});
        for (const ReceivedLine& l : lines)
            insert_row(*store, "receipt_items",
                       {{"receipt_id", id},
                        {"product_id", l.pid.empty() ? Record() : Record(l.pid)},
                        {"name", l.name},
                        {"quantity", l.qty},
                        {"cost", l.cost},
                        {"total", l.qty * l.cost}});
    }
    void paid_supplier(const std::string& sid, double amount) {
        insert_row(*store, "supplier_payments",
                   {{"id", "pay-" + sid},
                    {"supplier_id", sid},
                    {"created_at", "2026-03-01T10:00:00"},
                    {"amount", amount}});
    }
};

}  // namespace varokan::testing
