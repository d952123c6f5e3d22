/*
 * Checks what happens when a product is removed: it is refused, archived or deleted depending on
 * recipes, open orders and sales history. A product used as an ingredient or standing on an open
 * order is refused, one that was sold is archived, and one without history is deleted along with
 * its own recipe. The tests also cover turning dishes without a recipe into goods, and who may
 * remove a product at all.
 */
#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class ProductRemoval : public RestoranTest {
  protected:
    // Returns the message of a refused removal. Empty text means that the removal went through, so
    // the product is then really gone. An exception that is not a ValidationError passes on to the
    // test. The name hides the fixture's own refusal, which takes a callable.
    std::string refusal(const std::string& pid) {
        try {
            rs().rs_remove_product(pid);
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ProductRemoval, AnIngredientIsRefusedWithItsRecipesInReadingOrder) {
    const std::string salt = make("Duz", "raw");
    const Texts owners = {"Şorba", "Ayran", "Çorba",  "ayran",  "Bozbaş",
                          "Cız",   "Dolma", "Ərişte", "Fəsəli", "Gürzə"};
    // Ten recipes use the salt but the message names eight, then puts dots for the rest. In
    // reading order Gürzə and Şorba are the two left out.
    for (const std::string& owner : owners) line(make(owner, "dish"), salt, 0.01);
    EXPECT_EQ(refusal(salt),
              "Bu məhsul reseptlərdə tərkib kimi işlənir:\n• Ayran\n• ayran\n• Bozbaş\n• Cız\n"
              "• Çorba\n• Dolma\n• Ərişte\n• Fəsəli\n...\n\nƏvvəlcə reseptlərdən çıxarın.");
    EXPECT_NE(store->product_by_id(salt), nullptr);
}

TEST_F(ProductRemoval, OwnersAreNamedOnceAndAlsoWhenArchived) {
    const std::string salt = make("Duz", "raw");
    const std::string a = make("Plov", "dish");
    const std::string b = make("Plov", "semi");
    line(a, salt, 1);
    line(b, salt, 1);
    // Archived owners keep their recipe lines, so they still block the removal. The two products
    // share a name, which is therefore listed once.
    store->archive_products(Record::array({a, b}));
    EXPECT_EQ(rs().rs_used_in(salt), (Texts{"Plov"}));
    EXPECT_EQ(
        refusal(salt),
        "Bu məhsul reseptlərdə tərkib kimi işlənir:\n• Plov\n\nƏvvəlcə reseptlərdən çıxarın.");
}

TEST_F(ProductRemoval, SoldDishIsArchivedWithItsRecipeKept) {
    const std::string flour = make("Un", "raw", "kq", 1, 10);
    const std::string pastry = make("Qutab", "dish");
    line(pastry, flour, 0.2);
    // The sale is the history that makes the removal below archive the dish instead of deleting
    // it.
    sell(pastry, 1);
    EXPECT_EQ(rs().rs_remove_product(pastry), "archived");
    EXPECT_EQ(store->product_by_id(pastry), nullptr);
    // Archiving also clears the menu flag, while the row itself stays in the table.
    EXPECT_EQ(count("products WHERE id = ? AND rs_menu = 0 AND archived = 1", {pastry}), 1);
    EXPECT_TRUE(rs().rs_has_recipe(pastry));
    EXPECT_EQ(audit_details("Məhsul arxivə köçürüldü"), (Texts{"Qutab"}));
    // An archived product counts as not found, so a second removal is refused.
    EXPECT_EQ(refusal(pastry), "Məhsul tapılmadı");
    // Taken off every recipe, the flour was only moved through recipes, which is no
    // history: it is deleted.
    sql("DELETE FROM rs_recipe_items");
    EXPECT_EQ(rs().rs_remove_product(flour), "deleted");
    EXPECT_EQ(count("products WHERE id = ?", {flour}), 0);
}

TEST_F(ProductRemoval, UnusedDishIsDeletedWithItsRecipe) {
    const std::string flour = make("Un", "raw");
    const std::string pastry = make("Qutab", "dish");
    line(pastry, flour, 0.2);
    EXPECT_EQ(rs().rs_remove_product(pastry), "deleted");
    // The line belonged to the deleted dish; without this clean-up it would go on blocking the
    // removal of the flour.
    EXPECT_EQ(count("rs_recipe_items"), 0);
    EXPECT_EQ(audit_details("Məhsul silindi").size(), 1u);
    EXPECT_TRUE(audit_details("Məhsul arxivə köçürüldü").empty());
}

TEST_F(ProductRemoval, ProductOnAnOpenOrderIsNotDeleted) {
    const std::string tea = make("Çay", "dish");
    const std::string coffee = make("Qəhvə", "dish");
    // The orders are written straight into the tables, so no sale is recorded. The two products
    // then differ only in the status of their order, and a line on a paid order does not by itself
    // stop a deletion.
    sql("INSERT INTO rs_orders(id, status, opened_at) VALUES ('o1', 'open', "
        "'2025-03-01T12:00:00')");
    sql("INSERT INTO rs_orders(id, status, opened_at) VALUES ('o2', 'paid', "
        "'2025-03-01T11:00:00')");
    sql("INSERT INTO rs_order_items(order_id, product_id, name) VALUES ('o1', ?, 'Çay')", {tea});
    sql("INSERT INTO rs_order_items(order_id, product_id, name) VALUES ('o2', ?, 'Qəhvə')",
        {coffee});
    EXPECT_EQ(refusal(tea), "Bu məhsul açıq sifarişdədir — sifariş bağlanandan sonra silin");
    EXPECT_NE(store->product_by_id(tea), nullptr);
    EXPECT_EQ(rs().rs_remove_product(coffee), "deleted");
}

TEST_F(ProductRemoval, OnlyRecipelessDishesBecomeGoods) {
    const std::string flour = make("Un", "raw");
    const std::string pastry = make("Qutab", "dish");
    line(pastry, flour, 0.2);
    const std::string cola = make("Kola", "dish");
    const std::string juice = make("Şirə", "dish");
    const std::string water = make("Su", "dish");
    // The price and menu flag are set so that the check below can show the menu flag surviving the
    // change of kind.
    sql("UPDATE products SET rs_menu = 1, price = 2 WHERE id = ?", {cola});
    const int64_t before = store->products_ver();
    // A raw product, a dish with a recipe and an unknown id are passed over without an error. With
    // nothing changed, the product version must stay the same and no audit entry appear.
    EXPECT_EQ(rs().rs_make_goods(Record::array({flour, pastry, "yoxdur"})), 0);
    EXPECT_EQ(store->products_ver(), before);
    EXPECT_TRUE(audit_details("Məhsul növü").empty());
    // Four ids give a count of 3 because the repeated cola is counted once. The whole batch makes
    // a single audit entry.
    EXPECT_EQ(rs().rs_make_goods(Record::array({cola, juice, water, cola})), 3);
    EXPECT_EQ(audit_details("Məhsul növü"), (Texts{"3 reseptsiz yemək hazır mala çevrildi"}));
    EXPECT_EQ((*store->product_by_id(cola))["rs_kind"], "goods");
    EXPECT_EQ((*store->product_by_id(cola))["rs_menu"], 1);
    EXPECT_EQ(rs().rs_make_goods(nullptr), 0);
}

// Removing a product is the administrator's: the store checks the user of the session it
// runs for, on this computer as over the network, and a refused call changes nothing.
TEST_F(ProductRemoval, OnlyAnAdministratorRemovesAProduct) {
    const std::string tea = make("Çay", "dish");
    const std::string sold = make("Kola", "goods");
    sell(sold, 1);
    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_THROW(rs().rs_remove_product(tea), PermissionError);
    // With an administrator as the session's user again, the refusals below can only come from the
    // caller passed to call_operation.
    store->set_actor("admin1", "Admin");
    const Caller cashier{"kassir1", false};
    // One product would be deleted and the other archived, so both outcomes are shown to be closed
    // to the cashier.
    for (const std::string& pid : {tea, sold})
        EXPECT_THROW(call_operation(*store, cashier, "rs_remove_product", Record::array({pid}),
                                    nullptr),
                     PermissionError)
            << pid;
    EXPECT_NE(store->product_by_id(tea), nullptr);
    EXPECT_NE(store->product_by_id(sold), nullptr);
    EXPECT_TRUE(audit_details("Məhsul arxivə köçürüldü").empty());
    // This direct call succeeds because the refused network calls have not left the cashier as the
    // session's user.
    EXPECT_EQ(rs().rs_remove_product(sold), "archived");
    EXPECT_EQ(call_operation(*store, Caller{"admin1", true}, "rs_remove_product",
                             Record::array({tea}), nullptr),
              "deleted");
    // The one remaining row is the archived cola; the tea had no history and is gone from the
    // table.
    EXPECT_EQ(count("products WHERE id IN (?, ?)", {tea, sold}), 1);
}

}  // namespace
