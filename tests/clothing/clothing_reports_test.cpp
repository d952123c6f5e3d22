// Clothing reports against sums worked by hand: by size of each grid, by model with the sizes
// that ran out, and the slow sellers.
#include "store/clock.h"
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

class ClothingReportsTest : public GeyimTest {
  protected:
    // ISO text for an hour of a day in May 2026, the form `sell` takes as `created_at`; the day
    // alone decides whether a sale falls inside the period that `sizes` asks for.
    static Record at(int day, int hour = 10) {
        return iso_seconds(local_time(2026, 5, day, hour));
    }
    // The period is the single day 1 May: the second date is the first day left out, which is why
    // a sale at `at(2)` does not count. A null grid gives the rows of every grid.
    Records sizes(const Record& grid = nullptr) { return gy().gy_size_report("2026-05-01", "2026-05-02", grid); }
};

TEST_F(ClothingReportsTest, SizeRowsSumSalesAndStockPerGridAndSize) {
    // The sizes are given out of order on purpose: the rows below must follow the grid's own
    // order, not the order typed here.
    const std::string shirts = shirt("Köynək", "Ağ, Qara", "XL, S, M");
    const std::string men = gy().gy_create_model({{"name", "Kostyum"}, {"grid", "kisi"}, {"price", 200}, {"sizes", "50"}});
    const std::string shoes = gy().gy_create_model({{"name", "Çəkmə"}, {"grid", "ayaqqabi"}, {"price", 90}, {"sizes", "40"}});
    set_stock(variant(shirts, "Ağ", "S"), 1);
    set_stock(variant(shirts, "Qara", "S"), -2);
    set_stock(variant(shirts, "Ağ", "M"), 4);
    set_stock(variant(shoes, "", "40"), 2);
    set_stock(variant(men, "", "50"), 1);
    // Size S adds up over both colours: 2 + 1 = 3 pieces at 30, so 90 of revenue.
    sell({{variant(shirts, "Ağ", "S"), 2}, {variant(shirts, "Qara", "S"), 1}}, at(1));
    sell({{variant(shirts, "Ağ", "XL"), 1}}, at(2));  // outside the period
    sell({{variant(shirts, "Ağ", "M"), 1}}, at(1));
    const Records rows = sizes();
    ASSERT_EQ(rows.size(), 4u);
    Texts order;
    for (const Record& r : rows) order.push_back(text_of(r["grid"]) + " " + text_of(r["size"]));
    // The men's grid comes before shoes whatever they sold, S before M; XL sold nothing in the
    // period and has no stock, so it has no row.
    EXPECT_EQ(order, (Texts{"geyim S", "geyim M", "kisi 50", "ayaqqabi 40"}));
    const Record& s = rows[0];
    EXPECT_DOUBLE_EQ(number_of(s["qty"]), 3);
    EXPECT_DOUBLE_EQ(number_of(s["revenue"]), 90);
    EXPECT_DOUBLE_EQ(number_of(s["stock"]), 0);  // 1 − 2 sold of Ağ goes to 0, Qara −2 − 1 counts 0
    // Sell-through is sold ÷ (sold + stock left): 3 ÷ (3 + 0) = 1. A negative stock added in as it
    // stands would push the share above 1.
    EXPECT_DOUBLE_EQ(number_of(s["sell_through"]), 1);
    EXPECT_EQ(s["grid_title"], "Ravaz (hərflə)");
    // One M sold from 4 leaves 3, so 1 ÷ (1 + 3). The men's suit below sold nothing and has 1 in
    // stock, so 0 ÷ 1.
    EXPECT_DOUBLE_EQ(number_of(rows[1]["sell_through"]), 0.25);
    EXPECT_DOUBLE_EQ(number_of(rows[2]["sell_through"]), 0);
    EXPECT_EQ(sizes("ayaqqabi").size(), 1u);
    // A known grid without any model gives an empty list, not rows of zeros.
    EXPECT_TRUE(sizes("cins").empty());
}

TEST_F(ClothingReportsTest, ExchangesAndRefundsChangeThePeriodsSums) {
    const std::string mid = shirt("Köynək", "Ağ", "M, m");
    const std::string pm = variant(mid, "Ağ", "M");
    const Record sale = sell({{pm, 1}}, at(1));
    // The refunded sale must drop out of the sums while its piece goes back to stock. The stock
    // goes 0, still 0 after the sale, 1 after the refund and 3 after the exchange below.
    store->refund_sale(sale["id"], "Admin");
    // `gy_exchange` takes no time of its own and stamps its sale from the clock, so the clock is
    // moved into the reported day first.
    set_fake_now(local_time(2026, 5, 1, 15));
    gy().gy_exchange(Record::array(), Record::array({{{"product_id", pm}, {"quantity", 2}, {"unit_net", 30}}}),
                     -60, "Nağd", "K", "k", nullptr, nullptr, "");
    const Records rows = sizes();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["size"], "M");
    // Only the exchange is left in the period: −2 pieces, and −2 × 30 = −60 of revenue. Had the
    // refunded sale still counted, this would be −1.
    EXPECT_DOUBLE_EQ(number_of(rows[0]["qty"]), -2);
    EXPECT_DOUBLE_EQ(number_of(rows[0]["revenue"]), -60);
    // 2 taken back beside 3 in stock (the refunded piece is back too): −2 ÷ (−2 + 3).
    EXPECT_DOUBLE_EQ(number_of(rows[0]["stock"]), 3);
    EXPECT_DOUBLE_EQ(number_of(rows[0]["sell_through"]), -2);
}

TEST_F(ClothingReportsTest, ModelRowsShowTheSizesThatRanOut) {
    const std::string a = shirt("polo", "Ağ, Qara", "L, M, S");
    const std::string b = shirt("Köynək", "Ağ", "M");
    const std::string quiet = shirt("Şalvar", "Ağ", "M");
    const std::string gone = shirt("Köhnə", "Ağ", "M");
    // Stock is 2 + 1 + 1 = 4. M is gone in Qara but still there in Ağ, so it has not run out; L
    // has none in either colour and is the one size listed in `out_sizes`.
    set_stock(variant(a, "Ağ", "S"), 2);
    set_stock(variant(a, "Qara", "S"), 1);
    set_stock(variant(a, "Ağ", "M"), 1);
    // Half a piece at 30 gives polo 15.00, behind the 30.00 of Köynək. Its sell-through is 0.5 ÷
    // (0.5 + 4).
    sell({{variant(a, "Ağ", "L"), 0.5}, {variant(b, "Ağ", "M"), 1}}, at(1));
    // This model is archived next, so it gets no model row, yet its piece stays in the size
    // report: M shows 1 of Köynək + 1 of this = 2.
    sell({{variant(gone, "Ağ", "M"), 1}}, at(1));
    gy().gy_archive_model(gone);
    const Records rows = gy().gy_model_report("2026-05-01", "2026-05-02");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["name"], "Köynək");  // 30.00 before 15.00
    EXPECT_EQ(rows[1]["name"], "polo");
    EXPECT_EQ(rows[2]["name"], "Şalvar");
    EXPECT_EQ(rows[1]["sizes"], Record::array({"S", "M", "L"}));
    EXPECT_EQ(rows[1]["out_sizes"], Record::array({"L"}));
    EXPECT_DOUBLE_EQ(number_of(rows[1]["stock"]), 4);
    EXPECT_DOUBLE_EQ(number_of(rows[1]["sell_through"]), 0.5 / 4.5);
    EXPECT_DOUBLE_EQ(number_of(rows[2]["qty"]), 0);
    // The archived model's sale still shows by size.
    EXPECT_DOUBLE_EQ(number_of(sizes()[1]["qty"]), 2);
    (void)quiet;
}

TEST_F(ClothingReportsTest, SlowSellersNeverSoldComeFirstThenTheLongestUnsold) {
    // The first five models are made in January so that they are old enough to be judged in May;
    // Ff, made on the day of the report, is left out although it has stock and no sale.
    set_fake_now(local_time(2026, 1, 1, 9));
    const std::string old_unsold = shirt("Aa", "Ağ", "M");
    const std::string old_sold = shirt("Bb", "Ağ", "M");
    const std::string recent = shirt("Cc", "Ağ", "M");
    const std::string empty = shirt("Dd", "Ağ", "M");
    const std::string cheap = shirt("Ee", "Ağ", "M");
    // Dd is left without stock: with nothing on the shelf it cannot be a slow seller, even though
    // it never sold.
    for (const std::string& mid : {old_unsold, old_sold, recent, cheap}) set_stock(variant(mid, "Ağ", "M"), 5);
    // Both Aa and Ee never sold, but 5 pieces at cost 1 are worth 5 against 5 × 20 = 100 for Aa.
    sql("UPDATE products SET cost = 1 WHERE id = ?", {variant(cheap, "Ağ", "M")});
    sell({{variant(old_sold, "Ağ", "M"), 1}}, iso_seconds(local_time(2026, 2, 1, 10)));
    sell({{variant(recent, "Ağ", "M"), 1}}, iso_seconds(local_time(2026, 4, 30, 10)));
    set_fake_now(local_time(2026, 5, 10, 12));
    const std::string young = shirt("Ff", "Ağ", "M");
    set_stock(variant(young, "Ağ", "M"), 5);
    // Sixty days before 10 May is 11 March: Bb, last sold on 1 February, is slow, and Cc, sold on
    // 30 April, is not.
    const Records slow = gy().gy_slow(60);
    Texts names;
    for (const Record& r : slow) names.push_back(text_of(r["name"]));
    EXPECT_EQ(names, (Texts{"Aa", "Ee", "Bb"}));
    // An empty text, not null, stands for never sold.
    EXPECT_EQ(slow[0]["last_sale"], "");
    EXPECT_DOUBLE_EQ(number_of(slow[0]["value"]), 100);
    EXPECT_EQ(text_of(slow[2]["last_sale"]).substr(0, 10), "2026-02-01");
    EXPECT_THROW(gy().gy_slow("sixty"), ValidationError);
    (void)empty;
}

}  // namespace
}  // namespace varokan::testing
