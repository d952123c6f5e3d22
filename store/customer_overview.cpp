// The customers list of the office: the active customers a search finds, optionally only
// those with an open balance, at most a thousand rows for the table, and the count and
// totals of every customer the search finds (summed in SQL, not over the rows shown).
#include <string>

#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr int64_t OVERVIEW_ROWS = 1000;
constexpr double BALANCE_TOLERANCE = 0.004;

}  // namespace

Record DataStore::customers_overview(const Record& q, const Record& debtors) {
    const std::string text = trim(text_of(q));
    const std::string digits = _norm_phone(text);
    std::string where = "c.active = 1";
    Params params;
    if (!text.empty()) {
        // As the till's search: the text goes into LIKE as typed.
        where += " AND (pylower(c.name) LIKE ? OR (? <> '' AND c.phone LIKE ?))";
        params = {"%" + pylower(text) + "%", digits, "%" + digits + "%"};
    }
    const bool only_debtors = truth_of(debtors);
    // Each matching customer's debt through the customer's own sales and payments (indexed by
    // customer), worked out once per customer. "LIMIT -1" (no limit) keeps SQLite from merging
    // the inner select into the outer one, which would work the debt out again for each place
    // that names it (the filter, the order and the sum).
    const auto debts_of = [&where](const std::string& columns) {
        return "SELECT " + columns + ", " + CDEBT + " FROM customers c WHERE " + where + " LIMIT -1";
    };
    const std::string owing = only_debtors ? " WHERE ABS(debt) > " + std::to_string(BALANCE_TOLERANCE) : "";
    Params row_params = params;
    row_params.push_back(OVERVIEW_ROWS);
    Record rows = Record::array();
    // Without the filter the first thousand by name are taken before their debts are read.
    const std::string listed =
        only_debtors ? "SELECT * FROM (" + debts_of("c.*") + ")" + owing + " ORDER BY debt DESC, name COLLATE reading LIMIT ?"
                     : "SELECT c.*, " + CDEBT + " FROM (SELECT * FROM customers c WHERE " + where +
                           " ORDER BY c.name COLLATE reading LIMIT ?) c ORDER BY c.name COLLATE reading";
    for (Record& row : conn().query(listed, row_params)) rows.push_back(std::move(row));
    const Record totals = conn().query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(bonus), 0) AS bonus, COALESCE(SUM(MAX(debt, 0)), 0) AS debt "
        "FROM (" + debts_of("c.bonus") + ")" + owing,
        params);
    return Record{{"rows", rows},
                  {"count", totals["n"]},
                  {"bonus", money(number_of(totals["bonus"]))},
                  {"debt", money(number_of(totals["debt"]))}};
}

}  // namespace varokan
