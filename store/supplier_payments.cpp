// Money paid to suppliers and debts brought in from before: payments from the till drawer,
// the safe or by transfer, their list, the paid amount kept on a goods receipt, and opening
// debts written as goods receipts without goods.
//
// Every amount is read as a number and rounded as money; a refusal of a payment or an
// opening debt is raised as a ValidationError before anything is written. The payment and
// its safe move are one transaction. Who recorded a row is the user acting on the store,
// never a name the caller passes (those stand only for the program's own work).
#include <cmath>
#include <string>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/roles.h"
#include "store/row_limit.h"
#include "store/safe_book.h"
#include "store/shift_rights.h"
#include "store/stock_rights.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const OPENING_INVOICE = "İLKİN-BORC";
const char* const OPENING_NOTE = "Keçmiş proqramdan köçürülən borc";
const char* const NO_SUPPLIER = "Firma tapılmadı";
const char* const DRAWER_OF_OTHER =
    "İcazə yoxdur: başqa kassirin növbəsinin kassasından yalnız administrator ödəniş edə bilər";
const char* const DRAWER_CLOSED = "Növbə bağlıdır — kassadan ödəniş üçün növbə açın";
const char* const NO_PAID_RIGHT =
    "Qaimənin ödənişini düzəltməyə hüququnuz yoxdur — Admin İstifadəçilər bölməsində "
    "\"Qaiməni düzəltmək\" hüququ verə bilər.";

// A caller's amount as a number rounded as money; anything that is no number is refused.
double money_amount(const Record& amount) {
    const double v = read_amount(amount);
    return std::fabs(v) <= MAX_AMOUNT ? money(v) : v;
}

// Raises the amount check's refusal of `amount`, if any.
void check_amount(double amount) {
    const Record refusal = DataStore::check_pay_amount(amount, true);
    if (!refusal.is_null()) throw ValidationError(text_of(refusal));
}

// An amount in an audit row: thousands grouped by commas, two decimals, no currency sign.
std::string grouped(double amount) {
    const std::string text = fmt_money(amount);
    return text.substr(0, text.size() - std::string(" ₼").size());
}

std::string safe_move_note(const Record& supplier, const std::string& note) {
    std::string text = "Firmaya ödəniş: " + text_of(supplier["name"]);
    if (!note.empty()) text += " • " + note;
    return text;
}

}  // namespace

// A payment out of a shift's drawer is made by that shift's cashier or an administrator.
// From the safe it is cash and belongs to no shift, whatever was passed.
Record DataStore::add_supplier_payment(const Record& sid, const Record& amount,
                                       const Record& method, const Record& note, const Record& user,
                                       const Record& username, const Record& receipt_id,
                                       const Record& shift_id, bool from_safe, const Record& cid) {
    const double amt = money_amount(amount);
    if (amt <= 0) throw ValidationError("Ödəniş məbləği 0-dan böyük olmalıdır");
    check_amount(amt);
    const Record supplier = get_supplier(sid);
    if (supplier.is_null()) throw ValidationError(NO_SUPPLIER);
    std::string how = text_of(method);
    Record shift = optional_text(shift_id);
    if (from_safe) {
        // Money from the safe is for the users of the safe, whichever screen pays it.
        check_view_actor(*this, SAFE_VIEW);
        how = payment_method_text(PaymentMethod::Cash);
        shift = nullptr;
    } else if (!shift.is_null()) {
        const Record owner = conn().scalar("SELECT username FROM shifts WHERE id = ?", {shift});
        if (!owner.is_null()) check_shift_hand(*this, text_of(owner), DRAWER_OF_OTHER);
        if (!shift_is_open(*this, text_of(shift))) throw ValidationError(DRAWER_CLOSED);
    }
    const auto who = acting_user(user, username);
    const std::string id = given(cid) ? text_of(cid) : uid();
    // A payment sent again under the id of its first try (an answer lost on the way back) is
    // answered with the payment already booked.
    if (!conn().scalar("SELECT 1 FROM supplier_payments WHERE id = ?", {id}).is_null()) return id;
    const std::string at = iso_micro(now());
    const std::string what = trim(text_of(note));
    conn().transaction([&] {
        conn().run(
            "INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method, note, "
            "receipt_id, user, username, shift_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, supplier["id"], at, amt, how, what, optional_text(receipt_id), who.first,
             who.second, shift});
        if (from_safe) {
            SafeMove move("supplier", amt, safe_move_note(supplier, what), who.first, who.second);
            move.ref = id;
            move.created_at = at;
            // The safe's cash is checked inside the write, so that two payments at once
            // cannot both take the same money.
            SafeBook(conn()).take_out(move);
        }
    });
    return id;
}

Records DataStore::list_supplier_payments(const Record& sid, const Record& start, const Record& end,
                                          const Record& limit) {
    std::string where;
    Params params;
    auto add_condition = [&](const char* condition, const Record& value) {
        const std::string text = text_of(value);
        if (text.empty()) return;
        where += std::string(" AND ") + condition;
        params.push_back(text);
    };
    add_condition("p.supplier_id = ?", sid);
    add_condition("p.created_at >= ?", start);
    add_condition("p.created_at < ?", end);
    params.push_back(row_limit(limit));
    return conn().query(
        "SELECT p.*, s.name AS supplier FROM supplier_payments p "
        "JOIN suppliers s ON s.id = p.supplier_id WHERE 1 = 1" +
            where + " ORDER BY p.created_at DESC LIMIT ?",
        params);
}

// The one payment the correction dialog shows, whatever its age; null when there is none
// (or its supplier is gone, as in the list).
Record DataStore::get_supplier_payment(const Record& pid) {
    return conn().query_one(
        "SELECT p.*, s.name AS supplier FROM supplier_payments p "
        "JOIN suppliers s ON s.id = p.supplier_id WHERE p.id = ?",
        {text_of(pid)});
}

// Correcting what a confirmed receipt says was paid with it is a correction of the receipt:
// it needs the right to correct receipts.
Record DataStore::set_receipt_paid(const Record& rid, const Record& amount) {
    if (!actor_may(*this, "recv_edit")) throw PermissionError(NO_PAID_RIGHT);
    const Record refusal = check_pay_amount(amount);
    if (!refusal.is_null()) return refusal;
    const Record receipt = conn().query_one(
        "SELECT id, paid, invoice_no, supplier FROM receipts WHERE id = ? AND status = 'completed'",
        {text_of(rid)});
    if (receipt.is_null()) return "Qaimə tapılmadı";
    const bool empty = amount.is_null() || amount == "";
    const double paid = empty ? 0.0 : money_amount(amount);
    conn().transaction([&] {
        conn().run("UPDATE receipts SET paid = ? WHERE id = ?", {paid, receipt["id"]});
    });
    audit("Qaimə ödənişi düzəldildi",
          text_of(receipt["supplier"]) + " qaimə № " + text_of(receipt["invoice_no"]) + ": " +
              grouped(number_of(receipt["paid"])) + " → " + grouped(paid) + " ₼");
    return nullptr;
}

// The debt may be negative: it then lowers what the shop owes, as when a supplier's invoice
// states a smaller earlier debt than the shop's books.
Record DataStore::add_supplier_opening_debt(const Record& sid, const Record& amount,
                                            const Record& user, const Record& username,
                                            const Record& note) {
    const Record supplier = get_supplier(sid);
    if (supplier.is_null()) throw ValidationError(NO_SUPPLIER);
    const double debt = money_amount(amount);
    check_amount(std::fabs(debt));
    const std::string given_note = trim(text_of(note));
    const auto who = acting_user(user, username);
    conn().transaction([&] {
        conn().run(
            "INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, note, "
            "total, user, username) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)",
            {uid(), iso_micro(now()), supplier["name"], supplier["id"], OPENING_INVOICE,
             given_note.empty() ? OPENING_NOTE : given_note, debt, who.first, who.second});
    });
    audit("İlkin borc", text_of(supplier["name"]) + ": " + plain_money(debt) + " ₼");
    return nullptr;
}

}  // namespace varokan
