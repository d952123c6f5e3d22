/*
 * Maps payment methods to stored words and labels through one table, and stored words back to
 * methods. The reverse lookup compares the stored word exactly, not the label. The cash, card and
 * equality tests rest on it, so an unknown text answers false to each.
 */
#include "store/payment_methods.h"

namespace varokan {

namespace {

struct MethodWords {
    PaymentMethod method;
    std::string stored, label;
};

// Every method once, with its stored word and its label.
const MethodWords& words_of(PaymentMethod m) {
    // Static, so the string references handed out by the accessors stay valid after the call.
    static const MethodWords table[] = {
        {PaymentMethod::Cash, "Nəğd", "Nəğd"},
        {PaymentMethod::CashPlain, "Nağd", "Nağd"},
        {PaymentMethod::Card, "Kart", "Kart"},
        {PaymentMethod::CardToCard, "Kartdan karta", "KA"},
        {PaymentMethod::Credit, "Nisyə", "Nisyə"},
        {PaymentMethod::Mixed, "Qarışıq", "Qarışıq"},
        {PaymentMethod::Transfer, "Köçürmə", "Köçürmə"},
    };
    for (const MethodWords& w : table)
        if (w.method == m) return w;
    return table[0];  // unreachable: the table names every method
}

}  // namespace

const std::string& payment_method_text(PaymentMethod m) { return words_of(m).stored; }

const std::string& payment_method_label(PaymentMethod m) { return words_of(m).label; }

std::optional<PaymentMethod> payment_method_of(std::string_view stored) {
    // A method missing from ALL_PAYMENT_METHODS would read as unknown even with a row in the
    // table.
    for (PaymentMethod m : ALL_PAYMENT_METHODS)
        if (words_of(m).stored == stored) return m;
    return std::nullopt;
}

std::string shown_payment_method(const std::string& stored) {
    const std::optional<PaymentMethod> m = payment_method_of(stored);
    // "Kartdan karta" becomes "KA"; an unknown word is shown as stored.
    return m ? payment_method_label(*m) : stored;
}

bool is_cash_text(std::string_view stored) {
    const std::optional<PaymentMethod> m = payment_method_of(stored);
    return m && is_cash(*m);
}

bool is_card_text(std::string_view stored) {
    const std::optional<PaymentMethod> m = payment_method_of(stored);
    return m && is_card(*m);
}

PaymentMethod card_or_cash(std::string_view given) {
    // "Kartdan karta" gives Cash too, as does unknown text.
    return is_method_text(given, PaymentMethod::Card) ? PaymentMethod::Card : PaymentMethod::Cash;
}

bool is_method_text(std::string_view stored, PaymentMethod m) {
    return payment_method_of(stored) == m;
}

}  // namespace varokan
