// The tile figures of the home page: the texts of each tile, the low-stock rule, and a store
// whose groups fail one at a time, each leaving only its own figures out.
#include "app/screens/home/home_info.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/data_store.h"
#include "tests/app/fake_context.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

using Figures = std::map<std::string, std::string>;

// A store whose dashboard, shift and user reads answer from the test, or fail.
class HomeFiguresStore : public DataStore {
  public:
    using DataStore::DataStore;
    Record dashboard_data() override {
        if (fail_dashboard) throw std::runtime_error("disk I/O error");
        return dd;
    }
    Record open_shift_for(const Record& username) override {
        if (fail_shift) throw std::runtime_error("disk I/O error");
        // Noted only when the read succeeds, so a test can see whose shift was asked for.
        asked_shift_of = text_of(username);
        return shift;
    }
    Record list_users() override {
        if (fail_users) throw std::runtime_error("disk I/O error");
        return users;
    }
    // The three totals add up to the takings: 1000 + 300 - 65.5 = 1234.5. The refund lowers the
    // sum but is not counted as a receipt, hence "2 çek" from three entries.
    Record dd{
        {"today_revenue", 1234.5},
        {"today_sales",
         Record::array({Record{{"id", "a"}, {"total", 1000}}, Record{{"id", "b"}, {"total", 300}},
                        Record{{"id", "c"}, {"total", -65.5}, {"refund", true}}})}};
    Record shift{{"id", "s1"}};
    // One of the three is inactive, yet the tile says "3 nəfər": inactive users are counted too.
    Record users = Record::array({Record{{"username", "a"}, {"active", 1}},
                                  Record{{"username", "b"}, {"active", 1}},
                                  Record{{"username", "c"}, {"active", 0}}});
    bool fail_dashboard = false, fail_shift = false, fail_users = false;
    std::string asked_shift_of;
};

class HomeInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module(true);
        store = std::make_unique<HomeFiguresStore>("market", dir.file("shop.db"));
        ctx.store = store.get();
        ctx.user = Record{{"username", "kassir1"}, {"role", "Kassir"}};
    }
    // Stock and minimum are written straight to the table, past the store's own methods. A test
    // must call reload_products() after its last add() before it reads the figures.
    void add(const std::string& name, const Record& stock, const Record& min_stock) {
        const std::string id = store->add_product(Record{{"name", name}, {"price", 1}});
        store->conn().run("UPDATE products SET stock = ?, min_stock = ? WHERE id = ?",
                          {stock, min_stock, id});
    }
    // Destroyed in reverse order: the context first, then the store it points to, then the
    // directory with the database file.
    testing::TempDir dir;
    std::unique_ptr<HomeFiguresStore> store;
    testing::FakeContext ctx;
};

TEST_F(HomeInfoTest, EveryTileHasItsFigureAndTheRecordIsKeptForTheSummary) {
    add("Çay", 3, 5);
    add("Şəkər", 10, 5);
    store->reload_products();
    const HomeInfo info = _home_info(ctx);
    // Çay has 3 left with a minimum of 5 and is low; Şəkər has 10 and is not, so one of two is
    // reported. The single open shift feeds both the "pos" and the "shifts" tile.
    EXPECT_EQ(info.figures, (Figures{{"dashboard", "bu gün 1,234.50 ₼"},
                                     {"history", "bu gün 2 çek"},
                                     {"products", "2 mal · 1 az qalıb"},
                                     {"pos", "növbə açıqdır"},
                                     {"shifts", "növbə açıqdır"},
                                     {"users", "3 nəfər"}}));
    // The dashboard record is handed on whole, so the summary can use it without a second read.
    EXPECT_EQ(info._home_dd, store->dd);
    EXPECT_EQ(store->asked_shift_of, "kassir1");
}

TEST_F(HomeInfoTest, EachFailingGroupLeavesOutOnlyItsOwnFigures) {
    struct Case {
        const char* what;
        bool dashboard, shift, users;
        // With "abc" the read itself succeeds but the amount cannot be used. The result is the
        // same as for a failed read: "dashboard" and "history" both drop out, and no record is
        // kept for the summary.
        Record revenue;  // today's takings as the record gives them
        std::vector<std::string> keys;
        bool summary;
    };
    const std::vector<Case> cases = {
        {"dashboard", true, false, false, 1234.5, {"pos", "products", "shifts", "users"}, false},
        {"takings not a number",
         false,
         false,
         false,
         "abc",
         {"pos", "products", "shifts", "users"},
         false},
        {"shift", false, true, false, 1234.5, {"dashboard", "history", "products", "users"}, true},
        {"users",
         false,
         false,
         true,
         1234.5,
         {"dashboard", "history", "pos", "products", "shifts"},
         true},
        {"everything", true, true, true, 1234.5, {"products"}, false},
    };
    for (const Case& c : cases) {
        // All three flags and the takings are set anew for each case, so no failure carries over
        // from the one before.
        store->fail_dashboard = c.dashboard;
        store->fail_shift = c.shift;
        store->fail_users = c.users;
        store->dd["today_revenue"] = c.revenue;
        const HomeInfo info = _home_info(ctx);
        // The map yields its keys in sorted order, so the expected keys of each case must be
        // listed alphabetically.
        std::vector<std::string> keys;
        for (const auto& [k, v] : info.figures) keys.push_back(k);
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(!info._home_dd.is_null(), c.summary) << c.what;
        // The goods depend on none of the three failing reads, so this figure must survive every
        // case. No product was added, hence "0 mal".
        EXPECT_EQ(info.figures.count("products") ? info.figures.at("products") : "", "0 mal")
            << c.what;
    }
}

TEST_F(HomeInfoTest, NobodySignedInHasNoOpenShift) {
    // The store would still answer with shift s1, whoever is asked about, so a closed shift here
    // can only come from the missing user.
    ctx.user = nullptr;
    const HomeInfo info = _home_info(ctx);
    EXPECT_EQ(info.figures.at("pos"), "növbə bağlıdır");
    EXPECT_EQ(info.figures.at("shifts"), "növbə bağlıdır");
    EXPECT_EQ(store->asked_shift_of, "");
    ctx.user = Record{{"username", "kassir1"}};
    // For a signed-in user, an empty record means that no shift is open.
    store->shift = Record::object();
    EXPECT_EQ(_home_info(ctx).figures.at("pos"), "növbə bağlıdır");
}

TEST(HomeProductsFigure, LowIsAMinimumAboveZeroWithTheStockAtOrUnderIt) {
    const Record none;
    struct Case {
        const char* what;
        Records products;
        const char* figure;
    };
    // A null argument leaves the key out of the record altogether, which is how the cases tell a
    // missing value from a stored 0 or "".
    const auto p = [](const Record& stock, const Record& min) {
        Record r{{"name", "x"}};
        if (!stock.is_null()) r["stock"] = stock;
        if (!min.is_null()) r["min_stock"] = min;
        return r;
    };
    // A product is low when its minimum is above 0 and its stock is not above that minimum. So 5
    // of 5 is low and 5.001 of 5 is not, while a stock of -3 with minimum 0 is not low either. A
    // missing or empty stock counts as 0, which is under a minimum of 5.
    const std::vector<Case> cases = {
        {"no goods", {}, "0 mal"},
        {"minimum 0 is never low", {p(0, 0), p(-3, 0)}, "2 mal"},
        {"no minimum is never low", {p(0, none), p(none, none)}, "2 mal"},
        {"stock equal to the minimum", {p(5, 5)}, "1 mal · 1 az qalıb"},
        {"no stock value counts as 0", {p(none, 5), p("", 5)}, "2 mal · 2 az qalıb"},
        {"above the minimum", {p(5.001, 5), p(2, 1.5)}, "2 mal"},
        {"fractional", {p(1.5, 1.5), p(1.4, 1.5)}, "2 mal · 2 az qalıb"},
    };
    for (const Case& c : cases) EXPECT_EQ(home_products_figure(c.products), c.figure) << c.what;
    // None is low at 10 against 2, so the second part of the text is left out rather than shown as
    // 0.
    Records shop(532, p(10, 2));
    EXPECT_EQ(home_products_figure(shop), "532 mal");
    // Replaces the goods at 0, 50 and so on up to 300, well inside the 532, with a stock of 1
    // against a minimum of 2.
    for (int i = 0; i < 7; ++i) shop[i * 50] = p(1, 2);
    EXPECT_EQ(home_products_figure(shop), "532 mal · 7 az qalıb");
}

}  // namespace
}  // namespace varokan::app
