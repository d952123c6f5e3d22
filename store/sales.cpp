// Sales: recording one sale (the refusals first, then every write, in one transaction), and
// the stock change of a sold line.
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
#include "store/gift_card_use.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/sale_discount_check.h"
#include "store/sale_input.h"
#include "store/sale_settlement.h"
#include "store/sale_writer.h"
#include "store/text_fold.h"
#include "store/note_text.h"

namespace varokan {

namespace {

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
        throw ValidationError("Müştərinin bonus balansı kifayət deyil (" + plain_money(balance) + ")");
}

// Whether the sale may go over its customer's credit limit: the caller asks for it with
// `credit_force`, and that counts only for an administrator acting on the store, never for
// a name the caller passes. The rest of a partly returned sale keeps the debt granted with
// the first sale, and a store nobody acts on is the program's own work.
bool may_pass_credit_limit(DataStore& store, const Record& s) {
    if (!truth_of(member(s, "credit_force"))) return false;
    if (KeptSaleRecording::active(store) || trim(store.actor_username()).empty()) return true;
    return actor_is_admin(store);
}

void check_credit_limit(DataStore& store, const Record& s, const Record& customer, double credit) {
    const Record& limit = member(customer, "credit_limit");
    if (limit.is_null() || may_pass_credit_limit(store, s)) return;
    const double debt = store.customer_debt(customer["id"]);
    if (debt + credit > number_of(limit) + AMOUNT_TOLERANCE)
        throw ValidationError(text_of(customer["name"]) + ": borc limiti " +
                              plain_money(number_of(limit)) + " ₼ keçilir (indiki borc " +
                              plain_money(debt) + ", nisyə " + plain_money(credit) + ")");
}

// A credit part is a debt, so it always needs a customer to owe it, offline too: a
// replayed sale whose customer this database does not know is refused, not booked as
// the debt of nobody. The credit limit is the till's decision at the time of an offline
// sale and is not checked again on replay.
void check_credit(DataStore& store, const Record& s, const PaymentParts& parts,
                  const Record& customer, bool offline, bool customer_dropped) {
    const double credit = parts.credit_part;
    const double total = number_of(s["total"]);
    if (credit < -AMOUNT_TOLERANCE || credit > std::max(total, 0.0) + AMOUNT_TOLERANCE)
        throw ValidationError("Nisyə məbləği səhvdir");
    if (credit <= AMOUNT_TOLERANCE) return;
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
    if (part <= AMOUNT_TOLERANCE) return {};
    const std::string code = trim(text_of(member(s, "gift_code")));
    if (code.empty()) throw ValidationError("Hədiyyə kartının kodu yoxdur");
    Record card = store.gift_get(code);
    if (offline) {
        if (card.is_null()) throw ValidationError(gift_usable_error(card));
        return {part, card};
    }
    const std::string unusable = gift_usable_error(card);
    if (!unusable.empty()) throw ValidationError(unusable);
    const double balance = number_of(card["balance"]);
    if (part > balance + AMOUNT_TOLERANCE)
        throw ValidationError("Hədiyyə kartında kifayət qədər məbləğ yoxdur (qalıq " +
                              plain_money(balance) + " ₼)");
    return {part, card};
}

// An offline sale arrives with no cashier to ask: its parts must account for its total,
// so that a replay cannot put money in a drawer, a card or a debt that nobody paid.
void check_parts_add_up(const Record& s, const PaymentParts& p) {
    const double paid = p.cash_part + p.card_part + p.credit_part + p.gift_part + p.prepaid_part;
    const double total = number_of(s["total"]);
    if (std::fabs(paid - total) > 0.01 + 1e-9)
        throw ValidationError("Oflayn satışın ödəniş hissələrinin cəmi (" + plain_money(paid) +
                              " ₼) çekin məbləğinə (" + plain_money(total) +
                              " ₼) bərabər deyil");
}

// ---- the writes inside the sale's transaction ----

void redeem_gift(Database& db, const Record& s, const GiftUse& gift) {
    const double rest = round2(number_of(gift.card["balance"]) - gift.part);
    const Record& code = gift.card["code"];
    db.run("UPDATE gift_cards SET balance = ?, status = ? WHERE code = ?",
           {std::max(0.0, rest), rest <= AMOUNT_TOLERANCE ? Record("used") : gift.card["status"], code});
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
std::optional<Texts> line_product_ids(const SaleItems& lines) {
    Texts ids;
    ids.reserve(lines.size());
    for (const SaleItem& line : lines) {
        if (!line.product_id || line.product_id->empty()) return std::nullopt;
        ids.push_back(*line.product_id);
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

// What the refusals found out about a sale that passed them.
struct CheckedSale {
    Record customer;
    PaymentParts parts;
    GiftUse gift;
};

// Makes every refusal of the sale `s`, before anything is written; an offline sale is
// marked so and loses a shift this database does not know.
CheckedSale checked_sale(DataStore& store, Record& s, bool offline) {
    if (offline) {
        s["offline"] = 1;
        forget_unknown_shift(store.conn(), s);
    }
    CheckedSale checked;
    bool customer_dropped = false;
    checked.customer = checked_customer(store, s, offline, customer_dropped);
    check_bonus(s, checked.customer);
    checked.parts = sale_payment_parts(s);
    check_credit(store, s, checked.parts, checked.customer, offline, customer_dropped);
    checked.gift = checked_gift(store, s, offline);
    if (offline) check_parts_add_up(s, checked.parts);
    return checked;
}

// A sale with a line of negative quantity takes goods back (a return without a receipt).
bool takes_goods_back(const SaleItems& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const SaleItem& l) { return l.quantity < 0; });
}

// What a sale takes from its gift card and gives to or takes from its customer's bonus.
void settle_card_and_bonus(Database& db, const Record& s, const CheckedSale& checked) {
    if (checked.gift.part > 0) redeem_gift(db, s, checked.gift);
    if (!checked.customer.is_null()) move_bonus(db, s, checked.customer);
}

}  // namespace

void DataStore::change_stock(const SaleItems& lines, double sign) {
    if (lines.empty()) return;
    const std::string change = allow_negative_stock() ? "stock + ?" : "MAX(0, stock + ?)";
    const std::string by_id = "UPDATE products SET stock = " + change + " WHERE id = ?";
    const std::string by_name = "UPDATE products SET stock = " + change + " WHERE name = ?";
    for (const SaleItem& line : lines) {
        const double delta = sign * line.quantity;
        if (line.product_id && !line.product_id->empty())
            conn().run(by_id, {delta, *line.product_id});
        else
            conn().run(by_name, {delta, line.name});
    }
}

void DataStore::reload_products_of(const Texts& ids) { product_cache_.reload_of(conn(), ids); }

void DataStore::restock_lines(const Record& items) { change_stock(sale_items_of(items), 1); }

Record DataStore::add_sale(const Record& items, const Record& total,
                           const std::string& payment_method, const Record& cashier,
                           const Record& cashier_username, const Record& shift_id,
                           const Record& extra, const Record& sale_id, const Record& created_at,
                           bool offline) {
    const Record id = given_sale_id(sale_id);
    Record stored;
    Record s;
    SaleItems lines;
    std::optional<RefundRight> return_right;
    // The look for a stored sale, the refusals and the writes share one write transaction:
    // a sale sent again (an offline till replaying its queue, two tills sending the same
    // one at once) is answered with the stored sale, and no other till changes a card, a
    // bonus or a debt between the checks and the writes.
    conn().transaction([&] {
        if (!id.is_null()) stored = get_sale(id);
        if (!stored.is_null()) return;
        s = new_sale_record(items, total, payment_method, cashier, cashier_username, shift_id,
                            extra, id, created_at);
        lines = sale_lines_of(s);
        const CheckedSale checked = checked_sale(*this, s, offline);
        // Goods taken back without a receipt pay money out of the drawer: the acting user
        // needs the return right, as for any refund. An offline till's return was handed
        // over already and is recorded.
        if (!offline && takes_goods_back(lines)) return_right = checked_refund_right();
        check_sale_discount(*this, s, extra);
        write_sale(conn(), s, lines, checked.parts);
        change_stock(lines, -1);
        settle_card_and_bonus(conn(), s, checked);
        use_sale_coupon(*this, s, extra);
        close_sale_reservations(*this, s, extra);
    });
    if (!stored.is_null()) return stored;
    if (return_right) refund_done(*return_right);

    if (auto ids = line_product_ids(lines))
        product_cache_.reload_of(conn(), *ids);
    else
        reload_products();
    return get_sale(s["id"]);
}

}  // namespace varokan
