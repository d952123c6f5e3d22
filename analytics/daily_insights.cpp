// The daily smart summary: the week's sales against the week before, the goods that fell
// or rose, the goods about to run out, purchase-price rises, the debt to suppliers and, at
// the head, the gravest problems.
#include <algorithm>
#include <cmath>
#include <map>

#include "analytics/analysis_text.h"
#include "analytics/analysis_sql.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"
#include "store/money.h"

namespace varokan::analytics {

using smart::_q;

namespace {

using Lines = std::vector<Insight>;

// Builds the summary as one list of lines that a chain of steps appends to, with nothing for a
// step that finds nothing worth telling. `insights` works out the two week bounds from today, runs
// the sales, goods, stock, cost and debt steps in that order, then puts the problems at the head
// and cuts the list to the caller's limit. Database errors in the first four steps reach the
// caller, while those in the debt and problem steps are swallowed. `rep_insights` shows the same
// list as a two-column table.
double one_sum(DataStore& st, const std::string& sql, const Params& args) {
    const std::vector<SmartRow> rows = _q(st, sql, args);
    return rows.empty() ? 0 : number_of(rows[0][0]);
}

void week_line(DataStore& st, const std::string& w1, const std::string& w0, Lines& out) {
    const double cur = one_sum(
        st, "SELECT SUM(total) FROM sales WHERE status = 'completed' AND created_at >= ?", {w1});
    // The older week ends just before `w1`, where the newer one starts, so no sale is counted in
    // both.
    const double prv = one_sum(st,
                               "SELECT SUM(total) FROM sales WHERE status = 'completed' AND "
                               "created_at >= ? AND created_at < ?",
                               {w0, w1});
    // With no positive sales in the older week there is nothing to divide by, so the line is left
    // out.
    if (!(prv > 0)) return;
    const double ch = (cur - prv) / prv * 100;
    const std::string head = "Son 7 günün satışı " + amount_text(cur) + " ₼ — ";
    // A move under 5% either way is told as roughly unchanged: 1000 to 1030 is 3% and gets the
    // neutral line, 1000 to 1200 is told as a 20% rise.
    if (std::fabs(ch) >= 5)
        out.push_back({ch > 0 ? "▲" : "▼",
                       head + "əvvəlki 7 günə görə " + (ch > 0 ? "artıb" : "azalıb") + " " +
                           fixed_text(std::fabs(ch), 0) + "%",
                       ch > 0 ? "up" : "down"});
    else
        out.push_back({"•", head + "əvvəlki həftə ilə təxminən eynidir", "info"});
}

// One product's revenue in the two weeks: `a` from `w1` on, `b` from `w0` up to `w1`.
struct WeekGoods {
    std::string name;
    double a, b;
};

void goods_lines(DataStore& st, const std::string& w1, const std::string& w0, Lines& out) {
    std::vector<WeekGoods> drops, rises;
    // One pass over both weeks fills the two sums. The arguments bind in the order of the question
    // marks: `w1` for the newer sum, `w1` for the older, `w0` for the lower bound.
    for (const SmartRow& r :
         _q(st,
            std::string("SELECT MAX(i.name), SUM(CASE WHEN s.created_at >= ? THEN ") + smart::REV +
                " ELSE 0 END), SUM(CASE WHEN s.created_at < ? THEN " + smart::REV +
                " ELSE 0 END) FROM " + SALES_FIRST +
                " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY i.product_id",
            {w1, w1, w0})) {
        const WeekGoods g{text_of(r[0]), number_of(r[1]), number_of(r[2])};
        // The floor of 10 keeps tiny sellers from making headlines. 100 to 60 is a drop and 100 to
        // 80 is not; 40 to 100 is a rise. Both tests ensure `b` is above zero, which `ratio`
        // needs, so a good first sold this week is not listed as a rise.
        if (g.b >= 10 && g.a < g.b * 0.7) drops.push_back(g);
        if (g.a >= 10 && g.b > 0 && g.a > g.b * 1.5) rises.push_back(g);
    }
    const auto ratio = [](const WeekGoods& g) { return g.a / g.b; };
    // The smallest ratio is the steepest fall, so the two lines taken below are the worst ones;
    // the rises sort the other way for the same reason.
    std::stable_sort(drops.begin(), drops.end(),
                     [&](const auto& x, const auto& y) { return ratio(x) < ratio(y); });
    std::stable_sort(rises.begin(), rises.end(),
                     [&](const auto& x, const auto& y) { return ratio(x) > ratio(y); });
    const auto moved = [](const WeekGoods& g) {
        return " (" + amount_text(g.b) + " → " + amount_text(g.a) + " ₼)";
    };
    for (size_t i = 0; i < drops.size() && i < 2; ++i)
        out.push_back({"▼",
                       "«" + drops[i].name + "» satışı bu həftə " +
                           fixed_text((1 - ratio(drops[i])) * 100, 0) + "% düşüb" + moved(drops[i]),
                       "down"});
    if (!rises.empty())
        out.push_back({"▲",
                       "«" + rises[0].name + "» satışı bu həftə " +
                           fixed_text((ratio(rises[0]) - 1) * 100, 0) + "% artıb" + moved(rises[0]),
                       "up"});
}

void running_out(DataStore& st, Lines& out) {
    const DailyRates rate = _daily_rate(st, 14);
    std::vector<std::pair<double, std::string>> soon;
    for (const SmartRow& p : _q(st, "SELECT id, name, stock FROM products WHERE archived = 0")) {
        const auto it = rate.find(text_of(p[0]));
        const double r = it == rate.end() ? 0 : it->second, stock = number_of(p[2]);
        // Stock over daily rate is the days left: 12 pieces at 4 a day is 3 and is told, 20 at 4
        // is 5 and is not. Goods with no rate are skipped before the division, and goods already
        // at or below zero stock are not "about to" run out.
        if (r > 0 && stock > 0 && stock / r <= 4) soon.push_back({stock / r, text_of(p[1])});
    }
    // Pairs compare by days left and then by name, so the most urgent come first and ties have a
    // fixed order.
    std::sort(soon.begin(), soon.end());
    // Days are rounded to a whole number but not below 1, so 0.3 days reads as one day.
    for (size_t i = 0; i < soon.size() && i < 3; ++i)
        out.push_back({"⚠",
                       "«" + soon[i].second + "» təxminən " +
                           std::to_string(std::max(1L, std::lrint(soon[i].first))) +
                           " günə qurtaracaq — sifariş vaxtıdır",
                       "warn"});
    // The goods beyond the three named ones are told as a count: five goods give three lines and
    // "2" here.
    if (soon.size() > 3)
        out.push_back({"⚠",
                       "Daha " + std::to_string(soon.size() - 3) +
                           " mal 4 gün ərzində qurtara bilər — «Ağıllı sifariş» yazın",
                       "warn"});
}

void price_rises(DataStore& st, Day t, Lines& out) {
    std::vector<std::pair<std::string, int>> firms;
    int ups = 0;
    // The list holds at most one change per product, so `ups` counts goods and not receipts. No
    // end date is passed, so the window runs from 30 days ago onwards.
    for (const CostChange& c : _cost_changes(st, iso_text(add_days(t, -30)))) {
        if (!(c.new_cost > c.old_cost)) continue;
        ++ups;
        const std::string firm = c.firm.empty() ? "—" : c.firm;
        auto it = std::find_if(firms.begin(), firms.end(),
                               [&](const auto& f) { return f.first == firm; });
        if (it == firms.end())
            firms.push_back({firm, 1});
        else
            ++it->second;
    }
    // Must come before the search for the top firm: with no rises `firms` is empty and `top` could
    // not be dereferenced.
    if (ups == 0) return;
    const auto top = std::max_element(firms.begin(), firms.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    });
    out.push_back({"₼",
                   "Son 30 gündə " + std::to_string(ups) +
                       " malın alış qiyməti bahalaşıb (ən çox: " + top->first + " — " +
                       std::to_string(top->second) + " mal). Satış qiymətlərini yoxlayın",
                   "warn"});
}

void supplier_debt(DataStore& st, Lines& out) {
    double debt = 0;
    // A supplier with a negative debt counts as 0, so a credit with one does not hide what is owed
    // to another: 100 and -30 give 100.
    for (const SmartRow& r : _q(st, "SELECT id FROM suppliers WHERE active = 1"))
        debt += std::max(0.0, number_of(st.supplier_balance(r[0]).value("debt", Record(0))));
    if (debt > AMOUNT_TOLERANCE)
        out.push_back({"•", "Firmalara cəmi borc: " + amount_text(debt) + " ₼", "info"});
}

void gravest_problems(DataStore& st, Lines& out) {
    int taken = 0;
    for (const ProblemRecord& p : problems(st)) {
        // The loop ends at the first problem below level 2, so it relies on `problems` listing the
        // graver ones first.
        if (p.level < 2 || taken == 2) break;
        out.insert(out.begin(), {p.level == 3 ? "⛔" : "⚠",
                                 p.kind + ": «" + p.object + "» — " + p.detail, "warn"});
        ++taken;
    }
}

}  // namespace

std::vector<Insight> insights(DataStore& st, int limit) {
    const Day t = local_today();
    // Both windows span seven dates and the newer one includes today: on 14 May `w1` is 8 May and
    // `w0` is 1 May.
    const std::string w1 = iso_text(add_days(t, -6)), w0 = iso_text(add_days(t, -13));
    Lines out;
    week_line(st, w1, w0, out);
    goods_lines(st, w1, w0, out);
    running_out(st, out);
    price_rises(st, t, out);
    // The debt and the problems are told when they can be read; a failure of either leaves
    // the rest of the summary standing.
    try {
        supplier_debt(st, out);
    } catch (const std::exception&) {
    }
    try {
        // Runs after the other steps because it inserts at the head; lines appended earlier move
        // down behind the problems.
        gravest_problems(st, out);
    } catch (const std::exception&) {
    }
    if (out.empty())
        out.push_back({"•",
                       "Hələ kifayət qədər satış məlumatı yoxdur — bir neçə gündən sonra "
                       "xülasə dolacaq",
                       "info"});
    // The cut takes lines from the tail, so the problems survive it longest. A negative limit is
    // raised to 0 before the cast, which would otherwise turn it into a huge size.
    if (static_cast<int>(out.size()) > limit) out.resize(static_cast<size_t>(std::max(0, limit)));
    return out;
}

SmartResult rep_insights(DataStore& st, const std::string&) {
    SmartResult res;
    res.title = "Ağıllı xülasə — " + day_text(local_today());
    res.cols = {"", "Məlumat"};
    // Twelve is the most the steps can produce (1 for the week, 3 for goods, 4 for stock, 1 for
    // costs, 1 for debt, 2 for problems), so this table is not cut.
    for (const Insight& i : insights(st, 12)) res.rows.push_back({i.icon, i.text});
    res.note = "Hər açılışda yenilənir.";
    return res;
}

}  // namespace varokan::analytics
