// The shifts screen's texts that need no window: times, durations, the cash line, the
// closed shifts' differences, the fiscal button, typed cash and the closing questions.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "app/screens/shifts/shift_texts.h"
#include "store/clock.h"

using namespace varokan;
using namespace varokan::app;

namespace {

// Seconds and fractions are cut, not rounded: 09:07:45.123456 shows as 09:07. An empty or null
// time gives an empty text, so a shift without one leaves a blank instead of failing.
TEST(ShiftTexts, TimesShowDayMonthHourMinuteWithoutYear) {
    EXPECT_EQ(shift_time("2026-03-05T09:07:45.123456"), "05.03 09:07");
    EXPECT_EQ(shift_time("2026-12-28T23:59:00"), "28.12 23:59");
    EXPECT_EQ(shift_time(""), "");
    EXPECT_EQ(shift_time(nullptr), "");
}

// The duration runs from the stored opening text to a given moment. 26 h 5 min 59 s reads "26 saat
// 5 dəq": hours go on past 24 instead of turning into days, and the leftover 59 seconds are
// dropped.
TEST(ShiftTexts, DurationCountsWholeMinutesWithHoursUncapped) {
    const TimePoint opened = local_time(2026, 3, 1, 8, 0, 0);
    const auto after = [&](int h, int m, int s) {
        return opened + std::chrono::hours(h) + std::chrono::minutes(m) + std::chrono::seconds(s);
    };
    EXPECT_EQ(shift_duration("2026-03-01T08:00:00", after(26, 5, 59)), "26 saat 5 dəq");
    EXPECT_EQ(shift_duration("2026-03-01T08:00:00", after(0, 0, 59)), "0 saat 0 dəq");
    EXPECT_EQ(shift_duration("2026-03-01T08:00:00", after(1, 0, 0)), "1 saat 0 dəq");
    // A moment before the opening, as after the computer's clock was set back, counts as zero
    // rather than as a negative duration.
    EXPECT_EQ(shift_duration("2026-03-01T08:00:00", opened - std::chrono::minutes(5)), "0 saat 0 dəq");
    EXPECT_EQ(shift_duration("nə vaxtsa", opened), "0 saat 0 dəq");
}

TEST(ShiftTexts, CashLineHoldsOnlyThePartsThatArePresentAndNotZero) {
    EXPECT_EQ(shift_cash_line(Record{{"cash_in", 50}, {"cash_in_count", 2}, {"paid_out", 0}}),
              "＋ Kassaya mədaxil: 50.00 ₼ (2 dəfə)");
    EXPECT_EQ(shift_cash_line(Record{{"cash_in", 50}, {"cash_in_count", 2}, {"paid_out", 12.5}}),
              "＋ Kassaya mədaxil: 50.00 ₼ (2 dəfə)     −  Kassadan ödəniş: 12.50 ₼");
    EXPECT_EQ(shift_cash_line(Record{{"paid_out", 12.5}}), "−  Kassadan ödəniş: 12.50 ₼");
    // A missing count prints as 0, while a zero or null amount drops its whole part of the line.
    EXPECT_EQ(shift_cash_line(Record{{"cash_in", 7}}), "＋ Kassaya mədaxil: 7.00 ₼ (0 dəfə)");
    EXPECT_EQ(shift_cash_line(Record{{"cash_in", 0}, {"paid_out", nullptr}}), "");
    EXPECT_EQ(shift_cash_line(Record::object()), "");
}

// The text and the tag must change at the same amount, or a row reading "0.00 ₼" would be coloured
// as a difference.
TEST(ShiftTexts, DifferencesBelowOneQepikAreNoneOthersAreSignedAndTagged) {
    struct Case {
        double d;
        const char* text;
        const char* tag;
    };
    // -0.004 guards against a "-0.00" text. 0.01 is the smallest amount here that gets a sign and
    // a tag.
    for (const Case& c : {Case{0.004, "0.00 ₼", ""}, Case{-0.004, "0.00 ₼", ""}, Case{0, "0.00 ₼", ""},
                          Case{0.01, "+0.01 ₼", "plus"}, Case{-2.5, "-2.50 ₼", "minus"},
                          Case{1234.5, "+1,234.50 ₼", "plus"}}) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(difference_text(c.d), c.text);
        EXPECT_EQ(difference_tag(c.d), c.tag);
    }
}

TEST(ShiftTexts, FiscalButtonNamesTheUnsentReceipts) {
    EXPECT_EQ(fiscal_button_text(0), "🗎  Vergi kassası  ·  ✓ hamısı göndərilib");
    EXPECT_EQ(fiscal_button_text(3), "🗎  Vergi kassası  ·  ⚠ 3 çek göndərilməyib");
}

// An empty or blank field is a valid zero; std::nullopt means the text was refused, so callers
// must keep the two apart.
TEST(ShiftTexts, TypedCashReadsCommasAndNothingAndRefusesTheRest) {
    struct Case {
        const char* typed;
        std::optional<double> cash;
    };
    // "nan", "inf", "1e3" and "0x10" are forms the standard number parsers accept, so they pin
    // down that typed cash is plain digits with one decimal mark. 2000000000 is well formed but
    // too large.
    for (const Case& c : {Case{"", 0.0}, Case{"   ", 0.0}, Case{"50,5", 50.5}, Case{" 50 ", 50.0},
                          Case{"0", 0.0}, Case{"1234.56", 1234.56}, Case{"-5", std::nullopt},
                          Case{"abc", std::nullopt}, Case{"5,5,5", std::nullopt},
                          Case{"nan", std::nullopt}, Case{"inf", std::nullopt},
                          Case{"1e3", std::nullopt}, Case{"0x10", std::nullopt},
                          Case{"2000000000", std::nullopt}, Case{"+5", std::nullopt},
                          Case{".", std::nullopt}, Case{"50 ₼", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typed_cash(c.typed), c.cash);
    }
}

TEST(ShiftTexts, ClosingQuestionsNameTheAmountsAndWords) {
    EXPECT_EQ(count_prompt_text(100),
              "Kassada olmalı: 100.00 ₼\n\nKassadakı nəğd pulu sayın və məbləği yazın (₼):");
    // The sign picks the word and the amount is shown without it: 95 - 100 = -5 asks about 5.00 ₼
    // "əskik", +5 about 5.00 ₼ "artıq".
    EXPECT_EQ(difference_question(95.0 - 100.0),
              "Kassada 5.00 ₼ əskik pul var.\n\nYenə də növbəni bağlamaq istəyirsiniz?");
    EXPECT_EQ(difference_question(105.0 - 100.0),
              "Kassada 5.00 ₼ artıq pul var.\n\nYenə də növbəni bağlamaq istəyirsiniz?");
    EXPECT_FALSE(difference_asked(0.004));
    EXPECT_FALSE(difference_asked(0));
    EXPECT_TRUE(difference_asked(0.01));
    EXPECT_TRUE(difference_asked(-0.01));
    // rfind with position 0 tests that the question starts this way; its remaining wording is left
    // open.
    EXPECT_EQ(unsent_question(2).rfind("Vergi kassasına göndərilməmiş 2 çek var.\n\n", 0), 0u);
    EXPECT_EQ(typed_amount_text(125.5), "125.50");
    // No thousands comma here, unlike difference_text: typed_cash reads a comma as the decimal
    // mark, so a grouped amount would not read back.
    EXPECT_EQ(typed_amount_text(1234.5), "1234.50");
    EXPECT_EQ(typed_amount_text(0.1 + 0.2), "0.30");
}

}  // namespace
