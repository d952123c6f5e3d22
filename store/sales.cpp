// Sales: recording one sale (the refusals first, then every write, in one transaction),
// the writer of a sale record with its lines, its payment parts and stock changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "store/cart.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/sale_input.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

const char* const kCredit = "Nisyə";
const char* const kCard = "Kart";

// Amounts within this distance of a bound still count as inside it.
constexpr double kTolerance = 0.004;

// Member `key` of a record that must have it.
const Record& required(const Record& r, const char* key, const char* what) {
    if (!r.is_object() || !r.contains(key))
        throw std::invalid_argument(std::string(what) + " lacks the member '" + key + "'");
    return r[key];
}

// Member `key`, or `fallback` when the record lacks it (a present null stays null).
Record or_default(const Record& r, const char* key, Record fallback) {
    return r.contains(key) ? r[key] : fallback;
}

// Member `key`, or `fallback` when it is absent, null, empty text, 0 or false.
Record or_when_empty(const Record& r, const char* key, Record fallback) {
    const Record& v = member(r, key);
    return truth_of(v) ? v : fallback;
}

// Rounded value of a member that is present and not null, else nothing.
std::optional<double> rounded_member(const Record& s, const char* key) {
    const Record& v = member(s, key);
    if (v.is_null()) return std::nullopt;
    return round2(read_amount(v));
}

// The cash and card parts of a sale: as it gives them when it gives both, else its whole
// total in the part its payment word names (none for a credit sale).
PaymentParts cash_and_card(const Record& s) {
    const std::string method = text_of(s["payment_method"]);
    PaymentParts p;
    if (!member(s, "cash_part").is_null() && !member(s, "card_part").is_null()) {
        p.cash_part = *rounded_member(s, "cash_part");
        p.card_part = *rounded_member(s, "card_part");
    } else if (method == kCard) {
        p.card_part = round2(read_amount(s["total"]));
    } else if (method != kCredit) {
        p.cash_part = round2(read_amount(s["total"]));
    }
    return p;
}

// What a credit sale that names no credit part leaves owing after its cash and card.
double credit_rest(const Record& s, const PaymentParts& p) {
    return round2(std::max(0.0, read_amount(s["total"]) - p.cash_part - p.card_part));
}

// All payment parts of a sale, each as the sale row keeps it.
PaymentParts payment_parts(const Record& s) {
    PaymentParts p = cash_and_card(s);
    if (auto credit = rounded_member(s, "credit_part"))
        p.credit_part = *credit;
    else if (text_of(s["payment_method"]) == kCredit)
        p.credit_part = credit_rest(s, p);
    p.gift_part = rounded_member(s, "gift_part").value_or(0.0);
    p.prepaid_part = rounded_member(s, "prepaid_part").value_or(0.0);
    return p;
}

Record seller_of(const Record& s) {
    const std::string seller = trim(text_of(member(s, "seller")));
    return seller.empty() ? Record() : Record(seller);
}

// A line's barcode: the empty text when it has none.
Record barcode_of(const Record& item) {
    const Record& v = member(item, "barcode");
    return v.is_null() ? Record("") : v;
}

// A value that names something: neither null nor the empty text.
bool given(const Record& v) { return !v.is_null() && !text_of(v).empty(); }

std::string fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// ---- the sale record ----

Record new_sale_record(const Record& items, const Record& total, const std::string& method,
                       const Record& cashier, const Record& cashier_username,
                       const Record& shift_id, const Record& extra, const Record& sale_id,
                       const Record& created_at) {
    if (!extra.is_null() && !extra.is_object())
        throw ValidationError("Satışın əlavə məlumatı ad–dəyər yazısı olmalıdır");
    Record s = {{"id", given(sale_id) ? text_of(sale_id) : uid()},
                {"items", items},
                {"total", checked_amount(round2(read_amount(total)))},
                {"payment_method", method},
                {"created_at", time_or_now(created_at)},
                {"cashier", cashier},
                {"cashier_username", cashier_username},
                {"shift_id", shift_id},
                {"status", "completed"}};
    if (extra.is_object())
        for (const auto& [key, value] : extra.items()) s[key] = value;
    check_sale_input(s);
    return s;
}

// An offline sale is replayed later; a shift it names that this database does not know
// (opened on the till while the server was away) is dropped rather than the sale.
void forget_unknown_shift(Database& db, Record& s) {
    if (given(s["shift_id"]) &&
        db.scalar("SELECT 1 FROM shifts WHERE id = ?", {s["shift_id"]}).is_null())
        s["shift_id"] = nullptr;
}

// ---- refusals, all made before anything is written ----

// The sale's customer, or null without one. An offline sale keeps going without an
// unknown customer; the credit check below then refuses a credit part it cannot book.
Record checked_customer(DataStore& store, Record& s, bool offline, bool& dropped) {
    dropped = false;
    const Record cid = member(s, "customer_id");
    if (!given(cid)) return nullptr;
    Record customer = store.get_customer(cid);
    if (!customer.is_null()) return customer;
    if (!offline) throw ValidationError("Müştəri tapılmadı");
    s["customer_id"] = nullptr;
    dropped = true;
    return nullptr;
}

void check_bonus(const Record& s, const Record& customer) {
    const double used = round2(number_of(member(s, "bonus_used")));
    if (used <= 0) return;
    if (customer.is_null()) throw ValidationError("Bonusla ödəniş üçün müştəri seçilməlidir");
    const double balance = number_of(customer["bonus"]);
    if (used > balance + 0.001)
        throw ValidationError("Müştərinin bonus balansı kifayət deyil (" + fixed2(balance) + ")");
}

void check_credit_limit(DataStore& store, const Record& s, const Record& customer, double credit) {
    const Record& limit = member(customer, "credit_limit");
    if (limit.is_null() || truth_of(member(s, "credit_force"))) return;
    const double debt = store.customer_debt(customer["id"]);
    if (debt + credit > number_of(limit) + kTolerance)
        throw ValidationError(text_of(customer["name"]) + ": borc limiti " +
                              fixed2(number_of(limit)) + " ₼ keçilir (indiki borc " +
                              fixed2(debt) + ", nisyə " + fixed2(credit) + ")");
}

// A credit part is a debt, so it always needs a customer to owe it, offline too: a
// replayed sale whose customer this database does not know is refused, not booked as
// the debt of nobody. The credit limit is the till's decision at the time of an offline
// sale and is not checked again on replay.
void check_credit(DataStore& store, const Record& s, const PaymentParts& parts,
                  const Record& customer, bool offline, bool customer_dropped) {
    const double credit = parts.credit_part;
    const double total = number_of(s["total"]);
    if (credit < -kTolerance || credit > std::max(total, 0.0) + kTolerance)
        throw ValidationError("Nisyə məbləği səhvdir");
    if (credit <= kTolerance) return;
    if (customer_dropped) throw ValidationError("Müştəri tapılmadı");
    if (customer.is_null()) throw ValidationError("Nisyə üçün müştəri seçilməlidir");
    if (!offline) check_credit_limit(store, s, customer, credit);
}

// What the sale takes from a gift card: nothing when `part` is 0.
struct GiftUse {
    double part = 0;
    Record card;
};

// An offline sale was accepted by the till's own card check, so the card's state is
// not judged again; but the card must exist, or the gift part would be money no one paid.
GiftUse checked_gift(DataStore& store, const Record& s, bool offline) {
    const double part = round2(number_of(member(s, "gift_part")));
    if (part <= kTolerance) return {};
    const std::string code = trim(text_of(member(s, "gift_code")));
    if (code.empty()) throw ValidationError("Hədiyyə kartının kodu yoxdur");
    Record card = store.gift_get(code);
    if (offline) {
        if (card.is_null()) throw ValidationError(store._gift_usable_error(card));
        return {part, card};
    }
    const std::string unusable = store._gift_usable_error(card);
    if (!unusable.empty()) throw ValidationError(unusable);
    const double balance = number_of(card["balance"]);
    if (part > balance + kTolerance)
        throw ValidationError("Hədiyyə kartında kifayət qədər məbləğ yoxdur (qalıq " +
                              fixed2(balance) + " ₼)");
    return {part, card};
}

// An offline sale arrives with no cashier to ask: its parts must account for its total,
// so that a replay cannot put money in a drawer, a card or a debt that nobody paid.
void check_parts_add_up(const Record& s, const PaymentParts& p) {
    const double paid = p.cash_part + p.card_part + p.credit_part + p.gift_part + p.prepaid_part;
    const double total = number_of(s["total"]);
    if (std::fabs(paid - total) > 0.01 + 1e-9)
        throw ValidationError("Oflayn satışın ödəniş hissələrinin cəmi (" + fixed2(paid) +
                              " ₼) çekin məbləğinə (" + fixed2(total) +
                              " ₼) bərabər deyil");
}

// ---- the writes inside the sale's transaction ----

void redeem_gift(Database& db, const Record& s, const GiftUse& gift) {
    const double rest = round2(number_of(gift.card["balance"]) - gift.part);
    const Record& code = gift.card["code"];
    db.run("UPDATE gift_cards SET balance = ?, status = ? WHERE code = ?",
           {std::max(0.0, rest), rest <= kTolerance ? Record("used") : gift.card["status"], code});
    db.run(
        "INSERT INTO gift_card_moves(id, code, created_at, kind, amount, method, sale_id, "
        "shift_id, user) VALUES (?, ?, ?, 'redeem', ?, '', ?, ?, ?)",
        {uid(), code, s["created_at"], gift.part, s["id"], s["shift_id"],
         text_of(member(s, "cashier"))});
}

void move_bonus(Database& db, const Record& s, const Record& customer) {
    const double used = number_of(member(s, "bonus_used"));
    const double earned = number_of(member(s, "bonus_earned"));
    if (used == 0 && earned == 0) return;
    db.run("UPDATE customers SET bonus = ROUND(bonus - ? + ?, 2) WHERE id = ?",
           {used, earned, customer["id"]});
}

// Ids of the products the lines name, or nothing when a line is matched by name (the
// stock change then may touch products the sale does not name).
std::optional<Texts> line_product_ids(const Record& items) {
    Texts ids;
    for (const Record& item : items) {
        const Record& pid = member(item, "product_id");
        if (!given(pid)) return std::nullopt;
        ids.push_back(text_of(pid));
    }
    return ids;
}

// The id the caller gives a sale, without blanks around it; nothing when it gives none or
// only blanks, and the sale then gets a new id, as a sale without one does.
Record given_sale_id(const Record& sale_id) {
    if (sale_id.is_null()) return nullptr;
    const std::string id = trim(text_of(sale_id));
    return id.empty() ? Record() : Record(id);
}

// Checks the sale `s` and writes it with its lines, stock changes, card and bonus; called
// inside the sale's transaction, so a refusal leaves nothing written.
void record_checked_sale(DataStore& store, Record& s, bool offline) {
    Database& db = store.conn();
    if (offline) {
        s["offline"] = 1;
        forget_unknown_shift(db, s);
    }
    bool customer_dropped = false;
    const Record customer = checked_customer(store, s, offline, customer_dropped);
    check_bonus(s, customer);
    const PaymentParts parts = payment_parts(s);
    check_credit(store, s, parts, customer, offline, customer_dropped);
    const GiftUse gift = checked_gift(store, s, offline);
    if (offline) check_parts_add_up(s, parts);

    store._insert_sale(s, false);
    for (const Record& item : s["items"])
        store._change_stock(item, -number_of(member(item, "quantity")));
    if (gift.part > 0) redeem_gift(db, s, gift);
    if (!customer.is_null()) move_bonus(db, s, customer);
}

}  // namespace

Record DataStore::_pay_parts(const Record& s) {
    const PaymentParts p = cash_and_card(s);
    return {{"cash_part", p.cash_part}, {"card_part", p.card_part}};
}

double DataStore::_credit_part(const Record& s) {
    if (auto credit = rounded_member(s, "credit_part")) return *credit;
    if (text_of(s["payment_method"]) != kCredit) return 0.0;
    return credit_rest(s, cash_and_card(s));
}

void DataStore::_insert_sale(const Record& s, bool adjust_stock) {
    const Record& id = required(s, "id", "sale");
    const Record& created_at = required(s, "created_at", "sale");
    const Record& total = required(s, "total", "sale");
    required(s, "payment_method", "sale");
    const Record& items = required(s, "items", "sale");
    if (!items.is_array()) throw std::invalid_argument("sale items are not a list");
    const PaymentParts parts = payment_parts(s);

    conn().run(
        "INSERT INTO sales(id, created_at, total, subtotal, line_discount, cart_discount, "
        "discount, cart_discount_rule, payment_method, cashier, cashier_username, shift_id, "
        "status, refunded_at, refunded_by, refund_reason, customer_id, customer_name, "
        "bonus_used, bonus_earned, cashier_bonus, seller, terminal, cash_part, card_part, "
        "credit_part, prepaid_part, gift_part) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {id,
         created_at,
         total,
         or_default(s, "subtotal", total),
         or_default(s, "line_discount", 0),
         or_default(s, "cart_discount", 0),
         or_default(s, "discount", 0),
         _jdump(member(s, "cart_discount_rule")),
         s["payment_method"],
         member(s, "cashier"),
         member(s, "cashier_username"),
         member(s, "shift_id"),
         or_default(s, "status", "completed"),
         member(s, "refunded_at"),
         member(s, "refunded_by"),
         member(s, "refund_reason"),
         member(s, "customer_id"),
         member(s, "customer_name"),
         or_when_empty(s, "bonus_used", 0),
         or_when_empty(s, "bonus_earned", 0),
         or_when_empty(s, "cashier_bonus", 0),
         seller_of(s),
         or_when_empty(s, "terminal", nullptr),
         parts.cash_part,
         parts.card_part,
         parts.credit_part,
         parts.prepaid_part,
         parts.gift_part});

    for (const Record& it : items) {
        const Record& price = required(it, "price", "sale item");
        const Record& quantity = required(it, "quantity", "sale item");
        const Record& name = required(it, "name", "sale item");
        const Record pid = member(it, "product_id");
        Record net = it.contains("net")
                         ? it["net"]
                         : Record(round2(read_amount(price) * read_amount(quantity)));
        Record cost = member(it, "cost");
        if (cost.is_null() && given(pid))
            cost = conn().scalar("SELECT cost FROM products WHERE id = ?", {pid});
        conn().run(
            "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, barcode, "
            "discount, discount_rule, net, cost) VALUES (?,?,?,?,?,?,?,?,?,?)",
            {id, pid, name, price, quantity, barcode_of(it), or_default(it, "discount", 0),
             _jdump(member(it, "discount_rule")), net, cost});
        if (adjust_stock && given(pid))
            conn().run("UPDATE products SET stock = stock - ? WHERE id = ?", {quantity, pid});
    }
}

void DataStore::_change_stock(const Record& item, double delta) {
    const std::string change = allow_negative_stock() ? "stock + ?" : "MAX(0, stock + ?)";
    const Record& pid = member(item, "product_id");
    if (given(pid))
        conn().run("UPDATE products SET stock = " + change + " WHERE id = ?", {delta, pid});
    else
        conn().run("UPDATE products SET stock = " + change + " WHERE name = ?",
                   {delta, text_of(member(item, "name"))});
}

Record DataStore::add_sale(const Record& items, const Record& total,
                           const std::string& payment_method, const Record& cashier,
                           const Record& cashier_username, const Record& shift_id,
                           const Record& extra, const Record& sale_id, const Record& created_at,
                           bool offline) {
    const Record id = given_sale_id(sale_id);
    Record stored;
    Record s;
    // The look for a stored sale, the refusals and the writes share one write transaction:
    // a sale sent again (an offline till replaying its queue, two tills sending the same
    // one at once) is answered with the stored sale, and no other till changes a card, a
    // bonus or a debt between the checks and the writes.
    conn().transaction([&] {
        if (!id.is_null()) stored = get_sale(id);
        if (!stored.is_null()) return;
        s = new_sale_record(items, total, payment_method, cashier, cashier_username, shift_id,
                            extra, id, created_at);
        record_checked_sale(*this, s, offline);
    });
    if (!stored.is_null()) return stored;

    if (auto ids = line_product_ids(s["items"]))
        _reload_products_of(*ids);
    else
        _reload_products();
    return get_sale(s["id"]);
}

}  // namespace varokan
