/*
 * Turns stored supplier payments and goods receipts into table rows and merges them into one list
 * ordered by timestamp. payment_list() builds the rows and, in step with them, the sort keys and
 * the sum; payments_footer() words its line from that result. Receipt rows carry a prefixed iid,
 * so both kinds can share one table and still be told apart by the iid alone.
 */
#include "app/screens/suppliers/payment_rows.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

std::string sort_key(const Record& r) { return field(r, "created_at"); }

}  // namespace

const ColumnDefs& payment_columns() {
    static const ColumnDefs cols{
        {"dt", "Tarix", 130, "w", false},  {"amt", "Məbləğ", 100, "e", false},
        {"m", "Növ", 90, "center", false}, {"src", "Mənbə", 110, "w", false},
        {"note", "Qeyd", 200, "w", true},  {"u", "İstifadəçi", 120, "w", false}};
    return cols;
}

std::string _dt(const Record& v) {
    const std::string text = text_of(v);
    if (text.empty()) return "";
    // Only strings are tried as times; a number or other value falls through to its cut text.
    const std::optional<WallTime> t = v.is_string() ? read_wall_time(text) : std::nullopt;
    if (!t) return cut_chars(text, 16);
    char out[32];
    std::snprintf(out, sizeof out, " %02d:%02d", t->hour, t->minute);
    return day_text(t->day) + out;
}

// The two limits meet at a total of 500, where both give 1500. Below that the added 1000 decides,
// so a total of 100 is marked above 1100; beyond it the factor does, so a total of 1000 is marked
// above 3000. An amount exactly on the limit is not marked.
bool big_paid(double paid, double total) { return paid > std::max(3 * total, total + 1000); }

TableRow payment_row(const Record& payment) {
    TableRow row;
    row.iid = field(payment, "id");
    row.values =
        Record::array({_dt(member(payment, "created_at")),
                       fmt_money(number_of(member(payment, "amount"))), field(payment, "method"),
                       field(payment, "receipt_id").empty() ? "ayrıca ödəniş" : "qaimə ilə",
                       field(payment, "note"), field(payment, "user")});
    return row;
}

TableRow receipt_row(const Record& receipt) {
    const double paid = number_of(member(receipt, "paid"));
    const double total = number_of(member(receipt, "total"));
    const std::string invoice = field(receipt, "invoice_no");
    TableRow row;
    row.iid = RECEIPT_IID + field(receipt, "id");
    row.values = Record::array({_dt(member(receipt, "created_at")), fmt_money(paid), "",
                                "qaimə № " + (invoice.empty() ? std::string("—") : invoice),
                                "qaimənin cəmi " + fmt_money(total), field(receipt, "user")});
    if (big_paid(paid, total)) row.tags = {BIG_TAG};
    return row;
}

bool is_receipt_iid(const std::string& iid) { return iid.rfind(RECEIPT_IID, 0) == 0; }

std::string receipt_id_of(const std::string& iid) {
    // An iid without the prefix comes back unchanged; "r:17" gives "17".
    return is_receipt_iid(iid) ? iid.substr(std::char_traits<char>::length(RECEIPT_IID)) : iid;
}

PaymentList payment_list(const Records& payments, const Records& receipts) {
    PaymentList list;
    std::vector<TableRow> rows;
    Texts keys;
    const size_t shown = std::min(payments.size(), PAYMENTS_SHOWN);
    // With 2001 payments the first 2000 are shown and summed and the list is marked as cut;
    // receipts are not limited.
    list.cut = payments.size() > PAYMENTS_SHOWN;
    for (size_t i = 0; i < shown; ++i) {
        rows.push_back(payment_row(payments[i]));
        keys.push_back(sort_key(payments[i]));
        list.sum += number_of(member(payments[i], "amount"));
    }
    for (const Record& r : receipts) {
        rows.push_back(receipt_row(r));
        keys.push_back(sort_key(r));
        list.sum += number_of(member(r, "paid"));
        // receipt_row() sets a tag only for a big amount, so a tag on the row just added means
        // one.
        list.any_big = list.any_big || !rows.back().tags.empty();
    }
    // Sorting indices keeps rows and keys paired by position. Keys are compared as text, so an
    // empty one is the smallest and lands last.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] > keys[b]; });
    for (size_t i : order) list.rows.push_back(std::move(rows[i]));
    return list;
}

std::string payments_footer(const PaymentList& list) {
    std::string line =
        std::to_string(list.rows.size()) + " ödəniş, cəmi " + fmt_money(money(list.sum));
    if (list.cut)
        line += "   •   yalnız ən yeni " + std::to_string(PAYMENTS_SHOWN) +
                " firma ödənişi göstərilir və cəmlənir";
    if (list.any_big) line += "   •   qırmızı — qaimənin cəmindən çox böyük, yoxlayın";
    return line;
}

}  // namespace varokan::app
