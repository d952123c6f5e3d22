/*
 * Checks what write_sale leaves in the sales, sale_items and products tables for a given sale
 * record. The fixture tests start from minimal_sale, alter it, write it inside a transaction and
 * read the rows back with plain SQL, so they judge stored values and not return values. The two
 * products seeded before each test supply the costs and stock figures that the line and stock
 * tests count on. The last test needs no store and covers the rounding functions alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/money.h"
#include "store/sale_writer.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::StoreTest;

class InsertSaleTest : public StoreTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, and store is used only after open has run.
        StoreTest::SetUp();
        open("market");
        // The figures are part of the expectations: p1 costs 0.45 with 10 in stock, p2 costs 0.3
        // with 100. Changing them breaks the line cost and stock tests.
        store->conn().transaction([&] {
            store->conn().run("INSERT INTO products(id, name, cost, stock) VALUES (?,?,?,?)",
                              {"p1", "Çörək", 0.45, 10});
            store->conn().run("INSERT INTO products(id, name, cost, stock) VALUES (?,?,?,?)",
                              {"p2", "Su", 0.3, 100});
        });
    }
    // The transaction is opened here and not by write_sale, so an exception from a bad sale passes
    // through it and undoes the rows already written. Stock is lowered unless a test passes false.
    void insert(const Record& sale, bool adjust_stock = true) {
        store->conn().transaction([&] { write_sale(store->conn(), sale, adjust_stock); });
    }
    Record sale_row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM sales WHERE id = ?", {id});
    }
    Records item_rows(const std::string& id) {
        // Tests address lines by position, so the order by id has to match the order of the lines
        // in the record.
        return store->conn().query("SELECT * FROM sale_items WHERE sale_id = ? ORDER BY id", {id});
    }
    double stock(const std::string& pid) {
        return store->conn().scalar("SELECT stock FROM products WHERE id = ?", {pid}).get<double>();
    }
    int64_t count(const char* table) {
        // A placeholder can bind a value but not a table name, hence the concatenation; the
        // callers pass literals.
        return store->conn().scalar(std::string("SELECT COUNT(*) FROM ") + table).get<int64_t>();
    }
};

// Holds just the members whose absence is refused, as BadRecordsRaiseAndTheCallerRollsBack shows
// by removing them one at a time. Its single line has no product_id, so it finds no cost and moves
// no stock. The total need not match the line: the payment tests pass 20 over the same 1.05 of
// goods.
Record minimal_sale(const std::string& id, Record total, const std::string& method = "Nəğd") {
    return {{"id", id},
            {"created_at", "2024-05-01T10:00:00.123456"},
            {"total", total},
            {"payment_method", method},
            {"items", Record::array({{{"name", "Çörək"}, {"price", 0.35}, {"quantity", 3}}})}};
}

TEST_F(InsertSaleTest, AbsentMembersTakeTheirDefaults) {
    insert(minimal_sale("s1", 1.05));
    const Record s = sale_row("s1");
    EXPECT_EQ(s["created_at"], "2024-05-01T10:00:00.123456");
    // An absent subtotal takes the total, unlike a null one, which stays null.
    EXPECT_EQ(s["subtotal"], 1.05);
    for (const char* key :
         {"line_discount", "cart_discount", "discount", "bonus_used", "bonus_earned",
          "cashier_bonus", "card_part", "credit_part", "prepaid_part", "gift_part"})
        EXPECT_EQ(s[key], 0) << key;
    // These stay null and do not become empty text or 0, so a reader can still tell that nothing
    // was given.
    for (const char* key :
         {"cart_discount_rule", "cashier", "cashier_username", "shift_id", "refunded_at",
          "refunded_by", "refund_reason", "customer_id", "customer_name", "seller", "terminal"})
        EXPECT_TRUE(s[key].is_null()) << key;
    EXPECT_EQ(s["status"], "completed");
    // The default method is "Nəğd", which puts the whole total into cash_part.
    EXPECT_EQ(s["cash_part"], 1.05);

    const Records items = item_rows("s1");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]["product_id"].is_null());
    EXPECT_EQ(items[0]["barcode"], "");
    EXPECT_EQ(items[0]["discount"], 0);
    EXPECT_TRUE(items[0]["discount_rule"].is_null());
    EXPECT_EQ(items[0]["net"], 1.05);  // 0.35 × 3 on the decimal value
    EXPECT_TRUE(items[0]["cost"].is_null());
}

TEST_F(InsertSaleTest, PresentMembersAreStoredOrNormalised) {
    Record sale = minimal_sale("s2", 10);
    sale["subtotal"] = nullptr;  // a present null stays null
    sale["status"] = "refunded";
    sale["cashier"] = "Kassir Bir";
    sale["cart_discount_rule"] = {{"ad", "Bayram endirimi"}, {"faiz", 5}};
    sale["bonus_used"] = "";
    // A null bonus becomes 0, whereas the null subtotal above is kept; the two kinds of member
    // must not share one rule.
    sale["bonus_earned"] = nullptr;
    sale["cashier_bonus"] = 0.5;
    sale["seller"] = "  Əli Həsənov ";
    sale["terminal"] = "";
    sale["items"][0]["barcode"] = nullptr;
    sale["items"][0]["discount_rule"] = {{"ad", "Çörək günü"}};
    // A given net wins over price times quantity, which would be 1.05 here.
    sale["items"][0]["net"] = 0.9;
    insert(sale);

    const Record s = sale_row("s2");
    EXPECT_TRUE(s["subtotal"].is_null());
    EXPECT_EQ(s["status"], "refunded");
    EXPECT_EQ(s["cashier"], "Kassir Bir");
    // Rules are stored as JSON text, with a space after each colon and comma and with letters such
    // as "ş" unescaped. The comparison is on the exact text, so another way of serialising fails
    // here.
    EXPECT_EQ(s["cart_discount_rule"], "{\"ad\": \"Bayram endirimi\", \"faiz\": 5}");
    EXPECT_EQ(s["bonus_used"], 0);
    EXPECT_EQ(s["bonus_earned"], 0);
    EXPECT_EQ(s["cashier_bonus"], 0.5);
    EXPECT_EQ(s["seller"], "Əli Həsənov");
    EXPECT_TRUE(s["terminal"].is_null());
    const Record item = item_rows("s2")[0];
    EXPECT_EQ(item["barcode"], "");
    EXPECT_EQ(item["discount_rule"], "{\"ad\": \"Çörək günü\"}");
    EXPECT_EQ(item["net"], 0.9);

    Record other = minimal_sale("s3", 1);
    // Trimming leaves nothing of this seller, and an empty result is stored as null, like the
    // empty terminal of the sale before.
    other["seller"] = "   ";
    other["terminal"] = "Kassa 2";
    insert(other);
    EXPECT_TRUE(sale_row("s3")["seller"].is_null());
    EXPECT_EQ(sale_row("s3")["terminal"], "Kassa 2");
}

// The method picks the part that takes the total: "Nəğd" fills cash_part and "Kart" card_part,
// even when a different cash_part is given. "Qarışıq" takes both parts as given, without making
// them add up to the total. Prepaid and gift parts are stored beside these and do not reduce them.
TEST_F(InsertSaleTest, PaymentPartsFollowTheMethodUnlessGiven) {
    struct Case {
        const char* method;
        double total;
        Record given;
        double cash, card, credit, prepaid, gift;
    };
    // For "Nisyə" the credit is what cash and card leave over: 20 - 5 - 3 = 12, and with 15 + 10
    // paid against 20 it stops at 0 and not at -5. A given credit_part replaces that sum, so 4.445
    // is stored as 4.45. All parts are rounded to two places, halves upwards, as in 10.005 to
    // 10.01.
    const std::vector<Case> cases = {
        {"Nəğd", 10.005, Record::object(), 10.01, 0, 0, 0, 0},
        {"Kart", 7.125, Record::object(), 0, 7.13, 0, 0, 0},
        {"Nisyə", 20, Record::object(), 0, 0, 20, 0, 0},
        {"Nisyə", 20, {{"cash_part", 5}, {"card_part", 3.004}}, 5, 3, 12, 0, 0},
        {"Nisyə", 20, {{"cash_part", 15}, {"card_part", 10}}, 15, 10, 0, 0, 0},
        {"Nisyə", 20, {{"credit_part", 4.445}}, 0, 0, 4.45, 0, 0},
        {"Nəğd", 9, {{"cash_part", 3}, {"card_part", nullptr}}, 9, 0, 0, 0, 0},
        {"Kart", 9, {{"cash_part", 3}}, 0, 9, 0, 0, 0},
        {"Qarışıq", 6, {{"cash_part", 1.234}, {"card_part", 2.345}}, 1.23, 2.35, 0, 0, 0},
        {"Hədiyyə kartı", 6, {{"prepaid_part", 1.005}, {"gift_part", nullptr}}, 6, 0, 0, 1.01, 0},
        {"Nəğd", 6, {{"gift_part", 2.5}, {"credit_part", nullptr}}, 6, 0, 0, 0, 2.5},
    };
    int n = 0;
    for (const Case& c : cases) {
        // All cases go into one store, and a repeated sale id is refused, so each needs its own.
        const std::string id = "pay" + std::to_string(n++);
        Record sale = minimal_sale(id, c.total, c.method);
        for (const auto& [k, v] : c.given.items()) sale[k] = v;
        insert(sale);
        const Record s = sale_row(id);
        SCOPED_TRACE(sale.dump());
        EXPECT_EQ(s["cash_part"], c.cash);
        EXPECT_EQ(s["card_part"], c.card);
        EXPECT_EQ(s["credit_part"], c.credit);
        EXPECT_EQ(s["prepaid_part"], c.prepaid);
        EXPECT_EQ(s["gift_part"], c.gift);
    }
}

TEST_F(InsertSaleTest, LineCostComesFromTheProductWhenNotGiven) {
    Record sale = minimal_sale("s1", 5);
    sale["items"] = Record::array({
        {{"product_id", "p1"}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}},
        {{"product_id", "p1"},
         {"name", "Çörək"},
         {"price", 0.7},
         {"quantity", 1},
         {"cost", nullptr}},
        {{"product_id", "p2"}, {"name", "Su"}, {"price", 0.6}, {"quantity", 2}, {"cost", 0.25}},
        {{"product_id", "gone"}, {"name", "Köhnə mal"}, {"price", 1}, {"quantity", 1}},
        {{"product_id", ""}, {"name", "Paket"}, {"price", 0.1}, {"quantity", 1}},
        {{"name", "Xidmət"}, {"price", 1}, {"quantity", 1}},
    });
    insert(sale);
    const Records items = item_rows("s1");
    ASSERT_EQ(items.size(), 6u);
    // Absent and null costs both take p1's 0.45, and the given 0.25 wins over p2's 0.3. An unknown
    // product, an empty product_id and a missing one leave the cost null, not 0.
    const std::vector<Record> costs = {0.45, 0.45, 0.25, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]["cost"], costs[i]) << i;
    // An id that matches no product is stored as given, so the line keeps its reference.
    EXPECT_EQ(items[3]["product_id"], "gone");
}

TEST_F(InsertSaleTest, LinesAreReadOnceWithEmptyTextsAsNotGiven) {
    Record sale = minimal_sale("s1", 2);
    // Null and empty text count as not given: net is worked out as 0.35 × 3 = 1.05 and 0.1 × 2 =
    // 0.2, and the empty cost falls back to the product's. A price given as text is stored as a
    // number.
    sale["items"] = Record::array({
        {{"product_id", "p1"},
         {"name", "Çörək"},
         {"price", "0.35"},
         {"quantity", 3},
         {"net", nullptr},
         {"cost", ""}},
        {{"name", "Paket"}, {"price", 0.1}, {"quantity", 2}, {"net", ""}, {"discount", nullptr}},
    });
    insert(sale);
    const Records items = item_rows("s1");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["price"], 0.35);
    EXPECT_EQ(items[0]["net"], 1.05);
    EXPECT_EQ(items[0]["cost"], 0.45);
    EXPECT_EQ(items[1]["net"], 0.2);
    EXPECT_EQ(items[1]["discount"], 0);
    EXPECT_TRUE(items[1]["cost"].is_null());

    // A line without a name, or with a price or quantity that is no number, is refused.
    for (const Record& bad : {Record({{"name", nullptr}, {"price", 1}, {"quantity", 1}}),
                              Record({{"name", "Su"}, {"price", "ucuz"}, {"quantity", 1}}),
                              Record({{"name", "Su"}, {"price", 1}, {"quantity", nullptr}})}) {
        Record refused = minimal_sale("s2", 1);
        // The bad line follows a good one, so the refusal must also undo what was written before
        // it. The counts below are those of s1 alone.
        refused["items"].push_back(bad);
        EXPECT_ANY_THROW(insert(refused)) << bad.dump();
    }
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("sale_items"), 2);
}

TEST_F(InsertSaleTest, StockIsLoweredOnlyWhenAsked) {
    Record sale = minimal_sale("s1", 5);
    // For p1 the two lines give 10 - 2 + 1 = 9, since a negative quantity puts goods back; p2 goes
    // to 100 - 1.5 = 98.5. The line without a product changes no stock.
    sale["items"] = Record::array({
        {{"product_id", "p1"}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 2}},
        {{"product_id", "p2"}, {"name", "Su"}, {"price", 0.6}, {"quantity", 1.5}},
        {{"product_id", "p1"}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", -1}},
        {{"name", "Xidmət"}, {"price", 1}, {"quantity", 1}},
    });
    insert(sale);
    EXPECT_DOUBLE_EQ(stock("p1"), 9);
    EXPECT_DOUBLE_EQ(stock("p2"), 98.5);

    sale["id"] = "s2";
    insert(sale, false);
    EXPECT_DOUBLE_EQ(stock("p1"), 9);
    EXPECT_DOUBLE_EQ(stock("p2"), 98.5);
}

TEST_F(InsertSaleTest, BadRecordsRaiseAndTheCallerRollsBack) {
    // The record is taken by value, so base stays whole for the next case.
    auto without = [](Record r, const char* key) {
        r.erase(key);
        return r;
    };
    auto item_without = [](Record r, const char* key) {
        r["items"][0].erase(key);
        return r;
    };
    const Record base = minimal_sale("bad", 1.05);
    Record null_time = base;
    null_time["created_at"] = nullptr;
    Record items_not_list = base;
    items_not_list["items"] = "Çörək";
    Record text_total = base;
    text_total["total"] = "çox";
    const std::vector<Record> bad = {
        without(base, "id"),
        without(base, "created_at"),
        without(base, "total"),
        without(base, "payment_method"),
        without(base, "items"),
        item_without(base, "name"),
        item_without(base, "price"),
        item_without(base, "quantity"),
        null_time,
        items_not_list,
        text_total,
    };
    for (const Record& sale : bad) {
        EXPECT_ANY_THROW(store->conn().transaction([&] {
            // A good sale precedes the bad one in the same transaction, so counts of 0 show that
            // the whole transaction was undone. This also lets every round reuse the id "first".
            write_sale(store->conn(), minimal_sale("first", 1), true);
            write_sale(store->conn(), sale, true);
        })) << sale.dump();
        EXPECT_EQ(count("sales"), 0) << sale.dump();
        EXPECT_EQ(count("sale_items"), 0) << sale.dump();
    }
    insert(minimal_sale("dup", 1));
    EXPECT_ANY_THROW(insert(minimal_sale("dup", 2)));
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("sale_items"), 1);
}

TEST(InsertSaleRounding, HalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        double value, expected;
    };
    const Case cases[] = {
        {1.005, 1.01},    {2.675, 2.68},
        {-2.675, -2.68},  {0.35 * 3, 1.05},
        {0.1 + 0.2, 0.3}, {1.0449999, 1.04},
        {10, 10},         {0.004999, 0},
        {-0.005, -0.01},  {1234567.125, 1234567.13},
        {19.999, 20},
    };
    // The comparison is exact, so the result must be the same double as the literal, not merely
    // close to it.
    for (const Case& c : cases) EXPECT_EQ(round2(c.value), c.expected) << c.value;
    EXPECT_EQ(round_places(2.0005, 3), 2.001);
    EXPECT_EQ(round_places(7.45, 1), 7.5);
}

}  // namespace
}  // namespace varokan
