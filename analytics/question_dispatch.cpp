// The dispatcher: a named record before a general intent in a few fixed cases, the two debt
// tables of one record, then the report the dispatch table gives for the intent.
#include <functional>
#include <map>

#include "analytics/question_answer.h"
#include "analytics/question_classify.h"
#include "analytics/question_find.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"
#include "store/smart_reports/customer_reports.h"
#include "store/smart_reports/debt_lists.h"
#include "store/smart_reports/period_sales_reports.h"
#include "store/smart_reports/product_reports.h"
#include "store/smart_reports/stock_reports.h"
#include "store/smart_reports/supplier_reports.h"
#include "store/text_fold.h"

namespace varokan::analytics {

// `fallback_answer` prints the first eight entries by index, so the list must keep at least eight,
// and the questions meant as hints belong at the front.
const std::vector<std::string> EXAMPLES = {
    "Bu ayı keçən ayla müqayisə et",
    "Ay sonuna qədər satış proqnozu",
    "Problemləri tap",
    "Hansı mallar nə vaxt bitəcək",
    "Azərsuddan nə sifariş edim",
    "Hansı firmalar qiymət qaldırıb",
    "Bu gün üçün xülasə",
    "Bu ay ən çox satılan 10 mal",
    "Bu ay ən çox xeyir gətirən mallar",
    "Hansı firmanın malları çox satılır",
    "Ən çox alış-veriş edən alıcılar",
    "Firma X bizə nə qədər mal verib, nə qədər satılıb, nə qədər qalıb",
    "Son 30 gündə günlük satış",
    "Kassirlərə görə bu ayın satışı",
    "Qalığı minimumdan az olan mallar",
    "Son 3 ayda satılmayan mallar",
    "Firmalara borc",
    "Nisyə borcu olan alıcılar",
    "Kateqoriyalara görə satış",
    "Saatlara görə satış",
    "Ödəniş növlərinə görə satış",
    "Aylara görə satış (bu il)",
};

namespace {

using smart::_has;
using smart::K;
using Report = std::function<std::optional<SmartResult>(DataStore&, const std::string&)>;

// The keys are the intent names that `_answer` looks up. "order" has no entry because `_answer`
// handles it earlier, and an intent missing here ends in the fallback answer. The table is built
// on the first call and shared by later ones.
const std::map<std::string, Report>& dispatch_table() {
    // Adapts a report that returns a bare SmartResult to the optional-returning Report type. The
    // function pointer is captured by value, so the wrapper stays valid after this function
    // returns.
    auto plain = [](SmartResult (*rep)(DataStore&, const std::string&)) {
        return Report([rep](DataStore& st, const std::string& q) { return rep(st, q); });
    };
    // Only the pointer `unit` is captured, not its text, so callers must pass string literals or
    // other text that lives as long as the static table.
    auto daily = [](const char* unit) {
        return Report([unit](DataStore& st, const std::string& q) {
            return smart::rep_daily(st, q, unit);
        });
    };
    auto group = [](const char* by) {
        return Report([by](DataStore& st, const std::string& q) {
            return smart::rep_group(st, q, by);
        });
    };
    static const std::map<std::string, Report> table = {
        {"forecast", plain(rep_forecast)},
        {"compare", plain(rep_compare)},
        {"problems", plain(rep_problems)},
        {"price_up", plain(rep_price_up)},
        {"insights", plain(rep_insights)},
        {"firm_debts", plain(smart::rep_firm_debts)},
        {"cust_debts", plain(smart::rep_cust_debts)},
        {"top_firms", plain(smart::rep_top_firms)},
        {"top_customers", plain(smart::rep_top_customers)},
        {"profit",
         [](DataStore& st, const std::string& q) {
             return smart::rep_top_products(st, q, "profit");
         }},
        {"margin", plain(smart::rep_margin)},
        {"dead", plain(smart::rep_dead)},
        {"low_stock", plain(smart::rep_low_stock)},
        {"expiry", smart::rep_expiry},
        {"hourly", daily("hour")},
        {"weekday", daily("weekday")},
        {"monthly", daily("month")},
        {"daily", daily("day")},
        {"cashier", group("cashier")},
        {"payment", group("payment")},
        {"category", group("category")},
        {"top_products",
         [](DataStore& st, const std::string& q) {
             // Words asking for a count rank the goods by quantity; without them "Bu ay ən çox
             // satılan 10 mal" is ranked by "rev".
             const bool qty = _has(K(q), {"sayına", "sayca", "ədədə görə", "количеств"});
             return smart::rep_top_products(st, q, qty ? "qty" : "rev");
         }},
        {"summary", plain(smart::rep_summary)},
    };
    return table;
}

// A missing intent counts as a member, so a question holding little more than a name still reaches
// the report of the record it names.
bool intent_in_set(const std::optional<std::string>& intent, std::initializer_list<const char*> set) {
    if (!intent) return true;  // every set holds "no intent"
    for (const char* s : set)
        if (*intent == s) return true;
    return false;
}

// The statement must select the id first and the name second; `at` throws if a row has fewer
// columns.
std::vector<NamedParty> party_rows(DataStore& st, const std::string& sql) {
    std::vector<NamedParty> out;
    for (const SmartRow& row : smart::_q(st, sql)) out.push_back({row.at(0), text_of(row.at(1))});
    return out;
}

SmartResult fallback_answer() {
    std::string text = "Sualı başa düşmədim. Belə soruşa bilərsiniz:";
    for (size_t i = 0; i < 8; ++i) text += "\n• " + EXAMPLES[i];
    return failed_result(text);
}

// Shows the purchases, returns, payments and debt taken from one balance record; a key absent from
// that record is shown as 0.
SmartResult supplier_debt(DataStore& st, const NamedParty& sup) {
    const Record b = st.supplier_balance(sup.id);
    SmartResult res;
    res.title = sup.name + " — borc";
    res.cols = {"Göstərici", "₼"};
    res.rows = {{"Alınıb", b.value("purchases", Record(0))},
                {"Qaytarılıb", b.value("returns", Record(0))},
                {"Ödənilib", b.value("paid", Record(0))},
                {"Borc", b.value("debt", Record(0))}};
    return res;
}

SmartResult customer_debt(DataStore& st, const NamedParty& cust) {
    SmartResult res;
    res.title = cust.name + " — borc";
    res.cols = {"Alıcı", "Borc ₼"};
    res.rows = {{cust.name, st.customer_debt(cust.id)}};
    return res;
}

}  // namespace

std::vector<NamedParty> active_suppliers(DataStore& st) {
    return party_rows(st, "SELECT id, name FROM suppliers WHERE active = 1");
}

std::vector<NamedParty> product_rows(DataStore& st) {
    std::vector<NamedParty> out;
    const ProductList list = st.products();
    // Without a product list no product can be found, and `_answer` goes on with the sales words
    // or the fallback.
    if (!list) return out;
    for (const Record& p : *list)
        if (!truth_of(member(p, "archived"))) out.push_back({member(p, "id"), field(p, "name")});
    return out;
}

// The order of the steps decides the answer: a reorder first, then a named supplier, a named
// customer, a named product, and last the general report of the intent. Moving a step changes
// which record wins when a question fits several.
SmartResult _answer(DataStore& st, const std::string& q_in) {
    const std::string q = collapse_spaces(q_in);
    const std::string qk = K(q);
    std::optional<std::string> intent = classify(q);
    // These words ask for a ranking or a choice among many, so a name found in the same question
    // may be accidental and must not always take over.
    const bool ranking = _has(qk, {"hansı", "ən çox"});
    const std::optional<NamedParty> sup = _find(active_suppliers(st), q);
    // Handled before the supplier branch because a reorder takes the supplier only as an optional
    // filter; without one it covers the goods of all suppliers.
    if (intent == "order") {
        SmartResult res = rep_order(st, q, sup);
        res.intent = "order";
        return res;
    }
    // A named supplier wins for these intents or for none. The exception is "top_firms" with a
    // ranking word, which passes through to the general table below.
    if (sup && intent_in_set(intent, {"top_firms", "summary", "top_products", "profit", "dead",
                               "firm_debts", "low_stock"})) {
        if (intent == "firm_debts") return supplier_debt(st, *sup);
        if (!(intent == "top_firms" && ranking)) return smart::rep_firm(st, q, *sup);
    }
    // Reached only when no supplier report was returned, so the customer query is not run for
    // questions already answered.
    if (intent_in_set(intent, {"top_customers", "summary", "cust_debts"})) {
        const auto cust =
            _find(party_rows(st, "SELECT id, name FROM customers WHERE active = 1"), q, 4);
        // Without an intent, or with "summary", a named customer always wins. For "top_customers"
        // and "cust_debts" it wins only without ranking words, so a question for the list still
        // gets the list.
        if (cust && (!intent || intent == "summary" || !ranking)) {
            if (intent == "cust_debts") return customer_debt(st, *cust);
            return smart::rep_customer(st, q, *cust);
        }
    }
    // Products are tried last and need a name key of at least five characters. Only when none is
    // found do the sales words turn the question into a summary.
    if (!intent) {
        if (const auto prod = _find(product_rows(st), q, 5)) return smart::rep_product(st, q, *prod);
        if (_has(qk, {"satış", "satılıb", "sатис", "продаж"})) intent = "summary";
    }
    // "How much profit" asks for one figure, so it gets the summary; with "mal" or "hansı" it asks
    // about goods and keeps the profit ranking.
    if (intent == "profit" && _has(qk, {"nə qədər", "neçə", "сколько"}) &&
        !_has(qk, {"mal", "hansı"}))
        intent = "summary";
    if (!intent) return fallback_answer();
    const auto entry = dispatch_table().find(*intent);
    if (entry == dispatch_table().end()) return fallback_answer();
    std::optional<SmartResult> res = entry->second(st, q);
    if (!res) return fallback_answer();
    // A report that set its own intent keeps it: `rep_forecast` may hand over to `rep_stockout`,
    // whose "stockout" must not be overwritten by "forecast".
    if (res->intent.empty()) res->intent = *intent;
    return *res;
}

}  // namespace varokan::analytics
