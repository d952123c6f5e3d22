// Sales: the writer of one sale record with its lines.
#include <algorithm>
#include <stdexcept>

#include "store/data_store.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

const char* const kCredit = "Nisyə";
const char* const kCard = "Kart";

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

// An amount that takes part in arithmetic: a number, nothing else.
double amount(const Record& v, const char* what) {
    if (!v.is_number() && !v.is_boolean())
        throw std::invalid_argument(std::string("not a number: ") + what + " = " + v.dump());
    return number_of(v);
}

// Rounded value of a member that is present and not null, else nothing.
std::optional<double> rounded_member(const Record& s, const char* key) {
    const Record& v = member(s, key);
    if (v.is_null()) return std::nullopt;
    return round2(amount(v, key));
}

struct PaymentParts {
    double cash, card, credit, prepaid, gift;
};

PaymentParts payment_parts(const Record& s) {
    const std::string method = text_of(s["payment_method"]);
    PaymentParts p{};
    if (!member(s, "cash_part").is_null() && !member(s, "card_part").is_null()) {
        p.cash = *rounded_member(s, "cash_part");
        p.card = *rounded_member(s, "card_part");
    } else if (method == kCredit) {
        p.cash = p.card = 0;
    } else if (method == kCard) {
        p.card = round2(amount(s["total"], "total"));
    } else {
        p.cash = round2(amount(s["total"], "total"));
    }
    if (auto credit = rounded_member(s, "credit_part"))
        p.credit = *credit;
    else if (method == kCredit)
        p.credit = round2(std::max(0.0, amount(s["total"], "total") - p.cash - p.card));
    p.prepaid = rounded_member(s, "prepaid_part").value_or(0.0);
    p.gift = rounded_member(s, "gift_part").value_or(0.0);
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

bool has_product(const Record& pid) { return !pid.is_null() && !text_of(pid).empty(); }

}  // namespace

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
         parts.cash,
         parts.card,
         parts.credit,
         parts.prepaid,
         parts.gift});

    for (const Record& it : items) {
        const Record& price = required(it, "price", "sale item");
        const Record& quantity = required(it, "quantity", "sale item");
        const Record& name = required(it, "name", "sale item");
        const Record pid = member(it, "product_id");
        Record net = it.contains("net")
                         ? it["net"]
                         : Record(round2(amount(price, "price") * amount(quantity, "quantity")));
        Record cost = member(it, "cost");
        if (cost.is_null() && has_product(pid))
            cost = conn().scalar("SELECT cost FROM products WHERE id = ?", {pid});
        conn().run(
            "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, barcode, "
            "discount, discount_rule, net, cost) VALUES (?,?,?,?,?,?,?,?,?,?)",
            {id, pid, name, price, quantity, barcode_of(it), or_default(it, "discount", 0),
             _jdump(member(it, "discount_rule")), net, cost});
        if (adjust_stock && has_product(pid))
            conn().run("UPDATE products SET stock = stock - ? WHERE id = ?", {quantity, pid});
    }
}

// STUB until the sale recording lands
Record DataStore::add_sale(const Record&, const Record&, const std::string&, const Record&, const Record&, const Record&, const Record&, const Record&, const Record&, bool) { throw std::logic_error("not built yet"); }
Record DataStore::_pay_parts(const Record&) { throw std::logic_error("not built yet"); }
double DataStore::_credit_part(const Record&) { throw std::logic_error("not built yet"); }
void DataStore::_change_stock(const Record&, double) { throw std::logic_error("not built yet"); }
}  // namespace varokan
