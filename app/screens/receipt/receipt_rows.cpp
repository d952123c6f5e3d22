/*
 * Composes the texts of the receipt window's rows from the sale, item, customer and shop records.
 * Each function is independent and keeps no state; optional parts are left out when their field is
 * empty, and some required ones have a fallback text.
 */
#include "app/screens/receipt/receipt_rows.h"

#include <exception>

#include "app/kits/text_format.h"
#include "app/receipts/receipt_fields.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/sale_number.h"

namespace varokan::app::receipt_rows {

namespace {

const std::string DOT = "   •   ";

}  // namespace

bool is_set(const Record& v) { return receipt::is_set(v); }

// An amount that is already below zero brings its own sign, so a discount held as 5 or as -5 shows
// a single minus.
std::string minus_money(const Record& v) {
    const double m = money(receipt::num(v));
    return m < 0 ? fmt_money(m) : "−" + fmt_money(m);
}

std::string shop_name(const Record& shop) {
    const std::string name = field(shop, "business_name");
    return name.empty() ? "Varokan" : name;
}

// The separator goes in only when something stands before it, so a shop with just a phone number
// gets no leading gap.
std::string shop_details(const Record& shop) {
    std::string out;
    const auto add = [&out](const std::string& part) {
        if (part.empty()) return;
        if (!out.empty()) out += "   ";
        out += part;
    };
    add(field(shop, "business_address"));
    add(field(shop, "business_phone"));
    if (const std::string voen = field(shop, "business_voen"); !voen.empty()) add("VÖEN: " + voen);
    return out;
}

std::string footer(const Record& shop) {
    const std::string text = field(shop, "receipt_footer");
    return text.empty() ? "Təşəkkür edirik!" : text;
}

// A date that cannot be parsed is shown as it is stored, so one bad value does not stop the
// receipt from opening.
std::string shown_date(const Record& iso) {
    const std::string text = text_of(iso);
    try {
        return receipt::receipt_date(text, " ");
    } catch (const std::exception&) {
        return text;
    }
}

std::string date_and_number(const Record& sale) {
    return shown_date(member(sale, "created_at")) + DOT + "№ " + sale_number(field(sale, "id"));
}

std::string cashier_line(const Record& sale) {
    std::string text = "Kassir: " + field(sale, "cashier");
    if (const std::string seller = field(sale, "seller"); !seller.empty())
        text += DOT + ("Satıcı: " + seller);
    return text;
}

std::string item_text(const Record& item) {
    return field(item, "name") + " × " + receipt::quantity_text(member(item, "quantity"));
}

// money() is applied to the finished product, not to the price or the quantity alone.
double line_amount(const Record& item) {
    return money(receipt::num(member(item, "price")) * receipt::num(member(item, "quantity")));
}

// Without a discount or used bonus there is nothing to set between the sum and the amount due.
bool has_totals_block(const Record& sale) {
    return is_set(member(sale, "discount")) || is_set(member(sale, "bonus_used"));
}

std::string customer_line(const Record& sale, const Record& customer) {
    const std::string name = field(sale, "customer_name");
    std::string text = "👤 " + (name.empty() ? std::string("—") : name);
    // The direct index is reached only after is_set has passed on the same key, which must
    // therefore exist.
    if (is_set(member(sale, "bonus_earned")))
        text += DOT + ("bonus +" + fmt_money(receipt::num(sale["bonus_earned"])));
    // The balance comes from the customer's record, not from the sale, and is left out when no
    // such record is given.
    if (customer.is_object())
        text += DOT + ("balans " + fmt_money(receipt::num(member(customer, "bonus"))));
    return text;
}

// The date and the person have their lines in any case; the reason adds a third only when one was
// entered.
std::string refund_lines(const Record& sale) {
    std::string text = "Qaytarıldı: " + shown_date(member(sale, "refunded_at")) +
                       "\nKim: " + field(sale, "refunded_by");
    if (const std::string reason = field(sale, "refund_reason"); !reason.empty())
        text += "\nSəbəb: " + reason;
    return text;
}

}  // namespace varokan::app::receipt_rows
