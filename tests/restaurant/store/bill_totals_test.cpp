#include "restaurant/store/bill_totals.h"

#include <gtest/gtest.h>

#include "restaurant/store/restoran_store.h"

using namespace varokan;
using varokan::restaurant::BillTotals;
using varokan::restaurant::rs_charge;
using varokan::restaurant::rs_totals;

namespace {

struct TotalsCase {
    double subtotal;
    Record discount_pct, service_pct;
    BillTotals want;
};

TEST(BillTotals, EachStepRoundedBeforeTheNextServiceAfterTheDiscount) {
    const std::vector<TotalsCase> cases = {
        {10.0, 10, 10, {10.0, 1.0, 0.9, 9.9}},  // 10 % of 9.00, not of 10.00
        {33.33, 15, 10, {33.33, 5.0, 2.83, 31.16}},
        // The till's rounding, the one the recorded sale uses: a half cent goes up.
        {20.125, 0, 0, {20.13, 0.0, 0.0, 20.13}},
        {2.675, nullptr, nullptr, {2.68, 0.0, 0.0, 2.68}},
        {0.35 + 0.35 + 0.35, 10, 10, {1.05, 0.11, 0.09, 1.03}},
        {12.0, "10", "", {12.0, 1.2, 0.0, 10.8}},  // a percent in text; an empty one is 0
        {10.0, 150, 0, {10.0, 15.0, 0.0, -5.0}},   // no clamp: the percent is limited where set
        {0.0, 10, 10, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const TotalsCase& c : cases) {
        const BillTotals t = rs_totals(c.subtotal, c.discount_pct, c.service_pct);
        EXPECT_EQ(t.subtotal, c.want.subtotal) << c.subtotal;
        EXPECT_EQ(t.discount, c.want.discount) << c.subtotal;
        EXPECT_EQ(t.service, c.want.service) << c.subtotal;
        EXPECT_EQ(t.total, c.want.total) << c.subtotal;
    }
    // The operation form hands the four values in this order.
    EXPECT_EQ(restaurant::RestoranStore::rs_totals(10.0, 10, 10),
              Record::array({10.0, 1.0, 0.9, 9.9}));
}

Record item(const Record& pid, const std::string& name, double price, double qty,
            bool is_void = false) {
    return {{"product_id", pid},
            {"name", name},
            {"price", price},
            {"qty", qty},
            {"void", is_void ? 1 : 0}};
}

Record bill_of(const Record& items, const Record& dpct, const Record& spct) {
    return {{"items", items}, {"discount_pct", dpct}, {"service_pct", spct}};
}

// (name, quantity, discount share, net) of each charge line.
using ChargeLine = std::tuple<std::string, double, double, double>;

std::vector<ChargeLine> lines_of(const Record& charge) {
    std::vector<ChargeLine> out;
    for (const Record& l : charge["items"])
        out.emplace_back(l["name"].get<std::string>(), l["quantity"].get<double>(),
                         l["discount"].get<double>(), l["net"].get<double>());
    return out;
}

TEST(BillCharge, EqualLinesMergeVoidLinesDropAndTheLastLineTakesTheRestOfTheDiscount) {
    const Record charge =
        rs_charge(bill_of(Record::array({item("a", "Plov", 8.5, 1), item("b", "Çay", 1.5, 1),
                                         item("a", "Plov", 8.5, 1), item("c", "Su", 0.7, 3, true),
                                         item("d", "Salat", 3.35, 1)}),
                          15, 10));
    EXPECT_EQ(lines_of(charge),
              (std::vector<ChargeLine>{
                  {"Plov", 2, 2.55, 14.45}, {"Çay", 1, 0.23, 1.27}, {"Salat", 1, 0.5, 2.85}}));
    EXPECT_EQ(charge["items"][0]["product_id"], "a");
    EXPECT_EQ(charge["items"][0]["price"], 8.5);
    EXPECT_EQ(charge["subtotal"], 21.85);
    EXPECT_EQ(charge["discount"], 3.28);
    EXPECT_EQ(charge["service"], 1.86);
    EXPECT_EQ(charge["total"], 20.43);
    EXPECT_EQ(charge["discount_pct"], 15.0);
    EXPECT_EQ(charge["service_pct"], 10.0);
}

TEST(BillCharge, SharesAddUpToTheBillDiscount) {
    // Three products at 0.35 with 10 %: 0.04 each would make 0.12 against a bill discount of
    // 0.11, so the last line takes the 0.03 that is left.
    const Record charge = rs_charge(bill_of(
        Record::array({item("a", "A", 0.35, 1), item("b", "B", 0.35, 1), item("c", "C", 0.35, 1)}),
        10, 10));
    EXPECT_EQ(lines_of(charge),
              (std::vector<ChargeLine>{
                  {"A", 1, 0.04, 0.31}, {"B", 1, 0.04, 0.31}, {"C", 1, 0.03, 0.32}}));
    EXPECT_EQ(charge["discount"], 0.11);
    EXPECT_EQ(charge["total"], 1.03);
}

TEST(BillCharge, LinesStayApartByPriceAndNameAndAShareNeverPassesItsLine) {
    const Record apart = rs_charge(
        bill_of(Record::array({item("a", "Plov", 5, 1), item("a", "Plov", 6, 1),
                               item("a", "Plov böyük", 5, 1), item(nullptr, "Plov", 5, 1)}),
                nullptr, nullptr));
    EXPECT_EQ(apart["items"].size(), 4u);
    EXPECT_TRUE(apart["items"][3]["product_id"].is_null());
    EXPECT_EQ(apart["discount_pct"], 0.0);
    EXPECT_EQ(apart["service_pct"], 0.0);

    // One live line takes the whole bill discount, but never more than its own amount.
    const Record one = rs_charge(bill_of(Record::array({item("a", "Plov", 5, 1)}), 150, 0));
    EXPECT_EQ(lines_of(one), (std::vector<ChargeLine>{{"Plov", 1, 5.0, 0.0}}));
    EXPECT_EQ(one["discount"], 7.5);

    const Record empty = rs_charge(bill_of(Record::array({item("a", "Plov", 5, 1, true)}), 10, 10));
    EXPECT_TRUE(empty["items"].empty());
    for (const char* key : {"subtotal", "discount", "service", "total"}) EXPECT_EQ(empty[key], 0.0);
    // A record without lines or percents is an empty bill too.
    EXPECT_EQ(rs_charge(Record::object())["total"], 0.0);
}

}  // namespace
