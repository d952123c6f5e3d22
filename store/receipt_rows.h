// The lines of a goods receipt computed from what the caller passes, and writing a computed
// receipt: the shared steps of recording a receipt and of editing one.
//
// Threads: `receipt_rows` on any thread; `insert_receipt` on the store's thread, the window
// thread.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "store/record.h"

namespace varokan {

class DataStore;

// The state of one product the receipt is applied to.
struct GoodsState {
    std::string name;
    double stock = 0;
    double cost = 0;
};
using GoodsById = std::unordered_map<std::string, GoodsState>;

// One computed line: the product's cost and stock just before and just after it.
struct ReceiptRow {
    std::string product_id;
    std::string name;
    double quantity = 0;  // free units included, 3 decimals
    double cost = 0;      // purchase price per unit as entered, 4 decimals
    double gift = 0;      // free units within `quantity`
    double old_cost = 0;
    double new_cost = 0;  // weighted average, 4 decimals
    double old_stock = 0;
    double new_stock = 0;
    Record sale_price;    // as passed; null when none was
    double total = 0;     // (quantity - gift) × cost, as money
};

struct ReceiptRows {
    std::vector<ReceiptRow> rows;
    double total = 0;  // the sum of the line totals
};

// The decimals a receipt line's unit cost is kept to: enough for any cost a line total
// gives, few enough that a double holds them exactly.
inline constexpr int LINE_COST_PLACES = 10;

// Checks and computes the lines of `items` (a list of {product_id, quantity, cost,
// sale_price?, gift?}) against `by_id`, which is not changed; a product on several lines
// continues from the stock and cost its earlier line left. The first bad line is refused
// with a ValidationError carrying the user's message; nothing is written.
ReceiptRows receipt_rows(const Record& items, const GoodsById& by_id);

// The receipt's header as it is written.
struct ReceiptHeader {
    Record supplier;
    Record invoice_no;
    Record note;
    std::string user;
    std::string username;
    Record supplier_id;
    Record paid;
    Record created_at;  // null: now
    std::string location;
};

// Writes the receipt, its lines and each product's new stock, cost (and sale price where
// the line carries one above 0; the warehouse part for a "wh" receipt) and returns the new
// id. A refused paid amount is a ValidationError "Ödənildi: ...". Runs inside the caller's
// transaction and does not commit.
std::string insert_receipt(DataStore& store, const ReceiptRows& rows, const ReceiptHeader& head);

// Refuses with PermissionError a line that changes its product's sale price (by more than
// 0.004) when the store's actor has not the right to change prices.
void check_price_right(DataStore& store, const ReceiptRows& rows);

// Refuses with the ValidationError "Firma tapılmadı" a supplier id that names no supplier;
// no id (none or the empty text) is a receipt without a supplier.
void check_supplier_known(DataStore& store, const Record& supplier_id);

}  // namespace varokan
