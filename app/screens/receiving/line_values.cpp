#include "app/screens/receiving/line_values.h"

#include <cstdio>
#include <cstdlib>

#include "app/kits/form_keys.h"
#include "store/money.h"

namespace varokan::app {

namespace {

std::string fixed(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

std::string strip_zeros(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

double read(const std::string& text) { return _num(text, 0.0).value_or(0.0); }

// A stored figure of the product record: a number, or a text that reads as one; else 0.
double figure(const Record& v) {
    if (v.is_number()) return v.get<double>();
    return v.is_string() ? read(v.get<std::string>()) : 0.0;
}

std::string or_dash(const std::string& text) { return text.empty() ? "—" : text; }

// The stock with the unit, and " ⚖" for goods sold by weight.
std::string stock_text(const Record& p) {
    std::string out = exact_num(figure(member(p, "stock")));
    const std::string unit = text_of(member(p, "unit"));
    if (!unit.empty()) out += " " + unit;
    const Record& weighed = member(p, "weighed");
    if ((weighed.is_boolean() && weighed.get<bool>()) || (weighed.is_number() && weighed.get<double>() != 0))
        out += " ⚖";
    return out;
}

}  // namespace

std::string exact_num(double v) {
    if (v == 0) return "0";  // also -0
    for (int places = 0; places <= 10; ++places) {
        const std::string s = fixed(v, places);
        if (std::strtod(s.c_str(), nullptr) == v) return strip_zeros(s);
    }
    return strip_zeros(fixed(v, 10));
}

std::string two_dec(double v) { return fixed(money(v), 2); }

bool starts_number(const std::string& text) {
    if (text.empty()) return false;
    const char c = text[0];
    return (c >= '0' && c <= '9') || c == '.' || c == ',';
}

std::string number_chars(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') out += c;
    return out;
}

std::size_t char_count(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char b : text)
        if ((b & 0xC0) != 0x80) ++n;
    return n;
}

RowValues recv_row_values(std::size_t n, const ReceivingLine& ln, const PctText& pct) {
    const Record& p = ln.product;
    const double q = read(ln.qty), c = read(ln.cost), g = read(ln.gift), s = read(ln.price);
    const std::string number = std::to_string(n), name = text_of(member(p, "name"));
    const std::string barcode = or_dash(text_of(member(p, "barcode"))), stock = stock_text(p);
    RowValues out;
    if (q <= 0 || c < 0 || g < 0 || g > q) {
        out.values = {number, name, barcode, stock, ln.qty, ln.cost, "—", ln.price, "səhv", or_dash(ln.gift)};
        out.tags = {"bad"};
        return out;
    }
    // The free part is not paid for; its units still sell.
    const double tot = money((q - g) * c);
    const double unit = g != 0 ? tot / q : c;
    const double product_price = figure(member(p, "price"));
    const double sp = s != 0 ? s : product_price;
    std::string margin = "—";
    if (sp != 0 && unit != 0) {
        // Rounded a little, so that a cost of 85 and a price of 100 make exactly 15 %.
        const double pct_value = py_round((sp - unit) / sp * 100, 9);
        margin = pct ? pct(unit, sp) : "—";
        out.tags = {pct_value >= 15 ? "ok" : pct_value >= 0 ? "lo" : "bad"};
    }
    out.values = {number, name, barcode, stock, exact_num(q), exact_num(c), margin, ln.price, two_dec(tot),
                  g != 0 ? exact_num(g) : "—"};
    out.cost_total = tot;
    out.sale_total = money(q * sp);
    return out;
}

}  // namespace varokan::app
