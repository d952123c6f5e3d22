// Receipt count and payment share of today's sale lines.
#include "app/screens/dashboard/receipt_shares.h"

#include "store/payment_methods.h"

namespace varokan::app {

// Counts receipts and splits payments from the raw records: three sales and one refund line count
// as 3.
int _ncheck(const Record& sales) {
    int n = 0;
    if (sales.is_array())
        for (const Record& s : sales)
            if (!truth_of(member(s, "refund"))) ++n;
    return n;
}

double _part(const Record& sale, PaySide which) {
    const bool cash = which == PaySide::Cash;
    const Record& stored = member(sale, cash ? "cash_part" : "card_part");
    if (!stored.is_null()) return number_of(stored);
    const bool on_card = is_card_text(field(sale, "payment_method"));
    // True when the payment lies on the side asked for: a card sale of 50 without stored parts
    // gives Card 50, Cash 0.
    return on_card != cash ? number_of(member(sale, "total")) : 0.0;
}

}  // namespace varokan::app
