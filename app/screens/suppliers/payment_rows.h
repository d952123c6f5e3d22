// The rows of a supplier's payments window, without a window: separate supplier payments
// and the amounts paid with goods receipts, newest first, each as a table row, with the
// count and sum of the footer line.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// The supplier payments one fill shows at most; the window reads one more to know whether
// the list was cut.
inline constexpr size_t PAYMENTS_SHOWN = 2000;
// The iid prefix of a receipt row; a payment row's iid is the payment's id.
inline constexpr const char* RECEIPT_IID = "r:";
// The table tag of a suspiciously large receipt amount.
inline constexpr const char* BIG_TAG = "big";

// Tarix, Məbləğ, Növ, Mənbə, Qeyd, İstifadəçi.
const ColumnDefs& payment_columns();

// A stored timestamp as "dd.mm.yyyy HH:MM" (a date alone at 00:00); a value that is no ISO
// date or date-time as its text cut to 16 characters; null or empty as "". Never throws.
std::string _dt(const Record& v);

// A receipt's paid amount far above its total: more than three times the total and more
// than the total plus 1000 manat.
bool big_paid(double paid, double total);

TableRow payment_row(const Record& payment);
TableRow receipt_row(const Record& receipt);

bool is_receipt_iid(const std::string& iid);
// The receipt id of a receipt row's iid.
std::string receipt_id_of(const std::string& iid);

struct PaymentList {
    std::vector<TableRow> rows;  // newest first
    double sum = 0;              // of every row shown
    bool any_big = false;
    bool cut = false;  // more supplier payments exist than are shown
};

// The rows of `payments` (newest first, as the store lists them; only the first
// PAYMENTS_SHOWN are shown, more mark the list as cut) and of `receipts`, sorted by their
// timestamps from the newest, equal ones keeping payments before receipts and rows
// without a timestamp last.
PaymentList payment_list(const Records& payments, const Records& receipts);

// "N ödəniş, cəmi X ₼", then the notes on a cut list and on marked rows.
std::string payments_footer(const PaymentList& list);

}  // namespace varokan::app
