// Customer debt payments and the customer ledger. A payment lowers the customer's debt
// at once; where its money goes depends on the method and the to-safe switch: cash at
// the till belongs to the shift's drawer (the shift summary finds it by shift id), cash
// taken outside a shift goes into the safe as a move of kind "in" whose `ref` is the
// payment's id, and a card payment only carries the shift id its caller gives.
#include <algorithm>
#include <string>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/payment_methods.h"
#include "store/roles.h"
#include "store/shift_rights.h"
#include "store/safe_book.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const SAFE_IN_KIND = "in";

const char* const NO_CUSTOMER = "Müştəri tapılmadı";
const char* const NOT_POSITIVE = "Məbləğ 0-dan böyük olmalıdır";
const char* const BAD_METHOD = "Ödəniş növü: Nəğd və ya Kart";
const char* const CLOSED_SHIFT =
    "Bu ödəniş bağlanmış növbənin kassasına daxil olub — silinə bilməz";
const char* const SAFE_WOULD_GO_NEGATIVE =
    "Bu ödəniş seyfə mədaxil olunub; silinsə seyfin qalığı mənfi olar";

const char* const SHIFT_NOT_OPEN = "Növbə bağlıdır — borc ödənişini qəbul etmək üçün növbə açın";
const char* const SHIFT_OF_OTHER =
    "İcazə yoxdur: ödəniş yalnız öz açıq növbənizin kassasına qəbul oluna bilər";

bool payment_exists(Database& db, const std::string& id) {
    return !db.scalar("SELECT 1 FROM customer_payments WHERE id = ?", {id}).is_null();
}

// Refuses an amount the customer does not owe: a payment may equal the debt, never
// exceed it, so a customer without debt or with an advance cannot pay.
void check_within_debt(double amount, const Record& customer) {
    const double debt = number_of(member(customer, "debt"));
    if (amount > debt + MONEY_TOLERANCE)
        throw ValidationError(text_of(member(customer, "name")) + ": borc cəmi " +
                              plain_money(debt) + " ₼-dir");
}

// True when the payment row is cash of a shift that has been closed: that cash has been
// counted into the closed drawer and cannot be taken back out of it.
bool in_closed_drawer(Database& db, const Record& payment) {
    const std::string shift = text_of(member(payment, "shift_id"));
    if (shift.empty() || !is_method_text(text_of(member(payment, "method")), PaymentMethod::Cash)) return false;
    return text_of(db.scalar("SELECT status FROM shifts WHERE id = ?", {shift})) == "closed";
}

// The safe moves written with the payment, summed; null when there are none.
Record safe_part_of(Database& db, const std::string& pid) {
    return db.scalar("SELECT SUM(amount) FROM safe_moves WHERE ref = ? AND kind = ?",
                     {pid, SAFE_IN_KIND});
}

std::string with_note(const std::string& head, const Record& note) {
    const std::string text = text_of(note);
    return text.empty() ? head : head + " • " + text;
}

Record ledger_entry(const char* kind, const Record& row, double debit, double credit,
                    const std::string& note, const Record& user) {
    return Record{{"kind", kind},
                  {"id", text_of(row["id"])},
                  {"created_at", text_of(row["created_at"])},
                  {"debit", debit + 0.0},
                  {"credit", credit + 0.0},
                  {"note", note},
                  {"user", text_of(user)},
                  {"balance", 0.0}};
}

// The shift a payment goes into: open, and the acting user's own (or an administrator's
// choice).
void check_payment_shift(DataStore& store, const std::string& shift_id) {
    const Record row =
        store.conn().query_one("SELECT username, status FROM shifts WHERE id = ?", {shift_id});
    if (row.is_null() || text_of(row["status"]) != "open") throw ValidationError(SHIFT_NOT_OPEN);
    check_shift_hand(store, text_of(row["username"]), SHIFT_OF_OTHER);
}

Record sale_entry(const Record& sale) {
    const std::string note = "Çek " + upper_ascii(text_of(sale["id"])) + " (cəmi " +
                             plain_money(number_of(sale["total"])) + ")";
    return ledger_entry("sale", sale, money(number_of(sale["credit_part"])), 0.0, note,
                        sale["cashier"]);
}

// An opening row stores the debt with its sign reversed: a debt as a negative amount,
// an advance as a positive one.
Record opening_entry(const Record& row) {
    const double owed = -money(number_of(row["amount"]));
    return ledger_entry("opening", row, owed > 0 ? owed : 0.0, owed < 0 ? -owed : 0.0,
                        with_note(DataStore::OPENING_METHOD, row["note"]), row["user"]);
}

Record payment_entry(const Record& row) {
    return ledger_entry("payment", row, 0.0, money(number_of(row["amount"])),
                        with_note("Ödəniş • " + text_of(row["method"]), row["note"]), row["user"]);
}

}  // namespace

// Who took the payment is the user acting on the store. Money into a shift goes only into
// an open shift of that user (an administrator may book into another's); the checks that
// depend on stored rows (a repeated id, the debt, the shift) are made inside the write, so
// that two payments at once cannot both pay the same debt.
Record DataStore::add_customer_payment(const Record& cid, const Record& amount,
                                       const Record& method, const Record& note, const Record& user,
                                       const Record& username, const Record& shift_id,
                                       const Record& pay_id, const Record& created_at,
                                       const Record& to_safe) {
    const std::string given_id = text_of(pay_id);
    const double amt = checked_amount(money(read_amount(amount)));
    const std::string how = text_of(method);
    const std::optional<PaymentMethod> paid_by = payment_method_of(how);
    const bool into_safe = truth_of(to_safe);
    const Record shift = into_safe ? Record() : optional_text(shift_id);
    const auto [who, login] = acting_user(user, username);
    const std::string id = given_id.empty() ? uid() : given_id;
    const std::string at = time_or_now(created_at);
    bool repeated = false;
    std::string name;
    conn().transaction([&] {
        // A repeated call (a LAN retry, a double click) finds its row and changes nothing.
        if (!given_id.empty() && payment_exists(conn(), given_id)) {
            repeated = true;
            return;
        }
        const Record customer = get_customer(cid);
        if (customer.is_null()) throw ValidationError(NO_CUSTOMER);
        if (amt <= 0) throw ValidationError(NOT_POSITIVE);
        check_within_debt(amt, customer);
        if (paid_by != PaymentMethod::Cash && paid_by != PaymentMethod::Card)
            throw ValidationError(BAD_METHOD);
        if (!shift.is_null()) check_payment_shift(*this, text_of(shift));
        name = text_of(customer["name"]);
        conn().run(
            "INSERT INTO customer_payments(id, customer_id, created_at, amount, method, note, "
            "user, username, shift_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, customer["id"], at, amt, how, trim(text_of(note)), who, login, shift});
        if (into_safe && paid_by == PaymentMethod::Cash) {
            SafeMove move(SAFE_IN_KIND, amt, "Borc ödənişi: " + name, who, login);
            move.ref = id;
            SafeBook(conn()).insert(move);
        }
    });
    if (repeated) return given_id;
    audit("Borc ödənişi", name + ": " + plain_money(amt) + " ₼ • " + how);
    return id;
}

Record DataStore::delete_customer_payment(const Record& pid) {
    check_admin_actor(*this);
    const std::string id = text_of(pid);
    const Record payment = conn().query_one(
        "SELECT p.*, c.name AS customer_name FROM customer_payments p "
        "LEFT JOIN customers c ON c.id = p.customer_id WHERE p.id = ?",
        {id});
    if (payment.is_null()) return false;
    if (in_closed_drawer(conn(), payment)) throw ValidationError(CLOSED_SHIFT);
    const Record in_safe = safe_part_of(conn(), id);
    if (!in_safe.is_null() &&
        number_of(safe_balance(nullptr)) < number_of(in_safe) - MONEY_TOLERANCE)
        throw ValidationError(SAFE_WOULD_GO_NEGATIVE);

    conn().transaction([&] {
        conn().run("DELETE FROM customer_payments WHERE id = ?", {id});
        conn().run("DELETE FROM safe_moves WHERE ref = ? AND kind = ?", {id, SAFE_IN_KIND});
    });
    // A payment whose customer row has gone is still named, by the customer's id.
    const Record& name = payment["customer_name"];
    audit("Borc ödənişi silindi", text_of(name.is_null() ? payment["customer_id"] : name) + ": " +
                                      plain_money(number_of(payment["amount"])) + " ₼ • " +
                                      cut_chars(text_of(payment["created_at"]), 16));
    return true;
}

Record DataStore::customer_ledger(const Record& cid) {
    Record entries = Record::array();
    if (conn().scalar("SELECT 1 FROM customers WHERE id = ?", {cid}).is_null()) return entries;

    for (const Record& sale :
         conn().query("SELECT id, created_at, total, credit_part, cashier FROM sales "
                      "WHERE customer_id = ? AND status = 'completed' AND credit_part > 0",
                      {cid}))
        entries.push_back(sale_entry(sale));
    for (const Record& row :
         conn().query("SELECT * FROM customer_payments WHERE customer_id = ?", {cid}))
        entries.push_back(text_of(row["method"]) == OPENING_METHOD ? opening_entry(row)
                                                                   : payment_entry(row));

    // Same-moment entries keep the order above: sales before payments.
    std::stable_sort(entries.begin(), entries.end(), [](const Record& a, const Record& b) {
        return a["created_at"].get_ref<const std::string&>() <
               b["created_at"].get_ref<const std::string&>();
    });
    double balance = 0.0;
    for (Record& e : entries) {
        balance = money(balance + e["debit"].get<double>() - e["credit"].get<double>());
        e["balance"] = balance;
    }
    return entries;
}

}  // namespace varokan
