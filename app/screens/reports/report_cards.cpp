// The summary cards' and the payment strip's texts.
#include "app/screens/reports/report_cards.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/kits/text_format.h"
#include "store/money.h"

namespace varokan::app {

namespace {

double card_required(const Record& sm, const char* key) {
    if (!sm.is_object() || !sm.contains(key))
        throw std::runtime_error(std::string("report summary without ") + key);
    return number_of(sm[key], 0.0);
}

// A missing, null or empty optional field counts 0.
double card_optional(const Record& sm, const char* key) {
    return number_of(member(sm, key), 0.0);
}

std::string card_whole(double v) { return std::to_string(static_cast<long long>(v)); }

// " (75%)" of an amount in the turnover; "" for no turnover.
std::string strip_share(double amount, double revenue) {
    if (revenue == 0) return "";
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.0f%%)", amount / revenue * 100);
    return buf;
}

}  // namespace

std::vector<SummaryCard> summary_cards(const Record& sm, const Records& prods) {
    const double revenue = card_required(sm, "revenue");
    const double count = card_required(sm, "sales_count");
    const double profit = card_required(sm, "profit");
    const double discount = card_required(sm, "discount");
    const double refunds = card_required(sm, "refund_count");
    const double refund_total = card_required(sm, "refund_total");
    card_required(sm, "cash");
    card_required(sm, "card");
    const double bonus_used = card_optional(sm, "bonus_used");
    double qty = 0;
    for (const Record& p : prods) {
        if (!p.is_object() || !p.contains("qty")) throw std::runtime_error("goods row without qty");
        qty += number_of(p["qty"], 0.0);
    }
    char markup[64];
    std::snprintf(markup, sizeof markup, "natsenka %.1f%%", card_optional(sm, "markup") * 100);
    std::string returns = "qaytarma: " + card_whole(refunds);
    if (refunds != 0) returns += " · " + fmt_money(refund_total);
    return {
        {"Dövriyyə", fmt_money(revenue),
         "satış (endirimsiz) " + fmt_money(card_optional(sm, "subtotal")), CardAccent::emerald},
        {"Mənfəət", fmt_money(profit), markup, CardAccent::teal},
        {"Satış sayı", card_whole(count) + " çek", returns, CardAccent::none},
        {"Satılan mal", fmt_qty(qty), std::to_string(prods.size()) + " növ", CardAccent::none},
        {"Endirim", fmt_money(std::max(0.0, discount)),
         bonus_used != 0 ? "bonusla ödəniş: " + fmt_money(bonus_used) : "dövriyyədən çıxılıb",
         CardAccent::amber},
    };
}

std::vector<std::pair<std::string, std::string>> payment_pairs(const Record& sm) {
    const double revenue = card_required(sm, "revenue");
    const double cash = card_required(sm, "cash"), card = card_required(sm, "card");
    const double c2c = card_optional(sm, "c2c"), credit = card_optional(sm, "credit");
    std::vector<std::pair<std::string, std::string>> pairs{
        {"💵 Nağd", fmt_money(cash) + strip_share(cash, revenue)},
        {"💳 Kart", fmt_money(card) + strip_share(card, revenue)}};
    if (c2c != 0) pairs.emplace_back("KA", fmt_money(c2c));
    if (credit != 0) pairs.emplace_back("👥 Nisyə", fmt_money(credit) + strip_share(credit, revenue));
    pairs.emplace_back("⭐ Yazılan bonus", fmt_money(card_optional(sm, "bonus_earned")));
    pairs.emplace_back("Maya dəyəri", fmt_money(card_optional(sm, "cost")));
    return pairs;
}

}  // namespace varokan::app
