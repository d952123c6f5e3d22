// The expiry windows' rows without a window: the warning window read from its setting, the
// status by days left, the date cut from its stored text, the value at cost, the presets,
// the split into soon and past with their headings and the panel's information line.
#include "app/screens/inventory/expiry_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::app {
namespace {

// A product with 12 in stock at a cost of 1.25, so its value is 15.00 unless a test changes it.
// The days left and the expiry date are set separately: changing left does not move the date of
// 2025-03-07.
Record item(const std::string& id, int64_t left, Record more = Record::object()) {
    Record p{{"id", id},      {"name", "Mal" + id}, {"category", "Süd"}, {"barcode", "47600" + id},
             {"stock", 12.0}, {"unit", "ədəd"},     {"cost", 1.25},      {"expiry", "2025-03-07"},
             {"left", left}};
    // Runs after the defaults, so a given key replaces its default, also with null.
    for (const auto& [k, v] : more.items()) p[k] = v;
    return p;
}

TEST(ExpiryRows, WarningWindowReadFromItsSetting) {
    // Text that is not a whole number gives the default of 3, and numbers are held between 0 and
    // 90. The twenty-digit one is too large for 64 bits and still counts as a large number, giving
    // 90 and not 3. Spaces around a number are ignored.
    const std::vector<std::pair<Record, int>> cases = {
        {"", 3},     {nullptr, 3}, {"abc", 3},  {"7x", 3},  {"1.5", 3}, {"-", 3}, {"14", 14}, {" 30 ", 30},
        {"-4", 0},   {"0", 0},     {"120", 90}, {"90", 90}, {"99999999999999999999", 90}, {7, 7}};
    for (const auto& [stored, days] : cases) EXPECT_EQ(exp_days_of(stored), days) << stored.dump();
}

TEST(ExpiryRows, StatusDateValueAndPresets) {
    EXPECT_EQ(expiry_status(-5), "keçib (5 gün)");
    EXPECT_EQ(expiry_status(-1), "keçib (1 gün)");
    EXPECT_EQ(expiry_status(0), "bu gün bitir");
    EXPECT_EQ(expiry_status(4), "4 gün qalıb");
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2025-03-07", "07.03.2025"}, {"2024-02-29", "29.02.2024"},
             {"2025", "2025"}, {"", ""},
             // Not a stored day: shown as it is, not cut into pieces.
             {"2025-3-7 ok", "2025-3-7 ok"}, {"25.12.2026", "25.12.2026"}})
        EXPECT_EQ(expiry_dmy(stored), shown) << '"' << stored << '"';
    EXPECT_EQ(expiry_value(item("1", 2)), 15.0);
    // A product without a cost counts as worth 0.
    EXPECT_EQ(expiry_value(item("1", 2, {{"cost", nullptr}})), 0.0);
    // Only an exact preset has its own label. Other counts, such as 10 or 0, fall back to "3 gün",
    // and -1 stands for the goods already past.
    for (const auto& [days, label] : std::vector<std::pair<int, std::string>>{
             {-1, "Keçənlər"}, {3, "3 gün"}, {14, "14 gün"}, {10, "3 gün"}, {0, "3 gün"}})
        EXPECT_EQ(expiry_preset_label(days), label) << days;
    EXPECT_EQ(expiry_preset_days("30 gün"), 30);
    EXPECT_EQ(expiry_preset_days("Keçənlər"), -1);
}

TEST(ExpiryRows, PanelRowsTagsAndInformationLine) {
    // 2 pieces at 1234.5 make 2,469.00. The tags set the day apart: -1 is "old", while 0, the last
    // day itself, is still "near".
    const TableRow past = expiry_panel_row(item("1", -1, {{"cost", 1234.5}, {"stock", 2.0}}));
    EXPECT_EQ(past.values, Record::array({"Mal1", "Süd", "476001", "2 ədəd", "07.03.2025", "keçib (1 gün)",
                                          "2,469.00 ₼"}));
    EXPECT_EQ(past.tags, Texts{"old"});
    EXPECT_EQ(expiry_panel_row(item("2", 0)).tags, Texts{"near"});
    // With an empty unit the space after the amount remains.
    EXPECT_EQ(expiry_panel_row(item("3", 0, {{"unit", ""}, {"stock", 1.591}})).values[3], "1.591 ");

    // Three products at 15.00 each make 45.00, and only the one with -1 days left counts as past.
    EXPECT_EQ(expiry_panel_info({item("1", -1), item("2", 0), item("3", 5)}),
              "3 mal  •  keçib: 1  •  maya dəyəri ilə 45.00 ₼.   Yaxınlaşanı endirimə qoyun, keçmişi \"Anbar "
              "idarəetməsi → Silinmə aktı\" ilə silin. Yeni partiya gələndə malı açıb tarixi yeniləyin.");
    EXPECT_EQ(expiry_panel_info({}).rfind("✓ Son tarixi keçən və yaxınlaşan mal yoxdur.", 0), 0u);
}

TEST(ExpiryRows, SplitIntoSoonAndPastWithPlaceholderAndHeadings) {
    // Zero days left belongs to the soon half. Both halves keep the order of the input, so "b" and
    // "a" come first.
    const auto [soon, past] = expiry_split({item("a", -3), item("b", 0), item("c", 30), item("d", -1)});
    ASSERT_EQ(soon.size(), 2u);
    ASSERT_EQ(past.size(), 2u);
    EXPECT_EQ(soon[0]["id"], "b");
    EXPECT_EQ(past[0]["id"], "a");
    const auto rows = expiry_split_rows(soon);
    // The split window has no category column, and a product 30 days away gets no tag.
    EXPECT_EQ(rows[1].values, Record::array({"Malc", "47600c", "12 ədəd", "07.03.2025", "30 gün qalıb", "15.00 ₼"}));
    EXPECT_TRUE(rows[1].tags.empty());
    // An empty half still yields one row, whose fixed id lets the window tell it from a product.
    const auto none = expiry_split_rows({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].iid, "_none");
    EXPECT_EQ(none[0].values, Record::array({"✓ Yoxdur", "", "", "", "", ""}));
    EXPECT_EQ(expiry_soon_heading(30, 4), "⏳  30 gün içində bitənlər — 4 mal");
    EXPECT_EQ(expiry_past_heading(0), "⛔  Son tarixi keçmiş mallar — 0 mal");
}

}  // namespace
}  // namespace varokan::app
