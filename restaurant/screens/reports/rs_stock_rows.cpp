#include "restaurant/screens/reports/rs_stock_rows.h"

#include <cmath>

#include "restaurant/restaurant_look.h"
#include "restaurant/screens/reports/rs_report_texts.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/stock_history_limit.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

double stock_figure(const Record& r, const char* key) { return number_of(member(r, key)); }

std::string plural_of(const std::string& kind) {
    for (const auto& [key, label] : RS_KIND_PLURAL)
        if (key == kind) return label;
    return "";
}

bool kind_shown(const std::string& kind, const std::string& label) {
    for (const std::string& k : RS_STOCKED)
        if (k == kind) return label == "Hamısı" || plural_of(k) == label;
    return false;
}

// The cost sum of a movement field over the rows.
double cost_sum(const Records& rows, const char* key) {
    double sum = 0;
    for (const Record& r : rows) sum += stock_figure(r, key) * stock_figure(r, "cost");
    return sum;
}

}  // namespace

Texts rs_stock_kind_labels() {
    Texts labels = {"Hamısı"};
    for (const std::string& k : RS_STOCKED) labels.push_back(plural_of(k));
    return labels;
}

std::string rs_stock_num(double v, bool is_signed) {
    if (std::fabs(v) < 1e-9) return is_signed ? "\u2014" : "0";
    return is_signed ? rs_signed(v) : fmt_qty(py_round(v, 3));
}

bool rs_stock_visible(const Record& row, const std::string& kind_label, bool moved_only,
                      const std::string& search) {
    if (!kind_shown(field(row, "kind"), kind_label)) return false;
    if (moved_only && !truth_of(member(row, "moved"))) return false;
    const std::string q = pylower(trim(search));
    if (q.empty()) return true;
    return nmatch(q, member(row, "name")) ||
           pylower(field(row, "category")).find(q) != std::string::npos;
}

Records rs_stock_visible_rows(const Records& rows, const std::string& kind_label, bool moved_only,
                              const std::string& search) {
    Records out;
    for (const Record& r : rows)
        if (rs_stock_visible(r, kind_label, moved_only, search)) out.push_back(r);
    return out;
}

app::ColumnDefs rs_stock_report_columns() {
    return {{"name", "Ad", 200, "w", true},          {"unit", "Vahid", 56, "center", false},
            {"open", "Əvvəl", 80, "e", false},       {"in", "Mədaxil", 80, "e", false},
            {"sale", "Satışla", 80, "e", false},     {"wo", "Silinmə", 80, "e", false},
            {"ret", "Qaytarma", 80, "e", false},     {"inv", "İnvent. ±", 80, "e", false},
            {"close", "Son", 80, "e", false},        {"value", "Son dəyər", 100, "e", false}};
}

app::TableRow rs_stock_row(const Record& r) {
    const double close = stock_figure(r, "close");
    return {field(r, "id"),
            Record::array({field(r, "name"), field(r, "unit"), rs_stock_num(stock_figure(r, "open"), false),
                           rs_stock_num(stock_figure(r, "in"), true),
                           rs_stock_num(stock_figure(r, "sale"), true),
                           rs_stock_num(stock_figure(r, "writeoff"), true),
                           rs_stock_num(stock_figure(r, "return"), true),
                           rs_stock_num(stock_figure(r, "inventory"), true), rs_stock_num(close, false),
                           fmt_money(stock_figure(r, "value"))}),
            close < 0 ? Texts{"red"} : Texts{}};
}

std::vector<RsStat> rs_stock_cards(const Records& visible) {
    double value = 0;
    for (const Record& r : visible) value += stock_figure(r, "value");
    const double writeoff = cost_sum(visible, "writeoff");
    return {{fmt_money(cost_sum(visible, "in")), "mədaxil (indiki maya ilə)", ""},
            {fmt_money(-cost_sum(visible, "sale") + 0.0), "satışla silinən", ""},
            {fmt_money(-writeoff + 0.0), "silinmə", money(writeoff) != 0 ? BRICK : ""},
            {fmt_money(cost_sum(visible, "inventory")), "inventarizasiya ±", ""},
            {fmt_money(value), "son qalığın dəyəri", ""}};
}

RsSheet rs_stock_sheet(const Records& visible) {
    RsSheet sheet{"Stok hərəkəti",
                  {"Ad", "Kateqoriya", "Növ", "Vahid", "Əvvəl", "Mədaxil", "Satışla", "Silinmə",
                   "Qaytarma", "İnventarizasiya", "Son", "Maya", "Son dəyər"},
                  {},
                  {11, 12}};
    for (const Record& r : visible) {
        app::Cells cells = {field(r, "name"), field(r, "category"), plural_of(field(r, "kind")),
                            field(r, "unit")};
        for (const char* key : {"open", "in", "sale", "writeoff", "return", "inventory", "close", "cost", "value"})
            cells.push_back(stock_figure(r, key));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

app::ColumnDefs rs_history_columns() {
    return {{"at", "Tarix", 110, "w", false},
            {"kind", "Hərəkət", 150, "w", false},
            {"doc", "Sənəd / yemək", 200, "w", true},
            {"qty", "Miqdar", 90, "e", false},
            {"bal", "Qalıq", 90, "e", false}};
}

std::string rs_history_period_line(const Record& row, Day start, Day end) {
    return day_text(start) + " \u2013 " + day_text(add_days(end, -1)) + "   \u00b7   əvvəl " +
           fmt_qty(member(row, "open")) + "  \u2192  son " + fmt_qty(member(row, "close")) + " " +
           field(row, "unit");
}

RsHistory rs_history(const Record& row, const Records& movements) {
    RsHistory out;
    out.cut = movements.size() >= RS_HISTORY_LIMIT;
    double balance = stock_figure(row, "open");
    if (out.cut) {
        balance = stock_figure(row, "close");
        for (const Record& m : movements) balance -= stock_figure(m, "qty");
    }
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const Record& m = movements[i];
        const double qty = stock_figure(m, "qty");
        balance += qty;
        const std::string kind = field(m, "kind");
        const bool red = qty < 0 && kind.find("Silinmə") != std::string::npos;
        out.rows.push_back({std::to_string(i),
                            Record::array({rs_dt(member(m, "at")), kind, field(m, "doc"), rs_signed(qty),
                                           fmt_qty(py_round(balance, 3) + 0.0)}),
                            red ? Texts{"red"} : Texts{}});
    }
    return out;
}

}  // namespace varokan::restaurant
