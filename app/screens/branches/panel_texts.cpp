#include "app/screens/branches/panel_texts.h"

#include <algorithm>
#include <cmath>

#include "store/money.h"
#include "store/quantity_text.h"

namespace varokan::app {

Record summary_figure(const Record& summary, const std::string& key, const Record& fallback) {
    const Record& v = member(summary, key);
    if (v.is_null() || !truth_of(v) || ((v.is_array() || v.is_object()) && v.empty())) return fallback;
    return v;
}

Record week_of(const Record& branch) {
    const Record w = summary_figure(member(branch, "summary"), "week", Record::array());
    return w.is_array() ? w : Record::array();
}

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

std::optional<StockWarning> stock_warning(
    const Record& branches, const std::string& own_bid,
    const std::function<std::optional<Record>(const std::string& barcode)>& product_of) {
    if (!branches.is_array()) return std::nullopt;
    for (const Record& b : branches) {
        if (field(b, "bid") == own_bid) continue;
        const Record items = summary_figure(member(b, "summary"), "out_items", Record::array());
        if (!items.is_array()) continue;
        for (const Record& item : items) {
            if (!item.is_array() || item.size() < 4) continue;
            const std::string code = text_of(item[0]);
            if (code.empty()) continue;
            const std::optional<Record> mine = product_of(code);
            if (!mine) continue;
            const double spare = number_of(member(*mine, "stock")) - std::max(0.0, number_of(member(*mine, "min_stock")));
            const double need = std::max(1.0, number_of(item[3]) - number_of(item[2]));
            const double qty = std::round(std::min(spare, need) * 1000.0) / 1000.0;
            if (qty <= 0) continue;
            return StockWarning{b, field(*mine, "id"), field(*mine, "name"), qty};
        }
    }
    return std::nullopt;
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
