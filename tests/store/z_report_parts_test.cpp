// The report parts of a shift summary: which turnover, cash and extra lines a summary
// gives, in which order, with which labels and amounts.
#include "store/z_report_parts.h"

#include <gtest/gtest.h>

#include "store/errors.h"

using namespace varokan;

namespace {

// Each line as one text: "icon label amount [count]", "sign|label amount", "label amount".
// Whole numbers without decimals, others in their shortest form: 150, 80.5, 0.001.
std::string amount(double v) {
    // A value equal to its own whole part goes through count_text, others through text_of: 150
    // equals 150 and gives "150", while 80.5 is compared with 80 and keeps its decimals. The cast
    // needs amounts within the range of long long.
    return v == static_cast<long long>(v) ? count_text(v) : text_of(Record(v));
}

Texts pays_of(const ZReportParts& p) {
    Texts out;
    // The bracket stands for a count that is present, even when it is 0, so "[0]" and no bracket
    // are different results. A deposit line without a count reads "📌 Behdən (bron) 20".
    for (const TurnoverLine& l : p.pays)
        out.push_back(l.icon + " " + l.label + " " + amount(l.amount) +
                      (l.count ? " [" + amount(*l.count) + "]" : ""));
    return out;
}

Texts cash_of(const ZReportParts& p) {
    Texts out;
    // The bar is put in even when the sign is empty, so an opening line reads "|Açılış nağdı 0"
    // and a sign that went missing from another line would show up in the comparison.
    for (const CashLine& l : p.cash) out.push_back(l.sign + "|" + l.label + " " + amount(l.amount));
    return out;
}

Texts extra_of(const ZReportParts& p) {
    Texts out;
    // Counts and indents are part of the label itself: in "  Aygün (4) 6" the label is "  Aygün
    // (4)" and only the 6 comes from the amount.
    for (const ExtraLine& l : p.extra) out.push_back(l.label + " " + amount(l.amount));
    return out;
}

// These three lists are the zero result of each part. Later cases compare with them too, to say
// that an input adds no optional line and leaves the fixed amounts at 0.
const Texts EMPTY_PAYS = {"💵 Nağd 0 [0]", "💳 Kart 0 [0]"};
const Texts EMPTY_CASH = {"|Açılış nağdı 0", "+|Nağd satış 0"};
const Texts EMPTY_EXTRA = {"Qaytarma (0) 0", "Endirim 0"};

TEST(ZReportParts, EmptyOrMissingSummaryGivesTheFixedLinesWithZero) {
    // A null summary has to behave like an object without keys, so both run through the same three
    // comparisons.
    for (const Record& summ : {Record::object(), Record(nullptr)}) {
        const ZReportParts p = z_parts(summ);
        EXPECT_EQ(pays_of(p), EMPTY_PAYS);
        EXPECT_EQ(cash_of(p), EMPTY_CASH);
        EXPECT_EQ(extra_of(p), EMPTY_EXTRA);
    }
}

TEST(ZReportParts, TurnoverLinesAppearWhenTheirAmountIsNonZero) {
    struct Case {
        const char* what;
        Record summ;
        Texts want;
    };
    // The fourth case names its keys in the reverse of the expected order, so the order of the
    // lines must come from z_parts. Its credit of -4 shows that the condition is "not zero" rather
    // than "above zero".
    const std::vector<Case> cases = {
        {"cash and card with counts",
         {{"cash", 150}, {"cash_count", 12}, {"card", 80.5}, {"card_count", 3}},
         {"💵 Nağd 150 [12]", "💳 Kart 80.5 [3]"}},
        {"a null card reads as 0", {{"card", nullptr}, {"card_count", nullptr}}, EMPTY_PAYS},
        {"credit of 0.001 is shown, its count read as 0 when missing",
         {{"credit", 0.001}},
         {"💵 Nağd 0 [0]", "💳 Kart 0 [0]", "👥 Nisyə 0.001 [0]"}},
        {"every kind, in order; deposit and gift card carry no count",
         {{"gift_paid", 5}, {"prepaid", 20}, {"credit", -4}, {"credit_count", 1}},
         {"💵 Nağd 0 [0]", "💳 Kart 0 [0]", "👥 Nisyə -4 [1]", "📌 Behdən (bron) 20",
          "🎁 Hədiyyə kartı 5"}},
        {"empty text and false read as 0",
         {{"credit", ""}, {"prepaid", false}, {"gift_paid", 0}},
         EMPTY_PAYS},
    };
    for (const Case& c : cases) EXPECT_EQ(pays_of(z_parts(c.summ)), c.want) << c.what;
}

TEST(ZReportParts, OptionalCashLinesNeedMoreThanFourThousandths) {
    struct Case {
        const char* what;
        Record summ;
        Texts tail;  // after the two fixed lines
    };
    // The limit applies to the size of the amount, not its sign: -0.01 gives a line although it
    // lies below 0.004. In the last case the expected order matches neither the order of the keys
    // as written nor their alphabetical order.
    const std::vector<Case> cases = {
        {"0.004 is noise", {{"cash_in", 0.004}}, {}},
        {"0.005 is shown", {{"cash_in", 0.005}}, {"+|Kassaya mədaxil 0.005"}},
        {"a negative amount keeps its minus under the plus sign",
         {{"cash_in", -0.01}},
         {"+|Kassaya mədaxil -0.01"}},
        {"every line in order, the outgoing ones under U+2212",
         {{"deposit_out_cash", 7},
          {"paid_out", 30},
          {"gift_sold_cash", 25},
          {"deposit_in_cash", 15},
          {"cash_in", 50},
          {"debt_paid_cash", 10}},
         {"+|Borc ödənişi (nağd) 10", "+|Kassaya mədaxil 50", "+|Bron behi (nağd) 15",
          "+|Hədiyyə kartı satışı (nağd) 25", "−|Kassadan ödəniş (firma, xərc) 30",
          "−|Bron behi qaytarılıb 7"}},
    };
    for (const Case& c : cases) {
        // 0.003 would be dropped as an optional line, so finding it here shows that the limit does
        // not touch the fixed ones. The expected tail is added after them, which also pins their
        // place at the top.
        Texts want = {"|Açılış nağdı 100", "+|Nağd satış 0.003"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        Record summ = c.summ;
        summ["opening_cash"] = 100;
        summ["cash"] = 0.003;  // fixed lines stand whatever their amount
        EXPECT_EQ(cash_of(z_parts(summ)), want) << c.what;
    }
}

TEST(ZReportParts, ExtraLines) {
    struct Case {
        const char* what;
        Record summ;
        Texts want;
    };
    // A negative refund total keeps its sign while a negative discount is raised to 0. What
    // decides a line differs: older receipts depend on their count, card-to-card on its amount (a
    // missing count reads as 0), and the seller lines on cashier_bonus, whatever the list holds.
    const std::vector<Case> cases = {
        {"refunds with their count; a negative discount shows 0",
         {{"refund_count", 3}, {"refund_total", -45.5}, {"discount", -5}},
         {"Qaytarma (3) -45.5", "Endirim 0"}},
        {"older receipts only with a non-zero count",
         {{"refund_count", 2},
          {"refund_total", 30},
          {"old_refund_count", 1},
          {"old_refund_total", 12}},
         {"Qaytarma (2) 30", "  o cümlədən köhnə çeklər (1) 12", "Endirim 0"}},
        {"an older total without its count gives no line",
         {{"old_refund_total", 12}, {"old_refund_count", 0}},
         EMPTY_EXTRA},
        {"card-to-card without its count",
         {{"c2c", 40}},
         {"Qaytarma (0) 0", "Endirim 0", "Kartın içində KA (0) 40"}},
        {"every optional line, in order",
         {{"gift_sold_card", 6},
          {"deposit_in_card", 5},
          {"debt_paid_card", 4},
          {"bonus_earned", 3},
          {"bonus_used", 2},
          {"c2c", 1},
          {"c2c_count", 2},
          {"discount", 0.003}},
         {"Qaytarma (0) 0", "Endirim 0.003", "Kartın içində KA (2) 1", "Bonusla ödənilib 2",
          "Alıcılara bonus yazılıb 3", "Borc ödənişi (kartla) 4", "Bron behi (kartla) 5",
          "Hədiyyə kartı satışı (kartla) 6"}},
        {"seller lines follow the seller bonus in the list's order",
         {{"cashier_bonus", 9},
          {"seller_bonus",
           {{{"seller", "Aygün"}, {"count", 4}, {"bonus", 6}},
            {{"seller", "Rəşad"}, {"count", 1}, {"bonus", 3}}}}},
         {"Qaytarma (0) 0", "Endirim 0", "Satıcı bonusu 9", "  Aygün (4) 6", "  Rəşad (1) 3"}},
        {"no seller lines without a seller bonus",
         {{"cashier_bonus", 0},
          {"seller_bonus", {{{"seller", "Aygün"}, {"count", 4}, {"bonus", 6}}}}},
         EMPTY_EXTRA},
        {"a missing seller list gives the bonus line alone",
         {{"cashier_bonus", 2}},
         {"Qaytarma (0) 0", "Endirim 0", "Satıcı bonusu 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(extra_of(z_parts(c.summ)), c.want) << c.what;
}

TEST(ZReportParts, BrokenSellerListFailsTheWholeCall) {
    // Each list breaks one requirement: an entry needs seller, count and bonus, must be an object,
    // and the whole must be a list.
    const std::vector<Record> lists = {
        {{{"seller", "Aygün"}, {"count", 4}}},  // no bonus
        {{{"count", 1}, {"bonus", 2}}},         // no seller
        {{{"seller", "Aygün"}, {"bonus", 2}}},  // no count
        {"Aygün"},
        Record({{"seller", "Aygün"}}),  // not a list
    };
    // cashier_bonus is non-zero because seller lines are given only with it. The error leaves
    // z_parts itself, so the caller gets no parts at all rather than a summary lacking some lines.
    for (const Record& list : lists)
        EXPECT_THROW(z_parts({{"cashier_bonus", 1}, {"seller_bonus", list}}), ValidationError)
            << list;
}

TEST(ZReportParts, CountTextIsPlainDecimal) {
    // The argument is a double, so 12.0 must lose its decimals while 1.5 keeps its fraction.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"}, {3, "3"}, {12.0, "12"}, {-2, "-2"}, {1.5, "1.5"}};
    for (const auto& [n, want] : cases) EXPECT_EQ(count_text(n), want) << n;
}

}  // namespace
