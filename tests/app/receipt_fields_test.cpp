// The receipt's own forms: amounts with one rounding and one sign, plain quantities,
// dates as stored, centring, and the greedy word wrap of note blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/receipts/receipt_fields.h"
#include "store/errors.h"

namespace varokan::app::receipt {
namespace {

TEST(ReceiptFields, AmountsAndDeductions) {
    // As doubles, 2.675 and 1.005 lie slightly below those values, so binary rounding would give
    // 2.67 and 1.00. A deduction carries one minus whatever the sign of its input, while an amount
    // that rounds to zero carries none.
    const struct {
        double v;
        const char* amount;
        const char* deduction;
    } cases[] = {
        {2.675, "2.68", "-2.68"},  // the till's rounding, not the binary one
        {1.005, "1.01", "-1.01"},   {0.2, "0.20", "-0.20"},   {-0.2, "-0.20", "-0.20"},
        {-0.001, "0.00", "-0.00"},  {1234567.5, "1234567.50", "-1234567.50"},
        {0.0, "0.00", "-0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amount(c.v), c.amount) << c.v;
        EXPECT_EQ(deduction(c.v), c.deduction) << c.v;
    }
}

TEST(ReceiptFields, QuantitiesInTheirPlainForm) {
    // The number's type decides the form: the double 2.0 keeps its ".0", the integer 2 has none,
    // and the text "3" is read as a double.
    const struct {
        Record q;
        const char* text;
    } cases[] = {
        {2.0, "2.0"},       {2, "2"},           {0.5, "0.5"},         {1.591, "1.591"},
        {-1.0, "-1.0"},     {12.25, "12.25"},   {0.001, "0.001"},     {0.00001, "1e-05"},
        {1e16, "1e+16"},    {123456789.0, "123456789.0"},           {0.1 + 0.2, "0.30000000000000004"},
        {"3", "3.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(quantity_text(c.q), c.text) << c.q;
}

TEST(ReceiptFields, DatesAsStored) {
    EXPECT_EQ(receipt_date("2025-03-05T14:07:31.250000"), "05.03.2025 14:07");
    EXPECT_EQ(receipt_date("2025-03-05 04:07:31", "  "), "05.03.2025  04:07");
    EXPECT_EQ(receipt_date("2025-12-31"), "31.12.2025 00:00");
    // The refused forms include a day the calendar lacks (30 February) and an hour past the day's
    // end (25).
    for (const char* bad : {"", "05.03.2025", "2025-02-30T10:00:00", "2025-03-05T25:00", "2025-03-05X"})
        EXPECT_THROW(receipt_date(bad), ValidationError) << bad;
}

TEST(ReceiptFields, CentringCutsAndPadsCountCharacters) {
    // Of 31 spare columns 15 go left and 16 right: with an even width the odd space falls on the
    // right.
    EXPECT_EQ(centred("MARKET 24", 40), "               MARKET 24                ");
    EXPECT_EQ(centred("ab", 5), "  ab ");  // odd space and odd width: the extra one on the left
    EXPECT_EQ(centred("Çörək", 6), "Çörək ");
    EXPECT_EQ(centred(std::string(41, 'x'), 40), std::string(41, 'x'));
    EXPECT_EQ(cut("Şəki çörəyi", 4), "Şəki");
    EXPECT_EQ(pad("Süd", 5), "Süd  ");
    EXPECT_EQ(right("5.00", 6), "  5.00");
    EXPECT_EQ(width("Çek № — ə"), 9u);
    // The literal is split because "\xffb" would be read as one longer hex escape.
    EXPECT_EQ(width("a\xff" "b"), 3u);  // a byte that is no UTF-8 prints as one "?"
}

TEST(ReceiptFields, WordWrapOfNoteParagraphs) {
    // Lines break at spaces and after a hyphen. A word longer than the line starts in the room
    // left on the current one: after "ab " three of six columns are free and take "012". Leading
    // spaces stay, trailing ones go, a tab fills up to column eight, and blank text still gives
    // one empty line.
    const struct {
        const char* text;
        size_t n;
        Texts lines;
    } cases[] = {
        {"", 10, {""}},
        {"   \t ", 10, {""}},
        {"bir iki üç dörd beş", 10, {"bir iki üç", "dörd beş"}},
        {"  başda boşluq qalır", 12, {"  başda", "boşluq qalır"}},
        {"təmir-xidmət zəmanəti", 10, {"təmir-", "xidmət", "zəmanəti"}},
        {"IMEI356938035643809", 8, {"IMEI3569", "38035643", "809"}},
        {"ab 0123456789xyz", 6, {"ab 012", "345678", "9xyz"}},
        {"a\tb", 12, {"a       b"}},
        {"son   ", 10, {"son"}},
        {"10-15 gün", 6, {"10-15", "gün"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap(c.text, c.n), c.lines) << c.text;
}

}  // namespace
}  // namespace varokan::app::receipt
