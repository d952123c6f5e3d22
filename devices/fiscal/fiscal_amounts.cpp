/*
 * Turns loosely typed sale values into the numbers of a fiscal document: register lines, VAT
 * groups and payment shares. Values are read in two ways: _num and _r2 take what they cannot read
 * as 0, while _money and vat_percent_of throw. doc_items checks the VAT percent, then takes each
 * line through quantity_and_price and register_line; vat_amounts expects the lines that doc_items
 * returns. pay_split stands apart and needs only the document's total and the recorded shares.
 */
#include "devices/fiscal/fiscal_amounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "devices/fiscal/fiscal_error.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::fiscal {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; returns how many there were.
size_t skip_digits(const std::string& s, size_t& i) {
    const size_t from = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    return i - from;
}

// True when `s` is exactly: sign? (digits [. digits?] | . digits) (e|E sign? digits)?
bool is_plain_decimal(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = skip_digits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits += skip_digits(s, i);
    }
    // The digits on both sides of the point are counted together, so "5." and ".5" pass, while "."
    // and "+" fail here.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent without digits, such as "1e+", is refused as a whole, where strtod would
        // stop early and return 1.
        if (skip_digits(s, i) == 0) return false;
    }
    return i == s.size();
}

// The number written in `text`, or nothing when it is not plain decimal notation or does
// not fit a finite double.
bool parse_decimal(const std::string& text, double& out) {
    const std::string s = trim_ascii(text);
    // The notation is checked before strtod runs, because strtod also accepts "0x10" and "inf" and
    // ignores text after a number.
    if (!is_plain_decimal(s)) return false;
    const double d = std::strtod(s.c_str(), nullptr);
    // "1e999" is valid notation but overflows to infinity. `out` is written only on success, so a
    // caller's starting value survives a failure.
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// The line's product name as the line carries it, for refusals.
std::string line_name(const Record& line) {
    const std::string name = text_of(member(line, "name"));
    return name.empty() ? "Mal" : name;
}

// Quantity and unit price of a line; a box line goes as boxes at the box price.
void quantity_and_price(const Record& line, double& q, double& price) {
    q = py_round(_num(member(line, "quantity")), 3);
    price = _r2(member(line, "price"));
    const Record& box = member(line, "fiscal");
    // Without a box record that has a positive `qty`, the unit values set above stay in force.
    if (!box.is_object() || box.empty()) return;
    const double boxes = _num(member(box, "qty"));
    if (boxes <= 0) return;
    // Quantity and price are replaced together, since boxes at the unit price would give a wrong
    // gross. A line of 24 pieces at 0.50 with a box `qty` of 2 and `price` of 6.00 goes as 2 at
    // 6.00.
    q = py_round(boxes, 3);
    price = _r2(member(box, "price"));
}

// The line's amount after discount: `net` when the line has one, else its gross amount.
// Refused when it is above the gross amount or below zero.
double net_of(const Record& line, double full) {
    const Record& net_value = member(line, "net");
    if (net_value.is_null()) return full;
    const double net = _r2(net_value);
    // A net equal to the gross passes and gives a discount of 0.
    if (net > full)
        throw FiscalError("Vergi kassası üçün sətir düzgün deyil: \"" + line_name(line) +
                          "\" — endirimli məbləğ (" + plain_money(net) +
                          " ₼) tam məbləğdən (" + plain_money(full) + " ₼) böyükdür");
    if (net < 0)
        throw FiscalError("Vergi kassası üçün sətir düzgün deyil: \"" + line_name(line) +
                          "\" — məbləğ mənfidir (" + plain_money(net) + " ₼)");
    return net;
}

std::string item_code(const Record& line) {
    std::string code = text_of(member(line, "barcode"));
    if (code.empty()) code = text_of(member(line, "product_id"));
    if (code.empty()) code = "0";
    return cut_chars(code, 40);
}

Record register_line(const Record& line, double vat_pct, int code_type, double q, double price) {
    // With price 2.50, quantity 3 and net 7.00, the gross is 7.50, the discount 0.50 and the sum
    // 7.00.
    const double full = _money(price * q);
    const double net = net_of(line, full);
    const double discount = std::max(0.0, money(full - net));
    // The sum is worked out from the gross and the discount, not copied from the net, so that the
    // three figures sent for a line fit together.
    const double item_sum = money(full - discount);
    const Record& vat = member(line, "vat");
    // Only a numeric 0 exempts the line; a missing `vat` or the text "0" gets the document's
    // percent.
    const bool exempt = vat.is_number() && vat.get<double>() == 0.0;
    std::string name = text_of(member(line, "name"));
    if (name.empty()) name = "Mal";
    Record out = Record::object();
    out["itemName"] = cut_chars(name, 120);
    out["itemCodeType"] = code_type;
    out["itemCode"] = item_code(line);
    out["itemQuantityType"] = 0;
    out["itemQuantity"] = q;
    out["itemPrice"] = price;
    out["itemSum"] = item_sum;
    out["itemVatPercent"] = exempt ? 0.0 : vat_pct;
    out["discount"] = discount;
    return out;
}

}  // namespace

double _num(const Record& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_number()) {
        const double d = v.get<double>();
        // Infinity and NaN become 0 here, so callers can compare and round the result without a
        // check of their own.
        return std::isfinite(d) ? d : 0.0;
    }
    double d = 0.0;
    if (v.is_string() && parse_decimal(v.get_ref<const std::string&>(), d)) return d;
    return 0.0;
}

double _r2(const Record& v) { return py_round(_num(v), 2); }

double _money(double v) {
    // An amount that is not finite stops the document here, where _num would turn it into 0.
    if (!std::isfinite(v)) throw std::invalid_argument("amount is not a finite number");
    return money(v);
}

double _money(const Record& v) {
    // A boolean ends in the exception below, although _num reads true as 1.
    if (v.is_number() && !v.is_boolean()) return _money(v.get<double>());
    double d = 0.0;
    if (v.is_string() && parse_decimal(v.get_ref<const std::string&>(), d)) return _money(d);
    throw std::invalid_argument("amount is neither a number nor numeric text: " + v.dump());
}

double vat_percent_of(const Record& v) {
    // NaN stands for "not read yet". It stays for other types and for unreadable text, so the
    // single check below refuses these together with percents out of range.
    double d = NAN;
    if (v.is_number() && !v.is_boolean()) d = v.get<double>();
    if (v.is_string()) {
        std::string s = v.get_ref<const std::string&>();
        // parse_decimal accepts only a point, so the comma is replaced, on a copy that leaves the
        // caller's value as it was.
        std::replace(s.begin(), s.end(), ',', '.');
        if (!parse_decimal(s, d)) d = NAN;
    }
    if (!std::isfinite(d) || d < 0 || d > 100)
        throw FiscalError(
            "ƏDV faizi düzgün deyil: 0 ilə 100 arasında rəqəm yazın (məsələn 18 və ya 18,5)");
    return d;
}

Record doc_items(const Record& items, const Record& vat_pct, int code_type) {
    // The percent is checked before the lines are looked at, so a wrong setting is reported even
    // when there is nothing to sell.
    const double vat = vat_percent_of(vat_pct);
    Record out = Record::array();
    if (!items.is_array()) return out;
    for (const Record& line : items) {
        if (!line.is_object()) throw std::invalid_argument("a sale line is not a record");
        // The quantity is rounded before the test: 0.0004 becomes 0 and the line is dropped. The
        // line's own quantity decides this, even when its box record has a positive `qty`.
        if (py_round(_num(member(line, "quantity")), 3) <= 0) continue;
        double q = 0.0, price = 0.0;
        quantity_and_price(line, q, price);
        out.push_back(register_line(line, vat, code_type, q, price));
    }
    return out;
}

Record vat_amounts(const Record& items) {
    Record groups = Record::array();
    for (const Record& line : items) {
        const double pct = line.at("itemVatPercent").get<double>();
        const double sum = line.at("itemSum").get<double>();
        // Comparing doubles exactly works here because doc_items copies each percent from one
        // setting or writes 0, and does not calculate it.
        auto group = std::find_if(groups.begin(), groups.end(), [pct](const Record& g) {
            return g["vatPercent"].get<double>() == pct;
        });
        if (group == groups.end()) {
            groups.push_back(Record{{"vatSum", money(sum)}, {"vatPercent", pct}});
        } else {
            (*group)["vatSum"] = money((*group)["vatSum"].get<double>() + sum);
        }
    }
    return groups;
}

PaySplit pay_split(const Record& total_value, const Record& /*cash*/, const Record& card_value,
                   const Record& credit_value, const std::string& method) {
    const double total = _r2(total_value);
    double card = 0.0;
    // Null and 0 differ: 0 is a recorded share of nothing, and `method` is then not consulted.
    if (card_value.is_null()) {
        card = is_card_text(method) ? total : 0.0;
    } else {
        card = _r2(card_value);
    }
    // std::clamp needs an upper bound that is not below the lower one, so a negative total gives a
    // room of 0. A total of −5.00 then has no card or credit share and −5.00 in cash.
    const double room = std::max(total, 0.0);
    card = std::clamp(card, 0.0, room);
    const double left = std::max(py_round(total - card, 2), 0.0);
    const double credit = std::clamp(_r2(credit_value), 0.0, left);
    PaySplit split;
    split.card = card;
    split.credit = credit;
    // With total 10.00, card 7.00 and credit 5.00, 3.00 is left after the card, credit is cut to
    // 3.00 and cash is 0. Rounding removes the binary residue of the two subtractions.
    split.cash = py_round((total - card) - credit, 2);
    return split;
}

}  // namespace varokan::fiscal
