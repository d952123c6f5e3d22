/*
 * Turns what a phone sent into a stored sale. `mobile_sale` answers a known sale id from the
 * store, then builds the cart from the store's own products, prices it and checks discount limit,
 * customer and credit. Only then does it write, opening a shift if needed and adding the sale
 * inside one `phone_store_step`. The audit row and the cash change follow once that step has
 * succeeded. The cart carries whole product records, so pricing and bonus work on the same copy
 * the stock check used.
 */
#include "store/phone_sale.h"

#include <cmath>
#include <map>

#include "store/bonus_rules.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan {

namespace {

constexpr const char* CASH = "Nağd";
constexpr const char* CARD = "Kart";
constexpr const char* CREDIT = "Nisyə";
constexpr const char* STALE_CART = "Səbətdə tapılmayan mal var — siyahını yeniləyin";
constexpr size_t SALE_IMEIS = 50;
constexpr size_t SALE_IMEI_CHARS = 20;

// What the shop prices with: the promotion percent (when its switch is on) and the category
// rules, read once per sale.
struct ShopRules {
    double promo = 0.0;
    Record cat_rules;
};

ShopRules shop_rules(StoreInterface& store) {
    ShopRules rules;
    if (store.feature("promo_discount")) {
        const Record promo = store.promo_settings();
        // Both the feature switch and the settings' own "active" mark must be on; otherwise the
        // percent stays 0, which `auto_disc` treats as no promotion.
        if (truth_of(member(promo, "active"))) rules.promo = number_of(member(promo, "pct"), 0.0);
    }
    rules.cat_rules = store.cat_rules();
    return rules;
}

std::string stock_short_text(StoreInterface& store, const Record& product, double on_hand) {
    return field(product, "name") + ": " + (warehouse_on(store) ? "mağazada" : "stokda") + " cəmi " +
           fmt_qty(on_hand) + " " + field(product, "unit") + " var";
}

// The cart lines of the phone's lines, each priced later from the product as the store holds
// it; refuses an unknown product, a quantity that is no positive number (also a piece
// quantity that rounds to none) and a quantity beyond the stock unless that may go negative.
Record cart_of(StoreInterface& store, const Record& lines, bool may_go_negative) {
    // Null lines pass here as an empty list and end at the empty-cart refusal below.
    if (!lines.is_null() && !lines.is_array()) throw ValidationError(STALE_CART);
    const PhoneProducts products(store);
    const ShopRules rules = shop_rules(store);
    const bool floor_stock = warehouse_on(store);
    // Quantity asked so far per product id, so that lines repeating a product are checked
    // together: with 5 in stock, two lines of 3 pass the first (3) and fail the second (6).
    std::map<std::string, double> demanded;
    Record cart = Record::array();
    for (const Record& line : lines.is_array() ? lines : Record::array()) {
        if (!line.is_object()) throw ValidationError(STALE_CART);
        const std::string id = text_of(member(line, "id"));
        const Record* found = products.find(id);
        // A missing or unreadable quantity becomes 0 and is refused by the `!(qty > 0)` test.
        double qty = py_round(phone_number(member(line, "qty")), 3);
        if (!found || !(qty > 0)) throw ValidationError(STALE_CART);
        const Record& product = *found;
        // Pieces are made whole before they are added to the demand, so the stock check sees the
        // quantity that will be sold: 2.4 counts as 2.
        if (!truth_of(member(product, "weighed"))) qty = py_round(qty, 0);
        // A piece quantity of a half or less would be recorded as a line of nothing.
        if (!(qty > 0)) throw ValidationError(STALE_CART);
        const double want = demanded[id] += qty;
        const double on_hand = floor_stock ? store_qty(product) : number_of(member(product, "stock"));
        // The small tolerance absorbs binary fractions: weighed lines of 0.1 and 0.2 add up to
        // slightly more than 0.3 and must still fit a stock of 0.3.
        if (want > on_hand + 1e-9 && !may_go_negative)
            throw ValidationError(stock_short_text(store, product, on_hand));
        Record cart_line{{"product", product},
                         {"quantity", qty},
                         {"disc", auto_disc(product, rules.promo, rules.cat_rules)}};
        if (truth_of(member(line, "imeis")) && member(line, "imeis").is_array())
            cart_line["imeis"] = phone_imeis(member(line, "imeis"), SALE_IMEIS, SALE_IMEI_CHARS);
        cart.push_back(std::move(cart_line));
    }
    if (cart.empty()) throw ValidationError("Səbət boşdur");
    return cart;
}

// Null, meaning no cart discount, for a percent that is missing, unreadable, negative or rounds to
// zero (0.004 does). A percent above 100 is not cut here; `calc_discount` holds the amount to the
// base.
Record cart_rule_of(const Record& pct) {
    const double value = py_round(phone_number(pct), 2);
    if (!(value > 0)) return nullptr;
    return Record{{"type", "percent"}, {"value", value}};
}

// The discount limit message contains a line break; this flattens it for the phone. Replacing
// single bytes is sound in UTF-8, where these two values never occur inside a longer character.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The customer bonus the sale earns: bonus-eligible lines only, no bonus ever paid with.
double bonus_earned(StoreInterface& store, const Record& cart, const Records& items, const Record& totals,
                    bool has_customer) {
    // The products of the cart alone: the lines name no other.
    Record products = Record::array();
    for (const Record& line : cart) products.push_back(line["product"]);
    const Record lines = bonus::bonus_lines(Record(items), products);
    double base = 0.0;
    // A line without an "elig" mark counts as eligible; one marked false adds nothing to the base.
    for (const Record& line : lines)
        if (truth_of(member(line, "elig")) || member(line, "elig").is_null()) base += number_of(member(line, "net"));
    return store.calc_bonuses(number_of(member(totals, "total")), has_customer, py_round(base, 2), lines).first;
}

// `mobile_sale` calls this before its transaction starts, so the audit row for a wrong code is not
// rolled back by the exception that follows it. The code is asked for only when one is set and the
// user is not an Admin.
void check_credit(StoreInterface& store, const PhoneSaleRequest& sale, const Record& customer) {
    if (!store.feature("credit")) throw ValidationError("Nisyə satış bu mağazada bağlıdır");
    if (!customer.is_object()) throw ValidationError("Nisyə üçün müştəri seçin");
    if (field(sale.user, "role") == "Admin" || !truth_of(store.pos_code_set("credit"))) return;
    if (truth_of(store.check_pos_code("credit", sale.credit_code))) return;
    store.audit("Nisyə kodu səhv",
                field(customer, "name") + " • " + field(sale.user, "username") + " • " + sale.terminal);
    throw PermissionError("Nisyə üçün Admin kodu səhvdir");
}

void audit_sale(StoreInterface& store, const PhoneSaleRequest& sale, const Record& stored,
                const std::optional<TimePoint>& at) {
    const std::string head = "Çek " + pyupper(field(stored, "id")) + " • ";
    const std::string total = plain_money(number_of(member(stored, "total")));
    // Offline is tested first, and a sale whose phone time was rejected is shown with the present
    // time. Online cash and card sales get no row here.
    if (phone_given(sale.offline_at))
        store.audit("Mobil oflayn satış", head + total + " ₼ • " + sale.terminal + " • " +
                                              format_local(at.value_or(now()), "%d.%m %H:%M"));
    else if (sale.method == CREDIT)
        store.audit("Nisyə satış", head + field(stored, "customer_name") + " • borca " + total + " ₼ • " +
                                       sale.terminal);
}

// Adds to the returned record only, after the sale is stored: 10 given for a total of 7.35 yields
// a change of 2.65.
void add_change(Record& stored, const PhoneSaleRequest& sale) {
    if (sale.method != CASH || !phone_given(sale.given)) return;
    // NAN as fallback keeps an unreadable amount apart from a real 0; both leave the record
    // without change on a positive total.
    const double given = py_round(phone_number(sale.given, NAN), 2);
    const double total = number_of(member(stored, "total"));
    if (!std::isfinite(given) || given < total) return;
    stored["given"] = given;
    stored["change"] = py_round(given - total, 2);
}

}  // namespace

PhoneProducts::PhoneProducts(StoreInterface& store)
    : list_(store.products()), own_(dynamic_cast<const DataStore*>(&store)) {
    if (own_) return;
    // The map points into the list, which `list_` keeps alive. On a duplicate id the first product
    // stays.
    for (const Record& p : *list_) by_id_.emplace(field(p, "id"), &p);
}

const Record* PhoneProducts::find(const std::string& id) const {
    if (own_) return own_->product_by_id(id);
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

// Zero and false count as given.
bool phone_given(const Record& v) {
    return !v.is_null() && !(v.is_string() && v.get_ref<const std::string&>().empty());
}

Record phone_imeis(const Record& list, size_t most, size_t chars) {
    Record out = Record::array();
    if (!list.is_array()) return out;
    for (const Record& imei : list) {
        // Entries beyond the limit are dropped without refusing the sale.
        if (out.size() >= most) break;
        out.push_back(cut_chars(text_of(imei), chars));
    }
    return out;
}

void phone_store_step(StoreInterface& store, const std::function<void()>& step) {
    auto* own = dynamic_cast<DataStore*>(&store);
    // Another kind of store runs the step directly, with no transaction around it here.
    if (!own) return step();
    try {
        own->conn().transaction(step);
    } catch (...) {
        // The reload replaces the product records, so pointers obtained from `PhoneProducts::find`
        // must not be used after a failed step.
        own->reload_products();
        throw;
    }
}

Record phone_user_shift(StoreInterface& store, const Record& user) {
    const Record open = store.open_shift_for(field(user, "username"));
    if (open.is_object()) return open;
    return store.open_shift(field(user, "username"), field(user, "full_name"), 0);
}

double phone_number(const Record& v, double fallback) {
    // A flag is turned away before conversion, so true can't pass as the quantity 1.
    if (v.is_boolean()) return fallback;
    const double d = number_of(v, NAN);
    return std::isfinite(d) ? d : fallback;
}

std::optional<TimePoint> phone_offline_time(const Record& at) {
    if (!phone_given(at)) return std::nullopt;
    const std::optional<TimePoint> t = parse_iso_moment(trim(text_of(at)));
    if (!t) return std::nullopt;
    const TimePoint present = now();
    if (*t > present + std::chrono::minutes(5) || *t < present - std::chrono::hours(24 * 7))
        return std::nullopt;
    // A phone clock slightly ahead is pulled back: at 14:00, a sale stamped 14:03 is taken as
    // 14:00, while 14:06 gives nothing.
    return std::min(*t, present);
}

Record mobile_sale(StoreInterface& store, const PhoneSaleRequest& sale) {
    if (sale.method != CASH && sale.method != CARD && sale.method != CREDIT)
        throw ValidationError("Ödəniş üsulu səhvdir");
    // Looked up before any check of the lines, so a resend still gets its sale when stock or
    // products have changed since.
    if (!sale.sale_id.empty()) {
        const Record stored = store.get_sale(sale.sale_id);
        if (stored.is_object()) return stored;
    }
    // Taken from the raw value, not from `at`: a sale with an unusable time is still offline, and
    // is stored without a time of its own.
    const bool offline = phone_given(sale.offline_at);
    const std::optional<TimePoint> at = phone_offline_time(sale.offline_at);
    if (offline && sale.method == CREDIT) throw ValidationError("Nisyə satış oflayn edilmir");

    const Record cart = cart_of(store, sale.lines, offline || store.allow_negative_stock());
    const Record rule = cart_rule_of(sale.cart_pct);
    auto [items, totals] = build_sale_items(cart, rule, 0.0);
    // Automatic line discounts are marked as promo and left out of the measured share. With a
    // subtotal of 20, a promotion of 4 and a cart percent of 10, the cart takes 1.60 of the
    // remaining 16, which is 8% against the role's limit.
    if (auto refused = discount_limit_error(field(sale.user, "role"), totals, std::nullopt))
        throw ValidationError(one_line(*refused));

    Record customer;
    if (phone_given(sale.customer_id)) {
        customer = store.get_customer(sale.customer_id);
        if (!customer.is_object()) throw ValidationError("Müştəri tapılmadı");
    }
    const double total = number_of(member(totals, "total"));
    Record extra{{"subtotal", member(totals, "subtotal")},
                 {"line_discount", member(totals, "line_discount")},
                 {"cart_discount", member(totals, "cart_discount")},
                 {"cart_discount_rule", rule},
                 {"discount", member(totals, "discount")},
                 {"customer_id", customer.is_object() ? member(customer, "id") : Record()},
                 // kept on the sale as the till keeps it: receipts and the debt list name it
                 {"customer_name", customer.is_object() ? member(customer, "name") : Record()},
                 {"bonus_used", 0.0},
                 {"bonus_earned", bonus_earned(store, cart, items, totals, customer.is_object())},
                 {"cashier_bonus", 0.0},
                 {"seller", ""},
                 {"terminal", offline ? sale.terminal + " (oflayn)" : sale.terminal},
                 {"cash_part", sale.method == CASH ? total : 0.0},
                 {"card_part", sale.method == CARD ? total : 0.0}};
    if (sale.method == CREDIT) {
        check_credit(store, sale, customer);
        extra["credit_part"] = total;
    }
    Record stored;
    // `stored` is filled by reference, and a throw from the step skips the audit and change below.
    phone_store_step(store, [&] {
        const Record shift = phone_user_shift(store, sale.user);
        stored = store.add_sale(Record(items), total, sale.method, field(sale.user, "full_name"),
                                field(sale.user, "username"), member(shift, "id"), extra,
                                sale.sale_id.empty() ? Record() : Record(sale.sale_id),
                                at ? Record(iso_micro(*at)) : Record(), offline);
    });
    audit_sale(store, sale, stored, at);
    add_change(stored, sale);
    return stored;
}

}  // namespace varokan
