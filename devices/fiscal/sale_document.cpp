/*
 * Turns a recorded sale into the document one of two registers expects and returns it with its
 * total. sale_document picks the path by the settings: azsmart_sale sums the converted lines,
 * while v2_sale lets build_sale make the document and fills in the payment shares if the sale was
 * stored without them. Both paths get what was paid in advance from prepaid_of.
 */
#include "devices/fiscal/sale_document.h"

#include <cctype>

#include "devices/fiscal/azsmart_document.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/v2_documents.h"
#include "store/money.h"
#include "store/payment_methods.h"

namespace varokan::fiscal {

namespace {

// Sale lines carry code type 1 on the API v2 register (refund lines 0).
constexpr int SALE_CODE_TYPE = 1;

std::string upper(std::string s) {
    // The cast is needed because std::toupper is undefined for negative values, which a plain char
    // can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Returns a copy, and an empty list when `items` is missing or not a list, so callers can iterate
// without checking. Take begin() and end() from one stored result, not from two calls.
Record lines_of(const Record& sale) {
    const Record& items = member(sale, "items");
    return items.is_array() ? items : Record::array();
}

SaleDocument azsmart_sale(const Record& sale, const Record& cfg) {
    const Record items = lines_of(sale);
    const Records lines = azs_items(Records(items.begin(), items.end()), tax_mode_of(cfg));
    // The total comes from the converted lines, in qəpik, not from the sale's own `total`: lines
    // of 1250 and 350 give 16.00.
    double qepik = 0;
    for (const Record& line : lines) qepik += _num(member(line, "itemAmount"));
    const double total = money(qepik / 100.0);
    Record card = member(sale, "card_part");
    if (card.is_null()) card = is_card_text(text_of(member(sale, "payment_method"))) ? total : 0.0;
    const Record doc = azs_doc(lines, member(sale, "cash_part"), card, member(sale, "credit_part"),
                               prepaid_of(sale), upper(text_of(member(sale, "id"))),
                               text_of(member(sale, "cashier")), text_of(member(cfg, "_dept")));
    return {doc, total};
}

SaleDocument v2_sale(const Record& sale, double vat_pct) {
    const Record lines = doc_items(lines_of(sale), vat_pct, SALE_CODE_TYPE);
    Record doc = build_sale(lines, member(sale, "total"), member(sale, "cash_part"),
                            member(sale, "card_part"), member(sale, "credit_part"),
                            member(sale, "cashier"), prepaid_of(sale));
    // A reference into doc, so the assignments below change the document that is returned.
    Record& data = doc["data"];
    const double sum = number_of(data["sum"]);
    // A sale stored without its parts is split by its payment method; what the prepayment
    // covers is left out, so that the shares still add up to the sum.
    if (member(sale, "cash_part").is_null() && member(sale, "card_part").is_null()) {
        // With a sum of 50.00 and a prepayment of 20.00, 30.00 is left to split.
        const double now_paid = money(sum - number_of(data["prepaymentSum"]));
        const PaySplit split =
            pay_split(now_paid, nullptr, nullptr, nullptr, text_of(member(sale, "payment_method")));
        data["cashSum"] = split.cash;
        data["cashlessSum"] = split.card;
        data["creditSum"] = split.credit;
        // Credit is not money received: 10 in cash, 15 by card and 5 on credit give 25.
        data["incomingSum"] = money(split.cash + split.card);
    }
    return {doc, sum};
}

}  // namespace

std::string tax_mode_of(const Record& cfg) {
    const std::string mode = text_of(member(cfg, "fiscal_tax"));
    return mode.empty() ? "edv" : mode;
}

double prepaid_of(const Record& sale) {
    // Both parts are rounded before adding, so the result matches the amounts as shown: 10.004 and
    // 5.004 give 15.00, where rounding only their sum would give 15.01. The outer rounding removes
    // what binary addition leaves.
    return money(money(_num(member(sale, "prepaid_part"))) + money(_num(member(sale, "gift_part"))));
}

SaleDocument sale_document(const Record& sale, const Record& cfg, double vat_pct) {
    if (FiscalManager::is_azs(cfg)) return azsmart_sale(sale, cfg);
    return v2_sale(sale, vat_pct);
}

}  // namespace varokan::fiscal
