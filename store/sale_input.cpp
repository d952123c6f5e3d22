/*
 * Tests a sale record piece by piece and throws at the first thing that is wrong, leaving the
 * record itself unchanged. check_sale_input takes the id, the lines, the amounts, the payment
 * word, the time and last the single-value columns; the lines go through check_sale_line, which
 * can also be called alone for one line. Numbers are rounded first and held against their bounds
 * afterwards, so the limits apply to the rounded value.
 */
#include "store/sale_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/payment_methods.h"

namespace varokan {

// The words come from payment_method_text, so they cannot drift from the spelling used there. A
// new PaymentMethod must also be added to this list, or check_sale_input refuses sales that carry
// its word.
const Texts PAYMENT_METHODS = [] {
    Texts words;
    for (PaymentMethod m : {PaymentMethod::Cash, PaymentMethod::CashPlain, PaymentMethod::Card,
                            PaymentMethod::CardToCard, PaymentMethod::Credit, PaymentMethod::Mixed})
        words.push_back(payment_method_text(m));
    return words;
}();

namespace {

// Money fields of the sale row, as the sale or its extra fields give them.
const char* const SALE_AMOUNTS[] = {"subtotal",   "line_discount", "cart_discount", "discount",
                                    "bonus_used", "bonus_earned",  "cashier_bonus", "cash_part",
                                    "card_part",  "credit_part",   "prepaid_part",  "gift_part"};
// Single-value columns of the sale row.
const char* const SALE_TEXTS[] = {
    "cashier",       "cashier_username", "shift_id",      "status", "refunded_at", "refunded_by",
    "refund_reason", "customer_id",      "customer_name", "seller", "terminal"};
// Single-value columns of a line.
const char* const LINE_TEXTS[] = {"product_id", "name", "barcode"};

// What a line's member is called in a message.
std::string line_label(const std::string& key) {
    // The labels are worded to be followed by the rest of the message, as in "qiyməti yoxdur"; a
    // key without a label is shown in quotes.
    if (key == "name") return "adı";
    if (key == "price") return "qiyməti";
    if (key == "quantity") return "sayı";
    if (key == "net") return "məbləği";
    if (key == "discount") return "endirimi";
    if (key == "cost") return "maya dəyəri";
    return "«" + key + "»";
}

// Messages count lines from 1: index 2 is reported as "№3".
[[noreturn]] void refuse_line(size_t index, const std::string& why) {
    throw ValidationError("Satışın sətri №" + std::to_string(index + 1) + ": " + why);
}

// A number of a line: a number, or a text holding one.
double line_number(const Record& line, const char* key, size_t index) {
    // NAN is the fallback for a value that cannot be read, so one isfinite test refuses both
    // unreadable and infinite numbers. The key must exist, which callers establish with contains
    // or absent.
    const double d = number_of(line[key], NAN);
    if (!std::isfinite(d)) refuse_line(index, line_label(key) + " rəqəm olmalıdır");
    return d;
}

// Zero and false do not count as absent, so they still go through the amount checks.
bool absent(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
}

void check_scalars(const Record& r, const char* const* keys, size_t count,
                   const std::string& what) {
    // Only nested or binary values are refused; a missing or null member passes, as these columns
    // may be left out.
    for (size_t i = 0; i < count; ++i) {
        const Record& v = member(r, keys[i]);
        if (v.is_object() || v.is_array() || v.is_binary())
            throw ValidationError(what + ": «" + keys[i] + "» bir dəyər olmalıdır");
    }
}

}  // namespace

void check_sale_line(const Record& line, size_t index) {
    // The shape and the required keys are tested first because the steps below index the line
    // directly.
    if (!line.is_object()) refuse_line(index, "sətir ad–dəyər yazısı olmalıdır");
    for (const char* key : {"name", "price", "quantity"})
        if (!line.contains(key)) refuse_line(index, line_label(key) + " yoxdur");
    // A line is kept under its name: a null one is no name.
    if (line["name"].is_null()) refuse_line(index, line_label("name") + " yoxdur");
    check_scalars(line, LINE_TEXTS, std::size(LINE_TEXTS), "Satışın sətri");
    // Prices round to 2 decimals and quantities to 3, so a quantity of 0.0004 reaches
    // checked_quantity as 0.
    checked_amount(round2(line_number(line, "price", index)));
    checked_quantity(py_round(line_number(line, "quantity", index), 3));
    for (const char* key : {"net", "discount"})
        if (!absent(line, key)) checked_amount(round2(line_number(line, key, index)));
    // Cost keeps 4 decimals, finer than the other amounts of a line.
    if (!absent(line, "cost")) checked_amount(py_round(line_number(line, "cost", index), 4));
}

namespace {

void check_lines(const Record& items) {
    // An empty list passes: only the type is tested here, and the loop then has nothing to visit.
    if (!items.is_array()) throw ValidationError("Satışın malları siyahı olmalıdır");
    for (size_t i = 0; i < items.size(); ++i) check_sale_line(items[i], i);
}

void check_payment_method(const Record& method) {
    // The type test must come first, since get_ref throws its own error on a value that is not
    // text.
    if (!method.is_string() || !is_payment_method(method.get_ref<const std::string&>()))
        throw ValidationError("Ödəniş üsulu düzgün deyil");
}

}  // namespace

bool is_payment_method(const std::string& word) {
    // The match is exact, so letter case and surrounding blanks count.
    return std::find(PAYMENT_METHODS.begin(), PAYMENT_METHODS.end(), word) != PAYMENT_METHODS.end();
}

void check_sale_input(const Record& sale) {
    const Record& id = member(sale, "id");
    if (!id.is_string() || id.get_ref<const std::string&>().empty())
        throw ValidationError("Satışın nömrəsi düzgün deyil");
    check_lines(member(sale, "items"));
    // The total is read in every case, while the amounts below are skipped when missing, null or
    // empty text.
    checked_amount(round2(read_amount(member(sale, "total"))));
    for (const char* key : SALE_AMOUNTS)
        if (!absent(sale, key)) checked_amount(round2(read_amount(sale[key])));
    check_payment_method(member(sale, "payment_method"));
    // The time must already be text in the accepted form; nothing here converts or fills it in.
    const Record& at = member(sale, "created_at");
    if (!at.is_string() || !is_iso_datetime(at.get_ref<const std::string&>()))
        throw ValidationError("Satışın vaxtı düzgün deyil");
    check_scalars(sale, SALE_TEXTS, std::size(SALE_TEXTS), "Satış");
}

}  // namespace varokan
