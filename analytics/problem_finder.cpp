// The problem finder: seven fixed checks of the shop's own data, gravest findings first,
// and their report with a level icon per row.
#include <algorithm>

#include "analytics/analysis_text.h"
#include "analytics/analysis_sql.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"
#include "store/text_fold.h"

namespace varokan::analytics {

using smart::_q;

namespace {

using Findings = std::vector<ProblemRecord>;

// These helpers return std::string so that the queries below can join them to literals with +.
std::string rev() { return smart::REV; }
std::string cost() { return smart::COST; }
std::string src() { return std::string(" FROM ") + SALES_FIRST; }

// The loss is tested per sale line, before grouping, so a profitable sale of the same product
// doesn't hide it: lines with cost 10 sold at 9 and at 15 give one case and a loss of 1. Lines
// without a known cost are left out, and a gap of up to 0.005 is tolerated.
void below_cost(DataStore& st, const std::string& d30, Findings& out) {
    for (const SmartRow& r :
         _q(st,
            "SELECT MAX(i.name), COUNT(*), SUM(" + cost() + " - " + rev() + ")" + src() +
                " WHERE s.status = 'completed' AND s.created_at >= ? AND i.quantity > 0 AND "
                "COALESCE(i.cost, p.cost, 0) > 0 AND " + rev() + " < " + cost() +
                " - 0.005 GROUP BY i.product_id ORDER BY 3 DESC LIMIT 10",
            {d30}))
        out.push_back({3, "Mayadan ucuz satılıb", text_of(r[0]),
                       text_of(r[1]) + " dəfə, itki " + amount_text(number_of(r[2])) +
                           " ₼ (son 30 gün)"});
}

// Compares the current prices on the product's own row, whether or not it has sold. A zero price
// or cost counts as not filled in and is skipped.
void price_under_cost(DataStore& st, Findings& out) {
    for (const SmartRow& r :
         _q(st,
            "SELECT name, price, cost FROM products WHERE archived = 0 AND cost > 0 AND price > 0 "
            "AND price < cost ORDER BY (cost - price) DESC LIMIT 10"))
        out.push_back({3, "Satış qiyməti alışdan aşağıdır", text_of(r[0]),
                       "satış " + amount_text(number_of(r[1])) + " ₼ < alış " +
                           amount_text(number_of(r[2])) + " ₼"});
}

// Ascending order puts the deepest shortage first, so the limit keeps the ten worst.
void negative_stock(DataStore& st, Findings& out) {
    for (const SmartRow& r : _q(st,
                                "SELECT name, stock FROM products WHERE archived = 0 AND stock < 0 "
                                "ORDER BY stock LIMIT 10"))
        out.push_back({2, "Mənfi qalıq", text_of(r[0]),
                       "qalıq " + stock_text(number_of(r[1])) +
                           " — mal qəbulu yazılmayıb və ya sayım lazımdır"});
}

// The markup is tested here and not in the query, so the query has no LIMIT: a limit there would
// cut rows before the test and could lose products that qualify.
void low_markup(DataStore& st, const std::string& d30, Findings& out) {
    int kept = 0;
    for (const SmartRow& r :
         _q(st,
            "SELECT MAX(i.name), SUM(" + rev() + ") AS revenue, SUM(" + cost() + ")" + src() +
                " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY i.product_id ORDER "
                "BY revenue DESC",
            {d30})) {
        const double revenue = number_of(r[1]), c = number_of(r[2]);
        // The markup must lie from 0 up to but not including 5 %: cost 100 with revenue 104 is
        // reported, with 106 it isn't. Testing c > 0 first keeps the division from running on a
        // zero cost.
        if (!(c > 0 && revenue >= c && (revenue - c) / c < 0.05 && revenue >= 10)) continue;
        out.push_back({1, "Natsenka çox aşağıdır", text_of(r[0]),
                       fixed_text((revenue - c) / c * 100, 1) + "% (satış " +
                           amount_text(revenue) + " ₼)"});
        // Rows come by falling revenue, so the six kept are the best-selling of those that
        // qualify.
        if (++kept == 6) break;
    }
}

// The window reaches back to w0 and CASE splits it at w1, so a product with no sale this week
// still has a row, with 0 for now. The bound values follow the placeholders in the text: w1, w1,
// w0.
void weekly_drop(DataStore& st, const std::string& w1, const std::string& w0, Findings& out) {
    for (const SmartRow& r :
         _q(st,
            "SELECT MAX(i.name), SUM(CASE WHEN s.created_at >= ? THEN " + rev() +
                " ELSE 0 END), SUM(CASE WHEN s.created_at < ? THEN " + rev() + " ELSE 0 END)" +
                src() + " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY i.product_id",
            {w1, w1, w0})) {
        const double now = number_of(r[1]), before = number_of(r[2]);
        // The floor of 15 keeps tiny sellers out. A fall from 40 to 18 is reported, one from 40 to
        // exactly 20 is not.
        if (before >= 15 && now < before * 0.5)
            out.push_back({1, "Satışı kəskin düşüb", text_of(r[0]),
                           amount_text(before) + " → " + amount_text(now) + " ₼ (həftəlik)"});
    }
}

// One row per refunding user, then a second query for the number of sales that user's refunds are
// weighed against.
void many_refunds(DataStore& st, const std::string& d30, Findings& out) {
    for (const SmartRow& r : _q(st,
                                "SELECT refunded_by, COUNT(*), SUM(total) FROM sales WHERE status "
                                "= 'refunded' AND refunded_at >= ? GROUP BY refunded_by",
                                {d30})) {
        const std::string user = text_of(r[0]);
        const double refunds = number_of(r[1]);
        // The user is bound twice: an empty name makes the second condition true, so refunds
        // without a name are weighed against the sales of all cashiers.
        const std::vector<SmartRow> n = _q(
            st, "SELECT COUNT(*) FROM sales WHERE created_at >= ? AND (cashier = ? OR ? = '')",
            {d30, user, user});
        const double sales = n.empty() ? 0 : number_of(n[0][0]);
        // Both a count and a share are needed: 3 refunds against 60 sales make 5 % and are
        // reported, 2 against 10 are not. The zero test guards the division.
        if (refunds >= 3 && sales != 0 && refunds / sales >= 0.05)
            out.push_back({2, "Qaytarma çoxdur", user.empty() ? "—" : user,
                           text_of(r[1]) + " çek, " + amount_text(number_of(r[2])) +
                               " ₼ (satışların " + fixed_text(refunds / sales * 100, 0) + "%-i)"});
    }
}

// The IS NOT NULL in the subquery is essential: a single NULL in a NOT IN list keeps the condition
// from being true for any product, and the check would find nothing. The five with the most money
// tied up, stock times cost, are kept.
void unsold(DataStore& st, const std::string& d60, Findings& out) {
    for (const SmartRow& r :
         _q(st,
            "SELECT p.name, p.stock, p.cost FROM products p WHERE p.archived = 0 AND p.stock > 0 "
            "AND p.cost > 0 AND p.id NOT IN (SELECT i.product_id" + src() +
                " WHERE s.created_at >= ? AND i.product_id IS NOT NULL) ORDER BY p.stock * p.cost "
                "DESC LIMIT 5",
            {d60}))
        out.push_back({1, "60 gündür satılmır", text_of(r[0]),
                       "qalıq " + stock_text(number_of(r[1])) + ", dəyəri " +
                           amount_text(number_of(r[1]) * number_of(r[2])) + " ₼"});
}

const char* icon_of(int level) { return level >= 3 ? "🔴" : level == 2 ? "🟠" : "🟡"; }

std::string problems_say(const Findings& found) {
    if (found.empty()) return "Problem tapılmadı — qiymətlər, qalıqlar və qaytarmalar qaydasındadır.";
    // A vector rather than a map, so the kinds stay in the order they first appear, which the
    // stable sort below uses to break ties.
    std::vector<std::pair<std::string, int>> kinds;
    for (const ProblemRecord& p : found) {
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const auto& k) { return k.first == p.kind; });
        if (it == kinds.end())
            kinds.push_back({p.kind, 1});
        else
            ++it->second;
    }
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string say = std::to_string(found.size()) + " diqqət tələb edən məqam tapıldı: ";
    // Names at most the four most frequent kinds, while the total before them counts all findings.
    for (size_t i = 0; i < kinds.size() && i < 4; ++i)
        say += (i ? ", " : "") + pylower(kinds[i].first) + " — " + std::to_string(kinds[i].second);
    say += ".";
    // Looking at the first finding is enough because problems() sorts by falling level; the empty
    // list has already returned above.
    if (found.front().level == 3) say += " Qırmızılar birbaşa zərər deməkdir — əvvəlcə onlara baxın.";
    return say;
}

}  // namespace

std::vector<ProblemRecord> problems(DataStore& st) {
    const Day t = local_today();
    // Today is part of each window, hence one day less than its length: on the 30th, d30 is the
    // 1st. w1 opens the latest seven days and w0 the seven before them.
    const std::string d30 = iso_text(add_days(t, -29)), w1 = iso_text(add_days(t, -6)),
                      w0 = iso_text(add_days(t, -13)), d60 = iso_text(add_days(t, -59));
    Findings out;
    below_cost(st, d30, out);
    price_under_cost(st, out);
    negative_stock(st, out);
    low_markup(st, d30, out);
    weekly_drop(st, w1, w0, out);
    many_refunds(st, d30, out);
    unsold(st, d60, out);
    // The sort must be stable: within a level the findings keep the order of the checks above and
    // each query's own ranking, so negative stock precedes refunds.
    std::stable_sort(out.begin(), out.end(), [](const ProblemRecord& a, const ProblemRecord& b) {
        return a.level > b.level;
    });
    return out;
}

SmartResult rep_problems(DataStore& st, const std::string&) {
    const Findings found = problems(st);
    SmartResult res;
    res.title = "Problem tapıcı";
    res.cols = {"", "Problem", "Mal / kim", "Ətraflı"};
    for (const ProblemRecord& p : found)
        res.rows.push_back({icon_of(p.level), p.kind, p.object, p.detail});
    res.say = problems_say(found);
    return res;
}

}  // namespace varokan::analytics
