/*
 * Writes sales into a fresh store and reads them back, checking single sales, filtered lists and
 * summed statistics. The sale and line helpers build Records, insert writes them in one
 * transaction, and the reads go through get_sale, query_sales, completed_sales or sales_stats.
 * Several tests share the same three sales, whose ids, times and totals sit on the edges of the
 * filters and of rounding. SetUp has to open the store before anything is inserted, and lists are
 * compared in order, newest sale first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/sale_writer.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

class SalesRead : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }

    // The total is passed in and not worked out from the lines: a1 below has 10.005 with one line
    // of price 1. Revenue checks therefore concern the stored total.
    static Record sale(const std::string& id, const std::string& at, const std::string& method,
                       const std::string& status, const std::string& username, double total,
                       Record items) {
        return {{"id", id},
                {"created_at", at},
                {"total", total},
                {"payment_method", method},
                {"status", status},
                {"cashier_username", username},
                {"items", std::move(items)}};
    }
    static Record line(const std::string& name, double price = 1, double qty = 1) {
        return {{"name", name}, {"price", price}, {"quantity", qty}};
    }
    void insert(const Records& sales) {
        store->conn().transaction([&] {
            for (const Record& s : sales) write_sale(store->conn(), s, false);
        });
    }
    // Three sales over two days, of different methods, states and cashiers.
    void three_sales() {
        // Edges the tests lean on: 10.005 does not fit whole qəpik, the capital in B2x shows how
        // case is treated, and c3 falls exactly on midnight, where an end bound of 2 March must
        // leave it out.
        insert({sale("a1", "2025-03-01T09:00:00", "Nəğd", "completed", "kassir1", 10.005,
                     Record::array({line("Çörək")})),
                sale("B2x", "2025-03-01T18:30:00.500000", "Kart", "refunded", "kassir2", 7.5,
                     Record::array({line("Süd ƏLA"), line("Pendir")})),
                sale("c3", "2025-03-02T00:00:00", "Nəğd", "completed", "kassir2", 2.25,
                     Record::array({line("Su")}))});
    }
    static std::vector<std::string> ids(const Records& sales) {
        std::vector<std::string> out;
        for (const Record& s : sales) out.push_back(s["id"]);
        return out;
    }
};

TEST_F(SalesRead, AStoredSaleComesBackWhole) {
    Record s = sale("s1", "2025-03-01T09:00:00", "Nəğd", "completed", "kassir1", 9,
                    Record::array({line("Çörək", 0.7, 2), line("Su", 0.6, 3)}));
    s["cart_discount_rule"] = {{"type", "percent"}, {"value", 5}, {"promo", true}};
    s["items"][1]["discount_rule"] = {{"type", "amount"}, {"value", 0.3}};
    insert({s});

    const Record got = store->get_sale("s1");
    // Gives one row per column in table order, so the expected keys follow the schema itself: a
    // column added to sales must also reach get_sale, before items.
    Records columns = store->conn().query("PRAGMA table_info(sales)");
    std::vector<std::string> keys, expected;
    for (const Record& c : columns) expected.push_back(c["name"]);
    expected.push_back("items");
    for (const auto& [k, v] : got.items()) keys.push_back(k);
    EXPECT_EQ(keys, expected);

    EXPECT_EQ(got["cart_discount_rule"], s["cart_discount_rule"]);
    ASSERT_EQ(got["items"].size(), 2u);
    EXPECT_EQ(got["items"][0]["name"], "Çörək");
    EXPECT_TRUE(got["items"][0]["discount_rule"].is_null());
    EXPECT_EQ(got["items"][1]["discount_rule"], s["items"][1]["discount_rule"]);
    // No net was sent. In doubles 0.6 * 3 is 1.7999999999999998, so this exact comparison needs a
    // rounded net.
    EXPECT_EQ(got["items"][1]["net"], 1.8);

    // Ids match by exact case here, unlike the search in query_sales, where b2 finds B2x.
    EXPECT_TRUE(store->get_sale("S1").is_null());
    EXPECT_TRUE(store->get_sale("nothing").is_null());
}

TEST_F(SalesRead, ADamagedRuleReadsAsNoRule) {
    three_sales();
    store->conn().transaction([&] {
        store->conn().run("UPDATE sales SET cart_discount_rule = '{\"type\": ' WHERE id = 'a1'");
        store->conn().run("UPDATE sale_items SET discount_rule = 'faiz' WHERE sale_id = 'c3'");
    });
    EXPECT_TRUE(store->get_sale("a1")["cart_discount_rule"].is_null());
    // An unreadable rule costs only the rule: all three sales are still listed, and entry 0 is c3,
    // the newest.
    const Records all = store->query_sales();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0]["items"][0]["discount_rule"].is_null());
}

TEST_F(SalesRead, FiltersAreJoinedAndTheNewestComesFirst) {
    three_sales();
    struct Case {
        Record start, end, payment, status, username, q, limit;
        std::vector<std::string> ids;
    };
    const Record none;
    // The start is inclusive and the end exclusive: a1 at 09:00:00 stays for a start of 09:00:00
    // and goes for 09:00:01, while c3 goes for an end at its own midnight. Null, empty text and a
    // limit of 0 all mean no filter. The search s_ finds Su and Süd, though neither holds an
    // underscore, so _ stands for one character.
    const std::vector<Case> cases = {
        {none, none, none, none, none, none, none, {"c3", "B2x", "a1"}},
        {"2025-03-01T09:00:00", none, none, none, none, none, none, {"c3", "B2x", "a1"}},
        {"2025-03-01T09:00:01", none, none, none, none, none, none, {"c3", "B2x"}},
        {none, "2025-03-02T00:00:00", none, none, none, none, none, {"B2x", "a1"}},
        {"2025-03-01", "2025-03-02", none, none, none, none, none, {"B2x", "a1"}},
        {none, none, "Nəğd", none, none, none, none, {"c3", "a1"}},
        {none, none, none, "refunded", none, none, none, {"B2x"}},
        {none, none, none, none, "kassir2", none, none, {"c3", "B2x"}},
        {none, none, "Nəğd", none, "kassir2", none, none, {"c3"}},
        {"", "", "", "", "", "", 0, {"c3", "B2x", "a1"}},
        // The search: the id or a line's name, both sides in Unicode lower case.
        {none, none, none, none, none, "b2", none, {"B2x"}},
        {none, none, none, none, none, "ÇÖRƏK", none, {"a1"}},
        {none, none, none, none, none, "əla", none, {"B2x"}},
        {none, none, none, none, none, "pend", none, {"B2x"}},
        {none, none, none, none, none, "s_", none, {"c3", "B2x"}},
        {none, none, none, none, none, "qənd", none, {}},
        {none, none, none, none, none, none, 2, {"c3", "B2x"}},
        {none, none, none, none, none, none, "1", {"c3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            Record({c.start, c.end, c.payment, c.status, c.username, c.q, c.limit}).dump());
        EXPECT_EQ(
            ids(store->query_sales(c.start, c.end, c.payment, c.status, c.username, c.q, c.limit)),
            c.ids);
    }
    // B2x lies inside the day but is refunded, and c3 sits on the excluded end.
    EXPECT_EQ(ids(store->completed_sales("2025-03-01", "2025-03-02")),
              std::vector<std::string>{"a1"});
    EXPECT_EQ(store->sales(), store->query_sales());
}

// Sales carry 0, 1 or 2 lines in turn, and each line's name holds its sale's number and its
// position, so lines given to a neighbouring sale show as a wrong count or name.
TEST_F(SalesRead, LinesOfManySalesReachTheirOwnSale) {
    Records many;
    for (int i = 0; i < 1203; ++i) {
        char at[32];
        // One second apart, from 00:00:00 to 00:20:02, so no times tie and newest first is exactly
        // insertion order reversed.
        std::snprintf(at, sizeof at, "2025-03-01T%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60);
        Record items = Record::array();
        for (int n = 0; n < i % 3; ++n)
            items.push_back(line("Mal " + std::to_string(i) + "/" + std::to_string(n)));
        many.push_back(sale("s" + std::to_string(i), at, "Nəğd", "completed", "kassir1", 1, items));
    }
    insert(many);
    const Records all = store->query_sales();
    ASSERT_EQ(all.size(), many.size());
    for (size_t k = 0; k < all.size(); ++k) {
        const size_t i = many.size() - 1 - k;
        ASSERT_EQ(all[k]["id"], many[i]["id"]);
        ASSERT_EQ(all[k]["items"].size(), many[i]["items"].size()) << i;
        for (size_t n = 0; n < all[k]["items"].size(); ++n)
            ASSERT_EQ(all[k]["items"][n]["name"], many[i]["items"][n]["name"]);
    }
}

TEST_F(SalesRead, StatsSumTheMatchingSales) {
    const Record zero = {{"count", 0},        {"revenue", 0.0},      {"card", 0.0},
                         {"refund_count", 0}, {"refund_total", 0.0}, {"rows", 0}};
    EXPECT_EQ(store->sales_stats(), zero);

    three_sales();
    // The card's share of these two sales is in card_part. In doubles 0.1 + 0.2 is
    // 0.30000000000000004, so the expected 0.3 needs rounding too.
    Record extra = sale("d4", "2025-03-02T10:00:00", "Qarışıq", "completed", "kassir1", 0.1,
                        Record::array({line("Su")}));
    extra["cash_part"] = 0;
    extra["card_part"] = 0.1;
    Record more = extra;
    more["id"] = "e5";
    more["total"] = 0.2;
    more["card_part"] = 0.2;
    insert({extra, more});

    const Record all = store->sales_stats();
    // The refunded B2x is left out of count, revenue and card, though it was paid by Kart; rows
    // still counts it. Revenue adds up to 12.555 and is reported as 12.56.
    EXPECT_EQ(all, (Record{{"count", 4},
                           {"revenue", 12.56},  // 10.005 + 2.25 + 0.1 + 0.2
                           {"card", 0.3},
                           {"refund_count", 1},
                           {"refund_total", 7.5},
                           {"rows", 5}}));
    // Start and search together leave c3, d4 and e5: 2.25 + 0.1 + 0.2 = 2.55.
    const Record day = store->sales_stats("2025-03-02", nullptr, nullptr, nullptr, nullptr, "su");
    EXPECT_EQ(day["count"], 3);
    EXPECT_EQ(day["revenue"], 2.55);
    EXPECT_EQ(day["rows"], 3);
    EXPECT_EQ(store->sales_stats(nullptr, nullptr, nullptr, "refunded")["rows"], 1);
}

}  // namespace
