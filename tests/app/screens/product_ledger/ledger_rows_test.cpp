// The ledger window's texts and rows without a window: the summary with and without the
// opening balance, the explanation of a negative stock, the rows newest first with their
// tags, the empty ledger and times too short to cut.
#include "app/screens/product_ledger/ledger_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::app {
namespace {

// Builds one movement as the store would give it. Nothing is worked out here: the caller must keep
// `balance` in step with `in` and `out`, as in 3 in, then 5 out, giving -2. `who` is fixed, so
// every expected row with a document shows "Leyla".
Record row(const std::string& at, const std::string& doc, double in, double out, double balance) {
    return Record{{"at", at}, {"doc", doc}, {"who", "Leyla"}, {"in", in}, {"out", out}, {"balance", balance}};
}

// Rows go in oldest first. `stock`, `start` and the two totals stand apart from the rows, so a
// test can set a total without any movement behind it.
Record ledger(const Records& rows, double stock, double start, double in = 0, double out = 0) {
    return Record{{"rows", rows}, {"stock", stock}, {"start", start}, {"in", in}, {"out", out}};
}

TEST(LedgerRows, OpeningBalanceShownOnlyBeyondHalfAThousandth) {
    // The part that stays the same in every case; only the tail depends on `start`. Exactly 0.0005
    // either way still counts as nothing, while 0.001 is shown with its sign.
    const std::string base = "Gəlib: 3   ·   Çıxıb: 5   ·   İndiki qalıq: -2";
    for (const auto& [start, tail] : std::vector<std::pair<double, std::string>>{
             {0, ""}, {0.0005, ""}, {-0.0005, ""},
             {0.001, "   ·   Başlanğıc qalıq (sənədsiz / idxal): 0.001"},
             {-0.001, "   ·   Başlanğıc qalıq (sənədsiz / idxal): -0.001"}})
        EXPECT_EQ(ledger_summary(ledger({}, -2, start, 3, 5)), base + tail) << start;
}

TEST(LedgerRows, NegativeStockNamesTheFirstMovementBelowZero) {
    const Record l = ledger({row("2025-03-05T10:00:00", "Mal qəbulu", 3, 0, 3),
                             row("2025-03-07T14:05:00", "Satış", 0, 5, -2)},
                            -2, 0, 3, 5);
    EXPECT_TRUE(ledger_negative(l));
    const auto why = ledger_explanation(l);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(" Qalıq ilk dəfə 07.03.2025 tarixində «Satış» ilə mənfiyə düşüb."), std::string::npos);
    const auto rows = ledger_rows(l);
    ASSERT_EQ(rows.size(), 2u);
    // The iid is the place in the shown order, so "0" is the sale, which went in last.
    EXPECT_EQ(rows[0].iid, "0");
    EXPECT_EQ(rows[0].values, Record::array({"07.03.2025 14:05", "Satış", "Leyla", "", "5", "-2"}));
    // The balance decides before the direction does: the sale left -2, so it is tagged for that.
    EXPECT_EQ(rows[0].tags, Texts{"neg"});
    EXPECT_EQ(rows[1].values, Record::array({"05.03.2025 10:00", "Mal qəbulu", "Leyla", "3", "", "3"}));
    EXPECT_EQ(rows[1].tags, Texts{"in"});

    // Back at zero: an old red row stays red, but nothing is explained.
    const Record mended = ledger({row("2025-03-07T14:05:00", "Satış", 0, 5, -2),
                                  row("2025-03-08", "Mal qəbulu", 2, 0, 0)},
                                 0, 3);
    EXPECT_FALSE(ledger_explanation(mended));
    // Ten characters hold a date but no time, so the text is shown uncut.
    EXPECT_EQ(ledger_rows(mended)[0].values[0], "2025-03-08");
    EXPECT_EQ(ledger_rows(mended)[1].tags, Texts{"neg"});
}

TEST(LedgerRows, TimesThatDoNotReadShowAsTheyAre) {
    // The shape alone is not enough: 29 February 2024 exists and is turned round, while 30
    // February 2025 has the right shape and still stays as written.
    for (const auto& [at, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2025-03-07T14:05:00.250000", "07.03.2025 14:05"},
             {"2025-03-07 14:05", "07.03.2025 14:05"},
             {"2024-02-29T23:59:00", "29.02.2024 23:59"},
             {"2025-03-08", "2025-03-08"},
             {"köhnə idxal sətri 12", "köhnə idxal sətri 12"},
             {"2025-02-30T10:00:00", "2025-02-30T10:00:00"},
             {"", ""}})
        EXPECT_EQ(ledger_time(at), shown) << '"' << at << '"';
}

TEST(LedgerRows, NoDocumentsOneRowWithTheStock) {
    for (double stock : {5.0, -1.0}) {
        // With no movements the whole stock is opening balance, hence the same number twice.
        const Record l = ledger({}, stock, stock);
        const auto rows = ledger_rows(l);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].values, Record::array({"", "Bu mal üzrə sənəd yoxdur", "", "", "", stock > 0 ? "5" : "-1"}));
        EXPECT_TRUE(rows[0].tags.empty());
        const auto why = ledger_explanation(l);
        EXPECT_EQ(why.has_value(), stock < 0);
        // A negative stock is still explained, but without a first time below zero, as there is no
        // movement to name.
        if (why) EXPECT_EQ(why->find("ilk dəfə"), std::string::npos);
    }
    // A movement that changed nothing is neither in nor out, and not green.
    const auto zero = ledger_rows(ledger({row("2025-03-07T14:05:00", "İnventarizasiya", 0, 0, 4)}, 4, 4));
    EXPECT_EQ(zero[0].values[3], "");
    EXPECT_EQ(zero[0].values[4], "");
    EXPECT_TRUE(zero[0].tags.empty());
}

}  // namespace
}  // namespace varokan::app
