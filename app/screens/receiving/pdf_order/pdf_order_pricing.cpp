/*
 * Prices the lines of a parsed clothing order and turns them into summary texts, table columns and
 * table rows, keeping no state between calls. give_single_sizes has to run before the table is
 * built, because columns and rows both follow the size list it completes. price_lines then answers
 * one LinePrice per line at the same position, and order_row and pricing_summary rely on that
 * pairing. A row's id is its line's position too, so a chosen table row leads straight back to its
 * line.
 */
#include "app/screens/receiving/pdf_order/pdf_order_pricing.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/kits/text_format.h"
#include "app/screens/receiving/line_values.h"
#include "clothing/store/geyim_store.h"
#include "store/editions.h"
#include "store/money.h"

namespace varokan::app {

namespace {

bool blank_char(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

double order_total(const std::vector<pdf::PdfOrderRow>& rows) {
    double sum = 0;
    for (const pdf::PdfOrderRow& r : rows) sum += r.qty * r.price;
    return sum;
}

}  // namespace

// Lines that already have sizes are left as they are, so a second call changes nothing. sum_sizes
// is set along with the size, otherwise order_row would mark the line as disagreeing with its
// pieces.
void give_single_sizes(pdf::PdfOrder& doc) {
    bool single = false;
    for (pdf::PdfOrderRow& r : doc.rows) {
        if (r.sizes.empty()) {
            r.sizes[clothing::GY_ONE] = r.qty;
            r.sum_sizes = r.qty;
        }
        if (r.sizes.count(clothing::GY_ONE)) single = true;
    }
    // Without this entry the quantity would have no column to appear in; the search keeps the size
    // from being listed twice.
    if (single && std::find(doc.sizes.begin(), doc.sizes.end(), clothing::GY_ONE) == doc.sizes.end())
        doc.sizes.push_back(clothing::GY_ONE);
}

std::vector<std::string> order_models(const std::vector<pdf::PdfOrderRow>& rows) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const pdf::PdfOrderRow& r : rows)
        if (seen.insert(r.model).second) out.push_back(r.model);
    return out;
}

int auto_named_models(const std::vector<pdf::PdfOrderRow>& rows) {
    std::set<std::string> named;
    for (const pdf::PdfOrderRow& r : rows)
        if (r.auto_model) named.insert(r.model);
    return static_cast<int>(named.size());
}

std::string order_summary(const std::string& file_name, const pdf::PdfOrder& doc, const std::string& cur) {
    double pieces = 0;
    for (const pdf::PdfOrderRow& r : doc.rows) pieces += r.qty;
    std::string line = "📄  " + file_name + "   ·   " + std::to_string(order_models(doc.rows).size()) +
                       " model, " + std::to_string(doc.rows.size()) + " rəng, " + fmt_qty(pieces) +
                       " ədəd   ·   cəmi " + money_text(order_total(doc.rows), {.group = ','}) + " " + cur;
    // Runs over the finished line, so a comma in the file name becomes a blank as well as those
    // between thousands: "12,345" reads "12 345".
    std::replace(line.begin(), line.end(), ',', ' ');
    return line;
}

// "12,5" gives 12.5, while "1,234.5" becomes "1.234.5", which is not one number, and gives `d`.
double entry_number(const std::string& text, double d) {
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');
    std::size_t a = 0, b = s.size();
    while (a < b && blank_char(s[a])) ++a;
    while (b > a && blank_char(s[b - 1])) --b;
    s = s.substr(a, b - a);
    if (s.empty()) return d;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be the number; infinities and "nan" are no prices.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return d;
    return v;
}

std::vector<LinePrice> price_lines(const std::vector<pdf::PdfOrderRow>& rows, const PricingInputs& in) {
    std::vector<LinePrice> out;
    out.reserve(rows.size());
    for (const pdf::PdfOrderRow& r : rows) {
        LinePrice p;
        // With price 10, rate 1.7, extra cost 10 % and markup 100 % the cost is 10 * 1.7 * 1.1 =
        // 18.70 and the sale price 37.40, or 37 in whole manat.
        p.cost = money((r.price * in.rate) * (1 + in.ship / 100));
        const double sale = p.cost * (1 + in.mk / 100);
        p.sale = in.whole ? round_places(sale, 0) : money(sale);
        out.push_back(p);
    }
    return out;
}

ColumnDefs order_columns(const std::vector<std::string>& sizes, const std::string& cur) {
    ColumnDefs cols{{"m", "Model", 130, "w", false}, {"c", "Rəng", 170, "w", true}};
    // Size columns are named by position, s0, s1 and so on; order_row must push its values in this
    // same order.
    for (std::size_t i = 0; i < sizes.size(); ++i) cols.push_back({"s" + std::to_string(i), sizes[i], 48, "center", false});
    cols.push_back({"q", "Say", 60, "e", false});
    cols.push_back({"pc", "Alış " + cur, 80, "e", false});
    cols.push_back({"pa", "Alış ₼", 80, "e", false});
    cols.push_back({"sp", "Satış ₼", 80, "e", false});
    return cols;
}

TableRow order_row(std::size_t i, const pdf::PdfOrderRow& r, const LinePrice& p,
                   const std::vector<std::string>& sizes) {
    TableRow row;
    row.iid = std::to_string(i);
    row.values = Record::array({r.model, r.color});
    // A size the line lacks still pushes an empty cell, or the later values would slide under the
    // wrong columns.
    for (const std::string& s : sizes) {
        const auto at = r.sizes.find(s);
        row.values.push_back(at == r.sizes.end() || at->second == 0 ? "" : fmt_qty(at->second));
    }
    row.values.push_back(fmt_qty(r.qty));
    // The order's own price is written in full: a price is never cut to a few digits.
    row.values.push_back(exact_num(r.price));
    row.values.push_back(plain_money(p.cost));
    row.values.push_back(plain_money(p.sale));
    if (r.price == 0 || std::fabs(r.qty - r.sum_sizes) > 0.001) row.tags.push_back("warn");
    return row;
}

std::string pricing_summary(const std::vector<pdf::PdfOrderRow>& rows, const std::vector<LinePrice>& prices) {
    double cost = 0, sale = 0;
    int zero = 0;
    // The totals multiply the rounded unit prices, so they agree with the prices shown in the
    // table. The count looks at the order's own price: a missing rate makes the costs 0 but adds
    // nothing to it.
    for (std::size_t i = 0; i < rows.size() && i < prices.size(); ++i) {
        cost += rows[i].qty * prices[i].cost;
        sale += rows[i].qty * prices[i].sale;
        if (rows[i].price == 0) ++zero;
    }
    std::string text = "Alış cəmi ≈ " + fmt_money(money(cost)) + "   ·   satış dəyəri ≈ " + fmt_money(money(sale));
    if (zero > 0)
        text += "   ·   ⚠ " + std::to_string(zero) + " sətirdə qiymət 0-dır (qırmızı) — qəbuldan sonra düzəldin";
    return text;
}

std::string struck_line(const std::vector<std::string>& struck) {
    if (struck.empty()) return "";
    std::string text = "✂ Üstündən xətt çəkilib, sayılmadı: ";
    for (std::size_t i = 0; i < struck.size() && i < 6; ++i) text += (i ? ";  " : "") + struck[i];
    return text;
}

}  // namespace varokan::app
