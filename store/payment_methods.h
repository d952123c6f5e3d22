// The ways a sale, a deposit or a payment is paid, and their words. The stored word of a
// method is what the databases keep, what the LAN carries and what the fiscal registers
// and receipts print, so each word stays byte for byte as it has always been written:
// cash has two stored words, "Nəğd" of the retail tills and "Nağd" of the restaurant and
// the phone tills, and both are the same money in every rule.
//
// A word read from a record may be one no method has (an old row, a peer of another
// version): reading gives no method for it, and the caller decides, as the callers say.
//
// Threads: any thread; the tables are constant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varokan {

enum class PaymentMethod {
    Cash,        // "Nəğd"
    CashPlain,   // "Nağd": cash as the restaurant and the phone tills write it
    Card,        // "Kart"
    CardToCard,  // "Kartdan karta", shown as "KA"
    Credit,      // "Nisyə": owed by the customer
    Mixed,       // "Qarışıq": cash and card parts
    Transfer,    // "Köçürmə": a bank transfer (supplier payments)
};

// Every method, in the order above.
inline constexpr PaymentMethod ALL_PAYMENT_METHODS[] = {
    PaymentMethod::Cash,       PaymentMethod::CashPlain, PaymentMethod::Card,
    PaymentMethod::CardToCard, PaymentMethod::Credit,    PaymentMethod::Mixed,
    PaymentMethod::Transfer};

// The stored word of a method.
const std::string& payment_method_text(PaymentMethod m);
// The stored word of retail cash, the default of the operations that take a method.
inline const std::string& cash_text() { return payment_method_text(PaymentMethod::Cash); }
// The method of a stored word; none for a word no method has (compared byte for byte).
std::optional<PaymentMethod> payment_method_of(std::string_view stored);
// What the till shows for a method: "KA" for card to card, else its stored word.
const std::string& payment_method_label(PaymentMethod m);
// What is shown for a stored word: its method's label, or the word as stored when no
// method has it.
std::string shown_payment_method(const std::string& stored);

// Cash in either stored word.
inline bool is_cash(PaymentMethod m) {
    return m == PaymentMethod::Cash || m == PaymentMethod::CashPlain;
}
// Card or card to card: paid wholly through the card terminal.
inline bool is_card(PaymentMethod m) {
    return m == PaymentMethod::Card || m == PaymentMethod::CardToCard;
}
// The same tests on a stored word; an unknown word is neither.
bool is_cash_text(std::string_view stored);
bool is_card_text(std::string_view stored);
// The method of money taken for a deposit or a gift card: card when the given word is
// "Kart", else cash in the retail word "Nəğd" (any other word, empty or unknown, too).
PaymentMethod card_or_cash(std::string_view given);
// Whether the stored word is that of method `m` (an unknown word is none).
bool is_method_text(std::string_view stored, PaymentMethod m);

}  // namespace varokan
