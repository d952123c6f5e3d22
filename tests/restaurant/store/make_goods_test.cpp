#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class MakeGoods : public RestoranTest {
  protected:
    Record row(const std::string& pid) {
        return store->conn().query_one(
            "SELECT name, category, price, cost, stock, unit, rs_station, rs_menu, rs_kind, "
            "archived FROM products WHERE id = ?",
            {pid});
    }
    std::string kind_in_db(const std::string& pid) { return text_of(row(pid)["rs_kind"]); }
};

// Only the kind changes: what a guest is charged, what it cost, its stock and where it is
// made stay as they were.
TEST_F(MakeGoods, OnlyTheKindChanges) {
    const std::string cola = make("Kola", "dish", "ədəd", 0.6, 0);
    sql("UPDATE products SET category = 'Bar', price = 2.5, rs_menu = 1, rs_station = 'bar', "
        "stock = 4 WHERE id = ?",
        {cola});
    store->reload_products();
    Record before = row(cola);
    EXPECT_EQ(rs().rs_make_goods(Record::array({cola})), 1);
    Record after = row(cola);
    EXPECT_EQ(after["rs_kind"], "goods");
    before.erase("rs_kind");
    after.erase("rs_kind");
    EXPECT_EQ(after, before);
    EXPECT_EQ(text_of((*store->product_by_id(cola))["rs_kind"]), "goods");  // the list reloaded
}

// Another computer may have changed a dish after this store read its list: the database
// row decides, and only rows still active dishes without a recipe are changed and counted.
TEST_F(MakeGoods, RowsChangedElsewhereAreSkipped) {
    const std::string flour = make("Un", "raw");
    const std::string given_recipe = make("Qutab", "dish");
    const std::string made_raw = make("Limon", "dish");
    const std::string archived = make("Köhnə su", "dish");
    const std::string kept = make("Ayran", "dish");
    const std::string odd_kind = make("Sok", "dish");
    // Behind the store's back, as another computer writes them.
    sql("INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross) VALUES (?, ?, 0.2)",
        {given_recipe, flour});
    sql("UPDATE products SET rs_kind = 'raw' WHERE id = ?", {made_raw});
    sql("UPDATE products SET archived = 1 WHERE id = ?", {archived});
    sql("UPDATE products SET rs_kind = 'köhnə' WHERE id = ?", {odd_kind});  // counts as a dish
    EXPECT_EQ(rs().rs_make_goods(Record::array({given_recipe, made_raw, archived, kept, odd_kind})),
              2);
    EXPECT_EQ(kind_in_db(given_recipe), "dish");
    EXPECT_EQ(kind_in_db(made_raw), "raw");
    EXPECT_EQ(kind_in_db(archived), "dish");
    EXPECT_EQ(kind_in_db(kept), "goods");
    EXPECT_EQ(kind_in_db(odd_kind), "goods");
    EXPECT_EQ(audit_details("Məhsul növü"), (Texts{"2 reseptsiz yemək hazır mala çevrildi"}));
}

struct RightCase {
    const char* what;
    const char* role;  // the user's role; "" for nobody acting (the program's own work)
    bool may;
};

// Turning dishes into goods is for those who may open the catalogue or the costing screen,
// checked for the user acting on the store, however the call came.
TEST_F(MakeGoods, TheActingUserMustReachTheCatalogue) {
    ASSERT_TRUE(store->save_role("Bufet", "Kassir", Record::array({"home", "recipes"})).is_null());
    ASSERT_TRUE(store->save_role("Anbar", "Operator", Record::array({"home", "stock"})).is_null());
    const RightCase cases[] = {
        {"nobody acting", "", true},
        {"administrator", "Admin", true},
        {"operator", "Operator", true},
        {"cashier", "Kassir", false},
        {"cashier's role given the costing screen", "Bufet", true},
        {"operator's role without catalogue or costing", "Anbar", false},
    };
    int n = 0;
    for (const RightCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dish = make("Yemək " + std::to_string(++n), "dish");
        const std::string user = "user" + std::to_string(n);
        store->set_actor("", "");
        if (*c.role) {
            ASSERT_TRUE(store->add_user(user, "parol123", c.role, "Ad Soyad").is_null());
            store->set_actor(user, "Ad Soyad");
        }
        if (c.may) {
            EXPECT_EQ(rs().rs_make_goods(Record::array({dish})), 1);
            EXPECT_EQ(kind_in_db(dish), "goods");
        } else {
            EXPECT_THROW(rs().rs_make_goods(Record::array({dish})), PermissionError);
            EXPECT_EQ(kind_in_db(dish), "dish");
        }
    }
}

}  // namespace
