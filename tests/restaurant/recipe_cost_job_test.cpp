// The restaurant window recalculating the recipe costs of a large catalogue: the window
// keeps answering while a worker values them, the costs are right when it has written
// them, two recalculations never run at once, and closing the store writes the run under
// way first.
#include "restaurant/background/recipe_cost_job.h"

#include <gtest/gtest.h>

#include "restaurant/store/restoran_store.h"
#include "store/database.h"
#include "store/editions.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {
namespace {

constexpr int PRODUCTS = 20000;
constexpr int DISHES = 300;

class RecipeCostJobTest : public RsWindowTest {
  protected:
    void SetUp() override {
        RsWindowTest::SetUp();
        kitchen();
    }
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    RecipeCostJob& job() { return window->recipe_costs(); }

    // 20,000 raw materials at 1 and 300 dishes of three of them each (0.1, 0.2 and 0.3),
    // whose stored costs are still 0.
    void kitchen() {
        Database& db = rs().conn();
        db.transaction([&] {
            std::vector<Params> products;
            for (int i = 0; i < PRODUCTS; ++i) {
                ids.push_back(uid());
                products.push_back({ids.back(), "Xammal " + std::to_string(i),
                                    i < DISHES ? 0.0 : 1.0, i < DISHES ? "dish" : "raw"});
            }
            db.run_many("INSERT INTO products(id, name, cost, rs_kind) VALUES (?, ?, ?, ?)",
                        products);
            std::vector<Params> lines;
            for (int d = 0; d < DISHES; ++d)
                for (int l = 0; l < 3; ++l)
                    lines.push_back({ids[d], ids[DISHES + (d * 3 + l) % (PRODUCTS - DISHES)],
                                     0.1 * (l + 1), 0.1 * (l + 1), l});
            db.run_many(
                "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) "
                "VALUES (?, ?, ?, ?, ?)",
                lines);
        });
        rs().reload_products();
    }
    // How many dishes hold their recipe cost of 0.6 in the file, and in the product list.
    int64_t stored_right() {
        return number_of(rs().conn().scalar(
            "SELECT COUNT(*) FROM products WHERE rs_kind = 'dish' AND abs(cost - 0.6) < 1e-9"));
    }
    int listed_right() {
        int n = 0;
        for (int d = 0; d < DISHES; ++d)
            n += std::abs(number_of((*rs().product_by_id(ids[d]))["cost"]) - 0.6) < 1e-9;
        return n;
    }
    // Whether an `after idle` round trip comes back within `ms`, and whether the
    // recalculation was still under way when it did.
    std::pair<bool, bool> idle_round_trip(int ms) {
        bool answered = false, under_way = false;
        window->after_idle([&] {
            answered = true;
            under_way = job().running();
        });
        const bool back = run_until([&] { return answered; }, ms);
        return {back, under_way};
    }
    Texts ids;
};

TEST_F(RecipeCostJobTest, TheWindowAnswersWhileALargeRecalculationRunsAndTheCostsAreRight) {
    ASSERT_EQ(stored_right(), 0);
    bool done = false;
    job().recalculate([&] { done = true; });
    ASSERT_TRUE(job().running()) << "the recalculation went to a worker";
    EXPECT_FALSE(done);
    const auto [back, under_way] = idle_round_trip(1000);
    EXPECT_TRUE(back) << "the window answered";
    EXPECT_TRUE(under_way) << "while the costs were being recalculated";
    ASSERT_TRUE(run_until([&] { return done; }, 20000));
    EXPECT_FALSE(job().running());
    EXPECT_EQ(stored_right(), DISHES);
    EXPECT_EQ(listed_right(), DISHES);
    EXPECT_EQ(rs().rs_recalc_costs(), 0) << "nothing was left to write";
}

TEST_F(RecipeCostJobTest, RecalculationsAskedWhileOneRunsMakeOneMoreRunAfterIt) {
    int told = 0;
    job().recalculate([&] { ++told; });
    // A raw material's cost moves while the first worker reads: the run after it sees that.
    rs().conn().run("UPDATE products SET cost = 2 WHERE id = ?", {ids[DISHES]});
    rs().reload_products();
    job().recalculate([&] { ++told; });
    job().recalculate([&] { ++told; });
    EXPECT_EQ(job().workers_started(), 1) << "no second worker while the first runs";
    ASSERT_TRUE(run_until([&] { return told == 3; }, 20000));
    EXPECT_EQ(job().workers_started(), 2);
    EXPECT_FALSE(job().running());
    // The first dish is made of 0.1 of that material: 0.2 + 0.2 + 0.3.
    EXPECT_NEAR(number_of((*rs().product_by_id(ids[0]))["cost"]), 0.7, 1e-9);
    EXPECT_EQ(rs().rs_recalc_costs(), 0);
}

TEST_F(RecipeCostJobTest, TheRunUnderWayIsWrittenBeforeTheStoreCloses) {
    bool done = false;
    job().recalculate([&] { done = true; });
    ASSERT_TRUE(job().running());
    window->_finish_store_work();
    EXPECT_TRUE(done);
    EXPECT_FALSE(job().running());
    EXPECT_EQ(stored_right(), DISHES);
    EXPECT_EQ(listed_right(), DISHES);
    // No timer of it is left to run afterwards.
    app::loop::wait(3 * RecipeCostJob::POLL_MS);
    EXPECT_EQ(job().workers_started(), 1);
    EXPECT_FALSE(job().running());
}

}  // namespace
}  // namespace varokan::restaurant
