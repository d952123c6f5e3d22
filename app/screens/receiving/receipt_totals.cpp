/*
 * Turns the lines' quantity, cost, price and gift fields into money sums and store items. One
 * field that _num cannot read makes the whole answer nullopt, not a partial figure, so callers
 * must test it before use. receipt_totals builds on line_sum, while receipt_items reads the fields
 * itself.
 */
#include "app/screens/receiving/receipt_totals.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/kits/form_keys.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

// 10 pieces, 2 of them free, at 1.50 give (10 - 2) * 1.50 = 12.00.
std::optional<double> line_sum(const ReceivingLine& ln) {
    const auto qty = _num(ln.qty);
    const auto cost = _num(ln.cost);
    const auto gift = _num(ln.gift);
    if (!qty || !cost || !gift) return std::nullopt;
    // The free part of the quantity costs nothing, as the store counts it.
    return money((*qty - *gift) * *cost);
}

std::optional<ReceiptTotals> receipt_totals(const ReceivingLines& lines) {
    ReceiptTotals t;
    for (const ReceivingLine& ln : lines) {
        const auto sum = line_sum(ln);
        const auto qty = _num(ln.qty);
        const auto price = _num(ln.price);
        // A sum exists only if the quantity was readable, so this test also covers `*qty` below.
        // The sale total counts the free pieces too.
        if (!sum || !price) return std::nullopt;
        t.purchase += *sum;
        t.sale += money(*qty * *price);
    }
    // Rounded again, since adding rounded line sums brings back binary noise.
    t.purchase = money(t.purchase);
    t.sale = money(t.sale);
    t.lines = lines.size();
    return t;
}

bool _looks_barcode(const std::string& text) {
    const std::string t = trim(text);
    // Taken as unsigned char because isdigit is undefined for negative values, which the bytes of
    // non-ASCII letters can be.
    return t.size() >= 8 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<Record> receipt_items(const ReceivingLines& lines) {
    Record items = Record::array();
    for (const ReceivingLine& ln : lines) {
        const auto qty = _num(ln.qty);
        const auto cost = _num(ln.cost);
        const auto price = _num(ln.price);
        const auto gift = _num(ln.gift);
        if (!qty || !cost || !price || !gift) return std::nullopt;
        Record item{{"product_id", member(ln.product, "id")},
                    {"quantity", round_places(*qty, 3)},
                    {"cost", *cost},
                    {"sale_price", *price == 0 ? Record() : Record(*price)}};
        // Rounded before the test, so a gift of 0.0004 counts as none.
        const double g = round_places(*gift, 3);
        if (g != 0) item["gift"] = g;
        items.push_back(std::move(item));
    }
    return items;
}

std::string confirmed_banner(const std::string& invoice_no, std::size_t items, double total,
                             std::size_t changed_prices) {
    std::string out = "✓ Qaimə " + (invoice_no.empty() ? std::string() : "№ " + invoice_no) + " təsdiqləndi — " +
                      std::to_string(items) + " mal, " + fmt_money(total);
    if (changed_prices)
        out += "  •  satış qiyməti dəyişən " + std::to_string(changed_prices) +
               " mal var — etiket: Məhsullar → seçib «Etiket»";
    return out;
}

}  // namespace varokan::app
