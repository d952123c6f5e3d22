// The texts of the reports screen's head: the five summary cards of a period (turnover,
// profit, sales, goods sold, discount) and the payment strip under them, from the period's
// summary record and its goods rows. Pure functions; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// The accent of a card: none (main text colour) or one of the colour constants.
enum class CardAccent { none, emerald, teal, amber };

struct SummaryCard {
    std::string title, value, sub;
    CardAccent accent = CardAccent::none;
};

// The five cards, left to right. A summary without one of its required fields (revenue,
// sales_count, profit, discount, refund_count, refund_total, cash, card) throws
// std::runtime_error; the optional ones count 0 when missing or empty.
std::vector<SummaryCard> summary_cards(const Record& sm, const Records& prods);

// The payment strip's (label, value) pairs, in order: cash and card with their shares of
// the turnover, card to card and credit only when not zero, the bonus written and the cost.
std::vector<std::pair<std::string, std::string>> payment_pairs(const Record& sm);

}  // namespace varokan::app
