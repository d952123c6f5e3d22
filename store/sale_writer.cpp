/*
 * Stores a sale as one row of sales and one row of sale_items per line, and lowers product stock
 * when asked to. The shorter write_sale works out the lines and payment parts from the record and
 * passes them to the longer one, which a caller holding both can use directly. Payment parts
 * stated in the record come first; the method and the total fill in only what is not stated. No
 * transaction is opened here, so a caller that needs the row, its lines and the stock to stand or
 * fall together must hold one.
 */
#include "store/sale_writer.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "store/json_text.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// Member `key` of a record that must have it.
const Record& required(const Record& r, const char* key, const char* what) {
    // Only presence is tested, so a null member passes. The result refers into `r`, which must
    // outlive it.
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
    // Unlike or_default, this also replaces a present null, so the bonus columns get 0 instead of
    // null.
    return truth_of(v) ? v : fallback;
}

// Rounded value of a member that is present and not null, else nothing.
std::optional<double> rounded_member(const Record& s, const char* key) {
    const Record& v = member(s, key);
    if (v.is_null()) return std::nullopt;
    return round2(read_amount(v));
}

// What a credit sale that names no credit part leaves owing after its cash and card.
double credit_rest(const Record& s, const PaymentParts& p) {
    // With a total of 100, 30 in cash and 20 by card, 50 stays owing; the floor at 0 covers parts
    // that exceed the total.
    return round2(std::max(0.0, read_amount(member(s, "total")) - p.cash_part - p.card_part));
}

Record seller_of(const Record& s) {
    const std::string seller = trim(text_of(member(s, "seller")));
    // A seller of blanks only is stored as null, not as empty text.
    return seller.empty() ? Record() : Record(seller);
}

// A number of a line that may be left out: nothing when absent, null or empty text.
std::optional<double> optional_amount(const Record& line, const char* key) {
    const Record& v = member(line, key);
    // Zero is a value of its own here: a cost of 0 stays 0 and is not replaced by the product's
    // cost in write_sale_line.
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()))
        return std::nullopt;
    return number_of(v);
}

SaleItem sale_line_of(const Record& line) {
    const Record& name = required(line, "name", "sale item");
    if (name.is_null()) throw std::invalid_argument("sale item has no name");
    SaleItem item = sale_item_of(line);
    // These four fields are set again after sale_item_of, so that a missing price or quantity
    // throws, and a net or cost left out stays distinct from 0.
    item.price = read_amount(required(line, "price", "sale item"));
    item.quantity = read_amount(required(line, "quantity", "sale item"));
    item.net = optional_amount(line, "net");
    item.cost = optional_amount(line, "cost");
    return item;
}

// The members of the sale row that have no default: read unchecked further on.
void require_row_members(const Record& sale) {
    for (const char* key : {"id", "created_at", "total", "payment_method"})
        required(sale, key, "sale");
}

Record or_null(const std::optional<std::string>& v) { return v ? Record(*v) : Record(); }

// Both a missing id and an empty one mean a line without a product, which has no cost to look up
// and no stock to lower.
bool names_product(const SaleItem& line) { return line.product_id && !line.product_id->empty(); }

void write_sale_row(Database& db, const Record& s, const PaymentParts& parts) {
    const Record& total = s["total"];
    // Columns, marks and values match by position only, so a new column needs its place in all
    // three. A sale without a subtotal takes its total for it.
    db.run(
        "INSERT INTO sales(id, created_at, total, subtotal, line_discount, cart_discount, "
        "discount, cart_discount_rule, payment_method, cashier, cashier_username, shift_id, "
        "status, refunded_at, refunded_by, refund_reason, customer_id, customer_name, "
        "bonus_used, bonus_earned, cashier_bonus, seller, terminal, cash_part, card_part, "
        "credit_part, prepaid_part, gift_part) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {s["id"],
         s["created_at"],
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
}

void write_sale_line(Database& db, const Record& sale_id, const SaleItem& line) {
    const Record pid = or_null(line.product_id);
    // The line's own cost wins. Otherwise the product's cost at this moment is copied into the
    // line, so a later change of that cost does not alter the sold line; with no product it stays
    // null.
    Record cost = line.cost ? Record(*line.cost) : Record();
    if (!line.cost && names_product(line))
        cost = db.scalar("SELECT cost FROM products WHERE id = ?", {pid});
    // A line without a net gets price times quantity: 4.99 × 0.333 is stored as 1.66.
    db.run(
        "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, barcode, "
        "discount, discount_rule, net, cost) VALUES (?,?,?,?,?,?,?,?,?,?)",
        {sale_id, pid, line.name, line.price, line.quantity, line.barcode, line.discount,
         _jdump(line.discount_rule), line.net.value_or(round2(line.price * line.quantity)), cost});
}

// The method the sale names; none for a word no method has, which pays in cash here.
std::optional<PaymentMethod> writer_method(const Record& s) {
    return payment_method_of(text_of(member(s, "payment_method")));
}

// An empty optional never equals a method, so an unknown payment word is not taken for credit.
bool writer_on_credit(const Record& s) { return writer_method(s) == PaymentMethod::Credit; }

}  // namespace

PaymentParts cash_and_card_parts(const Record& s) {
    const std::optional<PaymentMethod> method = writer_method(s);
    PaymentParts p;
    // The stated parts count only when both are present. A card sale of 80 that states just a cash
    // part ignores it and puts all 80 on the card.
    if (!member(s, "cash_part").is_null() && !member(s, "card_part").is_null()) {
        p.cash_part = *rounded_member(s, "cash_part");
        p.card_part = *rounded_member(s, "card_part");
    } else if (method == PaymentMethod::Card) {
        p.card_part = round2(read_amount(member(s, "total")));
    } else if (method != PaymentMethod::Credit) {
        // Besides cash, this takes in a mixed or card-to-card sale without both parts, and a word
        // no method has. A credit sale gets neither part from its total.
        p.cash_part = round2(read_amount(member(s, "total")));
    }
    return p;
}

double credit_part_of(const Record& s) {
    // A stated credit part is used whatever the payment method is, even when it is 0; a null one
    // counts as not stated.
    if (auto credit = rounded_member(s, "credit_part")) return *credit;
    if (!writer_on_credit(s)) return 0.0;
    return credit_rest(s, cash_and_card_parts(s));
}

PaymentParts sale_payment_parts(const Record& s) {
    PaymentParts p = cash_and_card_parts(s);
    // Follows the same rule as credit_part_of but reuses the parts already worked out; a change to
    // one must be made in the other.
    if (auto credit = rounded_member(s, "credit_part"))
        p.credit_part = *credit;
    else if (writer_on_credit(s))
        p.credit_part = credit_rest(s, p);
    // Gift and prepaid parts are never derived: when not stated they are 0.
    p.gift_part = rounded_member(s, "gift_part").value_or(0.0);
    p.prepaid_part = rounded_member(s, "prepaid_part").value_or(0.0);
    return p;
}

SaleItems sale_lines_of(const Record& sale) {
    // Lines come out in the order of the record, and the first bad one throws, so no partial list
    // is returned.
    const Record& items = required(sale, "items", "sale");
    if (!items.is_array()) throw std::invalid_argument("sale items are not a list");
    SaleItems lines;
    lines.reserve(items.size());
    for (const Record& line : items) lines.push_back(sale_line_of(line));
    return lines;
}

void write_sale(Database& db, const Record& sale, const SaleItems& lines, const PaymentParts& parts,
                bool adjust_stock) {
    // Tested here as well because this overload can be called directly, and write_sale_row indexes
    // these members without a check.
    require_row_members(sale);
    write_sale_row(db, sale, parts);
    for (const SaleItem& line : lines) {
        write_sale_line(db, sale["id"], line);
        // The subtraction runs in SQL on the current stock, so two lines of one product add up:
        // from 10, quantities 2 and 3 leave 5. A negative quantity puts goods back.
        if (adjust_stock && names_product(line))
            db.run("UPDATE products SET stock = stock - ? WHERE id = ?",
                   {line.quantity, *line.product_id});
    }
}

void write_sale(Database& db, const Record& sale, bool adjust_stock) {
    require_row_members(sale);
    // All lines are read before the first insert, so a malformed line throws while nothing has
    // been written.
    const SaleItems lines = sale_lines_of(sale);
    write_sale(db, sale, lines, sale_payment_parts(sale), adjust_stock);
}

}  // namespace varokan
