// The ingredient table's rules without a window: a line's cell texts and warning tags, the
// text an amount editor opens with, and what a typed amount does to the line.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "restaurant/screens/costing/rc_rows.h"
#include "tests/restaurant/costing/rc_table_lines.h"

namespace varokan::restaurant {
namespace {

// Checks the path of an amount between a recipe line and the table, on plain RcLine values. A line
// keeps its gross and net in the ingredient's unit; rc_row turns them into rounded cell texts in
// the line's unit, while rc_edit_text gives the same amount unrounded for the editor. rc_commit
// takes the typed text back through the factor from rc_factor and either changes the line or
// refuses and leaves it as it was. Cost and loss are worked out from the stored amounts, so the
// shown unit does not affect them.
TEST(RcTableRows, CellTextsAndTags) {
    struct Case {
        const char* what;
        RcLine ln;
        // The wrong-unit doubt is handed to rc_row, not found by it. Its text appears in no cell;
        // it only turns the line amber, and an empty one means no doubt.
        std::string doubt;
        // The values are name, gross, net, unit, loss, unit cost and line cost, in that order.
        Texts values, tags;
    };
    // Without a net of its own, a line shows its gross in the net cell and no loss. 1.2345678 kq
    // becomes 1234.5678 q and then 1234.57, while its cost still comes from the full amount: 1.48.
    // For the milk, (0.3 - 0.25) / 0.3 is 16.7%, shown as 17%. 2.675 lies just under the half in
    // binary, yet has to show as 2.68.
    const Case cases[] = {
        {"new line", test_line("Un", "kq", "kq", 1.2, 0), "",
         {"Un", "— yazın", "", "kq  ⇄", "", "1.20 ₼ / kq", "—"}, {"red"}},
        {"kq shown in q", test_line("Un", "kq", "q", 1.2, 0.25), "",
         {"Un", "250", "250", "q  ⇄", "", "1.20 ₼ / kq", "0.30 ₼"}, {}},
        {"four decimals, then six digits", test_line("Un", "kq", "q", 1.2, 1.2345678), "",
         {"Un", "1234.57", "1234.57", "q  ⇄", "", "1.20 ₼ / kq", "1.48 ₼"}, {}},
        {"net set: 12.5% is 12%", test_line("Kartof", "kq", "kq", 0.8, 1, 0.875), "",
         {"Kartof", "1", "0.875", "kq  ⇄", "12%", "0.80 ₼ / kq", "0.80 ₼"}, {}},
        {"13.5% is 14%", test_line("Kartof", "kq", "kq", 0.8, 1, 0.865), "",
         {"Kartof", "1", "0.865", "kq  ⇄", "14%", "0.80 ₼ / kq", "0.80 ₼"}, {}},
        {"small loss shows 0%", test_line("Kartof", "kq", "kq", 0.8, 1, 0.997), "",
         {"Kartof", "1", "0.997", "kq  ⇄", "0%", "0.80 ₼ / kq", "0.80 ₼"}, {}},
        {"loss up to 0.05 shows nothing", test_line("Kartof", "kq", "kq", 0.8, 1, 0.9996), "",
         {"Kartof", "1", "0.9996", "kq  ⇄", "", "0.80 ₼ / kq", "0.80 ₼"}, {}},
        {"net above gross shows no loss", test_line("Kartof", "kq", "kq", 0.8, 1, 1.2), "",
         {"Kartof", "1", "1.2", "kq  ⇄", "", "0.80 ₼ / kq", "0.80 ₼"}, {}},
        {"net in ml", test_line("Süd", "l", "ml", 2, 0.3, 0.25), "",
         {"Süd", "300", "250", "ml  ⇄", "17%", "2.00 ₼ / l", "0.60 ₼"}, {}},
        {"archived is red even with cost and amount", test_line("Kərə yağı", "kq", "q", 9, 0.05, std::nullopt, true), "",
         {"Kərə yağı  (arxivdə)", "50", "50", "q  ⇄", "", "9.00 ₼ / kq", "0.45 ₼"}, {"red"}},
        {"no cost is amber", test_line("Duz", "kq", "q", 0, 0.01), "",
         {"Duz", "10", "10", "q  ⇄", "", "maya yoxdur", "—"}, {"amber"}},
        {"a doubt is amber", test_line("Un", "kq", "kq", 1.2, 150), "Un: 150 kq — ...",
         {"Un", "150", "150", "kq  ⇄", "", "1.20 ₼ / kq", "180.00 ₼"}, {"amber"}},
        {"a piece unit has no toggle", test_line("Yumurta", "ədəd", "ədəd", 0.25, 2), "",
         {"Yumurta", "2", "2", "ədəd", "", "0.25 ₼ / ədəd", "0.50 ₼"}, {}},
        {"deleted ingredient", test_line("— silinib —", "", "", 0, 0.2), "",
         {"— silinib —", "0.2", "0.2", "", "", "maya yoxdur", "—"}, {"amber"}},
        {"deleted ingredient without amount", test_line("— silinib —", "", "", 0, 0), "",
         {"— silinib —", "— yazın", "", "", "", "maya yoxdur", "—"}, {"red"}},
        {"money has the till's rounding", test_line("Ət", "kq", "kq", 2.675, 1), "",
         {"Ət", "1", "1", "kq  ⇄", "", "2.68 ₼ / kq", "2.68 ₼"}, {}},
        {"a damaged negative gross is red", test_line("Ət", "kq", "kq", 10, -1), "",
         {"Ət", "-1", "-1", "kq  ⇄", "", "10.00 ₼ / kq", "-10.00 ₼"}, {"red"}},
    };
    for (const Case& c : cases) {
        const RcRow row = rc_row(c.ln, c.doubt);
        EXPECT_EQ(row.values, c.values) << c.what;
        // Compared as a whole list, so red replaces amber and never joins it: a deleted ingredient
        // with neither cost nor amount is red only. The row stripe is no part of rc_row's tags.
        EXPECT_EQ(row.tags, c.tags) << c.what;
    }
}

// Plain rounding of halves away from zero would give 13% for 12.5 and 1% for 0.5. A small negative
// has to lose its sign too, so -0.4 is "0%" and not "-0%".
TEST(RcTableRows, WholePercentsTakeHalvesToTheEvenNumber) {
    EXPECT_EQ(rc_percent(12.5), "12%");
    EXPECT_EQ(rc_percent(13.5), "14%");
    EXPECT_EQ(rc_percent(0.5), "0%");
    EXPECT_EQ(rc_percent(0.3), "0%");
    EXPECT_EQ(rc_percent(-0.4), "0%");
    EXPECT_EQ(rc_percent(29.999999999999996), "30%");
}

// The gross is already in kq, so 0.25 at 1.20 is 0.30 whether the line is shown in q or kq;
// applying the unit again would put the cost out by a thousand. A gross of zero has a loss of 0,
// with no division by it.
TEST(RcTableRows, TheLineCostIgnoresTheLineUnit) {
    EXPECT_DOUBLE_EQ(rc_cost(test_line("Un", "kq", "q", 1.2, 0.25)), 0.3);
    EXPECT_DOUBLE_EQ(rc_cost(test_line("Un", "kq", "kq", 1.2, 0.25)), 0.3);
    EXPECT_DOUBLE_EQ(rc_loss(test_line("Un", "kq", "kq", 1.2, 0)), 0.0);
}

// An editor opened with the cell's 1234.57 would store 1.23457 kq on a mere Return, losing the
// rest of 1.2345678. A missing net opens empty, which rc_commit reads as no net again; a new
// line's gross opens empty too, but an empty gross is refused.
TEST(RcTableRows, EditorsOpenWithTheAmountInFull) {
    struct Case {
        RcLine ln;
        const char* col;
        const char* text;
    };
    const Case cases[] = {
        {test_line("Un", "kq", "q", 1, 0.15), "g", "150"},
        {test_line("Un", "kq", "q", 1, 1.2345678), "g", "1234.5678"},  // not the cell's 1234.57
        {test_line("Un", "kq", "kq", 1, 0.1234567), "g", "0.1234567"},
        {test_line("Un", "kq", "q", 1, 0.15, 0.12), "n", "120"},
        {test_line("Un", "kq", "q", 1, 0.15), "n", ""},  // net none
        {test_line("Un", "kq", "q", 1, 0), "g", ""},     // a new line
        {test_line("Süd", "l", "ml", 1, 0.3), "g", "300"},
    };
    for (const Case& c : cases) EXPECT_EQ(rc_edit_text(c.ln, c.col), c.text) << c.ln.gross << " " << c.col;
}

TEST(RcTableRows, TypedAmounts) {
    struct Case {
        const char* what;
        RcLine ln;
        const char* col;
        const char* text;
        bool accepted;
        // The line after the commit, in the ingredient's unit; for a refused text these are the
        // amounts it started with.
        double gross;
        std::optional<double> net;
    };
    const auto none = std::nullopt;
    // A single comma is a decimal point, but a comma together with a point is refused, not read as
    // thousands. Limits apply after conversion: 0.0001 q would be 0.0000001 kq, too small to keep.
    // A new gross of 0.5 drops a net of 0.8, while 0.9 keeps it. A net 0.0000000005 above the
    // gross counts as equal and is stored as none; 0.000000002 above is refused. A net of 0 is a
    // real amount under a gross of 1, but equals a gross of 0 and so becomes none.
    const Case cases[] = {
        {"150 q is 0.15 kq", test_line("Un", "kq", "q", 1, 0), "g", "150", true, 0.15, none},
        {"comma", test_line("Un", "kq", "kq", 1, 0), "g", "1,5", true, 1.5, none},
        {"blanks around", test_line("Un", "kq", "kq", 1, 0), "g", "  2.5 ", true, 2.5, none},
        {"exponent", test_line("Un", "kq", "q", 1, 0), "g", "1e3", true, 1, none},
        {"leading point", test_line("Un", "kq", "kq", 1, 0), "g", ".5", true, 0.5, none},
        {"trailing point", test_line("Un", "kq", "kq", 1, 0), "g", "5.", true, 5, none},
        {"ml of l", test_line("Süd", "l", "ml", 1, 0), "g", "250", true, 0.25, none},
        {"comma and point", test_line("Un", "kq", "kq", 1, 0.2), "g", "1,000.5", false, 0.2, none},
        {"two points", test_line("Un", "kq", "kq", 1, 0.2), "g", "1.2.3", false, 0.2, none},
        {"zero gross", test_line("Un", "kq", "kq", 1, 0.2), "g", "0", false, 0.2, none},
        {"negative gross", test_line("Un", "kq", "kq", 1, 0.2), "g", "-1", false, 0.2, none},
        {"empty gross", test_line("Un", "kq", "kq", 1, 0.2), "g", "", false, 0.2, none},
        {"blank gross", test_line("Un", "kq", "kq", 1, 0.2), "g", "   ", false, 0.2, none},
        {"a word", test_line("Un", "kq", "kq", 1, 0.2), "g", "iki", false, 0.2, none},
        {"infinite", test_line("Un", "kq", "kq", 1, 0.2), "g", "1e999", false, 0.2, none},
        {"inf", test_line("Un", "kq", "kq", 1, 0.2), "g", "inf", false, 0.2, none},
        {"nan", test_line("Un", "kq", "kq", 1, 0.2), "g", "nan", false, 0.2, none},
        {"hex", test_line("Un", "kq", "kq", 1, 0.2), "g", "0x10", false, 0.2, none},
        {"bare sign", test_line("Un", "kq", "kq", 1, 0.2), "g", "-", false, 0.2, none},
        {"exponent without digits", test_line("Un", "kq", "kq", 1, 0.2), "g", "1e", false, 0.2, none},
        {"too small to keep", test_line("Za'fəran", "kq", "q", 1, 0.2), "g", "0.0001", false, 0.2, none},
        {"beyond any real amount", test_line("Un", "kq", "kq", 1, 0.2), "g", "2e9", false, 0.2, none},
        {"lower gross resets a net above it", test_line("Un", "kq", "kq", 1, 1, 0.8), "g", "0.5", true, 0.5, none},
        {"lower gross keeps a net below it", test_line("Un", "kq", "kq", 1, 1, 0.8), "g", "0.9", true, 0.9, 0.8},
        {"lower gross keeps net none", test_line("Un", "kq", "kq", 1, 1), "g", "0.9", true, 0.9, none},
        {"net set", test_line("Un", "kq", "q", 1, 0.15), "n", "120", true, 0.15, 0.12},
        {"empty net is the gross", test_line("Un", "kq", "kq", 1, 1, 0.8), "n", "", true, 1, none},
        {"blank net is the gross", test_line("Un", "kq", "kq", 1, 1, 0.8), "n", "  ", true, 1, none},
        {"net equal to gross is none", test_line("Un", "kq", "q", 1, 1, 0.8), "n", "1000", true, 1, none},
        {"net within the tolerance is none", test_line("Un", "kq", "kq", 1, 1, 0.8), "n", "1.0000000005", true, 1, none},
        {"net above gross", test_line("Un", "kq", "kq", 1, 1, 0.8), "n", "1.000000002", false, 1, 0.8},
        {"net above gross in q", test_line("Un", "kq", "q", 1, 1), "n", "1000.001", false, 1, none},
        {"negative net", test_line("Un", "kq", "kq", 1, 1), "n", "-0.1", false, 1, none},
        {"zero net", test_line("Un", "kq", "kq", 1, 1), "n", "0", true, 1, 0.0},
        {"net on a line without gross", test_line("Un", "kq", "kq", 1, 0), "n", "0.1", false, 0, none},
        {"zero net on a line without gross", test_line("Un", "kq", "kq", 1, 0), "n", "0", true, 0, none},
    };
    for (const Case& c : cases) {
        // rc_commit writes into the line it is given, so each case works on a copy.
        RcLine ln = c.ln;
        EXPECT_EQ(rc_commit(ln, c.col, c.text, rc_factor(ln)), c.accepted) << c.what;
        EXPECT_NEAR(ln.gross, c.gross, 1e-12) << c.what;
        // Checked on its own because the comparison below is skipped when either net is missing.
        EXPECT_EQ(ln.net.has_value(), c.net.has_value()) << c.what;
        if (ln.net && c.net) EXPECT_NEAR(*ln.net, *c.net, 1e-12) << c.what;
    }
}

// Text and factor have to undo each other: 0.0333333 l opens as 33.3333 ml and must come back as
// the same amount. The tolerance covers only the binary noise of multiplying and dividing, far
// below the digits a cell would round away.
TEST(RcTableRows, AnUntouchedEditorGivesTheAmountBack) {
    for (RcLine ln : {test_line("Un", "kq", "q", 1, 1.2345678), test_line("Un", "kq", "kq", 1, 0.1234567),
                      test_line("Süd", "l", "ml", 1, 0.0333333)}) {
        const double before = ln.gross;
        ASSERT_TRUE(rc_commit(ln, "g", rc_edit_text(ln, "g"), rc_factor(ln)));
        EXPECT_NEAR(ln.gross, before, 1e-12) << before;
    }
}

}  // namespace
}  // namespace varokan::restaurant
