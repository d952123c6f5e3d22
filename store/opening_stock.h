// The receipts that bring a shop's opening stock into the program (the product and the
// model spreadsheet imports): numbered OPENING_STOCK_INVOICE and written for no supplier.
// Such a receipt is the stock the shop already held, not goods bought on credit: nothing of
// it is owed to anybody or left to pay, whatever its stored paid amount says.
//
// Threads: any thread; pure functions of the receipt record.
#pragma once

#include "store/record.h"

namespace varokan {

inline constexpr const char* OPENING_STOCK_INVOICE = "İLKİN-QALIQ";

// Whether `receipt` (a receipts row) is an opening-stock receipt: its number is
// OPENING_STOCK_INVOICE and it names no supplier's id.
bool is_opening_stock_receipt(const Record& receipt);

// What `receipt` leaves to pay: its total less what was paid with it, never below 0, as
// money; 0 for an opening-stock receipt.
double receipt_unpaid(const Record& receipt);

}  // namespace varokan
