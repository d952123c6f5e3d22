// The payment dialog's rules without its window: the methods, hints and sizes of each
// mode, the method chosen at opening, the method keys, the reading of typed amounts, the
// result line of every method and what confirming answers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/pos/payment_dialog_window.h"

namespace varokan::app {
namespace {

using Methods = std::vector<std::string>;

// Runs tables of cases through the plain functions behind the dialog, with SCOPED_TRACE naming the
// row that fails. A typed text becomes an optional number: none when empty, −1 when unreadable.
// Together with the method's label, the total and the credit context, that number goes to
// payment_lines for the text shown and to check_payment for the answer, so the two must judge the
// same input alike. This helper builds the context of a chosen customer; no limit at all differs
// from a limit of 0.
CreditContext customer(double debt, std::optional<double> limit) {
    CreditContext c;
    c.cust = Record{{"id", 7}, {"name", "Rəşad Əliyev"}};
    c.debt = debt;
    c.limit = limit;
    return c;
}

TEST(PaymentRules, EachModeOffersItsMethodsHintsAndSize) {
    struct Case {
        std::string what;
        bool is_return, credit, bonus, return_disc;
        Methods methods;
        std::string hints, size;
    };
    const std::string all_hints = "N — nağd   •   K — kart   •   T — KA   •   Q — qarışıq   •   B — nisyə";
    const std::string sale_hints = "N — nağd   •   K — kart   •   T — KA   •   Q — qarışıq";
    // The heights add up: a sale is 586, credit adds 50 and a bonus 52, so both give 688. A return
    // has sizes of its own and grows only with the discount choice.
    const Case cases[] = {
        {"sale", false, false, false, false, {"Nəğd", "Kart", "KA", "Qarışıq"}, sale_hints, "440x586"},
        {"sale, credit", false, true, false, false, {"Nəğd", "Kart", "KA", "Qarışıq", "Nisyə"}, all_hints, "440x636"},
        {"sale, bonus", false, false, true, false, {"Nəğd", "Kart", "KA", "Qarışıq"}, sale_hints, "440x638"},
        {"sale, both", false, true, true, false, {"Nəğd", "Kart", "KA", "Qarışıq", "Nisyə"}, all_hints, "440x688"},
        {"return", true, false, false, false, {"Nəğd", "Kart"}, "N — nağd   •   K — kart", "440x470"},
        {"return, discount", true, false, false, true, {"Nəğd", "Kart"}, "N — nağd   •   K — kart", "480x560"},
        // A return never offers credit, whatever it is handed.
        {"return, credit", true, true, false, false, {"Nəğd", "Kart"}, "N — nağd   •   K — kart", "440x470"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaymentRequest r;
        r.is_return = c.is_return;
        if (c.credit) r.credit = CreditContext{};
        if (c.bonus) r.bonus = BonusContext{};
        // Only the presence of the function counts for the size; what it returns plays no part
        // here.
        if (c.return_disc) r.return_disc = [](const Record&) { return 0.0; };
        // payment_methods is told whether credit is on offer, so the rule that a return has none
        // is applied to the flag here, while payment_dialog_size gets the raw request and has to
        // ignore the credit itself.
        const Methods methods = payment_methods(c.is_return, c.credit && !c.is_return);
        EXPECT_EQ(methods, c.methods);
        EXPECT_EQ(payment_hints(methods, c.is_return), c.hints);
        const auto [w, h] = payment_dialog_size(r);
        EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), c.size);
    }
}

TEST(PaymentRules, TheInitialMethodIsTakenOnlyWhenOffered) {
    const Methods sale = payment_methods(false, false);
    const Methods credit = payment_methods(false, true);
    const Methods ret = payment_methods(true, false);
    struct Case {
        std::optional<std::string> initial;
        const Methods* methods;
        std::string selected;
    };
    // Stored name and label both find KA, but only in a list that has it; for a return they end at
    // Nəğd. The comparison minds the case, so "nağd" matches nothing and reaches Nəğd as the
    // fallback.
    const Case cases[] = {
        {std::nullopt, &sale, "Nəğd"},       {"Kart", &sale, "Kart"},       {"Kartdan karta", &sale, "KA"},
        {"KA", &sale, "KA"},                 {"Qarışıq", &sale, "Qarışıq"}, {"Nisyə", &sale, "Nəğd"},
        {"Nisyə", &credit, "Nisyə"},         {"Qarışıq", &ret, "Nəğd"},     {"Kartdan karta", &ret, "Nəğd"},
        {"Kart", &ret, "Kart"},              {"nağd", &sale, "Nəğd"},       {"", &sale, "Nəğd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial.value_or("(none)"));
        EXPECT_EQ(payment_initial(c.initial, *c.methods), c.selected);
    }
}

TEST(PaymentRules, MethodKeysGoByKeysymAndCharacterAndNeverByDigits) {
    struct Case {
        std::string keysym, text, method;
    };
    const Case cases[] = {
        {"n", "n", "Nəğd"},   {"N", "N", "Nəğd"},    {"k", "k", "Kart"},   {"K", "K", "Kart"},
        {"t", "t", "KA"},     {"q", "q", "Qarışıq"}, {"b", "b", "Nisyə"},  {"B", "B", "Nisyə"},
        {"a", "a", ""},       {"5", "5", ""},        {"Return", "\r", ""}, {"Caps_Lock", "", ""},
        {"F7", "", ""},       {"KP_5", "5", ""},
        // The character decides when the keysym is no letter of the table.
        {"Cyrillic_ka", "k", "Kart"},
        // A digit never switches, whatever its keysym says.
        {"n", "7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keysym + " '" + c.text + "'");
        // Only the two fields the function looks at are filled; no window or real key press is
        // needed.
        ui::Event e;
        e.keysym = c.keysym;
        e.text = c.text;
        // The answer does not depend on what is offered: "b" names Nisyə even for a plain sale,
        // and leaving out methods that are not on offer is up to the dialog.
        EXPECT_EQ(payment_key_method(e), c.method);
    }
}

TEST(PaymentRules, TypedAmountsReadAsNoneANumberOrTheErrorValue) {
    struct Case {
        std::string text;
        std::optional<double> v;
    };
    // Spaces are dropped, also inside a number, and a comma counts as a point, but two separators
    // make the text unreadable. Halves are judged on the decimal text: 1.005 is stored slightly
    // below its value, so rounding the binary number would give 1.00 and not 1.01. A negative
    // number such as -3 is read as typed and refused later by the method's own rule.
    const Case cases[] = {
        {"", std::nullopt},      {"   ", std::nullopt},  {" 12,5 ", 12.5},      {"1 000,50", 1000.5},
        {"1 000", 1000.0},       {"12.345", 12.35},      {"7.125", 7.13},       {"-3", -3.0},
        // Rounded as money: half up on the decimal typed, the same way below zero.
        {"2,675", 2.68},         {"-2.675", -2.68},      {"1.005", 1.01},       {"0,125", 0.13},
        {"abc", -1.0},           {"30", 30.0},           {"25,4", 25.4},        {".5", 0.5},
        {"5.", 5.0},             {"+2", 2.0},            {"1.2.3", -1.0},       {"1,2,3", -1.0},
        {"1e3", -1.0},           {"inf", -1.0},          {"nan", -1.0},         {"-", -1.0},
        {"12a", -1.0},           {"0x10", -1.0},
        // More than any till takes is a slip, not an amount.
        {"10000000000", -1.0},   {"1000000000", 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        const std::optional<double> v = read_paid_amount(c.text);
        // Compared before the values because the error value and an empty entry mean different
        // things: −1 is a value, nothing typed is not.
        ASSERT_EQ(v.has_value(), c.v.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.v);
        }
    }
}

TEST(PaymentRules, TheResultLineTellsWhatTheTypedAmountMeans) {
    // A context without a customer is not the same as no context: the `{}` in the cash and card
    // rows leaves the optional empty, while this one offers credit and reports that nobody is
    // chosen.
    const CreditContext none_chosen{};
    CreditContext offline = customer(0, std::nullopt);
    offline.offline = true;
    const CreditContext plain = customer(0, std::nullopt);
    const CreditContext limited = customer(120, 200);
    const CreditContext near_limit = customer(180, 200);
    struct Case {
        std::string what, m;
        std::optional<double> v;
        double total;
        bool is_return;
        std::optional<CreditContext> credit;
        std::string out, color, note;
    };
    // For credit the debt is the total less what is paid now: 80 − 30 = 50, and 120 + 50 = 170
    // stays under 200. Reaching the limit exactly, 180 + 20 = 200, is still amber; only going
    // above it turns the line red and adds the warning. A limit of 0 lets no debt through, so even
    // 1.00 is over.
    const Case cases[] = {
        {"cash empty", "Nəğd", std::nullopt, 25.40, false, {}, "", "", "Boş qoyulsa — dəqiq məbləğ verilib"},
        {"cash 30", "Nəğd", 30.0, 25.40, false, {}, "Qalıq: 4.60 ₼", COLOR_EMERALD, "müştəriyə qaytarılacaq"},
        {"cash exact", "Nəğd", 25.4, 25.40, false, {}, "Qalıq: 0.00 ₼", COLOR_EMERALD, "müştəriyə qaytarılacaq"},
        {"cash short", "Nəğd", 25.39, 25.40, false, {}, "Çatmır: 0.01 ₼", COLOR_RED, ""},
        {"cash error", "Nəğd", -1.0, 25.40, false, {}, "Rəqəm yazın", COLOR_RED, ""},
        {"cash negative", "Nəğd", -5.0, 25.40, false, {}, "Rəqəm yazın", COLOR_RED, ""},
        {"cash return", "Nəğd", 30.0, 25.40, true, {}, "", "", ""},
        {"card", "Kart", 30.0, 25.40, false, {}, "", "", ""},
        {"card to card", "KA", std::nullopt, 25.40, false, {}, "KA", COLOR_BLUE, ""},
        {"mixed empty", "Qarışıq", std::nullopt, 100, false, {}, "Nağd hissəni yazın", COLOR_AMBER, ""},
        {"mixed 40", "Qarışıq", 40.0, 100, false, {}, "Kartla: 60.00 ₼", COLOR_BLUE,
         "Nağd: 40.00 ₼  +  Kart: 60.00 ₼"},
        {"mixed over", "Qarışıq", 100.01, 100, false, {}, "Səhv məbləğ", COLOR_RED, ""},
        {"mixed error", "Qarışıq", -1.0, 100, false, {}, "Səhv məbləğ", COLOR_RED, ""},
        {"credit offline", "Nisyə", std::nullopt, 80, false, offline, "Oflayn — nisyə olmur", COLOR_RED,
         "Alıcının borcu serverdədir; əlaqə bərpa olunanda yenidən cəhd edin"},
        {"credit no customer", "Nisyə", std::nullopt, 80, false, none_chosen, "Müştəri seçilməyib", COLOR_RED,
         "Nisyə üçün əvvəlcə müştərini seçin (F7)"},
        {"credit error", "Nisyə", -1.0, 80, false, plain, "Səhv məbləğ", COLOR_RED, ""},
        {"credit full", "Nisyə", 80.0, 80, false, plain, "Tam ödəyirsə — Nağd seçin", COLOR_RED, ""},
        {"credit all on debt", "Nisyə", std::nullopt, 80, false, plain, "Borca: 80.00 ₼", COLOR_AMBER,
         "Rəşad Əliyev: borc 0.00 ₼ → 80.00 ₼"},
        {"credit within limit", "Nisyə", 30.0, 80, false, limited, "Borca: 50.00 ₼", COLOR_AMBER,
         "Rəşad Əliyev: borc 120.00 ₼ → 170.00 ₼   •   limit 200.00 ₼"},
        {"credit over limit", "Nisyə", std::nullopt, 50, false, near_limit, "Borca: 50.00 ₼", COLOR_RED,
         "Rəşad Əliyev: borc 180.00 ₼ → 230.00 ₼   •   limit 200.00 ₼  ✗ LİMİT KEÇİLİR"},
        {"credit on the limit", "Nisyə", 30.0, 50, false, near_limit, "Borca: 20.00 ₼", COLOR_AMBER,
         "Rəşad Əliyev: borc 180.00 ₼ → 200.00 ₼   •   limit 200.00 ₼"},
        {"credit limit 0", "Nisyə", 79.0, 80, false, customer(0, 0.0), "Borca: 1.00 ₼", COLOR_RED,
         "Rəşad Əliyev: borc 0.00 ₼ → 1.00 ₼   •   limit 0.00 ₼  ✗ LİMİT KEÇİLİR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PaymentLines lines = payment_lines(c.m, c.v, c.total, c.is_return, c.credit);
        EXPECT_EQ(lines.out, c.out);
        EXPECT_EQ(lines.color, c.color);
        EXPECT_EQ(lines.note, c.note);
    }
}

TEST(PaymentRules, ConfirmingAnswersThePaymentOrRefuses) {
    CreditContext offline = customer(0, std::nullopt);
    offline.offline = true;
    struct Case {
        std::string what, m;
        std::optional<double> v;
        double total;
        bool is_return;
        std::optional<CreditContext> credit;
        // Compared through payment_method_text, which gives the stored name: the label KA comes
        // back as "Kartdan karta".
        std::optional<std::string> method;  // none: refused
        double cash = 0, card = 0;
        std::optional<double> given = std::nullopt, change = std::nullopt, credit_sum = std::nullopt;
        bool over = false;
    };
    // Typed empties that keep the rows below readable; the fields after the method have defaults,
    // so a refused row can stop there.
    const std::optional<double> no;
    const std::optional<std::string> refused;
    // Less than a cent is forgiven: 25.397 pays 25.40, while 25.39 is short. In a mixed payment
    // 99.997 leaves nothing for the card and becomes 100 in cash; on credit 79.997 leaves no debt
    // and is refused as a full payment. The limit is judged in cents too: a total of 20.004 adds
    // 20.00 to 180 and is not over 200.
    const Case cases[] = {
        {"cash empty", "Nəğd", no, 25.40, false, {}, "Nəğd", 25.40, 0},
        {"cash 30", "Nəğd", 30.0, 25.40, false, {}, "Nəğd", 25.40, 0, 30.0, 4.6},
        {"cash exact", "Nəğd", 25.4, 25.40, false, {}, "Nəğd", 25.40, 0, 25.4, 0.0},
        {"cash within a tolerance", "Nəğd", 25.397, 25.40, false, {}, "Nəğd", 25.40, 0, 25.397, -0.0},
        {"cash short", "Nəğd", 25.39, 25.40, false, {}, refused},
        {"cash error", "Nəğd", -1.0, 25.40, false, {}, refused},
        {"cash return ignores the entry", "Nəğd", 30.0, 25.40, true, {}, "Nəğd", 25.40, 0},
        {"card", "Kart", -1.0, 25.40, false, {}, "Kart", 0, 25.40},
        {"card to card", "KA", no, 25.40, false, {}, "Kartdan karta", 0, 25.40},
        {"mixed empty", "Qarışıq", no, 100, false, {}, refused},
        {"mixed 40", "Qarışıq", 40.0, 100, false, {}, "Qarışıq", 40, 60},
        {"mixed 0 is card", "Qarışıq", 0.0, 100, false, {}, "Kart", 0, 100},
        {"mixed 100 is cash", "Qarışıq", 100.0, 100, false, {}, "Nəğd", 100, 0},
        {"mixed 99.997 is cash", "Qarışıq", 99.997, 100, false, {}, "Nəğd", 100, 0},
        {"mixed over", "Qarışıq", 100.01, 100, false, {}, refused},
        {"mixed negative", "Qarışıq", -2.0, 100, false, {}, refused},
        {"credit all on debt", "Nisyə", no, 80, false, customer(0, std::nullopt), "Nisyə", 0, 0, no, no, 80.0},
        {"credit part paid", "Nisyə", 30.0, 80, false, customer(0, std::nullopt), "Nisyə", 30, 0, no, no, 50.0},
        {"credit full is cash", "Nisyə", 80.0, 80, false, customer(0, std::nullopt), refused},
        {"credit near full", "Nisyə", 79.997, 80, false, customer(0, std::nullopt), refused},
        {"credit negative", "Nisyə", -1.0, 80, false, customer(0, std::nullopt), refused},
        {"credit offline", "Nisyə", no, 80, false, offline, refused},
        {"credit no customer", "Nisyə", no, 80, false, CreditContext{}, refused},
        {"credit over the limit", "Nisyə", no, 50, false, customer(180, 200), "Nisyə", 0, 0, no, no, 50.0, true},
        {"credit on the limit", "Nisyə", 30.0, 50, false, customer(180, 200), "Nisyə", 30, 0, no, no, 20.0},
        {"credit within a tolerance", "Nisyə", no, 20.004, false, customer(180, 200), "Nisyə", 0, 0, no, no, 20.0},
        {"credit limit 0", "Nisyə", 79.0, 80, false, customer(0, 0.0), "Nisyə", 79, 0, no, no, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PaymentCheck check = check_payment(c.m, c.v, c.total, c.is_return, c.credit);
        ASSERT_EQ(check.result.has_value(), c.method.has_value());
        // A refused row ends here; the assertion above has already made sure that a refusal was
        // expected.
        if (!check.result) continue;
        const PaymentResult& r = *check.result;
        EXPECT_EQ(payment_method_text(r.method), *c.method);
        EXPECT_DOUBLE_EQ(r.cash, c.cash);
        EXPECT_DOUBLE_EQ(r.card, c.card);
        EXPECT_EQ(r.given, c.given);
        EXPECT_EQ(r.change.has_value(), c.change.has_value());
        if (r.change && c.change) {
            // A tolerance, since the change is a difference of two binary numbers; the row for
            // 25.397 expects a zero with a minus sign.
            EXPECT_NEAR(*r.change, *c.change, 1e-9);
        }
        EXPECT_EQ(r.credit, c.credit_sum);
        // Going over the limit is not a refusal at this level: the result is filled in and only
        // flagged, and the dialog then decides between the bell and the question to an admin.
        EXPECT_EQ(check.over_limit, c.over);
        EXPECT_FALSE(r.force);  // only the admin's yes sets it, in the dialog
        EXPECT_TRUE(r.disc_rule.is_null());
        EXPECT_FALSE(r.bonus.has_value());
    }
}

TEST(PaymentRules, AnotherReturnPercentIsANumberAboveNothingUpToAHundred) {
    struct Case {
        std::optional<std::string> typed;
        std::optional<double> pct;
    };
    // Stricter than the reading of amounts: "12 5" is refused, although "1 000" is a fine amount.
    // 100.001 is refused as well, so the bound is checked on the number typed and not after
    // rounding it to 100.00.
    const Case cases[] = {
        {"12,5", 12.5},  {"12.5%", 12.5},        {" 7 % ", 7.0},         {"100", 100.0},
        {"0.5", 0.5},    {"150", std::nullopt},  {"-5", std::nullopt},   {"0", std::nullopt},
        {"on", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt}, {"1e1", std::nullopt},
        {"12 5", std::nullopt}, {"100.001", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancelled)"));
        EXPECT_EQ(read_return_percent(c.typed), c.pct);
    }
    // The discount in money is the full price less the price paid back, 100 − 90 = 10.00. The
    // percentage is written without needless decimals: 10.0 as 10%, 12.5 as it is.
    EXPECT_EQ(return_discount_line(100, 90, 10.0), "tam qiymət 100.00 ₼  −  endirim 10% (10.00 ₼)");
    EXPECT_EQ(return_discount_line(80, 70, 12.5), "tam qiymət 80.00 ₼  −  endirim 12.5% (10.00 ₼)");
    // Without a percentage there is nothing to explain, so the line is empty.
    EXPECT_EQ(return_discount_line(100, 100, std::nullopt), "");
}

}  // namespace
}  // namespace varokan::app
