#include "app/screens/receiving/cell_commit.h"


#include "app/kits/form_keys.h"
#include "app/screens/receiving/line_values.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

double read(const std::string& text) { return _num(text, 0.0).value_or(0.0); }

CellAnswer refused(std::string notice = "") { return CellAnswer{false, std::move(notice)}; }

CellAnswer markup(ReceivingLine& ln, std::optional<double> v) {
    const double cost = read(ln.cost);
    if (cost <= 0) return refused("Natsenka üçün əvvəlcə alış qiymətini yazın");
    if (!v || *v < -99 || *v > 1000) return refused();
    ln.price = plain_money(cost * (1 + *v / 100));
    return {true, ""};
}

CellAnswer line_total(ReceivingLine& ln, std::optional<double> v) {
    const std::optional<double> q = _num(ln.qty, 0.0);
    const double g = read(ln.gift);
    if (!v || *v < 0 || *v > MAX_AMOUNT || !q || *q == 0 || *q - g <= 0) return refused();
    ln.cost = cost_for_total(*v, *q - g);
    return {true, ""};
}

CellAnswer gift(ReceivingLine& ln, std::optional<double> v, const std::string& trimmed) {
    const double q = read(ln.qty);
    if (v && (*v < 0 || *v > q))
        return refused("Hədiyyə 0 ilə " + exact_num(q) + " arasında olmalıdır (Say-ın içindədir)");
    ln.gift = v && *v != 0 ? trimmed : "0";
    return {true, ""};
}

std::string* field_of(ReceivingLine& ln, const std::string& col) {
    if (col == "q") return &ln.qty;
    if (col == "c") return &ln.cost;
    if (col == "p") return &ln.price;
    return nullptr;
}

}  // namespace

std::string edit_initial(const ReceivingLine& ln, const std::string& col, std::optional<double> cost_total) {
    if (col == "g") return ln.gift == "0" ? "" : ln.gift;
    if (col == "t") return cost_total ? plain_money(*cost_total) : "";
    if (col == "m") {
        const double c = read(ln.cost), p = read(ln.price);
        return c > 0 && p > 0 ? exact_num(py_round((p - c) / c * 100, 1)) : "";
    }
    if (col == "q") return ln.qty;
    if (col == "c") return ln.cost;
    if (col == "p") return ln.price;
    return "";
}

std::string cost_for_total(double total, double units) {
    const double want = money(total);
    const double exact = total / units;
    for (int places = 4; places <= 10; ++places) {
        const double cost = py_round(exact, places);
        if (money(cost * units) == want) return exact_num(cost);
    }
    return exact_num(exact);
}

CellAnswer commit_cell(ReceivingLine& ln, const std::string& col, const std::string& text) {
    const std::string trimmed = trim(text);
    const std::optional<double> v = trimmed.empty() ? std::nullopt : _num(trimmed, std::nullopt);
    if (col == "m") return markup(ln, v);
    if (col == "t") return line_total(ln, v);
    if (col == "g") return gift(ln, v, trimmed);
    std::string* field = field_of(ln, col);
    if (!field || !v || *v < 0 || (col == "q" && *v == 0)) return refused();
    if (*v > (col == "q" ? MAX_QUANTITY : MAX_AMOUNT)) return refused();
    *field = trimmed;
    return {true, ""};
}

}  // namespace varokan::app
