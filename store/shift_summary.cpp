// The X/Z figures of one shift: how its sales were paid, what was refunded, what moved
// in and out of the drawer, and the cash the drawer should hold. Read only; every call
// sums the stored rows afresh. Figures are rounded as money (half up to the qəpik), and
// sums are taken in the order the figures are defined, so that a stored
// summary and a fresh one of the same rows agree to the qəpik.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/partial_returns.h"
#include "store/payment_methods.h"
#include "store/receiptless_return.h"

namespace varokan {
namespace {

// The SQL condition of a sale paid card to card (the word is a constant of ours).
std::string c2c_sale_sql() {
    return "payment_method = '" + payment_method_text(PaymentMethod::CardToCard) + "'";
}
bool card_word(const Record& method) { return is_method_text(text_of(method), PaymentMethod::Card); }
double num(const Record& row, const char* key) { return number_of(member(row, key)); }
int64_t count(const Record& row, const char* key) {
    return static_cast<int64_t>(number_of(member(row, key)));
}

// The shift's own figures need its id and opening cash; anything else is not a shift.
const Record& required(const Record& shift, const char* key) {
    const Record& v = member(shift, key);
    if (v.is_null() || v.is_object() || v.is_array())
        throw ValidationError("Növbənin məlumatı natamamdır");
    return v;
}

double opening_cash_of(const Record& shift) {
    const double cash = number_of(required(shift, "opening_cash"), NAN);
    if (!std::isfinite(cash)) throw ValidationError("Növbənin açılış məbləği rəqəm deyil");
    return cash;
}

// Sales recorded in the shift: the standing ones by payment part, the refunded ones, and
// the returns without a receipt. The payment parts and the discount and bonus sums take
// the returns in with their minus (the money went back out of this shift), while the
// counts of sales leave them out and the return figures count them.
Record shift_sales(Database& db, const std::string& s) {
    const std::string sale = STANDING_SALE_SQL;
    const std::string ret = RECEIPTLESS_RETURN_SQL;
    return db.query_one(
        "SELECT "
        "SUM(CASE WHEN " + sale + " THEN 1 ELSE 0 END) AS n, "
        "TOTAL(CASE WHEN status = 'completed' THEN cash_part END) AS cash, "
        "TOTAL(CASE WHEN status = 'completed' THEN card_part END) AS card, "
        "TOTAL(CASE WHEN status = 'completed' THEN credit_part END) AS credit, "
        "SUM(CASE WHEN " + sale + " AND credit_part > 0 THEN 1 ELSE 0 END) AS n_credit, "
        "SUM(CASE WHEN " + sale + " AND cash_part <> 0 THEN 1 ELSE 0 END) AS n_cash, "
        "SUM(CASE WHEN " + sale + " AND card_part <> 0 THEN 1 ELSE 0 END) AS n_card, "
        "TOTAL(CASE WHEN status = 'completed' AND " + c2c_sale_sql() + " "
        "THEN card_part END) AS c2c, "
        "SUM(CASE WHEN " + sale + " AND " + c2c_sale_sql() + " "
        "THEN 1 ELSE 0 END) AS n_c2c, "
        "TOTAL(CASE WHEN status = 'completed' THEN discount END) AS discount, "
        "TOTAL(CASE WHEN status = 'completed' THEN bonus_used END) AS bonus_used, "
        "TOTAL(CASE WHEN status = 'completed' THEN bonus_earned END) AS bonus_earned, "
        "TOTAL(CASE WHEN status = 'completed' THEN cashier_bonus END) AS cashier_bonus, "
        "SUM(CASE WHEN status = 'refunded' THEN 1 ELSE 0 END) AS n_refunded, "
        "TOTAL(CASE WHEN status = 'refunded' THEN total END) AS refunded, "
        "SUM(CASE WHEN " + ret + " THEN 1 ELSE 0 END) AS n_returned, "
        "TOTAL(CASE WHEN " + ret + " THEN -total END) AS returned "
        "FROM sales WHERE shift_id = ?",
        {s});
}

// Sales of other shifts (or of none) refunded in this one.
Record old_refunds(Database& db, const std::string& s) {
    return db.query_one(
        "SELECT COUNT(*) AS n, TOTAL(cash_part) AS cash, TOTAL(card_part) AS card, "
        "TOTAL(credit_part) AS credit FROM sales "
        "WHERE status = 'refunded' AND refund_shift_id = ? AND COALESCE(shift_id, '') <> ?",
        {s, s});
}

// Prepaid and gift-card parts of the sales made or refunded in the shift.
Record prepaid_and_gift_parts(Database& db, const std::string& s) {
    return db.query_one(
        "SELECT "
        "TOTAL(CASE WHEN status = 'completed' AND shift_id = ?1 THEN prepaid_part END) AS prepaid, "
        "TOTAL(CASE WHEN status = 'refunded' AND refund_shift_id = ?1 THEN prepaid_part END) "
        "AS prepaid_back, "
        "TOTAL(CASE WHEN status = 'completed' AND shift_id = ?1 THEN gift_part END) AS gift_in, "
        "TOTAL(CASE WHEN status = 'refunded' AND refund_shift_id = ?1 "
        "AND COALESCE(shift_id, '') <> ?1 THEN gift_part END) AS gift_out "
        "FROM sales WHERE shift_id = ?1 OR refund_shift_id = ?1",
        {s});
}

// Count and sum of one table's rows of the shift, by a fixed condition.
Record count_and_sum(Database& db, const std::string& table_and_condition, const Params& params) {
    return db.query_one("SELECT COUNT(*) AS n, TOTAL(amount) AS amount FROM " + table_and_condition,
                        params);
}

struct DebtPaid {
    double cash = 0, card = 0;
    int64_t count = 0;
};

DebtPaid debt_paid(Database& db, const std::string& s) {
    DebtPaid out;
    for (const Record& g : db.query("SELECT method, COUNT(*) AS n, TOTAL(amount) AS amount "
                                    "FROM customer_payments WHERE shift_id = ? GROUP BY method",
                                    {s})) {
        const std::optional<PaymentMethod> method = payment_method_of(text_of(g["method"]));
        if (method == PaymentMethod::Cash) out.cash = money(num(g, "amount"));
        if (method == PaymentMethod::Card) out.card = money(num(g, "amount"));
        out.count += count(g, "n");
    }
    return out;
}

struct Deposits {
    double in_cash = 0, in_card = 0, out_cash = 0, out_card = 0;
    int64_t count = 0;
};

// Reservation deposits taken in the shift, handed back in it, and the cash given back
// when a reservation was sold in it for less than its deposit.
Deposits deposits(Database& db, const std::string& s) {
    Deposits d;
    for (const Record& g : db.query("SELECT deposit_method AS method, COUNT(*) AS n, "
                                    "TOTAL(deposit) AS amount FROM reservations "
                                    "WHERE shift_id = ? AND deposit > 0 GROUP BY deposit_method",
                                    {s})) {
        (card_word(g["method"]) ? d.in_card : d.in_cash) += num(g, "amount");
        d.count += count(g, "n");
    }
    for (const Record& g :
         db.query("SELECT deposit_method AS method, TOTAL(deposit) AS amount FROM reservations "
                  "WHERE close_shift_id = ? AND status = 'refunded' GROUP BY deposit_method",
                  {s}))
        (card_word(g["method"]) ? d.out_card : d.out_cash) += num(g, "amount");
    d.out_cash += number_of(db.scalar(
        "SELECT TOTAL(returned) FROM reservations WHERE close_shift_id = ? AND status = 'sold'",
        {s}));
    d.in_cash = money(d.in_cash);
    d.in_card = money(d.in_card);
    d.out_cash = money(d.out_cash);
    d.out_card = money(d.out_card);
    return d;
}

struct GiftSold {
    double cash = 0, card = 0;
    int64_t count = 0;
};

// Gift cards sold in the shift less those taken back in it, by how they were paid.
GiftSold gift_sold(Database& db, const std::string& s) {
    double sell_cash = 0, sell_card = 0, unsell_cash = 0, unsell_card = 0;
    GiftSold out;
    for (const Record& g : db.query("SELECT kind, method, COUNT(*) AS n, TOTAL(amount) AS amount "
                                    "FROM gift_card_moves WHERE shift_id = ? "
                                    "AND kind IN ('sell', 'unsell') GROUP BY kind, method",
                                    {s})) {
        const bool sell = text_of(g["kind"]) == "sell";
        const bool card = card_word(g["method"]);
        double& total = sell ? (card ? sell_card : sell_cash) : (card ? unsell_card : unsell_cash);
        total += num(g, "amount");
        if (sell) out.count += count(g, "n");
    }
    out.cash = money(sell_cash - unsell_cash);
    out.card = money(sell_card - unsell_card);
    return out;
}

// Seller bonus of the shift's standing sales per person (the seller, else the cashier),
// largest first.
Record seller_bonus(Database& db, const std::string& s) {
    Record list = Record::array();
    for (const Record& g :
         db.query("SELECT COALESCE(NULLIF(seller, ''), cashier, '') AS person, COUNT(*) AS n, "
                  "TOTAL(cashier_bonus) AS bonus FROM sales "
                  "WHERE shift_id = ? AND status = 'completed' AND cashier_bonus > 0 "
                  "GROUP BY person ORDER BY bonus DESC, person COLLATE reading",
                  {s}))
        list.push_back({{"seller", text_of(g["person"])},
                        {"count", count(g, "n")},
                        {"bonus", money(num(g, "bonus"))}});
    return list;
}

}  // namespace

void count_returns_of_stored_summary(Database& db, Record& shift) {
    Record& summary = shift["summary"];
    if (!summary.is_object() || summary.contains("return_count")) return;
    const std::string closed_at = text_of(member(shift, "closed_at"));
    if (closed_at.empty()) return;
    const std::string ret = RECEIPTLESS_RETURN_SQL;
    const Record r = db.query_one(
        "SELECT COUNT(*) AS n, TOTAL(-total) AS amount, "
        "SUM(CASE WHEN cash_part <> 0 THEN 1 ELSE 0 END) AS n_cash, "
        "SUM(CASE WHEN card_part <> 0 THEN 1 ELSE 0 END) AS n_card, "
        "SUM(CASE WHEN credit_part > 0 THEN 1 ELSE 0 END) AS n_credit, "
        "SUM(CASE WHEN " + c2c_sale_sql() + " THEN 1 ELSE 0 END) AS n_c2c "
        "FROM sales WHERE shift_id = ? AND created_at <= ? AND " + ret,
        {text_of(member(shift, "id")), closed_at});
    const int64_t n = count(r, "n");
    if (n == 0) return;
    const auto less = [&](const char* key, const char* by) {
        summary[key] = count(summary, key) - count(r, by);
    };
    less("sales_count", "n");
    less("cash_count", "n_cash");
    less("card_count", "n_card");
    less("credit_count", "n_credit");
    less("c2c_count", "n_c2c");
    const double amount = money(num(r, "amount"));
    summary["refund_count"] = count(summary, "refund_count") + n;
    summary["refund_total"] = money(num(summary, "refund_total") + amount);
    summary["return_count"] = n;
    summary["return_total"] = amount;
}

Record DataStore::shift_summary(const Record& shift) {
    const std::string s = text_of(required(shift, "id"));
    const double opening_cash = opening_cash_of(shift);
    Database& db = conn();

    const Record sales = shift_sales(db, s);
    const double cash0 = money(num(sales, "cash"));
    const double card0 = money(num(sales, "card"));

    const Record old = old_refunds(db, s);
    const int64_t n_old = count(old, "n");
    const double oc = money(num(old, "cash"));
    const double ok = money(num(old, "card"));
    const double ocr = money(num(old, "credit"));

    const double cash = money(cash0 - oc);
    const double card = money(card0 - ok);
    const double credit = money(num(sales, "credit") - ocr);

    // The refunds count what went back: a partial return's kept sale stays a sale of the
    // shift it was made in, so its share leaves the refund figures (and only those).
    const KeptShare kept_here = kept_share(db, " WHERE shift_id = ?", {s});
    const KeptShare kept_old =
        kept_share(db, " WHERE refund_shift_id = ? AND COALESCE(shift_id, '') <> ?", {s, s});
    const double old_back = money(oc + ok + ocr - kept_old.cash - kept_old.card - kept_old.credit);
    const double refunded_here = num(sales, "refunded") - kept_here.total;

    const DebtPaid debt = debt_paid(db, s);

    const Record expenses =
        count_and_sum(db, "expenses WHERE shift_id = ? AND method = ?", {s, payment_method_text(PaymentMethod::Cash)});
    const Record suppliers =
        count_and_sum(db, "supplier_payments WHERE shift_id = ? AND method = ?", {s, payment_method_text(PaymentMethod::Cash)});
    const double paid_out = money(num(expenses, "amount") + num(suppliers, "amount"));

    const Record cash_in = count_and_sum(db, "shift_cash_in WHERE shift_id = ?", {s});
    const double cash_in_sum = money(num(cash_in, "amount"));

    const Deposits dep = deposits(db, s);

    const Record parts = prepaid_and_gift_parts(db, s);
    const double prepaid = money(num(parts, "prepaid"));
    const double prepaid_back = money(num(parts, "prepaid_back"));

    const GiftSold gift = gift_sold(db, s);
    const double gift_paid = money(num(parts, "gift_in") - num(parts, "gift_out"));

    const double expected = money(opening_cash + cash + debt.cash + cash_in_sum - paid_out +
                               dep.in_cash - dep.out_cash - prepaid_back + gift.cash);

    return Record{
        {"gift_sold_cash", gift.cash},
        {"gift_sold_card", gift.card},
        {"gift_sold_count", gift.count},
        {"gift_paid", gift_paid},
        {"prepaid", prepaid},
        {"deposit_in_cash", dep.in_cash},
        {"deposit_in_card", dep.in_card},
        {"deposit_count", dep.count},
        {"deposit_out_cash", dep.out_cash},
        {"deposit_out_card", dep.out_card},
        {"sales_count", count(sales, "n")},
        {"old_refund_count", n_old},
        {"old_refund_total", old_back},
        {"total", money(cash + card + credit + prepaid + gift_paid)},
        {"cash", cash},
        {"card", card},
        {"c2c", money(num(sales, "c2c"))},
        {"c2c_count", count(sales, "n_c2c")},
        {"credit", credit},
        {"credit_count", count(sales, "n_credit")},
        {"debt_paid_cash", debt.cash},
        {"debt_paid_card", debt.card},
        {"debt_paid_count", debt.count},
        {"cash_count", count(sales, "n_cash")},
        {"card_count", count(sales, "n_card")},
        {"refund_count", count(sales, "n_refunded") + n_old + count(sales, "n_returned")},
        {"refund_total", money(refunded_here + old_back + num(sales, "returned"))},
        {"return_count", count(sales, "n_returned")},
        {"return_total", money(num(sales, "returned"))},
        {"discount", money(num(sales, "discount"))},
        {"bonus_used", money(num(sales, "bonus_used"))},
        {"bonus_earned", money(num(sales, "bonus_earned"))},
        {"cashier_bonus", money(num(sales, "cashier_bonus"))},
        {"seller_bonus", seller_bonus(db, s)},
        {"opening_cash", opening_cash},
        {"paid_out", paid_out},
        {"paid_out_expenses", money(num(expenses, "amount"))},
        {"paid_out_suppliers", money(num(suppliers, "amount"))},
        {"paid_out_count", count(expenses, "n") + count(suppliers, "n")},
        {"cash_in", cash_in_sum},
        {"cash_in_count", count(cash_in, "n")},
        {"expected_cash", expected},
    };
}

}  // namespace varokan
