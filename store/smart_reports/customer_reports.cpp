// One customer's purchases; the customers who buy most.
#include "store/smart_reports/customer_reports.h"

#include <map>
#include <optional>

#include "store/data_store.h"

namespace varokan::smart {
namespace {

constexpr const char* DEBT_UNREAD = "borc oxunmadı";

// The current debts of every debtor by customer id; none when the list cannot be read.
std::optional<std::map<std::string, Record>> debts_by_id(DataStore& st) {
    try {
        std::map<std::string, Record> debts;
        for (const Record& d : st.debtors()) debts[text_of(member(d, "id"))] = member(d, "debt");
        return debts;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The first ten characters of a stored time: its day; "" where there is none.
Record day_of(const Record& stamp) {
    return stamp.is_null() ? Record("") : Record(text_of(stamp).substr(0, 10));
}

}  // namespace

SmartResult rep_customer(DataStore& st, const std::string& q, const NamedParty& cust) {
    const SmartPeriod period = parse_period(q, "all");
    Params args{cust.id};
    const std::string in_period = _between("s.created_at", period, args);
    SmartResult res;
    for (const SmartRow& row :
         _q(st,
            std::string("SELECT MAX(i.name), SUM(i.quantity), SUM(") + REV +
                "), MAX(s.created_at) FROM " + SRC +
                " WHERE s.status = 'completed' AND s.customer_id = ?" + in_period + " GROUP BY " +
                LINE_GROUP + " ORDER BY 3 DESC, 1 LIMIT 200",
            args))
        res.rows.push_back({row[0], _r(row[1], 3), _r(row[2], 2), day_of(row[3])});
    std::string debt;
    try {
        debt = "borc: " + note_amount(st.customer_debt(cust.id)) + " ₼";
    } catch (const std::exception&) {
        debt = DEBT_UNREAD;  // never shown as a debt of 0
    }
    res.title = cust.name + " — aldığı mallar (" + period.name + ")";
    res.cols = {"Mal", "Say", "Məbləğ ₼", "Son dəfə"};
    res.note = "Cəmi: " + note_amount(column_sum(res.rows, 2)) + " ₼ · " + debt;
    return res;
}

SmartResult rep_top_customers(DataStore& st, const std::string& q) {
    const bool recent = _has(K(q), {"bu ay", "keçən ay", "son", "bu il", "həftə"});
    const SmartPeriod period = parse_period(q, recent ? "month" : "all");
    const int n = _topn(q, 20);
    Params args;
    const std::string in_period = _between("s.created_at", period, args);
    args.emplace_back(n);
    // The name of a customer whose record is gone is the one written on the latest sale:
    // SQLite takes bare columns from the row that holds the group's MAX().
    const auto ranked = _q(st,
                           "SELECT s.customer_id, COALESCE(c.name, s.customer_name), COUNT(*), "
                           "SUM(s.total), MAX(s.created_at), COALESCE(c.bonus, 0) "
                           "FROM sales s LEFT JOIN customers c ON c.id = s.customer_id "
                           "WHERE s.status = 'completed' AND COALESCE(s.customer_id, '') <> ''" +
                               in_period + " GROUP BY s.customer_id ORDER BY 4 DESC, 1 LIMIT ?",
                           args);
    std::optional<std::map<std::string, Record>> debts;
    if (!ranked.empty()) debts = debts_by_id(st);
    SmartResult res;
    for (const SmartRow& r : ranked) {
        Record debt;  // empty cell: the debt could not be read
        if (debts) {
            const auto d = debts->find(text_of(r[0]));
            debt = d != debts->end() ? _r(d->second, 2) : Record(0);
        }
        res.rows.push_back({r[1], r[2], _r(r[3], 2), day_of(r[4]), debt, _r(r[5], 2)});
    }
    res.title = "Ən çox alış-veriş edən alıcılar (" + period.name + ")";
    res.cols = {"Alıcı", "Çek sayı", "Alış-veriş ₼", "Son alış", "Borc ₼", "Bonus"};
    res.chart = {"bar", "Alıcı", "Alış-veriş ₼"};
    if (ranked.empty())
        res.note = "Satışlarda alıcı seçilməyib — alıcıları kassada seçəndə bu hesabat dolacaq.";
    else if (!debts)
        res.note = "Alıcıların borcu oxunmadı — «Borc ₼» sütunu boş qalıb.";
    return res;
}

}  // namespace varokan::smart
