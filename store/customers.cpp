// Customers: reading one customer with the debt that is worked out from the sales left on
// credit and the payments made against them.
#include <string>

#include "store/data_store.h"
#include "store/money.h"

namespace varokan {

// Refunded sales no longer count: only completed sales leave credit behind.
const std::string DataStore::CDEBT =
    "ROUND(COALESCE((SELECT SUM(s.credit_part) FROM sales s WHERE s.customer_id = c.id AND "
    "s.status = 'completed'), 0) - COALESCE((SELECT SUM(p.amount) FROM customer_payments p "
    "WHERE p.customer_id = c.id), 0), 2) AS debt";

Record DataStore::get_customer(const Record& cid) {
    return conn().query_one("SELECT c.*, " + CDEBT + " FROM customers c WHERE c.id = ?", {cid});
}

double DataStore::customer_debt(const Record& cid) {
    const Record row =
        conn().query_one("SELECT " + CDEBT + " FROM customers c WHERE c.id = ?", {cid});
    if (row.is_null()) return 0.0;
    return round2(number_of(row["debt"]));
}

}  // namespace varokan
