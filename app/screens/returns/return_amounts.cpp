#include "app/screens/returns/return_amounts.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <cmath>
#include <stdexcept>

#include "app/kits/form_keys.h"
#include "app/kits/text_format.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/sale_writer.h"

namespace varokan::app {

namespace {

// A stored value that says nothing: null or the empty text.
bool empty_value(const Record& v) { return v.is_null() || (v.is_string() && v.get<std::string>().empty()); }

double quantity_of(const Record& line) { return number_of(member(line, "quantity")); }

// The minus of an amount, never -0.0 (which a receipt would print as "-0.00").
double minus(double v) { return v == 0 ? 0.0 : -v; }

// The returned part of a line: its quantity q and the share f of the line it makes.
struct Share {
    size_t index;
    double q, f;
};

// The lines asked back with a positive quantity whose stored quantity is neither 0 nor
// empty, in line order.
std::vector<Share> shares_of(const Record& items, const Record& qty) {
    std::vector<Share> out;
    if (!items.is_array()) return out;
    for (size_t i = 0; i < items.size(); ++i) {
        const double q = number_of(member(qty, std::to_string(i)));
        const Record& stored = member(items[i], "quantity");
        if (!(q > 0) || empty_value(stored) || number_of(stored) == 0) continue;
        out.push_back({i, q, std::min(1.0, q / number_of(stored))});
    }
    return out;
}

// A box line goes to the fiscal register as boxes at the box price (`fiscal`): its returned
// part is that share of the boxes, taken up to the next thousandth of a box (the register's
// quantity step), so that the boxes at the box price never come to less than the amount paid
// back. The share is read to 6 decimals first, so a whole number of boxes stays whole.
void share_boxes(Record& line, double f) {
    Record& box = line["fiscal"];
    if (!box.is_object() || f >= 1.0) return;
    const double boxes = number_of(member(box, "qty"));
    if (!(boxes > 0)) return;
    box["qty"] = std::ceil(round_places(boxes * f * 1000, 6)) / 1000;
}

}  // namespace

double return_line_amount(const Record& line) {
    const Record& net = member(line, "net");
    if (!empty_value(net)) return number_of(net);
    return number_of(member(line, "price")) * quantity_of(line);
}

std::optional<double> typed_return_qty(const std::string& text) {
    const std::optional<double> q = _num(text, 0.0);
    if (!q || !std::isfinite(*q)) return std::nullopt;
    return q;
}

std::string whole_qty_text(const Record& line) {
    const double q = quantity_of(line);
    const std::string compact = fmt_qty(q);
    const std::optional<double> back = typed_return_qty(compact);
    if (back && std::fabs(*back - q) <= RETURN_QTY_SLACK) return compact;
    char buf[40];
    for (int digits = 7; digits <= 17; ++digits) {  // the shortest form that reads back
        std::snprintf(buf, sizeof buf, "%.*g", digits, q);
        if (typed_return_qty(buf) == q) break;
    }
    return buf;
}

bool return_qty_fits(double q, const Record& line) {
    return q >= 0 && q <= quantity_of(line) + RETURN_QTY_SLACK;
}

std::optional<double> return_sum(const Record& items, const std::vector<std::string>& texts) {
    double sum = 0.0;
    const size_t n = items.is_array() ? std::min(items.size(), texts.size()) : 0;
    for (size_t i = 0; i < n; ++i) {
        const Record& line = items[i];
        const std::optional<double> q = typed_return_qty(texts[i]);
        if (!q || !return_qty_fits(*q, line)) return std::nullopt;
        const double sold = quantity_of(line);
        if (sold != 0) sum += return_line_amount(line) * *q / sold;
    }
    return sum;
}

std::string return_amount_text(double sum) {
    return "Müştəriyə qaytarılacaq:  " + fmt_money(money(sum));
}

Record return_qty_map(const std::vector<std::string>& texts) {
    Record qty = Record::object();
    for (size_t i = 0; i < texts.size(); ++i)
        qty[std::to_string(i)] = typed_return_qty(texts[i]).value_or(0.0);
    return qty;
}

bool any_returned(const Record& qty) {
    if (!qty.is_object()) return false;
    return std::any_of(qty.begin(), qty.end(), [](const Record& q) { return number_of(q) > 0; });
}

Record refunded_lines(const Record& items, const Record& qty) {
    Record out = Record::array();
    for (const Share& s : shares_of(items, qty)) {
        Record line = items[s.index];
        line["quantity"] = round_places(s.q, 3);
        line["net"] = money(return_line_amount(items[s.index]) * s.f);
        if (line.contains("fiscal")) share_boxes(line, s.f);
        out.push_back(std::move(line));
    }
    return out;
}

Record return_lines(const Record& items, const Record& qty) {
    Record out = Record::array();
    for (const Share& s : shares_of(items, qty)) {
        const Record& sold = items[s.index];
        Record line = sold;
        line["quantity"] = minus(round_places(s.q, 3));
        line["net"] = minus(money(return_line_amount(sold) * s.f));
        line["discount"] = minus(money(number_of(member(sold, "discount")) * s.f));
        out.push_back(std::move(line));
    }
    return out;
}

Record return_receipt(const Record& sale, const Record& lines, double returned,
                      const std::string& cashier, TimePoint at) {
    double gross = 0.0, discount = 0.0;
    for (const Record& line : lines) {
        const Record& price = member(line, "price");
        if (empty_value(price)) throw std::invalid_argument("return line without a price");
        gross += std::fabs(number_of(price) * quantity_of(line));
        discount += std::fabs(number_of(member(line, "discount")));
    }
    Record rr = sale.is_object() ? sale : Record::object();
    rr["items"] = lines;
    rr["total"] = minus(money(returned));
    rr["status"] = "completed";
    rr["created_at"] = iso_micro(at);
    rr["cashier"] = cashier;
    rr["subtotal"] = minus(money(gross));
    rr["discount"] = minus(money(discount));
    rr["line_discount"] = rr["discount"];
    rr["cart_discount"] = 0;
    rr["bonus_used"] = 0;
    rr["bonus_earned"] = 0;
    rr["cash_part"] = nullptr;
    rr["card_part"] = nullptr;
    rr["credit_part"] = 0;
    return rr;
}

std::string partial_refund_id(const std::string& sale_id, TimePoint at) {
    return sale_id + "-p" + format_local(at, "%H%M%S");
}

std::string return_done_text(const Record& sale, const Record& fresh, double returned) {
    const std::string stock = "Mallar stoka qaytarıldı.";
    const double old_credit = money(number_of(member(sale, "credit_part")));
    if (old_credit > 0.004) {
        const double off = money(old_credit - number_of(member(fresh, "credit_part")));
        const double paid = money(returned - off);
        return "Borcdan silindi: " + fmt_money(off) + "\nMüştəriyə pul qaytarılacaq: " +
               fmt_money(paid) + "\n" + stock;
    }
    return "Müştəriyə qaytarılacaq: " + fmt_money(returned) + "\n" + stock;
}

double return_cash_out(const Record& sale, const Record& fresh) {
    try {
        const double kept = fresh.is_object() ? cash_and_card_parts(fresh).cash_part : 0.0;
        return money(cash_and_card_parts(sale).cash_part - kept);
    } catch (const std::exception&) {
        return 0.0;  // a record without a readable total: no drawer rather than no receipt
    }
}

}  // namespace varokan::app
