// The two rules every cash-desk figure rests on: how many receipts a list of today's sale
// lines holds, and how much of one sale was paid in cash and how much by card. They read
// sale records as the dashboard data lists them (`today_sales`: today's completed sales,
// then one negative line marked `refund` for each older sale refunded today) and keep
// nothing.
//
// Pure functions; any thread.
#pragma once

#include "store/record.h"

namespace varokan::app {

// How many of `sales` are receipts: the entries without a true `refund`. A refund line
// stands for a receipt of an earlier day; a receipt-less return (a completed sale with a
// negative total) is a receipt of today. Not a list: 0.
int _ncheck(const Record& sales);

// The side of a payment a share is asked for.
enum class PaySide { Cash, Card };

// The part of `sale` paid on `which` side: its stored `cash_part` or `card_part` when that
// is present and not null (a stored 0 stays 0); otherwise the whole `total` on the card
// side when the payment method is "Kart" or "Kartdan karta", and on the cash side for any
// other method or none. Each side is decided by itself.
double _part(const Record& sale, PaySide which);

}  // namespace varokan::app
