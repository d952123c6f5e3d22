#include "store/payment_methods.h"

#include <gtest/gtest.h>

#include <string>

using namespace varokan;

namespace {

// Every method with the word databases, the LAN and the fiscal registers keep for it, the
// label the till shows, and whether it is cash or card.
struct MethodRow {
    PaymentMethod method;
    const char* stored;
    const char* label;
    bool cash, card;
};
const MethodRow METHOD_ROWS[] = {
    {PaymentMethod::Cash, "Nəğd", "Nəğd", true, false},
    {PaymentMethod::CashPlain, "Nağd", "Nağd", true, false},
    {PaymentMethod::Card, "Kart", "Kart", false, true},
    {PaymentMethod::CardToCard, "Kartdan karta", "KA", false, true},
    {PaymentMethod::Credit, "Nisyə", "Nisyə", false, false},
    {PaymentMethod::Mixed, "Qarışıq", "Qarışıq", false, false},
    {PaymentMethod::Transfer, "Köçürmə", "Köçürmə", false, false},
};

TEST(PaymentMethods, EachMethodKeepsItsStoredWordBothWays) {
    for (const MethodRow& row : METHOD_ROWS) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(payment_method_text(row.method), row.stored);
        EXPECT_EQ(payment_method_of(row.stored), row.method);
        EXPECT_EQ(payment_method_label(row.method), row.label);
        EXPECT_EQ(shown_payment_method(row.stored), row.label);
        EXPECT_EQ(is_cash(row.method), row.cash);
        EXPECT_EQ(is_card(row.method), row.card);
        EXPECT_EQ(is_cash_text(row.stored), row.cash);
        EXPECT_EQ(is_card_text(row.stored), row.card);
        EXPECT_TRUE(is_method_text(row.stored, row.method));
    }
}

TEST(PaymentMethods, AnUnknownWordHasNoMethodAndIsShownAsStored) {
    // Near misses are unknown too: the words are compared byte for byte, so a row written
    // in another case or with a blank is not taken for a method.
    for (const char* word : {"", "Bonus", "nəğd", "NAĞD", "Kart ", "kart", "KA", "Nagd"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(payment_method_of(word), std::nullopt);
        EXPECT_EQ(shown_payment_method(word), word);
        EXPECT_FALSE(is_cash_text(word));
        EXPECT_FALSE(is_card_text(word));
        EXPECT_FALSE(is_method_text(word, PaymentMethod::Cash));
    }
}

TEST(PaymentMethods, MoneyTakenIsCardOnlyForTheCardWord) {
    const std::pair<const char*, PaymentMethod> cases[] = {
        {"Kart", PaymentMethod::Card}, {"Nəğd", PaymentMethod::Cash},
        {"Nağd", PaymentMethod::Cash}, {"Kartdan karta", PaymentMethod::Cash},
        {"", PaymentMethod::Cash},     {"kart", PaymentMethod::Cash},
    };
    for (const auto& [given, method] : cases) EXPECT_EQ(card_or_cash(given), method) << given;
}

}  // namespace
