// The A4 product list dialog on the real window: the screen's category chosen first, the
// purchase price offered to an administrator only, an empty choice that keeps the dialog
// open, and a page opened with the chosen goods that closes it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/kits/search_menu.h"
#include "app/screens/products/product_list_a4_dialog.h"
#include "tests/app/a4/a4_page_reader.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/documents/documents_fixture.h"
#include "ui/check_box.h"
#include "ui/radio_button.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app::documents_test {
namespace {

// Drives the A4 product list dialog through its own widgets, from opening to printing, and reads
// back the page it writes. SetUp puts the fake browser into a copy of the system platform, so the
// opened pages are collected in browser.pages and page() loads the last of them. The two products
// sit in different categories and only the milk is in stock, so each choice in the dialog gives a
// different list.
class ProductListA4Test : public DocumentsTest {
  protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        os = platform::system_platform();
        os.browser = &browser;
        window->set_os(os);
        db().conn().run("UPDATE products SET category = 'Süd məhsulları' WHERE id = ?", {milk["id"]});
        const Record bread = product("Çörək", "4760001000028", 0.4, 0.8);
        db().conn().run("UPDATE products SET category = 'Çörək', stock = 0 WHERE id = ?", {bread["id"]});
        // The categories and the stock were changed by direct SQL, so the products are reloaded
        // before a dialog is opened.
        db().reload_products();
    }
    void TearDown() override {
        // os.browser points at a member of this fixture, so the window gets the system platform
        // back before the fixture goes away.
        window->set_os(platform::system_platform());
        DocumentsTest::TearDown();
    }
    // Needs at least one opened page, as back() on an empty list is undefined; the tests assert
    // the number of pages first.
    std::string page() const {
        std::ifstream in(browser.pages.back());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    varokan::testing::FakeBrowser browser;
    platform::Platform os;
};

TEST_F(ProductListA4Test, TheScreensCategoryFirstAndThePriceForAnAdministratorOnly) {
    auto d = ProductListA4Dialog::open(*window, "Süd məhsulları");
    loop::settle();
    loop::screenshot("product_list_a4", d->win->path());
    EXPECT_TRUE(d->one->selected());
    ASSERT_NE(d->picker, nullptr);
    EXPECT_EQ(d->picker->get(), "Süd məhsulları");
    ASSERT_NE(d->with_cost, nullptr);
    EXPECT_EQ(d->choice().category, "Süd məhsulları");
    d->with_cost->select();
    d->print->invoke();
    loop::settle();
    ASSERT_EQ(browser.pages.size(), 1u);
    EXPECT_FALSE(ui::window_exists(d->win ? d->win->path() : ""));
    const auto items = varokan::testing::a4_texts(page(), "items");
    // The bread is absent because its category was not chosen, and the Alış column is present
    // because with_cost was selected.
    EXPECT_EQ(items, (std::vector<Texts>{{"№", "Mal", "Barkod", "Alış", "Satış", "Say"},
                                         {"", "▸ SÜD MƏHSULLARI", "", "", "", ""},
                                         {"1", "Süd Atena 1L", "4760001000011", "1.25", "1.90", "50 ədəd"}}));
    EXPECT_NE(page().find("<title>Mallar — Süd məhsulları</title>"), std::string::npos);
    // A cashier: no purchase price box; the screen's "all categories" chooses every product.
    sign_in("kassir1", "Kassir", "Kamran Əliyev");
    d = ProductListA4Dialog::open(*window, "Bütün kateqoriyalar");
    loop::settle();
    EXPECT_EQ(d->with_cost, nullptr);
    EXPECT_TRUE(d->all->selected());
    EXPECT_EQ(d->choice().category, "");
    d->close();
}

TEST_F(ProductListA4Test, AnEmptyChoiceKeepsTheDialogOpen) {
    auto d = ProductListA4Dialog::open(*window, "Çörək");
    loop::settle();
    // The only product in Çörək has stock 0, so asking for goods in stock leaves nothing to print.
    d->in_stock->select();
    d->print->invoke();
    loop::settle();
    EXPECT_TRUE(browser.pages.empty());
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "info|A4 çap|Bu seçimdə mal yoxdur.");
    ASSERT_NE(d->win, nullptr);
    // Every product, ungrouped, in the alphabet: Ç after S would be wrong.
    d->all->invoke();
    d->in_stock->deselect();
    d->grouped->deselect();
    d->print->invoke();
    loop::settle();
    ASSERT_EQ(browser.pages.size(), 1u);
    const auto items = varokan::testing::a4_texts(page(), "items");
    // Without grouping there are no folder rows: one heading row and the two products.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1][1], "Çörək");
    EXPECT_EQ(items[2][1], "Süd Atena 1L");
}

}  // namespace
}  // namespace varokan::app::documents_test
