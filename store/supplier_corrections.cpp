// Corrections of goods receiving: removing a goods receipt or a supplier for good, and
// correcting or removing one supplier payment.
//
// Refusals are returned as message texts (a null result means done). Every change runs in
// one transaction, so a database error half way leaves nothing changed.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/audit_rules.h"
#include "store/cash_tables.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pay_amount_check.h"
#include "store/service_tables.h"

namespace varokan {
namespace {

// ---- goods receipts ----

constexpr double STOCK_MARGIN = 0.000000001;
constexpr size_t SOLD_LINES_SHOWN = 8;

// The receipt row with its lines under `items` in the order they were written, or null.
Record receipt_with_lines(Database& db, const Record& rid) {
    Record receipt = db.query_one("SELECT * FROM receipts WHERE id = ?", {text_of(rid)});
    if (receipt.is_null()) return receipt;
    receipt["items"] =
        db.query("SELECT * FROM receipt_items WHERE receipt_id = ? ORDER BY id", {receipt["id"]});
    return receipt;
}

// What the receipt brought of one product: the received quantity, the product's cost
// before the receipt touched it (its first line's old cost) and the receipt's last line id.
struct ReceivedProduct {
    std::string id;
    double quantity = 0;
    Record cost_before;
    int64_t last_line = 0;
};

// The receipt's products in first-seen order; lines without a product are left out.
std::vector<ReceivedProduct> received_products(const Record& receipt) {
    std::vector<ReceivedProduct> out;
    for (const Record& line : receipt["items"]) {
        const std::string pid = text_of(member(line, "product_id"));
        if (pid.empty()) continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const ReceivedProduct& p) { return p.id == pid; });
        if (it == out.end())
            it = out.insert(out.end(), ReceivedProduct{pid, 0, member(line, "old_cost"), 0});
        it->quantity += number_of(member(line, "quantity"));
        it->last_line = std::max(it->last_line, member(line, "id").get<int64_t>());
    }
    return out;
}

bool is_warehouse_receipt(const Record& receipt) {
    return text_of(member(receipt, "location")) == "wh";
}

// The line naming a product whose received goods are no longer all there, or empty.
std::string sold_line(const Record& product, double received, bool warehouse) {
    const double stock = number_of(member(product, "stock"));
    const std::string head = "• " + text_of(product["name"]) + ": qaimədə " + _fmt(received);
    if (stock + STOCK_MARGIN < received) return head + ", stokda " + _fmt(stock);
    const double wh = number_of(member(product, "wh_stock"));
    if (warehouse && wh + STOCK_MARGIN < received)
        return head + ", anbarda " + _fmt(wh) + " (qalanı mağazaya keçib)";
    return "";
}

// The refusal text when part of the receipt's goods has already left the stock, else empty.
std::string receipt_sold_error(Database& db, const Record& receipt) {
    Texts lines;
    for (const ReceivedProduct& p : received_products(receipt)) {
        const Record product =
            db.query_one("SELECT name, stock, wh_stock FROM products WHERE id = ?", {p.id});
        if (product.is_null()) continue;
        const std::string line = sold_line(product, p.quantity, is_warehouse_receipt(receipt));
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) return "";
    std::string text = "Bu qaimənin malının bir hissəsi artıq satılıb:\n";
    for (size_t i = 0; i < lines.size() && i < SOLD_LINES_SHOWN; ++i)
        text += (i ? "\n" : "") + lines[i];
    return text + "\n\nQaiməni ləğv etmək / silmək olmaz.";
}

// The first line of a standing receipt posted after this one that also brought the
// product, or null when this receipt was the product's last.
Record next_receipt_line(Database& db, const Record& rid, const ReceivedProduct& p) {
    return db.scalar(
        "SELECT i.id FROM receipt_items i JOIN receipts r ON r.id = i.receipt_id "
        "WHERE i.product_id = ? AND i.receipt_id <> ? AND i.id > ? "
        "AND r.status = 'completed' ORDER BY i.id LIMIT 1",
        {p.id, rid, p.last_line});
}

// Gives the product back the cost it had before the receipt. When a later receipt of the
// product stands, the current cost is that receipt's and stays; the later receipt's own
// "cost before" is the one this receipt left behind, so it takes this receipt's instead,
// and deleting that one later restores a cost that never included the goods removed now.
// An old cost that was never recorded leaves everything as it is.
void restore_cost(Database& db, const Record& rid, const ReceivedProduct& p) {
    if (p.cost_before.is_null()) return;
    const Record next = next_receipt_line(db, rid, p);
    if (next.is_null())
        db.run("UPDATE products SET cost = ? WHERE id = ?", {p.cost_before, p.id});
    else
        db.run("UPDATE receipt_items SET old_cost = ? WHERE id = ?", {p.cost_before, next});
}

// Takes the receipt's goods back out of stock (never below 0, whatever the negative-stock
// setting) and, for a warehouse receipt, out of the warehouse part too, and restores the
// purchase costs.
void take_receipt_goods_back(Database& db, const Record& receipt) {
    const bool warehouse = is_warehouse_receipt(receipt);
    for (const ReceivedProduct& p : received_products(receipt)) {
        db.run("UPDATE products SET stock = MAX(0, ROUND(stock - ?, 3)) WHERE id = ?",
               {p.quantity, p.id});
        if (warehouse)
            db.run("UPDATE products SET wh_stock = MAX(0, ROUND(wh_stock - ?, 3)) WHERE id = ?",
                   {p.quantity, p.id});
        restore_cost(db, receipt["id"], p);
    }
}

void delete_receipt_rows(Database& db, const Record& rid) {
    db.run("DELETE FROM receipt_items WHERE receipt_id = ?", {rid});
    db.run("DELETE FROM supplier_payments WHERE receipt_id = ?", {rid});
    db.run("DELETE FROM receipts WHERE id = ?", {rid});
}

// ---- supplier payments ----

// The new amount of a payment: read as a number and taken to the cent (ties to the even
// cent). Text that is no number, or no finite one, is refused with an error.
double corrected_amount(const Record& amount) {
    const double v = number_of(amount, NAN);
    if (!std::isfinite(v)) throw ValidationError("Məbləğ düzgün deyil");
    return py_round(v, 2);
}

// The amount taken from the safe for the payment, or null when it was not paid from there.
Record safe_paid_amount(Database& db, const std::string& pid) {
    return db.scalar(
        "SELECT amount FROM safe_moves WHERE ref = ? AND kind = 'supplier' ORDER BY rowid LIMIT 1",
        {pid});
}

// The method to store: a payment from the safe stays cash; otherwise a given method wins.
std::string stored_method(const Record& payment, bool from_safe, const Record& method) {
    if (from_safe) return "Nəğd";
    const std::string given = text_of(method);
    return given.empty() ? text_of(payment["method"]) : given;
}

}  // namespace

Record DataStore::delete_receipt(const Record& rid, const Record& restore_stock) {
    const Record receipt = receipt_with_lines(conn(), rid);
    if (receipt.is_null()) return "Qaimə tapılmadı";
    // A cancelled receipt has already given its goods and costs back.
    const bool give_back =
        truth_of(restore_stock) && text_of(member(receipt, "status")) == "completed";
    if (give_back) {
        const std::string sold = receipt_sold_error(conn(), receipt);
        if (!sold.empty()) return sold;
    }
    conn().transaction([&] {
        if (give_back) take_receipt_goods_back(conn(), receipt);
        delete_receipt_rows(conn(), receipt["id"]);
    });
    reload_products();
    return nullptr;
}

Record DataStore::delete_supplier(const Record& sid, const Record& force) {
    const std::string id = text_of(sid);
    const int64_t documents =
        conn()
            .scalar(
                "SELECT (SELECT COUNT(*) FROM receipts WHERE supplier_id = ?1) + "
                "(SELECT COUNT(*) FROM supplier_payments WHERE supplier_id = ?1) + "
                "(SELECT COUNT(*) FROM stock_docs WHERE supplier_id = ?1)",
                {id})
            .get<int64_t>();
    const bool forced = truth_of(force);
    if (documents > 0 && !forced)
        return "Bu firmaya aid " + std::to_string(documents) +
               " sənəd var. Firmanı silmək əvəzinə redaktə pəncərəsindən 'Aktiv' işarəsini "
               "götürün.";
    conn().transaction([&] {
        if (forced) {
            // The documents stay with the supplier's name as text; the payments' safe moves
            // stay too, as that money did leave the safe.
            conn().run("UPDATE receipts SET supplier_id = NULL WHERE supplier_id = ?", {id});
            conn().run("UPDATE stock_docs SET supplier_id = NULL WHERE supplier_id = ?", {id});
            conn().run("DELETE FROM supplier_payments WHERE supplier_id = ?", {id});
        }
        conn().run("DELETE FROM suppliers WHERE id = ?", {id});
    });
    return nullptr;
}

// The payment's safe move goes with it, which gives that cash back to the safe. An id that
// names no payment changes nothing, not even a safe move left over from a wipe.
Record DataStore::delete_payment(const Record& pid) {
    const std::string id = text_of(pid);
    bool deleted = false;
    conn().transaction([&] {
        deleted = conn().run("DELETE FROM supplier_payments WHERE id = ?", {id}) > 0;
        if (deleted) conn().run("DELETE FROM safe_moves WHERE ref = ? AND kind = 'supplier'", {id});
    });
    return deleted ? Record() : Record("Ödəniş tapılmadı");
}

// Null arguments keep the stored values. A payment taken from the safe stays cash and its
// safe move follows the amount; the supplier and the receipt link never change.
Record DataStore::update_payment(const Record& pid, const Record& amount, const Record& method,
                                 const Record& note) {
    const std::string id = text_of(pid);
    const Record payment = conn().query_one("SELECT * FROM supplier_payments WHERE id = ?", {id});
    if (payment.is_null()) return "Ödəniş tapılmadı";
    const bool new_amount = !amount.is_null();
    const double value = new_amount ? corrected_amount(amount) : number_of(payment["amount"]);
    if (new_amount) {
        const Record refusal = check_pay_amount(value, false);
        if (!refusal.is_null()) return refusal;
    }
    const Record from_safe = safe_paid_amount(conn(), id);
    if (!from_safe.is_null() && new_amount && value > number_of(from_safe)) {
        const double balance = number_of(safe_balance(nullptr));
        if (balance < value - number_of(from_safe) - MONEY_TOLERANCE)
            return "Seyfdə kifayət qədər pul yoxdur (qalıq " + amount_text(balance) + " ₼)";
    }
    conn().transaction([&] {
        if (!from_safe.is_null() && new_amount)
            conn().run("UPDATE safe_moves SET amount = ? WHERE ref = ? AND kind = 'supplier'",
                       {value, id});
        conn().run("UPDATE supplier_payments SET amount = ?, method = ?, note = ? WHERE id = ?",
                   {value, stored_method(payment, !from_safe.is_null(), method),
                    note.is_null() ? payment["note"] : Record(text_of(note)), id});
    });
    return nullptr;
}

}  // namespace varokan
