// The product group dialogs on the restaurant's window and look. Its product view does not
// offer them yet, so they are opened as the retail product screen opens them, with the
// chosen goods: each choice lands in the database and every text stands in its widget.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/screens/product_groups/category_move_dialog.h"
#include "app/screens/product_groups/similar_categories_dialog.h"
#include "app/screens/product_groups/supplier_assign_dialog.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/texts_in_place.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/button.h"

namespace varokan::restaurant {
namespace {

// Each choice is made by pressing a button in the dialog, and its effect is read back from the
// products table through a separate query, so a dialog that only updates its own widgets would not
// pass.
class RsProductGroupsTest : public RsWindowTest {
  protected:
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    varokan::testing::FakeDialogs& fake() {
        return dynamic_cast<varokan::testing::FakeDialogs&>(window->dialogs());
    }
    // The returned record is a snapshot of the chosen goods as a list would pass them to a dialog.
    // It does not follow later changes in the database, which is why the checks use field().
    Record product(const std::string& name, const std::string& category) {
        const std::string id =
            db().add_product(Record{{"name", name}, {"price", 4.5}, {"cost", 2.0}, {"category", category}});
        return Record{{"id", id}, {"name", name}, {"category", category}, {"supplier_id", ""}};
    }
    // A bound parameter cannot stand for a column name, so the name is joined into the SQL and
    // only the id is bound.
    std::string field(const Record& p, const std::string& name) {
        return text_of(db().conn().scalar("SELECT " + name + " FROM products WHERE id = ?", {p["id"]}));
    }
};

TEST_F(RsProductGroupsTest, TheThreeDialogsWorkUnderTheRestaurantLook) {
    const Record flour = product("Un əla növ", "Digər"), sugar = product("Şəkər tozu", "Quru ərzaq");
    // "ədviyyat" and "Ədviyyat" differ only in the case of their first letter; they are the pair
    // that the last dialog merges.
    const Record salt = product("Duz", "ədviyyat");
    product("İstiot", "Ədviyyat");
    const std::string sid = text_of(db().add_supplier("Abşeron Qida Məhsulları Paylama MMC")[0]);
    sign_in("Admin", "home");
    std::vector<std::pair<int64_t, std::string>> done;
    const auto note = [&done](int64_t n, const std::string& name) { done.emplace_back(n, name); };

    auto move = app::CategoryMoveDialog::_cat_move_dialog(*window, {flour, sugar}, note);
    ASSERT_TRUE(move);
    app::loop::settle();
    varokan::testing::expect_texts_in_place(*move->view.win);
    app::loop::screenshot("rs_category_move_dialog", move->view.win->path());
    // The buttons stand in the order of cats, so the index of a category is also the index of its
    // button. A category not found gives cats.size(), which the next assertion stops before the
    // button is looked up.
    const auto at = std::find(move->cats.begin(), move->cats.end(), "Quru ərzaq") - move->cats.begin();
    ASSERT_LT(static_cast<size_t>(at), move->cats.size());
    move->view.buttons.at(static_cast<size_t>(at))->invoke();
    app::loop::settle();
    EXPECT_EQ(field(flour, "category"), "Quru ərzaq");
    // The count covers both goods passed in, although the sugar was in this category already.
    EXPECT_EQ(done.back(), (std::pair<int64_t, std::string>{2, "Quru ərzaq"}));

    auto assign = app::SupplierAssignDialog::_firm_move_dialog(*window, {flour, salt}, note);
    ASSERT_TRUE(assign);
    app::loop::settle();
    varokan::testing::expect_texts_in_place(*assign->view.win);
    app::loop::screenshot("rs_supplier_assign_dialog", assign->view.win->path());
    assign->view.buttons.at(0)->invoke();
    app::loop::settle();
    EXPECT_EQ(field(salt, "supplier_id"), sid);
    EXPECT_EQ(done.back(), (std::pair<int64_t, std::string>{2, "Abşeron Qida Məhsulları Paylama MMC"}));

    bool merged = false;
    app::SimilarCategoriesDialog* merge = app::open_similar_categories(*window, *window, [&] { merged = true; });
    ASSERT_NE(merge, nullptr);
    // Waits 30 ms beyond the dialog's own GRAB_MS delay before its texts are checked and pictured.
    app::loop::wait(app::SimilarCategoriesDialog::GRAB_MS + 30);
    varokan::testing::expect_texts_in_place(*merge);
    app::loop::screenshot("rs_similar_categories_dialog", merge->path());
    merge->merge_button->invoke();
    app::loop::settle();
    EXPECT_TRUE(merged);
    // Only the salt changes, since "İstiot" already has the winning spelling. Flour and sugar now
    // share one identical category and form no group, hence one group and one product in the
    // message.
    EXPECT_EQ(field(salt, "category"), "Ədviyyat");
    EXPECT_EQ(fake().messages.back(), "info|Kateqoriyalar|1 qrup birləşdirildi, 1 malın kateqoriyası dəyişdi.");
}

}  // namespace
}  // namespace varokan::restaurant
