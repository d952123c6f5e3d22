// Moving chosen goods to a category from the product screen: the dialog's header, names
// and buttons (counts, the marked current category, plain and scrolling grid), a typed and
// a clicked category, the live filter keeping each button in its cell, the success line in
// the screen's information line and its return after 4 seconds, and the refusals (nothing
// chosen, an empty name, a store error, Escape).
#include "app/screens/product_groups/category_move_dialog.h"

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/product_groups/category_move_screens.h"
#include "tests/app/screens/product_groups/category_move_fixture.h"
#include "ui/scrollable_frame.h"

#include <set>

namespace varokan::app {
namespace {

class CategoryMoveTest : public MovesTest {
  protected:
    // Opens the dialog from the row menu for the products `ids`.
    std::shared_ptr<CategoryMoveDialog> move(ProductsScreen& s, const Texts& ids) {
        select(s, ids);
        const std::string suffix = ids.size() > 1 ? " (" + std::to_string(ids.size()) + " mal)" : "";
        menu(s, ids.front(), "📂  Kateqoriyaya köçür…" + suffix);
        return CategoryMoveDialog::open_now();
    }
    static ui::Button* button_for(CategoryMoveDialog& d, const std::string& cat) {
        for (size_t i = 0; i < d.cats.size(); ++i)
            if (d.cats[i] == cat) return d.view.buttons.at(i);
        return nullptr;
    }
};

TEST_F(CategoryMoveTest, TypedNameIsCleanedMovedAndAnnouncedThenTheLineComesBack) {
    ProductsScreen& s = open();
    auto d = move(s, {apple, choco, bread, milk});
    ASSERT_TRUE(d);
    EXPECT_EQ(text(d->view.header), "📂  4 mal hansı kateqoriyaya keçsin?");
    // The names follow the table's selection order (by name: Ç after A... as the table sorts).
    EXPECT_NE(text(d->view.names).find(" və daha 1 mal"), std::string::npos);
    EXPECT_EQ(text(button_for(*d, "Süd məhsulları")), "Süd məhsulları  ·  2");
    EXPECT_EQ(text(button_for(*d, "Meyvə")), "Meyvə  ·  1");
    // A selection over several categories marks no button.
    for (ui::Button* b : d->view.buttons) EXPECT_EQ(text_of(b->cget("text_color")), window->look()._text());
    EXPECT_FALSE(dynamic_cast<ui::ScrollableFrame*>(d->view.grid));
    loop::screenshot("category_move_dialog", d->view.win->path());

    type(d->view, "  Ev \t  əşyaları  ");
    press_return(d->view);
    EXPECT_FALSE(d->view.is_open());
    for (const std::string& id : {apple, choco, bread, milk}) EXPECT_EQ(product_field(id, "category"), "Ev əşyaları");
    EXPECT_EQ(info(s), "✅  4 mal \"Ev əşyaları\" kateqoriyasına köçürüldü");
    EXPECT_EQ(info_color(s), COLOR_EMERALD);
    const Texts cats = s.pr_cat_menu->_sm_values;
    EXPECT_NE(std::find(cats.begin(), cats.end(), "Ev əşyaları"), cats.end());
    EXPECT_EQ(s.pr_cat->get(), "Bütün kateqoriyalar");  // the choice is kept
    EXPECT_EQ(s.pr_tree->selection().size(), 4u);         // and so is the selection
    EXPECT_EQ(last_audit(), "Kateqoriya dəyişdi (toplu)|4 mal → Ev əşyaları");
    ASSERT_TRUE(restored(s));
    EXPECT_EQ(info(s).rfind("4 ", 0), std::string::npos);
    EXPECT_EQ(info_color(s), window->look()._muted());
}

TEST_F(CategoryMoveTest, ClickedCategoryMovesAtOnceAndTheSelectionsCategoryIsMarked) {
    ProductsScreen& s = open();
    auto d = move(s, {milk, kefir});
    ASSERT_TRUE(d);
    ui::Button* own = button_for(*d, "Süd məhsulları");
    EXPECT_EQ(text_of(own->cget("fg_color")), COLOR_EMERALD);
    EXPECT_EQ(text_of(own->cget("text_color")), "#ffffff");
    EXPECT_EQ(text_of(button_for(*d, "Meyvə")->cget("fg_color")), window->look()._card());
    type(d->view, "something else typed");  // the click does not read the entry
    button_for(*d, "Meyvə")->invoke();
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    EXPECT_EQ(product_field(milk, "category"), "Meyvə");
    EXPECT_EQ(product_field(kefir, "category"), "Meyvə");
    EXPECT_EQ(info(s), "✅  2 mal \"Meyvə\" kateqoriyasına köçürüldü");
}

TEST_F(CategoryMoveTest, NameThatFoldsToAnExistingCategoryJoinsIt) {
    ProductsScreen& s = open();
    auto d = move(s, {bread});
    ASSERT_TRUE(d);
    EXPECT_EQ(text(d->view.names), "Çörək");
    type(d->view, "SUD  MEHSULLARI");
    d->view.action->invoke();
    loop::settle();
    EXPECT_EQ(product_field(bread, "category"), "Süd məhsulları");
    // The message repeats the name as typed, cleaned.
    EXPECT_EQ(info(s), "✅  1 mal \"SUD MEHSULLARI\" kateqoriyasına köçürüldü");
}

TEST_F(CategoryMoveTest, FilterHidesButtonsInPlaceAndIgnoresCase) {
    ProductsScreen& s = open();
    auto d = move(s, {apple});
    ASSERT_TRUE(d);
    std::vector<std::string> cells;
    for (ui::Button* b : d->view.buttons) cells.push_back(cell_of(b));
    struct Case {
        const char* typed;
        std::set<std::string> shown;
    };
    for (const Case& c : {Case{"  MƏH ", {"Süd məhsulları"}}, Case{"MEY", {"Meyvə"}},
                          Case{"ə", {"Meyvə", "Süd məhsulları", "Çörək"}}}) {
        type(d->view, c.typed);
        for (size_t i = 0; i < d->cats.size(); ++i)
            EXPECT_EQ(gridded(d->view.buttons[i]), c.shown.count(d->cats[i]) == 1) << c.typed << d->cats[i];
    }
    type(d->view, "zzz");
    for (ui::Button* b : d->view.buttons) EXPECT_FALSE(gridded(b));
    type(d->view, "");
    for (size_t i = 0; i < d->view.buttons.size(); ++i) EXPECT_EQ(cell_of(d->view.buttons[i]), cells[i]);
    // The count is not matched: "1" finds nothing.
    type(d->view, "1");
    for (ui::Button* b : d->view.buttons) EXPECT_FALSE(gridded(b));
}

TEST_F(CategoryMoveTest, RefusalsWriteNothing) {
    ProductsScreen& s = open();
    // Nothing chosen: the hint only.
    select(s, {});
    product_windows().set_category();
    loop::settle();
    EXPECT_FALSE(CategoryMoveDialog::open_now());
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), std::string("info|Kateqoriya|") + CategoryMoveDialog::EMPTY_HINT);

    auto d = move(s, {apple});
    ASSERT_TRUE(d);
    // An empty or blank name keeps the dialog open and writes nothing.
    for (const char* typed : {"", "   ", "\t \n"}) {
        type(d->view, typed);
        press_return(d->view);
        EXPECT_TRUE(d->view.is_open()) << typed;
    }
    EXPECT_EQ(product_field(apple, "category"), "Meyvə");
    // A store error is shown over the dialog, which keeps what was typed.
    db().conn().run("CREATE TRIGGER no_move BEFORE UPDATE ON products BEGIN "
                    "SELECT RAISE(ABORT, 'disk dolu'); END");
    type(d->view, "Yeni");
    press_return(d->view);
    ASSERT_TRUE(d->view.is_open());
    EXPECT_EQ(dialogs->messages.back().rfind("error|Kateqoriya|", 0), 0u) << dialogs->messages.back();
    EXPECT_EQ(d->view.typed(), "Yeni");
    db().conn().run("DROP TRIGGER no_move");
    // Escape closes without a move.
    ui::Tk::get().call({"event", "generate", d->view.entry->entry_path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    EXPECT_EQ(product_field(apple, "category"), "Meyvə");
    EXPECT_EQ(info(s).rfind("✅", 0), std::string::npos);
}

TEST_F(CategoryMoveTest, DeletedGoodsAreNotCountedAndManyCategoriesScroll) {
    for (int i = 0; i < 12; ++i) add("Mal " + std::to_string(i), "Bölmə " + std::to_string(i));
    ProductsScreen& s = open();
    auto d = move(s, {apple, choco});
    ASSERT_TRUE(d);
    ASSERT_EQ(d->cats.size(), 16u);
    EXPECT_TRUE(dynamic_cast<ui::ScrollableFrame*>(d->view.grid));
    loop::screenshot("category_move_dialog_scrolling", d->view.win->path());
    // The 16th button sits alone in row 5.
    EXPECT_EQ(cell_of(d->view.buttons[15]), "5,0");
    db().conn().run("DELETE FROM products WHERE id = ?", {choco});
    db().reload_products();
    button_for(*d, "Meyvə")->invoke();
    loop::settle();
    EXPECT_FALSE(d->view.is_open());
    EXPECT_EQ(info(s), "✅  1 mal \"Meyvə\" kateqoriyasına köçürüldü");
}

TEST_F(CategoryMoveTest, FolderRowsOfTheFolderViewDropOut) {
    ProductsScreen& s = open();
    s.head_cat();
    s.toggle_folder("Süd məhsulları");
    loop::settle();
    select(s, {"cat::Meyvə", milk, kefir});
    menu(s, milk, "📂  Kateqoriyaya köçür… (3 mal)");
    auto d = CategoryMoveDialog::open_now();
    ASSERT_TRUE(d);
    EXPECT_EQ(text(d->view.header), "📂  2 mal hansı kateqoriyaya keçsin?");
    button_for(*d, "Çörək")->invoke();
    loop::settle();
    EXPECT_EQ(product_field(milk, "category"), "Çörək");
    EXPECT_EQ(product_field(apple, "category"), "Meyvə");  // the Meyvə folder's goods stay
    EXPECT_EQ(info(s), "✅  2 mal \"Çörək\" kateqoriyasına köçürüldü");
}

TEST_F(CategoryMoveTest, TheRestoreDoesNothingOnceTheScreenHasGone) {
    ProductsScreen& s = open();
    auto d = move(s, {apple});
    ASSERT_TRUE(d);
    button_for(*d, "Çörək")->invoke();
    loop::settle();
    EXPECT_EQ(info(s).rfind("✅", 0), 0u);
    window->_navigate("dashboard");
    loop::settle();
    loop::run_for(MOVE_NOTE_MS + 300);
    EXPECT_EQ(window->view_now(), "dashboard");
    EXPECT_EQ(product_field(apple, "category"), "Çörək");
}

}  // namespace
}  // namespace varokan::app
