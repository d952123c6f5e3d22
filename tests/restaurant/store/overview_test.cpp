/*
 * Checks the summary that rs_overview builds from the product catalogue: menu and recipe counts,
 * the list of products running low, and the value of the stock. Products are created through the
 * fixture, adjusted with direct SQL and then read back through the store. Such SQL goes past the
 * store's own product list, so the tests call reload_products after changing products and before
 * asking for the summary.
 */
#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class Overview : public RestoranTest {
  protected:
    // A stocked product with a stock, a minimum and a cost.
    std::string stocked(const std::string& name, const std::string& kind, double stock,
                        double min_stock, double cost = 0) {
        const std::string id = make(name, kind, "kq", cost, stock);
        sql("UPDATE products SET min_stock = ? WHERE id = ?", {min_stock, id});
        store->reload_products();
        return id;
    }
    Texts low_names() {
        Texts names;
        // The record is held in a local because the loop walks a part of it; ranging straight over
        // a member of the returned temporary would leave a dangling reference.
        const Record overview = rs().rs_overview();
        for (const Record& p : overview["low"]) names.push_back(text_of(p["name"]));
        return names;
    }
};

TEST_F(Overview, EmptyCatalogue) {
    const Record o = rs().rs_overview();
    EXPECT_EQ(o["menu"], 0);
    EXPECT_EQ(o["dishes"], 0);
    EXPECT_EQ(o["raw"], 0);
    EXPECT_TRUE(o["no_recipe"].empty());
    EXPECT_TRUE(o["low"].empty());
    EXPECT_DOUBLE_EQ(o["stock_value"].get<double>(), 0);
    EXPECT_EQ(o["today"], "2025-03-01T12:30:15");
    // Collecting the keys in iteration order pins their sequence as well as their names.
    Texts keys;
    for (const auto& [key, value] : o.items()) keys.push_back(key);
    EXPECT_EQ(keys, (Texts{"menu", "dishes", "no_recipe", "raw", "low", "stock_value", "today"}));
}

struct LowCase {
    const char* what;
    double stock, min_stock;
    bool low;
};

TEST_F(Overview, LowIsAtOrBelowTheMinimum) {
    // The limit is stock <= min_stock, so 5 against 5 is low and 5.001 is not. With no minimum the
    // same rule leaves zero and negative stock as low.
    const LowCase cases[] = {
        {"used up, no minimum", 0, 0, true},         {"some left, no minimum", 0.5, 0, false},
        {"below the minimum", 3, 5, true},           {"at the minimum", 5, 5, true},
        {"just above the minimum", 5.001, 5, false}, {"negative", -1, 0, true},
    };
    const std::string id = stocked("Un", "raw", 0, 0);
    for (const LowCase& c : cases) {
        SCOPED_TRACE(c.what);
        sql("UPDATE products SET stock = ?, min_stock = ? WHERE id = ?",
            {c.stock, c.min_stock, id});
        store->reload_products();
        EXPECT_EQ(low_names(), c.low ? Texts{"Un"} : Texts{});
    }
}

TEST_F(Overview, UsedUpFirstThenByName) {
    // Apple is below its minimum but still has 1 left, so it comes after everything at zero or
    // less. Among the used up ones the amount does not matter: bread at -2 still follows apple at
    // 0.
    stocked("Apple", "goods", 1, 2);
    stocked("bread", "raw", -2, 0);
    stocked("Bread", "semi", 0, 0);
    stocked("apple", "raw", 0, 1);
    stocked("İncir", "raw", 0, 0);
    stocked("Ispanaq", "raw", 0, 0);
    // I is the capital of ı, which comes before i, whose capital is İ.
    EXPECT_EQ(low_names(), (Texts{"apple", "bread", "Bread", "Ispanaq", "İncir", "Apple"}));
}

TEST_F(Overview, CountsAndStockValue) {
    const std::string pilaf = make("Plov", "dish", "porsiya");
    make("Dolma", "dish", "porsiya");
    const std::string cola = make("Kola", "goods", "ədəd", 0.8, 10);
    const std::string juice = make("Şirə", "goods", "ədəd", 1.25, 4);
    const std::string rice = stocked("Düyü", "raw", 2.5, 0, 3);
    stocked("Yağ", "raw", -3, 0, 9);
    stocked("Sous", "semi", 1, 0, 0.333);
    line(pilaf, rice, 0.2);
    sql("UPDATE products SET rs_menu = 0 WHERE id = ?", {juice});
    sql("UPDATE products SET rs_menu = 1 WHERE id = ?", {rice});
    // Were dishes valued, this one would add 50 × 100 = 5000 to the total.
    sql("UPDATE products SET stock = 50, cost = 100 WHERE id = ?", {pilaf});
    const std::string old = make("Köhnə", "raw", "kq", 5, 5);
    // Archiving takes this product out of both the raw count and the stock value, where it would
    // have added 5 × 5 = 25.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old});
    store->reload_products();
    const Record o = rs().rs_overview();
    EXPECT_EQ(o["menu"], 3);  // two dishes and the cola; not the juice, not the rice
    EXPECT_EQ(o["dishes"], 2);
    EXPECT_EQ(o["no_recipe"], Record::array({"Dolma"}));
    EXPECT_EQ(o["raw"], 2);
    // 10 × 0.8 + 4 × 1.25 + 2.5 × 3 + 0.333; the negative oil adds nothing, the dish nothing.
    EXPECT_DOUBLE_EQ(o["stock_value"].get<double>(), 20.83);
    EXPECT_EQ(low_names(), Texts{"Yağ"});
    EXPECT_EQ(o["low"][0]["id"].is_string(), true);
    EXPECT_TRUE(o["low"][0].contains("min_stock"));
    // A dish whose lines were all deleted has no recipe again.
    sql("DELETE FROM rs_recipe_items WHERE product_id = ?", {pilaf});
    // The names come in creation order, not by alphabet. Recipe lines are read afresh, so no
    // reload is needed after the delete.
    EXPECT_EQ(rs().rs_overview()["no_recipe"], Record::array({"Plov", "Dolma"}));
}

}  // namespace
