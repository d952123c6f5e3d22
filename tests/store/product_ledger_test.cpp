// A product's movement ledger over real sales, a full refund and a partial return, with
// receipts and stock documents beside them: which lines count, their texts, their order
// on equal times, the balances worked back from today's stock, the totals and the limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "store/clock.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Every test starts with one product at zero stock, the clock fixed at 08:00 on 2025-03-01 and
// shift s1 in place. The helpers that write receipts and stock documents by SQL also move the
// product's stock themselves, because the ledger works its balances back from that figure.
class ProductLedger : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2025, 3, 1, 8, 0, 0));
        open("market");
        milk = store->add_product(product("Süd", 2));
        // The stock is set by SQL behind the store's back, so the product list has to be reloaded
        // before a test sells from it.
        sql("UPDATE products SET stock = 0");
        store->reload_products();
        insert_shift(*store, "s1");
    }
    void at(int hour, int minute = 0) { set_fake_now(local_time(2025, 3, 1, hour, minute, 0)); }
    // Writes a receipt with a single line. Only a completed one adds its quantity to the stock, so
    // a cancelled receipt must leave both the stock and the ledger as they were.
    void receipt(const std::string& id, const std::string& when, const std::string& status, double qty,
                 const Record& invoice, const Record& supplier) {
        sql("INSERT INTO receipts(id, created_at, supplier, invoice_no, status) VALUES (?, ?, ?, ?, ?)",
            {id, when, supplier, invoice, status});
        sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES (?, ?, 'Süd', ?)",
            {id, milk, qty});
        if (status == "completed") sql("UPDATE products SET stock = stock + ? WHERE id = ?", {qty, milk});
    }
    // A null delta stands for minus the quantity, both in the stored line and in the stock: a
    // quantity of 2 with no delta stores -2 and takes 2 off. A count passes its signed difference
    // instead. A draft keeps its lines but moves no stock.
    void stock_doc(const std::string& id, const std::string& when, const std::string& kind, const Record& no,
                   double qty, const Record& delta, const std::string& status = "completed") {
        sql("INSERT INTO stock_docs(id, kind, doc_no, created_at, status) VALUES (?, ?, ?, ?, ?)",
            {id, kind, no, when, status});
        sql("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) VALUES (?, ?, 'Süd', ?, ?)",
            {id, milk, qty, delta.is_null() ? Record(-qty) : delta});
        if (status == "completed")
            sql("UPDATE products SET stock = stock + ? WHERE id = ?", {number_of(delta, -qty), milk});
    }
    // Sells through the store itself, at 2.0 a unit, so sell(3) totals 6. The seller and the
    // terminal given here are what the ledger shows as "Leyla · Kassa 2".
    Record sell(double qty) {
        return store->add_sale(Record::array({{{"product_id", milk}, {"name", "Süd"}, {"price", 2.0},
                                               {"quantity", qty}, {"net", 2.0 * qty}}}),
                               2.0 * qty, "Nəğd", "Leyla", "kassir1", "s1", Record{{"terminal", "Kassa 2"}});
    }
    // Prints three decimals and strips the trailing zeros: 1.5 becomes "1.500" and then "1.5".
    static std::string num(const Record& q) {
        char out[32];
        std::snprintf(out, sizeof out, "%.3f", number_of(q));
        std::string text = out;
        while (text.back() == '0') text.pop_back();
        // The point ends the stripping loop, so 10 goes from "10.000" to "10." and here to "10",
        // keeping its own zero.
        if (text.back() == '.') text.pop_back();
        return text;
    }
    // Characters 11 to 15 of a time such as 2025-03-01T09:00:00 are the hour and minute, 09:00.
    // Seconds and the date are not compared.
    static std::string line(const Record& r) {
        return text_of(r["at"]).substr(11, 5) + " " + text_of(r["doc"]) + " | " + text_of(r["who"]) + " | +" +
               num(r["in"]) + " -" + num(r["out"]) + " = " + num(r["balance"]);
    }
    std::string milk;
};

TEST_F(ProductLedger, WalksReceiptsSalesReturnsAndDocumentsWithTheirBalances) {
    receipt("r1", "2025-03-01T09:00:00", "completed", 10, "Q-7", "Bakı Süd");
    // This receipt must give no row; were it counted, each balance before it would be 50 lower.
    receipt("r2", "2025-03-01T09:30:00", "cancelled", 50, nullptr, "Bakı Süd");
    at(12, 30);
    const Record first = sell(3);
    at(13);
    ASSERT_TRUE(store->refund_sale(first["id"], "Administrator"));
    at(14);
    const Record second = sell(4);
    at(15);
    ASSERT_TRUE(store->partial_return(second["id"], {{"0", 1}}, "Administrator", "", "Leyla").is_array());
    stock_doc("d1", "2025-03-01T16:00:00", "writeoff", "5", 2, nullptr);
    // A count with quantity 0 and delta 1.5 shows that the move is taken from the delta. Having no
    // number, its text also lacks the № part.
    stock_doc("d2", "2025-03-01T16:30:00", "inventory", nullptr, 0, 1.5);
    stock_doc("d3", "2025-03-01T17:00:00", "writeoff", "6", 9, nullptr, "draft");

    const Record ledger = store->product_ledger(milk);
    Texts lines;
    for (const Record& r : ledger["rows"]) lines.push_back(line(r));
    const Texts want = {
        "09:00 Mal qəbulu № Q-7 | Bakı Süd | +10 -0 = 10",
        "12:30 Satış | Leyla · Kassa 2 | +0 -3 = 7",
        "13:00 Qaytarma (çek) | Leyla · Kassa 2 | +3 -0 = 10",
        "14:00 Satış | Leyla · Kassa 2 | +0 -4 = 6",
        // The refunded whole sale comes back before the kept goods, sold at the same time.
        "15:00 Qaytarma (çek) | Leyla · Kassa 2 | +4 -0 = 10",
        "15:00 Satış | Leyla · Kassa 2 | +0 -3 = 7",
        "16:00 Silinmə aktı № 5 |  | +0 -2 = 5",
        "16:30 İnventarizasiya |  | +1.5 -0 = 6.5",
    };
    EXPECT_EQ(lines, want);
    EXPECT_EQ(ledger["stock"], 6.5);
    EXPECT_EQ(ledger["start"], 0.0);
    // In is 10 + 3 + 4 + 1.5 = 18.5 and out is 3 + 4 + 3 + 2 = 12, so the start is 6.5 - 18.5 + 12
    // = 0.
    EXPECT_EQ(ledger["in"], 18.5);
    EXPECT_EQ(ledger["out"], 12.0);
}

TEST_F(ProductLedger, KeepsTheNewestRowsWithTotalsOverAllAndTheStartUnexplained) {
    // 4 on the shelf before any document; each receipt brings 1.
    sql("UPDATE products SET stock = 4");
    // The receipts fall on 1 to 5 February and bring the stock from 4 to 9.
    for (int i = 0; i < 5; ++i)
        receipt("r" + std::to_string(i), "2025-02-0" + std::to_string(i + 1) + "T10:00:00", "completed", 1,
                nullptr, nullptr);
    // A limit of 2 keeps the rows of 4 and 5 February, still oldest first.
    const Record ledger = store->product_ledger(milk, 2);
    ASSERT_EQ(ledger["rows"].size(), 2u);
    EXPECT_EQ(ledger["rows"][0]["at"], "2025-02-04T10:00:00");
    EXPECT_EQ(ledger["rows"][1]["balance"], 9.0);
    EXPECT_EQ(ledger["rows"][1]["doc"], "Mal qəbulu");
    EXPECT_EQ(ledger["in"], 5.0);
    // The start comes before all five receipts, 9 - 5 = 4; it is not the 7 on hand before the
    // first row shown.
    EXPECT_EQ(ledger["start"], 4.0);

    // An unknown product gives an empty ledger with zeros rather than an error.
    const Record none = store->product_ledger("000000000000");
    EXPECT_EQ(none["rows"], Record::array());
    EXPECT_EQ(none["stock"], 0.0);
    EXPECT_EQ(none["start"], 0.0);
}

// Stock 7 now after a receipt of 10, a sale of 2 refunded the next day, a write-off of 1
// and a sale of 4: balances 12, 10, 12, 11, 7 from a start of 2 that no document explains.
TEST_F(ProductLedger, WorkedMonthOfMovesFromAnUnexplainedStart) {
    receipt("r1", "2025-05-01T10:00:00", "completed", 10, nullptr, "Bakı Süd");
    // These sales are written straight to the tables and move no stock. The refunded a1 must give
    // two rows, the sale at its created_at and the return at its refunded_at.
    sql("INSERT INTO sales(id, created_at, total, status, refunded_at) VALUES "
        "('a1', '2025-05-02T11:00:00', 4, 'refunded', '2025-05-03T09:00:00'), "
        "('a2', '2025-05-05T12:00:00', 8, 'completed', NULL)");
    sql("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES "
        "('a1', ?, 'Süd', 2, 2), ('a2', ?, 'Süd', 2, 4)",
        {milk, milk});
    stock_doc("w1", "2025-05-04T10:00:00", "writeoff", "12", 1, -1.0);
    // Has to come last: the receipt and the write-off have each moved the stock, to 10 and then 9,
    // and this sets the figure the ledger works back from.
    sql("UPDATE products SET stock = 7 WHERE id = ?", {milk});

    const Record ledger = store->product_ledger(milk);
    Texts docs;
    std::vector<double> balances;
    for (const Record& r : ledger["rows"]) {
        docs.push_back(text_of(r["doc"]));
        balances.push_back(number_of(r["balance"]));
    }
    EXPECT_EQ(docs, (Texts{"Mal qəbulu", "Satış", "Qaytarma (çek)", "Silinmə aktı № 12", "Satış"}));
    // Worked back from 7: undoing the sale of 4 gives 11, the write-off 12, the return 10, the
    // first sale 12, and the receipt leaves the start of 2.
    EXPECT_EQ(balances, (std::vector<double>{12, 10, 12, 11, 7}));
    EXPECT_EQ(ledger["start"], 2.0);
    EXPECT_EQ(ledger["in"], 12.0);
    EXPECT_EQ(ledger["out"], 7.0);
    EXPECT_EQ(ledger["stock"], 7.0);
}

// Balances are quantities: rounded to 3 places on the binary value, an exact tie to the even
// digit (0.0625 gives 0.062), not the half-up rounding of money.
TEST_F(ProductLedger, BalancesRoundAsQuantities) {
    // With no documents the start is simply today's stock, rounded.
    sql("UPDATE products SET stock = 0.0625 WHERE id = ?", {milk});
    EXPECT_EQ(store->product_ledger(milk)["start"], 0.062);
    receipt("r1", "2025-05-01T10:00:00", "completed", 0.5, nullptr, nullptr);
    const Record ledger = store->product_ledger(milk);
    EXPECT_EQ(ledger["rows"][0]["balance"], 0.562) << "0.5625, a tie, to the even 2";
    EXPECT_EQ(ledger["start"], 0.062);
}

}  // namespace
