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

// `n` ASCII digits of `s` from `at` as a number, or -1.
int digits(const std::string& s, size_t at, size_t n) {
    if (at + n > s.size()) return -1;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

struct Stamp {
    int y, mo, d, h = 0, mi = 0;
};

// "YYYY-MM-DD", optionally followed by "T" or a space and "HH", "HH:MM", "HH:MM:SS" or
// "HH:MM:SS.f" (one to six digits): the forms the store and older data write.
bool read_stamp(const std::string& s, Stamp& out) {
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
    out = {digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2)};
    if (out.y < 1 || out.mo < 0 || out.d < 0 || !valid_date(out.y, out.mo, out.d)) return false;
    if (s.size() == 10) return true;
    if ((s[10] != 'T' && s[10] != ' ') || s.size() < 13) return false;
    out.h = digits(s, 11, 2);
    if (out.h < 0 || out.h > 23) return false;
    if (s.size() == 13) return true;
    if (s[13] != ':' || (out.mi = digits(s, 14, 2)) < 0 || out.mi > 59) return false;
    if (s.size() == 16) return true;
    const int sec = s[16] == ':' ? digits(s, 17, 2) : -1;
    if (sec < 0 || sec > 59) return false;
    if (s.size() == 19) return true;
    const size_t frac = s.size() - 20;
    return s[19] == '.' && frac >= 1 && frac <= 6 && digits(s, 20, frac) >= 0;
}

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
    Stamp t{};
    if (!v.is_string() || !read_stamp(text, t)) return cut_chars(text, 16);
    char out[32];
    std::snprintf(out, sizeof out, "%02d.%02d.%04d %02d:%02d", t.d, t.mo, t.y, t.h, t.mi);
    return out;
}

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
    return is_receipt_iid(iid) ? iid.substr(std::char_traits<char>::length(RECEIPT_IID)) : iid;
}

PaymentList payment_list(const Records& payments, const Records& receipts) {
    PaymentList list;
    std::vector<TableRow> rows;
    Texts keys;
    const size_t shown = std::min(payments.size(), PAYMENTS_SHOWN);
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
        list.any_big = list.any_big || !rows.back().tags.empty();
    }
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
