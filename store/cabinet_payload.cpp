// The owner's cabinet summary of the retail shop: the days of the summary, the stock state
// over the products that are not archived, and the customers' debts. It only reads.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "store/cabinet.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// Debts above half a qəpik count; what is left is rounding dust.
constexpr double DEBT_DUST = 0.004;
// The most customers a summary lists by name.
constexpr size_t CABINET_CUSTOMERS = 200;

// `from` with only the keys named, in that order (a missing key gives null).
Record picked(const Record& from, std::initializer_list<const char*> keys) {
    Record r = Record::object();
    for (const char* k : keys) r[k] = member(from, k);
    return r;
}

std::string date_text(long number) { return iso_text(day_of_number(number)); }

// The day number of "YYYY-MM-DD"; refused when the text is no real date.
long day_number(const std::string& day) {
    const std::optional<Day> read = iso_day(day);
    if (!read)
        throw ValidationError("Tarix düzgün yazılmayıb (məsələn 2025-03-01): " +
                              cut_chars(day, 40));
    return varokan::day_number(*read);
}

}  // namespace

Record cabinet_stock(const Records& products) {
    double value_cost = 0.0, value_price = 0.0;
    int64_t low = 0, out = 0, negative = 0;
    for (const Record& p : products) {
        const double stock = number_of(member(p, "stock"));
        const double minimum = number_of(member(p, "min_stock"));
        const double held = std::max(stock, 0.0);
        value_cost += held * number_of(member(p, "cost"));
        value_price += held * number_of(member(p, "price"));
        if (minimum > 0 && stock > 0 && stock <= minimum) ++low;
        if (stock <= 0) ++out;
        if (stock < 0) ++negative;
    }
    Record r = Record::object();
    r["products"] = static_cast<int64_t>(products.size());
    r["value_cost"] = money(value_cost);
    r["value_price"] = money(value_price);
    r["low"] = low;
    r["out"] = out;
    r["negative"] = negative;
    return r;
}

Texts cabinet_day_texts(int64_t days) {
    if (days < 0 || days > CABINET_MAX_DAYS)
        throw ValidationError("Günlərin sayı 0 ilə " + std::to_string(CABINET_MAX_DAYS) +
                              " arasında olmalıdır");
    const long today = day_number(iso_date(now()));
    Texts out;
    for (int64_t back = days - 1; back >= 0; --back) out.push_back(date_text(today - back));
    return out;
}

std::string day_start_text(const std::string& day) {
    return date_text(day_number(day)) + "T00:00:00";
}

std::string next_day_start_text(const std::string& day) {
    return date_text(day_number(day) + 1) + "T00:00:00";
}

Record cabinet_top(const Records& rows, size_t n) {
    std::vector<const Record*> by_qty;
    for (const Record& r : rows) by_qty.push_back(&r);
    std::stable_sort(by_qty.begin(), by_qty.end(), [](const Record* a, const Record* b) {
        return number_of(member(*a, "qty")) > number_of(member(*b, "qty"));
    });
    std::vector<const Record*> candidates;
    for (size_t i = 0; i < rows.size() && i < n; ++i) candidates.push_back(&rows[i]);
    for (size_t i = 0; i < by_qty.size() && i < n; ++i) candidates.push_back(by_qty[i]);
    Record out = Record::array();
    std::vector<std::string> taken;
    for (const Record* r : candidates) {
        const std::string name = text_of(member(*r, "name"));
        if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
        taken.push_back(name);
        out.push_back(picked(*r, {"name", "category", "qty", "revenue", "profit"}));
    }
    return out;
}

namespace {

// The most suppliers a summary lists, and the most category records of a day.
constexpr size_t CABINET_SUPPLIERS = 50;
constexpr size_t CABINET_CATEGORIES = 15;

// One day of the summary: the reports store's figures of [start of day, start of next day).
Record cabinet_day(DataStore& store, const std::string& day) {
    const Record start = day_start_text(day), end = next_day_start_text(day);
    const Record summary = store.report_summary(start, end);
    const Records products = store.report_products(start, end);
    const Records categories = store.report_categories(start, end);
    const Records cashiers = store.report_cashiers(start, end);
    const Records hourly = store.report_hourly(start, end);
    Record r = Record::object();
    r["day"] = day;
    r["summary"] = picked(summary, {"sales_count", "items_sold", "revenue", "cost", "profit",
                                    "discount", "cash", "card", "refund_count", "refund_total"});
    r["products"] = cabinet_top(products);
    r["categories"] = Record::array();
    for (size_t i = 0; i < categories.size() && i < CABINET_CATEGORIES; ++i)
        r["categories"].push_back(categories[i]);
    r["cashiers"] = Record::array();
    for (const Record& c : cashiers)
        r["cashiers"].push_back(
            picked(c, {"cashier", "sales_count", "revenue", "refund_count", "refund_total"}));
    r["hourly"] = Record::array();
    for (const Record& h : hourly) r["hourly"].push_back(h);
    return r;
}

// The shop's debts to its suppliers, largest first, the first CABINET_SUPPLIERS by name;
// inactive suppliers it still owes count too.
void supplier_debts(DataStore& store, Record& debts) {
    Records owed = store.list_suppliers(false, true, nullptr, nullptr);
    std::erase_if(owed, [](const Record& r) { return number_of(member(r, "debt")) <= DEBT_DUST; });
    std::stable_sort(owed.begin(), owed.end(), [](const Record& a, const Record& b) {
        return number_of(a["debt"]) > number_of(b["debt"]);
    });
    double total = 0.0;
    for (const Record& r : owed) total += number_of(r["debt"]);
    debts["suppliers_total"] = money(total);
    for (size_t i = 0; i < owed.size() && i < CABINET_SUPPLIERS; ++i)
        debts["suppliers"].push_back(
            {{"name", text_of(owed[i]["name"])}, {"debt", money(number_of(owed[i]["debt"]))}});
}

// The customers in debt, largest debt first, the first CABINET_CUSTOMERS by name, and the
// shop's debts to suppliers. Each half stands on its own: a failure leaves its figures at
// their start.
Record cabinet_debts(DataStore& store) {
    Record debts = {{"customers", Record::array()},
                    {"customers_total", 0.0},
                    {"customers_count", 0},
                    {"suppliers", Record::array()},
                    {"suppliers_total", 0.0}};
    try {
        Records rows = store.conn().query(
            "SELECT c.id, c.name, c.credit_limit, " + DataStore::CDEBT +
            ", (SELECT MAX(created_at) FROM sales s WHERE s.customer_id = c.id AND "
            "s.status = 'completed') AS last FROM customers c WHERE c.active = 1");
        std::erase_if(rows, [](const Record& r) { return number_of(r["debt"]) <= DEBT_DUST; });
        std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
            return number_of(a["debt"]) > number_of(b["debt"]);
        });
        double total = 0.0;
        for (const Record& r : rows) total += number_of(r["debt"]);
        debts["customers_total"] = money(total);
        debts["customers_count"] = static_cast<int64_t>(rows.size());
        for (size_t i = 0; i < rows.size() && i < CABINET_CUSTOMERS; ++i)
            debts["customers"].push_back({{"name", text_of(rows[i]["name"])},
                                          {"debt", money(number_of(rows[i]["debt"]))},
                                          {"limit", rows[i]["credit_limit"]},
                                          {"last", text_of(rows[i]["last"]).substr(0, 10)}});
    } catch (const std::exception&) {
        // The customer half is left at what it had reached; the summary still goes out.
    }
    try {
        supplier_debts(store, debts);
    } catch (const std::exception&) {
        // Likewise the supplier half.
    }
    return debts;
}

}  // namespace

Record DataStore::cabinet_payload(int64_t days) {
    const std::string generated = iso_seconds(now());
    Record day_list = Record::array();
    for (const std::string& day : cabinet_day_texts(days))
        day_list.push_back(cabinet_day(*this, day));
    Records shelf;
    for (const Record& p : *products())
        if (!truth_of(member(p, "archived"))) shelf.push_back(p);
    Record r = Record::object();
    r["v"] = 1;
    r["app_version"] = app_version(mode());
    r["mode"] = mode();
    r["shop"] = text_of(get_meta("business_name", ""));
    r["generated"] = generated;
    r["days"] = std::move(day_list);
    r["stock"] = cabinet_stock(shelf);
    r["debts"] = cabinet_debts(*this);
    return r;
}

}  // namespace varokan
