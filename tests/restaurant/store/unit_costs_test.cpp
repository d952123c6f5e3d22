#include <gtest/gtest.h>

#include <map>
#include <set>

#include "restaurant/store/recipe_costs.h"
#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/process_pair.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class UnitCosts : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        flour = make("Un", "raw", "kq", 1.5);
        butter = make("Kərə yağı", "raw", "kq", 12);
        tomato = make("Pomidor", "raw", "kq", 2);
    }
    double unit_cost(const std::string& pid) { return number_of(rs().rs_unit_costs()[pid]); }
    double listed_cost(const std::string& pid) {
        return number_of((*store->product_by_id(pid))["cost"]);
    }
    std::string flour, butter, tomato;
};

TEST_F(UnitCosts, RecipeCostIsNestedAndDividedByTheYield) {
    const std::string pastry = make("Qutab", "dish", "porsiya");
    line(pastry, flour, 0.2);
    line(pastry, butter, 0.05, 1);
    EXPECT_DOUBLE_EQ(unit_cost(pastry), 0.9);
    sql("UPDATE products SET rs_yield = 4 WHERE id = ?", {pastry});
    EXPECT_DOUBLE_EQ(unit_cost(pastry), 0.225);

    const std::string sauce = make("Sous", "semi", "l", 7, 0, 2);
    const std::string pasta = make("Makaron", "dish", "porsiya");
    line(sauce, tomato, 1);
    line(pasta, sauce, 0.5);
    line(pasta, "yoxdur", 3, 1);  // an ingredient that no longer exists adds nothing
    EXPECT_DOUBLE_EQ(unit_cost(sauce), 1);
    EXPECT_DOUBLE_EQ(unit_cost(pasta), 0.5);
    // Without a recipe: the stored cost.
    EXPECT_DOUBLE_EQ(unit_cost(tomato), 2);
}

TEST_F(UnitCosts, RecalculationWritesOnlyCostsThatMovedThroughTheAuditedUpdate) {
    EXPECT_EQ(rs().rs_recalc_costs(), 0);  // no recipe at all
    const std::string dish = make("Salat", "dish", "porsiya", 0.1235);
    line(dish, tomato, 0.061728);  // 0.123456: rounds to the stored 0.1235
    EXPECT_EQ(rs().rs_recalc_costs(), 0);
    sql("UPDATE products SET cost = 0.1234 WHERE id = ?", {dish});
    store->reload_products();
    sql("UPDATE rs_recipe_items SET qty_gross = 0.06173 WHERE product_id = ?", {dish});
    EXPECT_EQ(rs().rs_recalc_costs(), 1);  // 0.12346 → 0.1235
    EXPECT_DOUBLE_EQ(listed_cost(dish), 0.1235);
    EXPECT_EQ(audit_details("Məhsul dəyişdirildi"), (Texts{"Salat — maya: 0.1234 → 0.1235"}));
    line("yoxdur", tomato, 1);  // lines of an owner that is gone are skipped
    EXPECT_EQ(rs().rs_recalc_costs(), 0);
}

// Costs that moved together are written as one batch: the product list is read once for
// all of them, and each still has its journal row.
TEST_F(UnitCosts, CostsThatMovedTogetherAreWrittenWithOneReadOfTheProductList) {
    const std::vector<std::pair<std::string, double>> dishes = {
        {"Salat", 0.5}, {"Şorba", 0.25}, {"Dolma", 1.0}};
    Texts ids;
    for (const auto& [name, tomatoes] : dishes) {
        ids.push_back(make(name, "dish", "porsiya"));
        line(ids.back(), tomato, tomatoes);
    }
    EXPECT_EQ(rs().rs_recalc_costs(), 3);
    sql("UPDATE products SET cost = 4 WHERE id = ?", {tomato});  // from 2 to 4
    const int64_t version = store->products_ver();

    EXPECT_EQ(rs().rs_recalc_costs(), 3);
    EXPECT_EQ(store->products_ver(), version + 1);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_DOUBLE_EQ(listed_cost(ids[i]), 4 * dishes[i].second) << dishes[i].first;
    const Texts rows = audit_details("Məhsul dəyişdirildi");
    ASSERT_GE(rows.size(), 3u);
    std::multiset<std::string> last(rows.end() - 3, rows.end());
    EXPECT_EQ(last, (std::multiset<std::string>{"Dolma — maya: 2 → 4", "Salat — maya: 1 → 2",
                                                "Şorba — maya: 0.5 → 1"}));
}

TEST_F(UnitCosts, ArchivedOwnerIsWrittenOnEveryRecalculation) {
    const std::string dish = make("Köhnə", "dish", "porsiya");
    line(dish, tomato, 1);
    store->archive_products(Record::array({dish}));
    EXPECT_EQ(rs().rs_recalc_costs(), 1);
    EXPECT_EQ(rs().rs_recalc_costs(), 1);
}

// The costs a worker finds on a connection of its own are those the store would write, and
// writing them later writes each as the tables give it then: a cost that moved after the
// worker read is never put back stale, and costs already in place are not written again.
TEST_F(UnitCosts, CostsFoundApartAreWrittenAsTheTablesGiveThemWhenWritten) {
    const std::string sauce = make("Sous", "semi", "l", 0, 0, 2);
    const std::string pasta = make("Makaron", "dish", "porsiya");
    const std::string salad = make("Salat", "dish", "porsiya");
    line(sauce, tomato, 1);      // 2 / 2 = 1 per litre
    line(pasta, sauce, 0.5);     // 0.5
    line(pasta, flour, 0.2, 1);  // + 0.3
    line(salad, tomato, 0.25);   // 0.5
    ASSERT_FALSE(store->reader_path().empty());

    const restaurant::RecipeCosts found = restaurant::recipe_costs_apart(store->reader_path());
    std::map<std::string, double> by_id(found.begin(), found.end());
    EXPECT_EQ(by_id.size(), 3u);
    EXPECT_DOUBLE_EQ(by_id[sauce], 1);
    EXPECT_DOUBLE_EQ(by_id[pasta], 0.8);
    EXPECT_DOUBLE_EQ(by_id[salad], 0.5);

    // The tomato costs 4 before the found costs are written: the salad and the sauce (and
    // the pasta through it) are written as they cost now.
    sql("UPDATE products SET cost = 4 WHERE id = ?", {tomato});
    store->reload_products();
    EXPECT_EQ(rs().rs_apply_recipe_costs(found), 3);
    EXPECT_DOUBLE_EQ(listed_cost(sauce), 2);
    EXPECT_DOUBLE_EQ(listed_cost(pasta), 1.3);
    EXPECT_DOUBLE_EQ(listed_cost(salad), 1);
    EXPECT_EQ(rs().rs_recalc_costs(), 0) << "what was written is current";

    // Found again, nothing has moved: nothing is written, nothing journalled.
    const size_t journalled = audit_details("Məhsul dəyişdirildi").size();
    EXPECT_EQ(rs().rs_apply_recipe_costs(restaurant::recipe_costs_apart(store->reader_path())), 0);
    EXPECT_EQ(audit_details("Məhsul dəyişdirildi").size(), journalled);
}

TEST_F(UnitCosts, SavingARecipeBringsEveryUserOfItUpToDate) {
    const std::string sauce = make("Sous", "semi", "l");
    const std::string pasta = make("Makaron", "dish", "porsiya");
    rs().rs_save_recipe(pasta, Record::array({{{"ingredient_id", sauce}, {"qty_gross", 0.5}}}), 1);
    rs().rs_save_recipe(sauce, Record::array({{{"ingredient_id", tomato}, {"qty_gross", 2}}}), 1);
    EXPECT_DOUBLE_EQ(listed_cost(sauce), 4);
    EXPECT_DOUBLE_EQ(listed_cost(pasta), 2);
    // A sale line takes the dish's cost of the moment.
    const Record sale = sell(pasta, 1);
    EXPECT_DOUBLE_EQ(number_of(sale["items"][0]["cost"]), 2);
}

TEST_F(UnitCosts, RemovingAReceiptBringsRecipeCostsBack) {
    const std::string salad = make("Salat", "dish", "porsiya");
    line(salad, tomato, 0.5);
    EXPECT_EQ(rs().rs_recalc_costs(), 1);
    // A receipt that raised the tomato's cost from 2 to 3 (and its stock by 10).
    sql("INSERT INTO receipts(id, created_at, status) VALUES ('r1', '2025-03-01T10:00:00', "
        "'completed')");
    sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, old_cost, "
        "new_cost) VALUES ('r1', ?, 'Pomidor', 10, 4, 2, 3)",
        {tomato});
    sql("UPDATE products SET cost = 3, stock = 10 WHERE id = ?", {tomato});
    rs().rs_recalc_costs();
    EXPECT_DOUBLE_EQ(listed_cost(salad), 1.5);
    EXPECT_TRUE(store->delete_receipt("r1", true).is_null());
    EXPECT_DOUBLE_EQ(listed_cost(tomato), 2);
    EXPECT_DOUBLE_EQ(listed_cost(salad), 1);
    // A refused removal changes nothing and still leaves the costs current.
    EXPECT_EQ(store->delete_receipt("r1", true), "Qaimə tapılmadı");
}

TEST_F(UnitCosts, RecordedEditedCancelledAndRestoredReceiptsMoveRecipeCosts) {
    const std::string salad = make("Salat", "dish", "porsiya");
    line(salad, tomato, 0.5);
    rs().rs_recalc_costs();
    EXPECT_DOUBLE_EQ(listed_cost(salad), 1);
    auto tomatoes = [&](double cost) {
        return Record::array({{{"product_id", tomato}, {"quantity", 10}, {"cost", cost}}});
    };
    const Record first = store->add_receipt(tomatoes(4));
    EXPECT_DOUBLE_EQ(listed_cost(tomato), 4);
    EXPECT_DOUBLE_EQ(listed_cost(salad), 2);
    const std::string rid = text_of(store->edit_receipt(first["id"], tomatoes(6))["id"]);
    EXPECT_DOUBLE_EQ(listed_cost(salad), 3);
    EXPECT_TRUE(store->cancel_receipt(rid, "").is_null());
    EXPECT_DOUBLE_EQ(listed_cost(tomato), 2);
    EXPECT_DOUBLE_EQ(listed_cost(salad), 1);
    EXPECT_TRUE(store->restore_receipt(rid, "").is_null());
    EXPECT_DOUBLE_EQ(listed_cost(salad), 3);
}

}  // namespace

namespace {

// The recipe cost worker reads the live file on a connection of its own. Closing it must not
// take the program's locks with it: another program opening and closing the file meanwhile
// would delete the write-ahead log, and a save made after it would be lost at a power cut.
TEST_F(UnitCosts, ASaveAfterTheCostsFoundApartSurvivesAKillOnceAnotherProgramClosedTheFile) {
    const std::string dish = make("Qutab", "dish", "porsiya");
    line(dish, flour, 0.2);
    const std::string path = db_file("restoran");
    store->close();
    store.reset();  // the forked program opens its own
    std::unique_ptr<DataStore> live;
    const KilledSave run = kill_after_save(
        path, [&] { live = open_store("restoran", path); },
        [&] { (void)restaurant::recipe_costs_apart(path); },
        [&] { live->add_product(product("Saxlanan mal", 2.5)); });
    ASSERT_TRUE(run.ok) << run.text;
    EXPECT_TRUE(run.locked_before);
    EXPECT_TRUE(run.locked_after);
    open("restoran");
    EXPECT_EQ(count("products WHERE name = 'Saxlanan mal'"), 1);
}

}  // namespace
