// The three group tools of the product screen with the longest names a shop keeps (a
// category of 40 characters, a supplier's name cut to 28 on its button), opened as a user
// opens them: the row menu's category move and supplier assignment, the header's merge of
// similarly spelled categories. Every text of the dialogs stands whole in its widget, and
// each choice lands in the database.
#include "app/screens/product_groups/category_move_dialog.h"
#include "app/screens/product_groups/similar_categories_dialog.h"
#include "app/screens/product_groups/supplier_assign_dialog.h"
#include "tests/app/screens/product_groups/category_move_fixture.h"
#include "tests/app/texts_in_place.h"
#include "ui/radio_button.h"
#include "ui/variable.h"

namespace varokan::app {
namespace {

class GroupDialogsLook : public MovesTest {
  protected:
    static constexpr const char* LONG_CATEGORY = "Şirniyyat, peçenye və şokolad məhsulları";  // 40 chars
    static constexpr const char* LONG_SUPPLIER = "Abşeron Qida Məhsulları Paylama MMC";

    void SetUp() override {
        MovesTest::SetUp();
        waffle = add("Vafli Şokoladlı Əla", LONG_CATEGORY);
        biscuit = add("Peçenye", "şirniyyat");
        shouted = add("Vafli Kakao", "ŞİRNİYYAT, PEÇENYE VƏ ŞOKOLAD MƏHSULLARI");
        long_sid = text_of(db().add_supplier(LONG_SUPPLIER)[0]);
    }
    void TearDown() override {
        if (auto* d = open_similar_categories_dialog(*window)) d->close();
        loop::settle();
        MovesTest::TearDown();
    }
    ProductsScreen& screen() { return dynamic_cast<ProductsScreen&>(*window->current_screen()); }
    void from_menu(ProductsScreen& s, const Texts& ids, const std::string& label) {
        select(s, ids);
        menu(s, ids.front(), label + (ids.size() > 1 ? " (" + std::to_string(ids.size()) + " mal)" : ""));
    }

    std::string waffle, biscuit, shouted, long_sid;
};

TEST_F(GroupDialogsLook, LongNamesStandWholeAndEachChoiceIsStored) {
    ProductsScreen& s = open();

    from_menu(s, {waffle, bread}, "📂  Kateqoriyaya köçür…");
    auto move = CategoryMoveDialog::open_now();
    ASSERT_TRUE(move);
    varokan::testing::expect_texts_in_place(*move->view.win);
    loop::screenshot("group_category_move_long", move->view.win->path());
    size_t at = move->cats.size();
    for (size_t i = 0; i < move->cats.size(); ++i)
        if (move->cats[i] == LONG_CATEGORY) at = i;
    ASSERT_LT(at, move->cats.size());
    // The long name is cut with "…", its count kept; a name that fits stays whole.
    EXPECT_EQ(text(move->view.buttons[at]).rfind("Şirniyyat, ", 0), 0u);
    EXPECT_NE(text(move->view.buttons[at]).find("…  ·  1"), std::string::npos);
    EXPECT_EQ(text(move->view.buttons[0]), move->view.whole_text(0));
    move->view.buttons[at]->invoke();
    loop::settle();
    EXPECT_EQ(product_field(bread, "category"), LONG_CATEGORY);

    from_menu(screen(), {waffle, apple}, "🏢  Firmaya aid et…");
    auto assign = SupplierAssignDialog::open_now();
    ASSERT_TRUE(assign);
    varokan::testing::expect_texts_in_place(*assign->view.win);
    loop::screenshot("group_supplier_assign_long", assign->view.win->path());
    ASSERT_EQ(text_of(assign->sups.at(0)["name"]), LONG_SUPPLIER);
    EXPECT_EQ(text(assign->view.buttons[0]).back(), std::string("…").back());
    assign->view.buttons[0]->invoke();
    loop::settle();
    EXPECT_EQ(product_field(waffle, "supplier_id"), long_sid);
    EXPECT_EQ(product_field(apple, "supplier_id"), long_sid);

    ui::Button* similar = nullptr;
    for (const auto& [label, b] : screen().buttons)
        if (label == "⚠  Oxşar kateqoriyalar (2)") similar = b;
    ASSERT_NE(similar, nullptr);
    similar->invoke();
    loop::wait(SimilarCategoriesDialog::GRAB_MS + 30);
    SimilarCategoriesDialog* merge = open_similar_categories_dialog(*window);
    ASSERT_NE(merge, nullptr);
    varokan::testing::expect_texts_in_place(*merge);
    loop::screenshot("group_similar_categories", merge->path());
    merge->merge_button->invoke();
    loop::settle();
    EXPECT_EQ(product_field(biscuit, "category"), "Şirniyyat");
    EXPECT_EQ(product_field(shouted, "category"), LONG_CATEGORY);
    EXPECT_EQ(dialogs->messages.back(), "info|Kateqoriyalar|2 qrup birləşdirildi, 2 malın kateqoriyası dəyişdi.");
}

}  // namespace
}  // namespace varokan::app
