// The figures of a payment a restaurant terminal takes on its own copy of a bill: the
// server's refusals in the server's order, and the shares and totals the server would book.
#include "net/terminal/terminal_payment_plan.h"

#include <gtest/gtest.h>

#include "store/errors.h"

namespace varokan::testing::terminal_payment_plan {
namespace {

using net::offline_payment;

const Record CASHIER{{"id", "st1"}, {"name", "Aygün"}, {"role", "cashier"}};
const char* const AT = "2026-03-05T11:30:15.250000";

Record bill(Records lines, const Record& discount_pct = 0, const Record& service_pct = 0) {
    return {{"id", "o1"},
            {"status", "open"},
            {"discount_pct", discount_pct},
            {"service_pct", service_pct},
            {"items", Record(std::move(lines))}};
}

Record dish(const std::string& name, double qty, double price, bool voided = false) {
    return {{"id", name},     {"product_id", "p-" + name}, {"name", name}, {"qty", qty},
            {"price", price}, {"void", voided ? 1 : 0}};
}

// A bill of 25.00: two dishes, one more voided.
Record bill_of_25() {
    return bill({dish("Plov", 2, 10), dish("Çay", 5, 1), dish("Dolma", 1, 7, true)});
}

std::string refusal(const Record& view, const Record& method, const Record& card_part,
                    const Record& staff = CASHIER, const Record& fo = nullptr) {
    try {
        offline_payment(view, staff, fo, method, card_part, "sale1", AT, "sh1");
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(TerminalOfflinePayment, RefusesAsTheServerDoesInItsOrder) {
    const char* const MIXED_RANGE = "Qarışıq ödənişdə kart payı 0 ilə cəm arasında olmalıdır";
    const Record all_voided = bill({dish("Plov", 1, 10, true)});
    struct Case {
        Record view, method, card_part;
        const char* message;
    };
    const Case cases[] = {
        {bill_of_25(), "Nagd", nullptr, "Ödəniş üsulu düzgün deyil"},
        {bill_of_25(), nullptr, nullptr, "Ödəniş üsulu düzgün deyil"},
        {all_voided, "Nağd", nullptr, "Hesab boşdur"},
        {bill({}), "Qarışıq", "abc", "Hesab boşdur"},  // the empty bill before the share
        {all_voided, "bad", nullptr, "Ödəniş üsulu düzgün deyil"},  // the method before the bill
        {bill_of_25(), "Qarışıq", "on", "Kart payı rəqəm olmalıdır"},
        {bill_of_25(), "Qarışıq", Record::array({5}), "Kart payı rəqəm olmalıdır"},
        {bill_of_25(), "Qarışıq", nullptr, MIXED_RANGE},
        {bill_of_25(), "Qarışıq", "", MIXED_RANGE},
        {bill_of_25(), "Qarışıq", 0, MIXED_RANGE},
        {bill_of_25(), "Qarışıq", 25, MIXED_RANGE},
        {bill_of_25(), "Qarışıq", "25.001", MIXED_RANGE},  // 25.00 once rounded
        {bill_of_25(), "Qarışıq", -3, MIXED_RANGE},
        {bill_of_25(), "Qarışıq", 0.004, MIXED_RANGE},  // 0.00 once rounded
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.view, c.method, c.card_part), c.message)
            << c.method.dump() << " " << c.card_part.dump();
}

TEST(TerminalOfflinePayment, AWaiterPaysOnlyWhereTheRulesLetWaitersPay) {
    const Record waiter{{"id", "st2"}, {"name", "Elçin"}, {"role", "waiter"}};
    const char* const NO_RIGHT = "Ödənişi qəbul etməyə icazəniz yoxdur";
    EXPECT_EQ(refusal(bill_of_25(), "Nağd", nullptr, waiter, nullptr), NO_RIGHT)
        << "without known rules a waiter does not take money";
    EXPECT_EQ(refusal(bill_of_25(), "bad", nullptr, waiter, Record{{"waiter_pay", false}}),
              NO_RIGHT)
        << "the right is checked first";
    EXPECT_EQ(refusal(bill_of_25(), "Nağd", nullptr, waiter, Record{{"waiter_pay", true}}), "");
}

TEST(TerminalOfflinePayment, SharesOfEachMethod) {
    struct Case {
        const char* method;
        Record card_part;
        double cash, card;
    };
    const Case cases[] = {
        {"Nağd", 10, 25.0, 0.0},  // a card share given with cash is no share
        {"Kart", 3, 0.0, 25.0},
        {"Qarışıq", 10.004, 15.0, 10.0},
        {"Qarışıq", "10.004", 15.0, 10.0},
        {"Qarışıq", " 24.99 ", 0.01, 24.99},
    };
    for (const Case& c : cases) {
        const auto paid = offline_payment(bill_of_25(), CASHIER, nullptr, c.method, c.card_part,
                                          "sale1", AT, "sh1");
        EXPECT_DOUBLE_EQ(paid.fields["cash_part"].get<double>(), c.cash) << c.method << c.card_part;
        EXPECT_DOUBLE_EQ(paid.fields["card_part"].get<double>(), c.card) << c.method << c.card_part;
        EXPECT_DOUBLE_EQ(paid.fields["total"].get<double>(), 25.0);
    }
}

TEST(TerminalOfflinePayment, TheFieldsOfAPaidCopyAndTheChargeSentAlong) {
    // Lines of 20.00 with a 10 % discount and a 5 % service charge.
    const Record view = bill({dish("Plov", 2, 10)}, 10, 5);
    const auto paid = offline_payment(view, CASHIER, nullptr, "Kart", nullptr, "sale1", AT, "sh1");
    const Record want{{"status", "paid"},     {"closed_at", "2026-03-05T11:30:15"},
                      {"closed_by", "Aygün"}, {"subtotal", 20.0},
                      {"discount", 2.0},      {"service", 0.9},
                      {"total", 18.9},        {"payment", "Kart"},
                      {"cash_part", 0.0},     {"card_part", 18.9},
                      {"sale_id", "sale1"},   {"shift_id", "sh1"}};
    EXPECT_EQ(paid.fields.dump(), want.dump()) << "the closing time to the second";
    ASSERT_EQ(paid.charge["items"].size(), 1u);
    EXPECT_DOUBLE_EQ(paid.charge["total"].get<double>(), 18.9);
    EXPECT_EQ(view["status"], "open") << "the bill given is left as it was";
}

}  // namespace
}  // namespace varokan::testing::terminal_payment_plan
