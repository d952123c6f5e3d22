// The smart reorder: for each product sold in the last 30 days, what to buy so that its
// stock covers the days the question names.
#include <algorithm>
#include <cmath>
#include <map>

#include "analytics/analysis_text.h"
#include "analytics/question_days.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"

namespace varokan::analytics {

using smart::_q;
using smart::_r;

namespace {

int cover_days(const std::string& q) {
    const auto named = days_named(q, true);
    const int days = named ? named->first * (named->second ? 7 : 1) : 14;
    return std::clamp(days, 3, 120);
}

bool sold_by_measure(const std::string& unit) {
    return unit == "kq" || unit == "litr" || unit == "metr";
}

// Piece goods are ordered whole, a fraction above 0.0001 taking one more piece.
double order_quantity(double need, const std::string& unit) {
    if (sold_by_measure(unit)) return number_of(_r(need, 2));
    const double whole = std::floor(need);
    return need - whole > 0.0001 ? whole + 1 : whole;
}

struct LastSupplier {
    Record sid;
    std::string firm;  // the supplier's present name, else the one typed on the receipt
};

// Each product's latest supplier, read once for all products: joined to the product table
// in the database, the grouped table was worked out again for every product (seconds for
// 50,000 goods).
std::map<std::string, LastSupplier> last_suppliers(DataStore& st) {
    std::map<std::string, LastSupplier> out;
    for (const SmartRow& r : _q(st, smart::LAST_SUP +
                                        "SELECT ls.pid, ls.sid, COALESCE(sp.name, ls.sname, '') "
                                        "FROM ls LEFT JOIN suppliers sp ON sp.id = ls.sid"))
        out[text_of(r[0])] = {r[1], text_of(r[2])};
    return out;
}

struct OrderRow {
    double days;
    SmartRow row;
};

}  // namespace

SmartResult rep_order(DataStore& st, const std::string& q, const std::optional<NamedParty>& sup) {
    const int cover = cover_days(q);
    const DailyRates rate = _daily_rate(st, 30);
    const std::map<std::string, LastSupplier> last = last_suppliers(st);
    std::vector<OrderRow> out;
    double total = 0;
    for (const SmartRow& p :
         _q(st, "SELECT id, name, stock, cost, unit FROM products WHERE archived = 0")) {
        const auto from = last.find(text_of(p[0]));
        if (sup && (from == last.end() || text_of(from->second.sid) != text_of(sup->id))) continue;
        const auto it = rate.find(text_of(p[0]));
        const double r = it == rate.end() ? 0 : it->second;
        if (r <= 0) continue;
        const double stock = number_of(p[2]);
        const double need = r * cover - stock;
        if (need <= 0.0001) continue;
        const double qty = order_quantity(need, text_of(p[4]));
        const double amount = qty * number_of(p[3]);
        total += amount;
        const Record days = stock > 0 ? _r(stock / r, 1) : Record(0);
        out.push_back({number_of(days),
                       {p[1], from == last.end() ? Record("") : Record(from->second.firm), _r(r, 2), _r(stock, 3), days, qty, money_cell(amount)}});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const OrderRow& a, const OrderRow& b) { return a.days < b.days; });
    SmartResult res;
    res.title = "Ağıllı sifariş — " + (sup ? sup->name : std::string("bütün firmalar")) + " (" +
                std::to_string(cover) + " günlük ehtiyat)";
    res.cols = {"Mal", "Firma", "Gündə satılır", "Qalıq", "Neçə günə çatır", "Sifariş et",
                "Təxmini ₼"};
    for (OrderRow& o : out) res.rows.push_back(std::move(o.row));
    res.order = true;
    res.supplier_id = sup ? sup->id : Record();
    res.supplier = sup ? sup->name : "";
    res.note = res.rows.empty()
                   ? "Sifariş lazım olan mal yoxdur (qalıq kifayətdir və ya son 30 gündə satış "
                     "olmayıb)."
                   : "Cəmi təxmini: " + amount_text(total) +
                         " ₼ · son 30 günün satışına görə hesablanıb. Başqa müddət üçün yazın: "
                         "«… 30 günlük sifariş».";
    return res;
}

}  // namespace varokan::analytics
