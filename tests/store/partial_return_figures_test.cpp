// What every figure of returns counts of a partial return: the whole sale is refunded and
// the goods kept are a new sale, yet the X and Z figures, the sales history's card and the
// documents journal show what went back to the customer; turnover and cash stay as sold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/z_report_parts.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class PartialReturnFigures : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 3, 2, 10, 0, 0));
        open("market");
        pen = store->add_product(product("Qələm", 1.9));
        book = store->add_product(product("Dəftər", 4.5));
        sql("UPDATE products SET stock = 20");
        store->reload_products();
        first = store->open_shift("kassir1", "Kassir Bir", 0, nullptr, nullptr);
        second = store->open_shift("kassir2", "Kassir İki", 0, nullptr, nullptr);
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    static Record line(const std::string& pid, const std::string& name, double price) {
        return {{"product_id", pid}, {"name", name}, {"price", price}, {"quantity", 1}};
    }
    Record sell(const Record& lines, double total) {
        return store->add_sale(lines, total, "Nəğd", "Kassir Bir", "kassir1", first["id"],
                               {{"cash_part", total}, {"card_part", 0}});
    }
    // A 6.40 receipt of a pen and a book and a 1.00 receipt of a pen, both in the first
    // shift; the small one refunded whole there, the pen of the big one returned in the
    // shift `paying`.
    void trade(const Record& paying) {
        const Record big = sell(Record::array({line(pen, "Qələm", 1.9), line(book, "Dəftər", 4.5)}), 6.4);
        const Record small = sell(Record::array({line(pen, "Qələm", 1.0)}), 1.0);
        ASSERT_TRUE(store->refund_sale(small["id"], "Administrator", "", first["id"]));
        const Record back = store->partial_return(big["id"], {{"0", 1}}, "Administrator", "",
                                                  "Kassir", "kassir1", paying["id"]);
        ASSERT_TRUE(back.is_array()) << back.dump();
        ASSERT_EQ(back[1], 1.9);
    }

    std::string pen, book;
    Record first, second;
};

TEST_F(PartialReturnFigures, TheShiftFiguresCountWhatWentBack) {
    struct Figure {
        const char* key;
        Record value;
    };
    struct Case {
        const char* paid_in;
        bool in_second;
        std::vector<Figure> of_first, of_second;
    };
    const Case cases[] = {
        {"the shift of the sale",
         false,
         {{"sales_count", 1}, {"total", 4.5}, {"cash", 4.5}, {"expected_cash", 4.5},
          {"refund_count", 2}, {"refund_total", 2.9}, {"old_refund_count", 0}},
         {{"refund_count", 0}, {"refund_total", 0.0}, {"total", 0.0}}},
        {"a later shift",
         true,
         {{"sales_count", 0}, {"total", 0.0}, {"cash", 0.0},
          {"refund_count", 2}, {"refund_total", 2.9}},  // its sales since refunded
         {{"sales_count", 1}, {"total", -1.9}, {"cash", -1.9}, {"expected_cash", -1.9},
          {"old_refund_count", 1}, {"old_refund_total", 1.9},
          {"refund_count", 1}, {"refund_total", 1.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid_in);
        sql("DELETE FROM sales");
        sql("DELETE FROM sale_items");
        trade(c.in_second ? second : first);
        const Record one = store->shift_summary(first), two = store->shift_summary(second);
        for (const Figure& f : c.of_first) EXPECT_EQ(one[f.key], f.value) << "first " << f.key;
        for (const Figure& f : c.of_second) EXPECT_EQ(two[f.key], f.value) << "second " << f.key;
    }
}

TEST_F(PartialReturnFigures, TheReportsHistoryAndJournalShowWhatWentBack) {
    trade(first);
    const Record summary = store->shift_summary(first);
    const ZReportParts parts = z_parts(summary);
    ASSERT_FALSE(parts.extra.empty());
    EXPECT_EQ(parts.extra[0].label, "Qaytarma (2)");
    EXPECT_DOUBLE_EQ(parts.extra[0].amount, 2.9);

    // The sales history's card: the kept goods are turnover, the returns what went back.
    const Record stats = store->sales_stats();
    EXPECT_EQ(stats["revenue"], 4.5);
    EXPECT_EQ(stats["refund_count"], 2);
    EXPECT_EQ(stats["refund_total"], 2.9);
    EXPECT_EQ(store->sales_stats(nullptr, nullptr, nullptr, "refunded")["refund_total"], 2.9);
    EXPECT_EQ(store->sales_stats(nullptr, nullptr, nullptr, "completed")["refund_total"], 0.0);

    // The documents journal: each refund's row and the sums out.
    const Record refunds = store->list_documents("2026-03-01", "2026-04-01", "Satış qaytarması");
    ASSERT_EQ(refunds.size(), 2u);
    std::vector<double> amounts;
    for (const Record& row : refunds) amounts.push_back(number_of(row["total"]));
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<double>{1.0, 1.9}));
    struct Case {
        Record doc_type;
        double count, in_total, out_total;
    };
    const Case cases[] = {
        {nullptr, 3, 4.5, 2.9},
        {"Satış qaytarması", 2, 0, 2.9},
        {"Satış", 1, 4.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.doc_type));
        const Record sums = store->document_totals("2026-03-01", "2026-04-01", c.doc_type, nullptr);
        EXPECT_EQ(sums["count"], static_cast<int64_t>(c.count));
        EXPECT_DOUBLE_EQ(number_of(sums["in_total"]), c.in_total);
        EXPECT_DOUBLE_EQ(number_of(sums["out_total"]), c.out_total);
    }
}

// A kept sale refunded later went back too: the two refunds add up to the whole receipt.
TEST_F(PartialReturnFigures, AKeptSaleRefundedLaterAddsItsOwnTotal) {
    trade(first);
    const std::string kept = text_of(store->conn().scalar(
        "SELECT id FROM sales WHERE status = 'completed' AND total = 4.5"));
    ASSERT_TRUE(store->refund_sale(kept, "Administrator", "", first["id"]));
    const Record summary = store->shift_summary(first);
    EXPECT_EQ(summary["refund_count"], 3);
    EXPECT_EQ(summary["refund_total"], 7.4);
    EXPECT_EQ(summary["total"], 0.0);
    EXPECT_EQ(store->sales_stats()["refund_total"], 7.4);
}

}  // namespace
