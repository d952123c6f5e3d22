// The texts, tags, search and sums of the suppliers list, without a window.
#include <gtest/gtest.h>

#include "app/screens/suppliers/suppliers_rows.h"

namespace varokan::app {
namespace {

// Builds a row with the fields the list functions read. A positive debt is owed to the supplier, a
// negative one is an advance paid to it. The id is the name plus "-id", and returns stay null so
// that a missing figure is covered too.
Record supplier(const std::string& name, double debt, int active = 1, const std::string& phone = "") {
    return Record{{"id", name + "-id"}, {"name", name},   {"phone", phone}, {"address", ""},
                  {"active", active},   {"purchases", 0}, {"paid", 0},      {"returns", nullptr},
                  {"debt", debt}};
}

TEST(SuppliersRows, MoneyTextsDashTheFractionsOfACent) {
    // Both sides of the half-cent edge are held: 0.004 gives a dash while 0.005 rounds up to 0.01.
    // Null and the empty string count as no amount.
    const std::vector<std::pair<Record, std::string>> cases = {
        {0.0, "—"},           {0.004, "—"},           {-0.004, "—"},         {nullptr, "—"},
        {"", "—"},            {0.005, "0.01 ₼"},      {12.5, "12.50 ₼"},     {-40.0, "-40.00 ₼"},
        {1234.5, "1,234.50 ₼"}, {-0.0051, "-0.01 ₼"}, {1234567.891, "1,234,567.89 ₼"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(supplier_money(amount), text) << amount.dump();
}

TEST(SuppliersRows, TagsAnInactiveSupplierOffWhateverItOwes) {
    // The edge is exclusive at 0.004: that debt stays untagged and 0.0041 is already "debt". Being
    // inactive is decided before the sign, so 99, -99 and 0 all give "off".
    const std::vector<std::pair<Record, std::string>> cases = {
        {supplier("a", 12.5), "debt"}, {supplier("b", -40), "adv"},     {supplier("c", 0), ""},
        {supplier("d", 0.004), ""},    {supplier("e", -0.004), ""},     {supplier("f", 0.0041), "debt"},
        {supplier("g", 99, 0), "off"}, {supplier("h", -99, 0), "off"},  {supplier("i", 0, 0), "off"},
    };
    for (const auto& [row, tag] : cases) EXPECT_EQ(supplier_tag(row), tag) << row["name"];
}

TEST(SuppliersRows, ATableRowHoldsTheColumnsInOrderWithDashesForEmptyTexts) {
    Record row = supplier("Alfa MMC", 12.5, 1, "050 111 22 33");
    row["purchases"] = 1000.0;
    row["paid"] = 987.5;
    row["address"] = "Bakı, Nizami 5";
    const TableRow shown = supplier_table_row(row);
    EXPECT_EQ(shown.iid, "Alfa MMC-id");
    EXPECT_EQ(shown.values, Record::array({"Alfa MMC", "1,000.00 ₼", "987.50 ₼", "—", "12.50 ₼",
                                           "050 111 22 33", "Bakı, Nizami 5"}));
    EXPECT_EQ(shown.tags, Texts{"debt"});
    // An empty phone and a null address must both end as a dash, and a zero debt must leave the
    // tag list empty rather than holding an empty tag.
    row["phone"] = "";
    row["address"] = nullptr;
    row["debt"] = 0.0;
    const TableRow plain = supplier_table_row(row);
    EXPECT_EQ(plain.values[5], "—");
    EXPECT_EQ(plain.values[6], "—");
    EXPECT_TRUE(plain.tags.empty());
}

TEST(SuppliersRows, SearchLooksAtNameAndPhoneOnlyInPlainLowerCase) {
    Records rows = {supplier("Əliyev Qardaşlar", 1, 1, "050 123 45 67"),
                    supplier("İnci Su", 2, 1, "055 000 00 00"), supplier("Bravo", 3, 1, "")};
    // Puts "050" and "küçə" where a search must not find them; if addresses were searched, the
    // query "050" would return Bravo as well.
    rows[2]["address"] = "050 küçəsi";
    rows[2]["note"] = "inci";
    // Joins the matches into one string, so a single comparison checks which rows came back and in
    // what order.
    const auto names = [&](const std::string& q) {
        std::string out;
        for (const Record* r : suppliers_matching(rows, q)) out += text_of((*r)["name"]) + ";";
        return out;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"050", "Əliyev Qardaşlar;"},
        {"ƏLIYEV", "Əliyev Qardaşlar;"},
        {"  bravo ", "Bravo;"},
        {"   ", "Əliyev Qardaşlar;İnci Su;Bravo;"},
        {"", "Əliyev Qardaşlar;İnci Su;Bravo;"},
        {"aliyev", ""},  // no letter folding
        {"küçə", ""},    // the address is not searched
        {"zzz", ""},
    };
    for (const auto& [q, expected] : cases) EXPECT_EQ(names(q), expected) << q;
}

TEST(SuppliersRows, TotalsAddDebtsAndAdvancesApartInactiveOnesIncluded) {
    const Records rows = {supplier("a", 12.5), supplier("b", -40), supplier("c", 0), supplier("d", 7.25, 0),
                          supplier("e", 0.003)};
    std::vector<const Record*> all;
    for (const Record& r : rows) all.push_back(&r);
    // Debts are 12.5 + 7.25 = 19.75, with 0.003 left out of the sum though its row is counted. The
    // advance of -40 is reported as a positive 40.
    const SupplierTotals totals = supplier_totals(all);
    EXPECT_EQ(totals.count, 5u);
    EXPECT_DOUBLE_EQ(totals.debt, 19.75);  // a few tenths of a cent do count against 0
    EXPECT_DOUBLE_EQ(totals.advance, 40.0);
    const SupplierTotals none = supplier_totals({});
    EXPECT_EQ(none.count, 0u);
    EXPECT_DOUBLE_EQ(none.debt, 0.0);
    EXPECT_DOUBLE_EQ(none.advance, 0.0);
}

TEST(SuppliersRows, PeriodBoundsAreMidnightsWithOpenSidesNull) {
    const long may1 = 19844;  // 2024-05-01
    // Each day becomes its own midnight with nothing added to the second: 31 days after 1 May is 1
    // June at 00:00:00.
    const auto [start, end] = period_records(DayRange{may1, may1 + 31});
    EXPECT_EQ(start, "2024-05-01T00:00:00");
    EXPECT_EQ(end, "2024-06-01T00:00:00");
    const auto [from, until] = period_records(DayRange{std::nullopt, may1});
    EXPECT_TRUE(from.is_null());
    EXPECT_EQ(until, "2024-05-01T00:00:00");
}

}  // namespace
}  // namespace varokan::app
