/*
 * Turns a priced cart into the figures of a return by flipping signs, without touching the store
 * or the till. `_return_cart_finish` passes the lines and extra fields built here to `add_sale`,
 * and writes the audit text only once that call has succeeded. Callers hand in positive amounts
 * throughout; the negation happens here, once.
 */
#include "app/screens/pos/return_record.h"

#include "app/receipts/receipt_fields.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// Bonuses at or below this are nothing to take back.
constexpr double BONUS_TOLERANCE = 0.004;

// The negative of a stored money figure; never -0.0.
double negated(const Record& v) { return money(-money(v)); }

}  // namespace

Records return_lines(const Records& items, const Cart& cart) {
    Records lines;
    lines.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Record line = items[i];
        line["quantity"] = -number_of(member(line, "quantity"), 0.0);
        line["discount"] = negated(member(line, "discount"));
        line["net"] = negated(member(line, "net"));
        // Pairing is by index alone, so `items` must be in the order of `cart`. An item past the
        // cart's end gets a null cost.
        const Record& cost = i < cart.size() ? member(cart[i].product.record, "cost") : Record::value_type();
        // Erasing the key also removes a cost the priced item may have carried.
        if (cost.is_null())
            line.erase("cost");
        else
            line["cost"] = cost;
        lines.push_back(std::move(line));
    }
    return lines;
}

Record return_extra(const Record& totals, const PaymentResult& paid, const std::string& terminal,
                    const std::string& seller, double seller_bonus) {
    // A payment of 10 in cash and 8 by card is stored as -10 and -8. Without a seller the bonus is
    // zero, whatever was passed.
    return Record{{"subtotal", negated(member(totals, "subtotal"))},
                  {"line_discount", negated(member(totals, "line_discount"))},
                  {"cart_discount", negated(member(totals, "cart_discount"))},
                  {"discount", negated(member(totals, "discount"))},
                  {"terminal", terminal},
                  {"seller", seller},
                  {"cashier_bonus", seller.empty() ? 0.0 : money(-money(seller_bonus))},
                  {"cash_part", money(-money(paid.cash))},
                  {"card_part", money(-money(paid.card))}};
}

std::string return_audit_text(std::size_t lines, double amount, const std::string& method,
                              double discount, const std::string& seller, double seller_bonus) {
    std::string text =
        std::to_string(lines) + " mal, " + receipt::amount(amount) + " ₼ • " + method;
    if (money(discount) != 0.0) text += " • endirim " + receipt::amount(discount) + " ₼";
    if (seller.empty()) return text;
    text += " • satıcı " + seller;
    // The minus sign is part of the text, so the bonus must arrive positive.
    if (seller_bonus > BONUS_TOLERANCE)
        text += ", bonusdan −" + receipt::amount(seller_bonus) + " ₼";
    return text;
}

}  // namespace varokan::app
