/*
 * Turns the texts typed into a receipt line into figures and into the ten cells of its table row.
 * `recv_line_figures` reads and checks the numbers, and `recv_row_values` formats its result or,
 * when there is none, shows the line as wrong. The small text helpers serve both the cells and the
 * typing on the table, where they tell a number from other text and count characters.
 */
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
    // Without a point the zeros belong to the number: 100 must not become 1.
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative value printed as "-0.00" would otherwise end as "-0".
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

// Tries 0 to 10 decimals and takes the first text that reads back as the same double: 2.5 fails as
// a whole number and stops at "2.5". A value such as 1/3 never matches and is cut to ten decimals.
std::string exact_num(double v) {
    if (v == 0) return "0";  // also -0
    for (int places = 0; places <= 10; ++places) {
        const std::string s = fixed(v, places);
        if (std::strtod(s.c_str(), nullptr) == v) return strip_zeros(s);
    }
    return strip_zeros(fixed(v, 10));
}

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

// Counts the bytes that are not UTF-8 continuation bytes, so "ə", two bytes long, is one
// character.
std::size_t char_count(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char b : text)
        if ((b & 0xC0) != 0x80) ++n;
    return n;
}

// None when the quantity is not above zero, a number is negative where checked, or the gift
// exceeds the quantity. With 10 units, 2 of them free, at a cost of 5 and a price of 6, the cost
// total is 40, the unit cost 4 and the sale total 60.
std::optional<LineFigures> recv_line_figures(const ReceivingLine& ln) {
    const double q = read(ln.qty), c = read(ln.cost), g = read(ln.gift), s = read(ln.price);
    if (q <= 0 || c < 0 || g < 0 || g > q) return std::nullopt;
    LineFigures f;
    // The free part is not paid for; its units still sell.
    f.cost_total = money((q - g) * c);
    f.unit_cost = g != 0 ? f.cost_total / q : c;
    // A line price of zero falls back to the product's own price.
    f.sale_price = s != 0 ? s : figure(member(ln.product, "price"));
    f.sale_total = money(q * f.sale_price);
    // Rounded a little, so that a cost of 85 and a price of 100 make exactly 15 %.
    if (f.sale_price != 0 && f.unit_cost != 0)
        f.margin = py_round((f.sale_price - f.unit_cost) / f.sale_price * 100, 9);
    return f;
}

RowValues recv_row_values(std::size_t n, const ReceivingLine& ln, const PctText& pct) {
    const Record& p = ln.product;
    const std::string number = std::to_string(n), name = text_of(member(p, "name"));
    const std::string barcode = or_dash(text_of(member(p, "barcode"))), stock = stock_text(p);
    RowValues out;
    const std::optional<LineFigures> f = recv_line_figures(ln);
    if (!f) {
        // The typed texts are shown as they are, so the user can find the mistake. `cost_total`
        // stays empty, which is how `line_sums` knows the line is wrong.
        out.values = {number, name, barcode, stock, ln.qty, ln.cost, "—", ln.price, "səhv", or_dash(ln.gift)};
        out.tags = {"bad"};
        return out;
    }
    std::string margin = "—";
    if (f->margin) {
        margin = pct ? pct(f->unit_cost, f->sale_price) : "—";
        // 15 % and up is "ok", 0 up to 15 is "lo", a loss is "bad". A loss still has its cost
        // total, so unlike a wrong line it does not spoil the sums.
        out.tags = {*f->margin >= 15 ? "ok" : *f->margin >= 0 ? "lo" : "bad"};
    }
    const double g = read(ln.gift);
    out.values = {number, name, barcode, stock, exact_num(read(ln.qty)), exact_num(read(ln.cost)), margin, ln.price,
                  plain_money(f->cost_total), g != 0 ? exact_num(g) : "—"};
    out.cost_total = f->cost_total;
    out.sale_total = f->sale_total;
    return out;
}

}  // namespace varokan::app
