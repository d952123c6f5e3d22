/*
 * Turns the branches' summaries into the texts, rankings and chart numbers shown on the panel.
 * Nothing here touches a widget or the store: records come in as arguments, and strings, numbers
 * or indexes go out. The week functions build on one another, week_of() giving the days,
 * day_column() one figure per day, and the leader and growth searches comparing those. Summaries
 * may be partial, so lookups fall back to a default instead of failing.
 */
#include "app/screens/branches/panel_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::app {

// Null, any value that truth_of() rejects, and an empty list or object all count as missing and
// give the fallback. The caller must still check the type, since a present value is returned
// whatever it is.
Record summary_figure(const Record& summary, const std::string& key, const Record& fallback) {
    const Record& v = member(summary, key);
    if (v.is_null() || !truth_of(v) || ((v.is_array() || v.is_object()) && v.empty())) return fallback;
    return v;
}

// The result is an array in every case, empty when the week is missing or of another type, so
// callers may loop over it or test empty() without a check.
Record week_of(const Record& branch) {
    const Record w = summary_figure(member(branch, "summary"), "week", Record::array());
    return w.is_array() ? w : Record::array();
}

// Position 0 of a day is its date, 1 the takings and 2 the profit. A day too short for pos counts
// as 0 and is not skipped, so the result keeps one entry per day and the chart's points stay under
// their dates.
std::vector<double> day_column(const Record& days, std::size_t pos) {
    std::vector<double> out;
    if (!days.is_array()) return out;
    for (const Record& d : days) out.push_back(d.is_array() && d.size() > pos ? number_of(d[pos]) : 0.0);
    return out;
}

double week_takings(const Record& branch) {
    double s = 0;
    for (double v : day_column(week_of(branch), 1)) s += v;
    return s;
}

std::vector<Record> ranked_branches(const Record& branches, const std::string& per) {
    std::vector<Record> out;
    if (branches.is_array()) out.assign(branches.begin(), branches.end());
    const std::string key = per == "ay" ? "month" : "today";
    auto takings = [&](const Record& b) { return number_of(summary_figure(member(b, "summary"), key)); };
    std::stable_sort(out.begin(), out.end(), [&](const Record& a, const Record& b) { return takings(a) > takings(b); });
    return out;
}

// Amounts up to 0.004, less than half of the smallest unit at two decimals, count as zero here and
// in the functions below. This avoids dividing by nothing or by a rounding remainder.
double cash_share(double cash, double takings) { return takings > 0.004 ? cash / takings : 0.0; }

std::string non_empty(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += " · ";
        out += p;
    }
    return out;
}

namespace {

double out_figure(const Record& item, std::size_t i) { return item.size() > i ? number_of(item[i]) : 0.0; }

}  // namespace

// Finds the first short item of another branch that this branch can supply from its own stock. The
// search follows the order of the report, so the first match wins and not the most urgent one. The
// own branch is skipped by its id.
std::optional<StockWarning> stock_warning(const Record& branches, const std::string& own_bid, const Records& products) {
    if (!branches.is_array()) return std::nullopt;
    // The indexes point into products, which must stay unchanged while the search runs. Of two
    // products with the same barcode or the same folded name, the later one is kept.
    std::map<std::string, const Record*> by_code, by_name;
    for (const Record& p : products) {
        const std::string code = trim(field(p, "barcode"));
        if (!code.empty()) by_code[code] = &p;
        by_name[pylower(trim(field(p, "name")))] = &p;
    }
    for (const Record& b : branches) {
        if (field(b, "bid") == own_bid) continue;
        const Record items = summary_figure(member(b, "summary"), "out_items", Record::array());
        if (!items.is_array()) continue;
        for (const Record& item : items) {
            if (!item.is_array() || item.empty()) continue;
            const std::string code = trim(text_of(item[0]));
            // An item with a barcode is looked up by barcode only; the name is used just when the
            // code is blank, trimmed and lowercased on both sides.
            const auto& map = code.empty() ? by_name : by_code;
            const auto it = map.find(code.empty() ? pylower(trim(item.size() > 1 ? text_of(item[1]) : "")) : code);
            if (it == map.end()) continue;
            const Record& mine = *it->second;
            // Aims at twice figure 3, less figure 2, with 10 when nothing remains. Figures 3 and 8
            // at positions 2 and 3 need 8 * 2 - 3 = 13. An own stock of 20 with a minimum of 5 can
            // spare 15, so 13 is offered.
            double need = std::max(0.0, out_figure(item, 3) * 2 - out_figure(item, 2));
            if (need == 0) need = 10;
            const double spare = number_of(member(mine, "stock")) - std::max(0.0, number_of(member(mine, "min_stock")));
            if (spare >= need) return StockWarning{b, field(mine, "id"), field(mine, "name"), need};
        }
    }
    return std::nullopt;
}

namespace {

std::string whole_pct(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    return buf;
}

}  // namespace

// No trend without a positive earlier figure, as a percentage of nothing has no meaning. From 100
// to 80 gives a down arrow with 20; the arrow carries the sign. No change counts as up. The caller
// adds the percent sign.
std::optional<PanelTrend> panel_trend(double now, double before) {
    if (before <= 0.004) return std::nullopt;
    const double change = (now - before) / before * 100;
    return PanelTrend{std::string(change >= 0 ? "▲" : "▼") + " " + whole_pct(change), change >= 0};
}

PanelTrend panel_growth_text(double change) {
    return PanelTrend{std::string(change >= 0 ? "▲" : "▼") + " " + whole_pct(change) + "% son 3 gün", change >= 0};
}

std::string panel_share_text(double takings, double total) {
    return total > 0.004 ? "payı " + whole_pct(takings / total * 100) + "%" : "";
}

// The best seller and the peak hour are dropped when missing, but the two stock counts are always
// there, so the line is never empty.
std::string panel_details_line(const Record& s) {
    const Record top = summary_figure(s, "top", Record::array());
    const std::string best = top.is_array() && !top.empty() && top[0].is_array() && !top[0].empty() ? text_of(top[0][0]) : "";
    const std::string peak = text_of(summary_figure(s, "peak", ""));
    auto count = [&](const char* k) { return std::to_string(static_cast<long long>(number_of(member(s, k)))); };
    return non_empty({best.empty() ? "" : "ən çox: " + best, peak.empty() ? "" : "pik saat " + peak,
                      "az qalan " + count("low") + " / qurtaran " + count("out")});
}

// Returns an index into branches. The strict comparison keeps the earlier branch on a tie, so the
// first one leads when no branch has any takings.
std::optional<std::size_t> week_leader(const Record& branches) {
    if (!branches.is_array() || branches.empty()) return std::nullopt;
    std::size_t lead = 0;
    for (std::size_t i = 1; i < branches.size(); ++i)
        if (week_takings(branches[i]) > week_takings(branches[lead])) lead = i;
    return lead;
}

// Compares the daily average of the last three days with that of the first four. Four days of 100
// and then three of 150 give 50%. Shorter weeks and branches without early takings are skipped.
// The best may still be negative when every branch fell.
std::optional<std::pair<std::size_t, double>> fastest_growth(const Record& branches) {
    std::optional<std::pair<std::size_t, double>> best;
    if (!branches.is_array()) return best;
    for (std::size_t i = 0; i < branches.size(); ++i) {
        const std::vector<double> v = day_column(week_of(branches[i]), 1);
        if (v.size() < 7) continue;
        double early = 0, late = 0;
        for (std::size_t d = 0; d < v.size(); ++d) (d < 4 ? early : late) += v[d];
        early /= 4;
        late /= 3;
        if (early <= 0.004) continue;
        const double g = (late - early) / early * 100;
        if (!best || g > best->second) best = {{i, g}};
    }
    return best;
}

// Widens the struct's starting range to hold every value, so a loss pulls low down and no lines at
// all leave the range as it started.
PanelChartScale panel_chart_scale(const std::vector<std::vector<double>>& lines) {
    PanelChartScale s;
    for (const std::vector<double>& l : lines)
        for (double v : l) {
            s.top = std::max(s.top, v);
            s.low = std::min(s.low, v);
        }
    return s;
}

std::string panel_chart_amount(double v) {
    // Rounding comes before the sign test, so -0.4 prints as 0 and not as -0. Spaces go in from
    // the right, which keeps the positions still to come valid: 1234567 becomes 1 234 567.
    const double r = std::nearbyint(v);
    std::string digits = std::to_string(static_cast<long long>(std::fabs(r)));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), " ");
    return (r < 0 ? "-" : "") + digits;
}

// Takes day and month by position from text beginning YYYY-MM-DD, with or without a time after it.
// Shorter text is returned unchanged.
std::string panel_chart_day(const std::string& iso) {
    return iso.size() >= 10 ? iso.substr(8, 2) + "." + iso.substr(5, 2) : iso;
}

std::string panel_header_text(std::size_t branches, TimePoint shown) {
    return std::to_string(branches) + " filial · " + format_local(shown, "%H:%M") + " vəziyyəti · filiallar 10 dəqiqədən bir yenilənir";
}

namespace {

double detail_pay_part(const Record& pay, std::size_t i) {
    return pay.is_array() && pay.size() > i ? number_of(pay[i]) : 0.0;
}

std::string detail_count(const Record& s, const std::string& key) {
    return std::to_string(static_cast<long long>(number_of(member(s, key))));
}

}  // namespace

std::string branch_detail_text(const Record& b) {
    const Record s = member(b, "summary").is_object() ? member(b, "summary") : Record::object();
    auto m = [&](const char* k) { return fmt_money(number_of(summary_figure(s, k))); };
    auto word = [&](const char* k) {
        // A missing value and one whose text is empty both show as a dash, so the label before it
        // is never left hanging.
        const std::string v = text_of(summary_figure(s, k, "—"));
        return v.empty() ? std::string("—") : v;
    };
    const Record tp = summary_figure(s, "today_pay", Record::array()), mp = summary_figure(s, "month_pay", Record::array());
    const std::string name = field(b, "name");
    std::string t = (name.empty() ? "Filial" : name) + "\n\n";
    t += "Bu gün: " + m("today") + " — nağd " + fmt_money(detail_pay_part(tp, 0)) + ", kart " + fmt_money(detail_pay_part(tp, 1)) +
         ", nisyə " + fmt_money(detail_pay_part(tp, 2)) + "\n";
    t += "   mənfəət " + m("today_profit") + ", qaytarma " + m("today_refunds") + "\n";
    t += "Bu ay: " + m("month") + " — nağd " + fmt_money(detail_pay_part(mp, 0)) + ", kart " + fmt_money(detail_pay_part(mp, 1)) +
         ", mənfəət " + m("month_profit") + "\n";
    t += "Anbar dəyəri: " + m("stock_value") + " · mal sayı " + detail_count(s, "products") + "\n";
    t += "Firmalara borc: " + m("sup_debt") + " · müştərilərin nisyəsi " + m("cust_debt") + "\n";
    t += "Açıq növbə: " + detail_count(s, "open_shifts") + " · pik saat " + word("peak") + " · versiya " + word("version") +
         "\n\nBu günün ən çox satılanları:";
    const Record top = summary_figure(s, "top", Record::array());
    bool any = false;
    if (top.is_array())
        for (const Record& p : top) {
            if (!p.is_array() || p.size() < 2) continue;
            t += "\n  • " + text_of(p[0]) + " — " + fmt_money(number_of(p[1]));
            any = true;
        }
    if (!any) t += "\n  —";
    const Record out = summary_figure(s, "out_items", Record::array());
    if (out.is_array() && !out.empty()) {
        // The heading counts the whole list while at most 12 lines follow, so 20 items show (20)
        // above 12 lines. A malformed item still takes its line, with an empty name and a quantity
        // of 0.
        t += "\n\nQurtaran / az qalan (" + std::to_string(out.size()) + "):";
        for (std::size_t i = 0; i < out.size() && i < 12; ++i) {
            const Record& it = out[i];
            const bool list = it.is_array();
            t += "\n  • " + (list && it.size() > 1 ? text_of(it[1]) : std::string()) + " — " +
                 fmt_qty(list && it.size() > 2 ? it[2] : Record(0));
        }
    }
    return t;
}

}  // namespace varokan::app
