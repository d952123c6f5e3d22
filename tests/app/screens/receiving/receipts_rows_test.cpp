// The receipts list's row texts and tags without a window: the phone mark, the unpaid rest
// and its edges, the cancelled receipt, empty fields, and the period's store bounds.
#include "app/screens/receiving/receipts_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::app {
namespace {

// The sign has to follow the bracket directly and the bracket has to be closed. So "[qeyd]" is
// passed over and the first of two marks wins, while a space after "[" or a missing "]" gives an
// empty text. The sign itself stays in the result.
TEST(ReceiptsRows, PhoneMarkerIsTheFirstBracketOpenedByThePhoneSign) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Telefondan [📱 Anarın telefonu]", "📱 Anarın telefonu"},
        {"[qeyd] sonra [📱 Kassa-2] və [📱 Başqa]", "📱 Kassa-2"},
        {"[ 📱 boşluqla]", ""},
        {"[📱 bağlanmayıb", ""},
        {"[📱]", "📱"},
        {"📱 mötərizəsiz", ""},
        {"", ""},
    };
    for (const auto& [note, marker] : cases) EXPECT_EQ(phone_marker(note), marker) << note;
}

TEST(ReceiptsRows, RowTextsAndTags) {
    struct Case {
        const char* what;
        Record receipt;
        Texts values;
        Texts tags;
    };
    // The rest of this receipt is 10.00 - 4.00 = 6.00. It has no supplier_id on purpose: the
    // opening stock case needs that absence to owe nothing, and the case after it adds the id and
    // owes 6.00 again.
    const Record base{{"id", "3f2a9c1e-77"}, {"created_at", "2025-03-05T08:30:12.250000"},
                      {"supplier", "Azərsu"}, {"invoice_no", "Q-7"}, {"total", 10.0},
                      {"paid", 4.0}, {"status", "completed"}, {"note", ""}};
    // Works on a copy, so no case sees the changes of another. A null given here stays in the
    // record as a null field; it does not remove the key.
    const auto with = [&](Record more) {
        Record r = base;
        for (const auto& [k, v] : more.items()) r[k] = v;
        return r;
    };
    // A rest of 10.00 - 9.996 = 0.004 would print as 0.00, so it reads as a dash, and so does the
    // -2.00 of an overpaid receipt. A null payment counts as zero and leaves the whole total owed.
    // Cancelling outranks the phone mark in both the status text and the tag.
    const std::vector<Case> cases{
        {"unpaid rest", base, {"05.03.2025 08:30", "Azərsu", "Q-7", "10.00 ₼", "6.00 ₼", "✓ Qəbul edilib"}, {}},
        {"rest within half a qəpik", with({{"paid", 9.996}}), {"05.03.2025 08:30", "Azərsu", "Q-7", "10.00 ₼", "—", "✓ Qəbul edilib"}, {}},
        {"paid more than the total", with({{"paid", 12.0}}), {"05.03.2025 08:30", "Azərsu", "Q-7", "10.00 ₼", "—", "✓ Qəbul edilib"}, {}},
        {"no supplier, number or payment", with({{"supplier", ""}, {"invoice_no", nullptr}, {"paid", nullptr}}),
         {"05.03.2025 08:30", "—", "—", "10.00 ₼", "10.00 ₼", "✓ Qəbul edilib"}, {}},
        {"from a phone", with({{"note", "x [📱 Leyla]"}}), {"05.03.2025 08:30", "Azərsu", "Q-7", "10.00 ₼", "6.00 ₼", "✓ 📱 Leyla"}, {"mob"}},
        {"cancelled, from a phone, unpaid", with({{"status", "cancelled"}, {"note", "[📱 Leyla]"}}),
         {"05.03.2025 08:30", "Azərsu", "Q-7", "10.00 ₼", "—", "Ləğv edilib"}, {"off"}},
        // The opening stock an import brought in is no purchase on credit: nothing is owed,
        // whatever supplier text its lines named; a supplier's own receipt of that number is.
        {"opening stock", with({{"invoice_no", "İLKİN-QALIQ"}, {"paid", 0}, {"total", 104.2}}),
         {"05.03.2025 08:30", "Azərsu", "İLKİN-QALIQ", "104.20 ₼", "—", "✓ Qəbul edilib"}, {}},
        {"a supplier's receipt of that number", with({{"invoice_no", "İLKİN-QALIQ"}, {"supplier_id", 7}}),
         {"05.03.2025 08:30", "Azərsu", "İLKİN-QALIQ", "10.00 ₼", "6.00 ₼", "✓ Qəbul edilib"}, {}},
    };
    for (const Case& c : cases) {
        const TableRow row = receipt_list_row(c.receipt);
        EXPECT_EQ(row.iid, "3f2a9c1e-77") << c.what;
        Texts values;
        for (const Record& v : row.values) values.push_back(text_of(v));
        EXPECT_EQ(values, c.values) << c.what;
        EXPECT_EQ(row.tags, c.tags) << c.what;
    }
    // Without a number the label is the first eight characters of the id in capitals, where the
    // row shows a dash.
    EXPECT_EQ(receipt_label(with({{"invoice_no", ""}})), "3F2A9C1E");
    EXPECT_EQ(receipt_label(base), "Q-7");
}

// The upper bound is the midnight after the last day, so a receipt at 23:59:59.9 still lies below
// it. The leap day checks that the step crosses into March.
TEST(ReceiptsRows, PeriodBoundsIncludeTheLastDayWhole) {
    using std::chrono::day, std::chrono::month, std::chrono::year;
    const Day last_of_feb{year{2024}, month{2}, day{29}}, first{year{2024}, month{2}, day{1}};
    EXPECT_EQ(period_bounds(std::make_pair(last_of_feb, last_of_feb)),
              (std::pair<Record, Record>{"2024-02-29T00:00:00", "2024-03-01T00:00:00"}));
    EXPECT_EQ(period_bounds(std::make_pair(first, last_of_feb)),
              (std::pair<Record, Record>{"2024-02-01T00:00:00", "2024-03-01T00:00:00"}));
    // No period gives two nulls, not empty texts or extreme dates.
    const auto all = period_bounds(std::nullopt);
    EXPECT_TRUE(all.first.is_null());
    EXPECT_TRUE(all.second.is_null());
}

}  // namespace
}  // namespace varokan::app
