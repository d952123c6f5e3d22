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
#include "store/payment_methods.h"
#include "store/receipt_goods.h"
#include "store/roles.h"
#include "store/service_tables.h"
#include "store/users_audit.h"

namespace varokan {
namespace {

const char* const NO_RECEIPT_DELETE = "Qaiməni silməyə hüququnuz yoxdur.";

// ---- goods receipts ----

void delete_receipt_rows(Database& db, const Record& rid) {
    db.run("DELETE FROM receipt_items WHERE receipt_id = ?", {rid});
    db.run("DELETE FROM supplier_payments WHERE receipt_id = ?", {rid});
    db.run("DELETE FROM receipts WHERE id = ?", {rid});
}

// ---- suppliers ----

// The goods receipts, supplier payments and stock documents of supplier `id`, any status.
int64_t supplier_documents(Database& db, const std::string& id) {
    return db.scalar(
                 "SELECT (SELECT COUNT(*) FROM receipts WHERE supplier_id = ?1) + "
                 "(SELECT COUNT(*) FROM supplier_payments WHERE supplier_id = ?1) + "
                 "(SELECT COUNT(*) FROM stock_docs WHERE supplier_id = ?1)",
                 {id})
        .get<int64_t>();
}

// ---- supplier payments ----

// The new amount of a payment: read as a number and rounded as money (half up to the
// cent). Text that is no number, or no finite one, is refused with an error.
double corrected_amount(const Record& amount) {
    const double v = number_of(amount, NAN);
    if (!std::isfinite(v)) throw ValidationError("Məbləğ düzgün deyil");
    return money(v);
}

// The amount taken from the safe for the payment, or null when it was not paid from there.
Record safe_paid_amount(Database& db, const std::string& pid) {
    return db.scalar(
        "SELECT amount FROM safe_moves WHERE ref = ? AND kind = 'supplier' ORDER BY rowid LIMIT 1",
        {pid});
}

// The method to store: a payment from the safe stays cash; otherwise a given method wins.
std::string stored_method(const Record& payment, bool from_safe, const Record& method) {
    if (from_safe) return payment_method_text(PaymentMethod::Cash);
    const std::string given = text_of(method);
    return given.empty() ? text_of(payment["method"]) : given;
}

}  // namespace

// Deleting a receipt is for the users who may edit receipts, and deleting a payment for
// administrators, checked for the user acting on the store whoever called.
Record DataStore::delete_receipt(const Record& rid, const Record& restore_stock) {
    if (!actor_may(*this, "recv_edit")) throw PermissionError(NO_RECEIPT_DELETE);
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

// Only the service login deletes a supplier that has documents, whatever `force` a caller
// passes: such a deletion takes the supplier's payments with it, so it leaves one audit row
// naming the supplier and what was removed.
Record DataStore::delete_supplier(const Record& sid, const Record& force) {
    const std::string id = text_of(sid);
    const bool forced = truth_of(force) && is_service_name(actor_username_);
    const Record supplier = get_supplier(id);
    int64_t documents = 0;
    Record removed;
    // Counted inside the write, so that a document added meanwhile is counted too.
    conn().transaction([&] {
        documents = supplier_documents(conn(), id);
        if (documents > 0 && !forced) return;
        removed = conn().query_one(
            "SELECT COUNT(*) AS n, COALESCE(SUM(amount), 0) AS total FROM supplier_payments "
            "WHERE supplier_id = ?",
            {id});
        if (documents > 0) {
            // The documents stay with the supplier's name as text; the payments' safe moves
            // stay too, as that money did leave the safe.
            conn().run("UPDATE receipts SET supplier_id = NULL WHERE supplier_id = ?", {id});
            conn().run("UPDATE stock_docs SET supplier_id = NULL WHERE supplier_id = ?", {id});
            conn().run("DELETE FROM supplier_payments WHERE supplier_id = ?", {id});
        }
        conn().run("DELETE FROM suppliers WHERE id = ?", {id});
    });
    if (documents > 0 && !forced)
        return "Bu firmaya aid " + std::to_string(documents) +
               " sənəd var. Firmanı silmək əvəzinə redaktə pəncərəsindən 'Aktiv' işarəsini "
               "götürün.";
    if (documents > 0 && !supplier.is_null())
        audit("Firma sənədləri ilə silindi",
              text_of(supplier["name"]) + ": " + std::to_string(documents) + " sənəd; " +
                  text_of(removed["n"]) + " ödəniş silindi, cəmi " + fmt_money(removed["total"]));
    return nullptr;
}

// The payment's safe move goes with it, which gives that cash back to the safe. An id that
// names no payment changes nothing, not even a safe move left over from a wipe.
Record DataStore::delete_payment(const Record& pid) {
    check_admin_actor(*this);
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
            return "Seyfdə kifayət qədər pul yoxdur (qalıq " + plain_money(balance) + " ₼)";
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
