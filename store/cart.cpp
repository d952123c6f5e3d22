/*
 * Turns carts, cart lines, totals, sale lines and payment parts into typed values and back into
 * records. The readers look up members one at a time. Lines, sale items, products and discount
 * rules also hold on to source data, so members without a typed field survive the way back. The
 * writers put the typed fields down and add the kept members. Values from another computer enter
 * through the FromWire getters, which check the record and throw before they call the same lenient
 * readers; direct callers of the readers get no such check.
 */
#include "store/cart.h"

#include <cmath>

#include "store/errors.h"
#include "store/money.h"
#include "store/sale_input.h"

namespace varokan {

namespace {

// Members a typed value reads itself; the rest of a record is kept as it came.
const char* const LINE_KEYS[] = {"product", "quantity", "disc", "fiscal", "imeis"};
// A member that gets a typed field must also be listed here. Otherwise it lands in `rest` as well,
// and add_rest, which runs after the typed fields are written, would put the old value over the
// changed one.
const char* const ITEM_KEYS[] = {"product_id", "name",     "barcode",       "price",
                                 "quantity",   "discount", "discount_rule", "net",
                                 "cost",       "vat",      "fiscal",        "imeis"};

template <size_t N>
Record rest_of(const Record& r, const char* const (&known)[N]) {
    // Starts as an empty object, so input that is not an object gives `rest` with no members
    // rather than null.
    Record rest = Record::object();
    if (!r.is_object()) return rest;
    for (const auto& [key, value] : r.items()) {
        bool typed = false;
        for (const char* k : known) typed = typed || key == k;
        if (!typed) rest[key] = value;
    }
    return rest;
}

// Assigns by key, so a member in `rest` replaces one of the same name already in `r`.
void add_rest(Record& r, const Record& rest) {
    if (rest.is_object())
        for (const auto& [key, value] : rest.items()) r[key] = value;
}

// Keeps null apart from empty text: null gives no value, while "" gives a value that is present
// and empty. or_null turns no value back into null.
std::optional<std::string> text_or_none(const Record& v) {
    if (v.is_null()) return std::nullopt;
    return text_of(v);
}

// Keeps null apart from zero, so an amount of 0 stays a real 0 and is written back, while null
// stays unset.
std::optional<double> number_or_none(const Record& v) {
    if (v.is_null()) return std::nullopt;
    return number_of(v);
}

Record or_null(const std::optional<std::string>& v) { return v ? Record(*v) : Record(); }

void require_object(const Record& v, const char* what) {
    if (!v.is_object()) throw ValidationError(std::string("Yanlış məlumat: ") + what);
}

}  // namespace

CartProduct cart_product_of(const Record& product) {
    CartProduct p;
    p.id = text_or_none(member(product, "id"));
    p.name = text_of(member(product, "name"));
    p.barcode = text_of(member(product, "barcode"));
    p.price = number_of(member(product, "price"));
    const Record& vat = member(product, "vat_eligible");
    // Null is tested first because truth_of alone can't express the default: a product without the
    // flag counts as eligible, and only a flag that is present can switch it off.
    p.vat_eligible = vat.is_null() || truth_of(vat);
    p.record = product;
    return p;
}

namespace {

// The product record with the typed price and name written over the ones it was read from,
// so that a changed price or name goes back and an unchanged one stays exactly as it came.
Record product_record(const CartProduct& p) {
    Record r = p.record.is_object() ? p.record : Record::object();
    // The contains test must come first, since r["price"] on a changeable record would insert a
    // null member. Comparing numbers leaves the stored form alone: an integer 12 that was read as
    // 12.0 stays an integer. The sign is compared separately because 0.0 == -0.0 holds, so a
    // change between them would otherwise be missed.
    if (!r.contains("price") || number_of(r["price"]) != p.price ||
        std::signbit(number_of(r["price"])) != std::signbit(p.price))
        r["price"] = p.price;
    // Compares through the same reading that cart_product_of uses, so a record without a name
    // doesn't gain one unless the typed name was changed.
    if (text_of(member(r, "name")) != p.name) r["name"] = p.name;
    return r;
}

// A list read record by record; anything but a list reads as an empty one.
template <class T, class Read>
std::vector<T> list_of(const Record& rows, Read read) {
    std::vector<T> out;
    if (!rows.is_array()) return out;
    out.reserve(rows.size());
    for (const Record& row : rows) out.push_back(read(row));
    return out;
}

// A list written as a list of records, in order.
template <class T>
Record records_of(const std::vector<T>& list) {
    Record r = Record::array();
    for (const T& item : list) r.push_back(to_record(item));
    return r;
}

}  // namespace

std::optional<DiscountRule> discount_rule_of(const Record& rule) {
    // An empty object counts as no rule, just like null, so a line with {} is written back with a
    // null `disc`.
    if (!rule.is_object() || rule.empty()) return std::nullopt;
    DiscountRule d;
    // Any type other than "percent", a missing one included, makes the value an amount.
    d.percent = text_of(member(rule, "type")) == "percent";
    d.value = number_of(member(rule, "value"));
    d.promo = truth_of(member(rule, "promo"));
    d.record = rule;
    return d;
}

Record to_record(const std::optional<DiscountRule>& rule) {
    if (!rule) return nullptr;
    // The kept record wins over the typed fields. Changing `percent`, `value` or `promo` on a rule
    // that was read from a record therefore has no effect here unless `record` is changed or
    // cleared too. The typed fields are used only for a rule built without a record.
    if (rule->record.is_object() && !rule->record.empty()) return rule->record;
    Record r = {{"type", rule->percent ? "percent" : "amount"}, {"value", rule->value}};
    if (rule->promo) r["promo"] = true;
    return r;
}

Record to_record(const CartProduct& product) { return product_record(product); }

CartLine cart_line_of(const Record& line) {
    CartLine l;
    l.product = cart_product_of(member(line, "product"));
    l.quantity = number_of(member(line, "quantity"));
    l.disc = discount_rule_of(member(line, "disc"));
    l.fiscal = member(line, "fiscal");
    l.imeis = member(line, "imeis");
    l.rest = rest_of(line, LINE_KEYS);
    return l;
}

// `disc` is always written, as null when the line has no rule, whereas `fiscal` and `imeis` appear
// only when set. A line read with a null `fiscal` thus comes back without that member.
Record to_record(const CartLine& line) {
    Record r = {{"product", product_record(line.product)},
                {"quantity", line.quantity},
                {"disc", to_record(line.disc)}};
    add_rest(r, line.rest);
    if (!line.fiscal.is_null()) r["fiscal"] = line.fiscal;
    if (!line.imeis.is_null()) r["imeis"] = line.imeis;
    return r;
}

// Gives a native list with one record per sale line; to_record on the same items gives a single
// record holding an array.
Records to_records(const SaleItems& items) {
    Records records;
    records.reserve(items.size());
    for (const SaleItem& item : items) records.push_back(to_record(item));
    return records;
}

Cart cart_of(const Record& cart) { return list_of<CartLine>(cart, cart_line_of); }

Record to_record(const Cart& cart) { return records_of(cart); }

CartTotals cart_totals_of(const Record& t) {
    CartTotals c;
    c.subtotal = number_of(member(t, "subtotal"));
    c.line_discount = number_of(member(t, "line_discount"));
    c.after_lines = number_of(member(t, "after_lines"));
    c.cart_discount = number_of(member(t, "cart_discount"));
    c.after_cart = number_of(member(t, "after_cart"));
    c.bonus_used = number_of(member(t, "bonus_used"));
    c.discount = number_of(member(t, "discount"));
    c.total = number_of(member(t, "total"));
    c.pct = number_of(member(t, "pct"));
    c.promo_discount = number_of(member(t, "promo_discount"));
    // A totals record without `manual_pct` measures the limit by `pct`.
    const Record& manual = member(t, "manual_pct");
    // Depends on `pct` having been read above. With pct 12 and no `manual_pct`, both become 12; a
    // `manual_pct` of 0 that is present stays 0.
    c.manual_pct = manual.is_null() ? c.pct : number_of(manual);
    return c;
}

Record to_record(const CartTotals& c) {
    Record t = Record::object();
    t["subtotal"] = c.subtotal;
    t["line_discount"] = c.line_discount;
    t["after_lines"] = c.after_lines;
    t["cart_discount"] = c.cart_discount;
    t["after_cart"] = c.after_cart;
    t["bonus_used"] = c.bonus_used;
    t["discount"] = c.discount;
    t["total"] = c.total;
    t["pct"] = c.pct;
    t["promo_discount"] = c.promo_discount;
    t["manual_pct"] = c.manual_pct;
    return t;
}

SaleItem sale_item_of(const Record& it) {
    SaleItem s;
    s.product_id = text_or_none(member(it, "product_id"));
    s.name = text_of(member(it, "name"));
    s.barcode = text_of(member(it, "barcode"));
    s.price = number_of(member(it, "price"));
    s.quantity = number_of(member(it, "quantity"));
    s.discount = number_of(member(it, "discount"));
    s.discount_rule = member(it, "discount_rule");
    s.net = number_or_none(member(it, "net"));
    s.cost = number_or_none(member(it, "cost"));
    s.vat = number_or_none(member(it, "vat"));
    s.fiscal = member(it, "fiscal");
    s.imeis = member(it, "imeis");
    s.rest = rest_of(it, ITEM_KEYS);
    return s;
}

// `product_id` and `discount_rule` are always written, as null when unset. `net`, `cost` and `vat`
// are left out when they hold no value, but a held 0 is written: a `vat` of 0 marks a product
// outside VAT, which differs from no `vat` at all.
Record to_record(const SaleItem& s) {
    Record r = Record::object();
    r["product_id"] = or_null(s.product_id);
    r["name"] = s.name;
    r["barcode"] = s.barcode;
    r["price"] = s.price;
    r["quantity"] = s.quantity;
    r["discount"] = s.discount;
    r["discount_rule"] = s.discount_rule;
    if (s.net) r["net"] = *s.net;
    if (s.cost) r["cost"] = *s.cost;
    if (s.vat) r["vat"] = *s.vat;
    if (!s.fiscal.is_null()) r["fiscal"] = s.fiscal;
    if (!s.imeis.is_null()) r["imeis"] = s.imeis;
    add_rest(r, s.rest);
    return r;
}

SaleItems sale_items_of(const Record& items) { return list_of<SaleItem>(items, sale_item_of); }

Record to_record(const SaleItems& items) { return records_of(items); }

PaymentParts payment_parts_of(const Record& p) {
    PaymentParts parts;
    parts.cash_part = number_of(member(p, "cash_part"));
    parts.card_part = number_of(member(p, "card_part"));
    parts.credit_part = number_of(member(p, "credit_part"));
    parts.gift_part = number_of(member(p, "gift_part"));
    parts.prepaid_part = number_of(member(p, "prepaid_part"));
    return parts;
}

Record to_record(const PaymentParts& p) {
    return {{"cash_part", p.cash_part},
            {"card_part", p.card_part},
            {"credit_part", p.credit_part},
            {"gift_part", p.gift_part},
            {"prepaid_part", p.prepaid_part}};
}

// These overloads go through to_record, so the wire form and the stored form of a value stay the
// same.
void to_json(Record& j, const CartLine& v) { j = to_record(v); }
void to_json(Record& j, const CartTotals& v) { j = to_record(v); }
void to_json(Record& j, const SaleItem& v) { j = to_record(v); }
void to_json(Record& j, const PaymentParts& v) { j = to_record(v); }

CartLine FromWire<CartLine>::get(const Record& v) {
    require_object(v, "səbətin sətri ad–dəyər yazısı olmalıdır");
    return cart_line_of(v);
}

CartTotals FromWire<CartTotals>::get(const Record& v) {
    require_object(v, "səbətin cəmi ad–dəyər yazısı olmalıdır");
    return cart_totals_of(v);
}

SaleItem FromWire<SaleItem>::get(const Record& v) {
    // A single line has no position in a list, so it is checked as index 0.
    check_sale_line(v, 0);
    return sale_item_of(v);
}

SaleItems FromWire<SaleItems>::get(const Record& v) {
    // Null reads as a sale without lines, but any other value that isn't a list is refused. This
    // is stricter than sale_items_of, which reads both as empty.
    if (v.is_null()) return {};
    if (!v.is_array()) throw ValidationError("Satışın malları siyahı olmalıdır");
    // Checks each line with its index before any is read, so one refused line rejects the whole
    // list.
    for (size_t i = 0; i < v.size(); ++i) check_sale_line(v[i], i);
    return sale_items_of(v);
}

PaymentParts FromWire<PaymentParts>::get(const Record& v) {
    require_object(v, "ödəniş hissələri ad–dəyər yazısı olmalıdır");
    // This loop only tests: each amount present is rounded and checked, and the result is dropped.
    // The returned parts are read again from the record by payment_parts_of, without round2. Null
    // or missing parts skip the check, which also keeps v[key] from being used on a key that isn't
    // there.
    for (const char* key : {"cash_part", "card_part", "credit_part", "gift_part", "prepaid_part"})
        if (!member(v, key).is_null()) checked_amount(round2(read_amount(v[key])));
    return payment_parts_of(v);
}

}  // namespace varokan
