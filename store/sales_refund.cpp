// Undoing sales: the refund of a whole sale, the partial return (the whole sale refunded
// and the goods the customer keeps recorded as a new sale, both in one transaction) and
// the administrator's deletion of a sale.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/partial_returns.h"
#include "store/payment_methods.h"
#include "store/refund_rights.h"
#include "store/sale_discount_check.h"
#include "store/sale_input.h"
#include "store/sale_writer.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// Quantities closer than this count as equal.
constexpr double kQtyEpsilon = 1e-9;

const char* const kGone = "Bu çek artıq qaytarılıb və ya tapılmadı";
const char* const kWrongLine = "Səhv sətir";
const char* const kNothingChosen = "Qaytarılacaq mal seçilməyib";
const char* const kBonusPaid = "Bonusla ödənilmiş çekdən qismən qaytarma olmur — çeki tam qaytarın";
const char* const kRefundFailed = "Qaytarma alınmadı";
const char* const kHasDebts =
    "Bu çekdə nisyə, bonus və ya hədiyyə kartı var — əvvəl «Qaytar» edin (borc və bonus "
    "düzgün geri alınsın), sonra silin.";

bool completed(const Record& sale) { return text_of(member(sale, "status")) == "completed"; }

double quantity_of(const Record& item) { return number_of(member(item, "quantity")); }

// ---- the refund of a whole sale ----

// Every gift-card amount the sale took goes back onto its card; a card it emptied can be
// used again. Each amount given back is a move of its own.
void give_back_gift_cards(Database& db, const Record& sale, const std::string& at,
                          const Record& shift, const std::string& by_user) {
    const Records redeemed = db.query(
        "SELECT code, amount FROM gift_card_moves WHERE sale_id = ? AND kind = 'redeem' "
        "ORDER BY rowid",
        {sale["id"]});
    for (const Record& move : redeemed) {
        const double amount = round2(number_of(move["amount"]));
        db.run(
            "UPDATE gift_cards SET balance = ROUND(balance + ?, 2), "
            "status = CASE status WHEN 'used' THEN 'sold' ELSE status END WHERE code = ?",
            {amount, move["code"]});
        db.run(
            "INSERT INTO gift_card_moves(id, code, created_at, kind, amount, method, sale_id, "
            "shift_id, user) VALUES (?, ?, ?, 'back', ?, '', ?, ?, ?)",
            {uid(), move["code"], at, amount, sale["id"], shift, by_user});
    }
}

// The bonus the sale earned leaves the customer's balance and the bonus it spent comes
// back; a customer who has spent the earned bonus meanwhile ends at 0, not below.
void reverse_bonus(Database& db, const Record& sale) {
    const Record& cid = member(sale, "customer_id");
    const double earned = number_of(member(sale, "bonus_earned"));
    const double used = number_of(member(sale, "bonus_used"));
    if (!given(cid) || (earned == 0 && used == 0)) return;
    db.run("UPDATE customers SET bonus = MAX(0, ROUND(bonus - ? + ?, 2)) WHERE id = ?",
           {earned, used, cid});
}

// ---- what a partial return asks back ----

// A line index written as a whole number (JSON keys are texts), or nothing.
std::optional<long long> line_index(const std::string& key) {
    const std::string text = trim(key);
    long long index = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, index);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return index;
}

// The quantities asked back by line index, or the refusal text. Entries without a
// positive quantity ask for nothing and are left out before their index is looked at.
std::optional<std::string> read_return_qty(const Record& return_qty, const Record& items,
                                           std::map<size_t, double>& back) {
    if (!return_qty.is_object()) return std::nullopt;
    for (const auto& [key, value] : return_qty.items()) {
        const double qty = number_of(value, NAN);
        if (!(qty > 0)) continue;
        const std::optional<long long> index = line_index(key);
        if (!index || *index < 0 || *index >= static_cast<long long>(items.size()))
            return kWrongLine;
        const Record& line = items[static_cast<size_t>(*index)];
        if (qty > quantity_of(line) + kQtyEpsilon)
            return text_of(member(line, "name")) + ": çekdə cəmi " + _fmt(quantity_of(line));
        back[static_cast<size_t>(*index)] = qty;
    }
    return std::nullopt;
}

// A line the customer keeps: its remaining quantity, with its discount and net amount
// scaled down in proportion. Price, cost and the rest stay as sold.
Record kept_line(const Record& line, double rest) {
    const double qty = quantity_of(line);
    const double factor = rest / qty;
    const Record& stored_net = member(line, "net");
    const double net =
        stored_net.is_null() ? number_of(member(line, "price")) * qty : number_of(stored_net);
    Record kept = Record::object();
    for (const auto& [key, value] : line.items())
        if (key != "id" && key != "sale_id") kept[key] = value;
    kept["quantity"] = rest;
    kept["discount"] = round2(number_of(member(line, "discount")) * factor);
    kept["net"] = round2(net * factor);
    return kept;
}

// The lines that stay with the customer. A line nothing is asked back from stays whole,
// also a line with a negative quantity (goods taken back without a receipt in the same
// sale), which the full refund has just reversed and which must stay booked.
Record kept_lines(const Record& items, const std::map<size_t, double>& back) {
    Record kept = Record::array();
    for (size_t i = 0; i < items.size(); ++i) {
        auto asked = back.find(i);
        if (asked == back.end()) {
            const double qty = quantity_of(items[i]);
            if (std::fabs(qty) > kQtyEpsilon) kept.push_back(kept_line(items[i], qty));
            continue;
        }
        const double rest = round_places(quantity_of(items[i]) - asked->second, 3);
        if (rest > kQtyEpsilon) kept.push_back(kept_line(items[i], rest));
    }
    return kept;
}

// ---- the new sale of the kept goods ----

long long cents(double v) { return std::llround(round2(v) * 100.0); }

// The order in which the returned amount is taken off the old sale's payment parts:
// first the debt (goods returned from a credit sale cancel what is still owed before any
// money is paid out), then cash from the drawer, then the card, then the gift card (the
// refund has put its whole amount back onto the card) and last the reservation deposit.
constexpr std::array<const char*, 5> kReturnOrder = {"credit_part", "cash_part", "card_part",
                                                     "gift_part", "prepaid_part"};

// The payment word of the kept goods' new sale: the old sale's word, or "Nəğd" for an old
// row stored with a word new sales no longer take (an import, an older till). The kept
// parts are given explicitly, so only the label changes; the kept goods stay returnable.
std::string kept_payment_method(const Record& sale) {
    const std::string word = text_of(member(sale, "payment_method"));
    return is_payment_method(word) ? word : payment_method_text(PaymentMethod::Cash);
}

// The payment parts of the kept goods: the old sale's parts, reduced in `kReturnOrder`
// until they add up to the new total to the cent. Anything the parts cannot account for
// (old rows whose parts do not add up, kept lines of negative quantity) goes to the part
// the payment method names: the card for card payments, else cash.
Record kept_parts(const Record& sale, double new_total) {
    const PaymentParts pay = cash_and_card_parts(sale);
    std::array<long long, kReturnOrder.size()> parts = {
        cents(credit_part_of(sale)), cents(pay.cash_part), cents(pay.card_part),
        cents(number_of(member(sale, "gift_part"))),
        cents(number_of(member(sale, "prepaid_part")))};
    long long excess = -cents(new_total);
    for (long long part : parts) excess += part;
    for (long long& part : parts) {
        const long long take = std::clamp(excess, 0LL, std::max(part, 0LL));
        part -= take;
        excess -= take;
    }
    const bool by_card = is_card_text(text_of(member(sale, "payment_method")));
    parts[by_card ? 2 : 1] -= excess;

    Record out = Record::object();
    for (size_t i = 0; i < parts.size(); ++i) out[kReturnOrder[i]] = parts[i] / 100.0;
    return out;
}

struct KeptTotals {
    double total = 0, subtotal = 0, line_discount = 0, discount = 0, cart_discount = 0;
};

KeptTotals totals_of(const Record& kept) {
    double net = 0, gross = 0, line_discount = 0;
    for (const Record& line : kept) {
        net += number_of(member(line, "net"));
        gross += number_of(member(line, "price")) * quantity_of(line);
        line_discount += number_of(member(line, "discount"));
    }
    KeptTotals t;
    t.total = round2(net);
    t.subtotal = round2(gross);
    t.line_discount = round2(line_discount);
    t.discount = std::max(0.0, round2(t.subtotal - t.total));
    t.cart_discount = std::max(0.0, round2(t.discount - t.line_discount));
    return t;
}

// The customer bonus that stays with the kept goods: the kept share of what the sale
// earned, less what the refund could not take back because the customer had spent it.
double kept_customer_bonus(const Record& sale, double bonus_before, double ratio) {
    const double earned = number_of(member(sale, "bonus_earned"));
    if (!given(member(sale, "customer_id")) || earned <= 0) return 0.0;
    const double not_taken_back = std::max(0.0, earned - bonus_before);
    return std::max(0.0, round2(round2(earned * std::clamp(ratio, 0.0, 1.0)) - not_taken_back));
}

double customer_bonus(Database& db, const Record& sale) {
    const Record& cid = member(sale, "customer_id");
    if (!given(cid)) return 0.0;
    return number_of(db.scalar("SELECT bonus FROM customers WHERE id = ?", {cid}));
}

// The card the sale was paid from, to take the kept gift part from it again.
Record gift_code_of(Database& db, const Record& sale) {
    return db.scalar(
        "SELECT code FROM gift_card_moves WHERE sale_id = ? AND kind = 'redeem' ORDER BY rowid "
        "LIMIT 1",
        {sale["id"]});
}

Record given_or(const Record& v, const Record& fallback) { return given(v) ? v : fallback; }

Record pair_of(const Record& sale, double amount) { return Record::array({sale, amount}); }

}  // namespace

Record DataStore::refund_shift_fallback(const Record& sale) {
    const Records open = conn().column("SELECT id FROM shifts WHERE status = 'open' LIMIT 2");
    if (open.size() == 1) return open.front();
    return member(sale, "shift_id");
}

bool DataStore::refund_sale(const Record& sale_id, const Record& by_user, const Record& reason,
                            const Record& shift_id, const Record& at) {
    const RefundRight right = checked_refund_right();
    const Record sale = get_sale(sale_id);
    if (sale.is_null() || !completed(sale)) return false;
    const Record shift = given(shift_id) ? shift_id : refund_shift_fallback(sale);
    const std::string when = time_or_now(at);
    // Who refunded is the user acting on the store, never a name the caller sends.
    const std::string who = acting_name(by_user);
    bool refunded = false;
    conn().transaction([&] {
        refunded = conn().run(
                       "UPDATE sales SET status = 'refunded', refunded_at = ?, "
                       "refunded_by = ?, refund_reason = ?, refund_shift_id = ? "
                       "WHERE id = ? AND status = 'completed'",
                       {when, who, text_of(reason), shift, sale["id"]}) > 0;
        if (!refunded) return;
        restock_lines(sale["items"]);
        give_back_gift_cards(conn(), sale, when, shift, who);
        reverse_bonus(conn(), sale);
    });
    if (refunded) {
        reload_products();
        refund_done(right);
    }
    return refunded;
}

Record DataStore::partial_return(const Record& sale_id, const Record& return_qty,
                                 const Record& by_user, const Record& reason, const Record& cashier,
                                 const Record& cashier_username, const Record& shift_id,
                                 const Record& new_sale_id, const Record& at) {
    const Record sale = get_sale(sale_id);
    // A return sent again (an offline till replaying its queue) finds its new sale stored:
    // it is answered as before, not refunded or recorded a second time.
    if (given(new_sale_id) && !sale.is_null() && !completed(sale)) {
        const Record stored = get_sale(new_sale_id);
        if (!stored.is_null())
            return pair_of(stored, round2(number_of(sale["total"]) - number_of(stored["total"])));
    }
    RefundRight right = RefundRight::Own;
    try {
        right = checked_refund_right();
    } catch (const PermissionError& refused) {
        return refused.what();
    }
    if (sale.is_null() || !completed(sale)) return kGone;

    const Record& items = sale["items"];
    std::map<size_t, double> back;
    if (auto refusal = read_return_qty(return_qty, items, back)) return *refusal;
    if (back.empty()) return kNothingChosen;
    const Record kept = kept_lines(items, back);
    if (!kept.empty() && number_of(member(sale, "bonus_used")) > 0) return kBonusPaid;

    const double old_total = number_of(sale["total"]);
    const Record shift = given(shift_id) ? shift_id : refund_shift_fallback(sale);
    const std::string why = text_of(reason);
    const std::string who = acting_name(by_user);
    const RefundNesting checked_once(*this);
    if (kept.empty()) {
        if (!refund_sale(sale["id"], who, why.empty() ? "Çekdən tam qaytarma" : why, shift, at))
            return kRefundFailed;
        refund_done(right);
        return pair_of(nullptr, round2(old_total));
    }

    std::string refund_reason = "Qismən qaytarma (" + who + ")";
    if (!why.empty()) refund_reason += ": " + why;
    const KeptTotals totals = totals_of(kept);
    const double ratio = old_total > 0 ? totals.total / old_total : 0.0;

    Record extra = {{"customer_id", member(sale, "customer_id")},
                    {"customer_name", member(sale, "customer_name")},
                    {"seller", member(sale, "seller")},
                    {"terminal", member(sale, "terminal")},
                    {"subtotal", totals.subtotal},
                    {"line_discount", totals.line_discount},
                    {"cart_discount", totals.cart_discount},
                    {"discount", totals.discount}};
    extra.update(kept_parts(sale, totals.total));
    if (extra["gift_part"].get<double>() > AMOUNT_TOLERANCE)
        extra["gift_code"] = gift_code_of(conn(), sale);
    // The kept debt was granted with the sale; a credit limit lowered since does not undo it.
    if (extra["credit_part"].get<double>() > AMOUNT_TOLERANCE) extra["credit_force"] = true;
    extra["cashier_bonus"] = _kept_seller_bonus(sale, kept, totals.total, ratio);

    Record result;
    try {
        conn().transaction([&] {
            extra["bonus_earned"] = kept_customer_bonus(sale, customer_bonus(conn(), sale), ratio);
            if (!refund_sale(sale["id"], who, refund_reason, shift, at)) {
                result = kRefundFailed;
                return;
            }
            const KeptSaleRecording kept_goods(*this);  // their discount came with the first sale
            const Record fresh =
                add_sale(kept, totals.total, kept_payment_method(sale),
                         given_or(cashier, member(sale, "cashier")),
                         given_or(cashier_username, member(sale, "cashier_username")), shift, extra,
                         new_sale_id, at, false);
            const std::string new_id = upper_ascii(text_of(fresh["id"]));
            conn().run("UPDATE sales SET refund_reason = ? WHERE id = ?",
                       {reason_with_kept_sale(refund_reason, new_id), sale["id"]});
            const double returned = round2(old_total - number_of(fresh["total"]));
            audit("Qismən qaytarma", "Çek " + upper_ascii(text_of(sale["id"])) + " → " + new_id +
                                         ", qaytarılan " + plain_money(returned) + " ₼");
            result = pair_of(fresh, returned);
        });
    } catch (const ValidationError& refused) {
        // The new sale was refused (a gift card no longer usable, say): nothing stands.
        reload_products();
        return refused.what();
    } catch (...) {
        reload_products();
        throw;
    }
    if (!result.is_string()) refund_done(right);
    return result;
}

std::optional<std::string> DataStore::admin_delete_sale(const std::string& sale_id) {
    // A store nobody acts on is the program's own work; a signed-in user must be an
    // administrator, whichever screen or computer the call came from.
    if (!trim(actor_username_).empty() && !may_delete_sales(*this, actor_username_))
        return std::string(ADMINS_DELETE_ONLY);
    const Record sale = get_sale(sale_id);
    if (sale.is_null()) return "Çek tapılmadı";
    const bool standing = completed(sale);
    if (standing) {
        const bool owed = number_of(member(sale, "credit_part")) > AMOUNT_TOLERANCE ||
                          number_of(member(sale, "bonus_used")) > AMOUNT_TOLERANCE ||
                          number_of(member(sale, "bonus_earned")) > AMOUNT_TOLERANCE;
        const bool gift =
            !conn()
                 .scalar("SELECT 1 FROM gift_card_moves WHERE sale_id = ? LIMIT 1", {sale_id})
                 .is_null();
        if (owed || gift) return kHasDebts;
    }
    // A refunded sale's goods went back to stock at its refund.
    return delete_sale(sale_id, standing);
}

}  // namespace varokan
