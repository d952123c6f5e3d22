// The window of the products with their own seller bonus: the rules listed by product
// name (an archived product's rule kept but not listed), the picker's search over names,
// extra barcodes and categories, the rule of selected rows changed in one dialog and
// taken off after the question.
#include "app/screens/sellers/seller_items_window.h"

#include "app/list_tables/table_tree.h"
#include "tests/app/screens/sellers/sellers_fixture.h"

namespace varokan::app::sellers_test {
namespace {

// Tests the list of products that have their own bonus through its table, its picker rows and its
// edit and remove actions. The setup stores four rules and archives one of those products before
// the window is built, so three rows are expected. Table rows are identified by product id, which
// lets a test select them with the ids it already holds. Editing goes on through the rule dialog
// helpers of the base fixture, and removing is decided by the answers queued in dialogs.
class SellerItemsTest : public SellerRuleTest {
  protected:
    // The base setup comes first because the database, the products and the parent window used
    // below come from it.
    void SetUp() override {
        SellerRuleTest::SetUp();
        // Çörək, Süd and Çay from the fixture; two more with a category and extra codes.
        zeytun = varokan::testing::add_product_with(
            db(), Record{{"name", "zeytun yağı"}, {"price", 12.4}, {"category", "Yağlar"}, {"barcode", "4760001"}},
            Record{{"alt_barcodes", "99887766"}});
        old = varokan::testing::add_product_with(db(), Record{{"name", "Köhnə mal"}, {"price", 1.0}}, Record{{"stock", 0}});
        // Süd, products[1], gets no rule, so it can appear in the picker but not in the list.
        for (const auto& [id, kind, value] : std::vector<std::tuple<std::string, std::string, double>>{
                 {zeytun, "pct", 5}, {text_of(products[2]["id"]), "amt", 1.5}, {old, "pct", 3},
                 {text_of(products[0]["id"]), "pct", 2.5}})
            db().set_seller_bonus_item(id, kind, value);
        // Archiving follows the storing of the rule, which gives the case of a rule whose product
        // is no longer listed.
        db().archive_products(Record::array({old}));
        items = SellerItemsWindow::_seller_items_dialog(*window);
        loop::wait(150);
        ASSERT_NE(items, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so items may still
        // be null here.
        if (items && items->win) items->win->destroy();
        items.reset();
        SellerRuleTest::TearDown();
    }
    std::vector<Texts> shown() {
        std::vector<Texts> out;
        // Rows are read in table order, so comparing the result checks the sorting too.
        for (const std::string& iid : items->tree->items()) out.push_back(items->tree->values(iid));
        return out;
    }
    void select(const Texts& ids) { items->tree->call("selection", {"set", ids}); }
    Texts names(const Records& rs) {
        Texts out;
        for (const Record& r : rs) out.push_back(text_of(r["name"]));
        return out;
    }
    std::string zeytun, old;
    std::shared_ptr<SellerItemsWindow> items;
};

TEST_F(SellerItemsTest, RulesAreListedByProductName) {
    // Plain byte order would put zeytun yağı first, since z sorts below the first UTF-8 byte of Ç.
    // The expected order is alphabetical for a reader.
    EXPECT_EQ(shown(), (std::vector<Texts>{{"Çay", "Digər", "1.00 ₼", "1.50 ₼ / ədəd"},
                                           {"Çörək", "Digər", "1.00 ₼", "2.5%"},
                                           {"zeytun yağı", "Yağlar", "12.40 ₼", "5%"}}));
    EXPECT_EQ(db().seller_bonus_items().size(), 4u) << "the archived product's rule stays";
    loop::screenshot("seller_items_window", "");
}

TEST_F(SellerItemsTest, ThePickerFindsNamesCodesAndCategories) {
    // An empty query returns every product that is not archived, with or without a rule. 8877 is
    // found inside the extra barcode 99887766, and digər matches the category Digər, so case is
    // ignored and part of a code is enough.
    const struct {
        std::string q;
        Texts found;
    } cases[] = {
        {"", {"Çay", "Çörək", "Süd", "zeytun yağı"}},
        {"digər", {"Çay", "Çörək", "Süd"}},
        {"çörək", {"Çörək"}},
        {"8877", {"zeytun yağı"}},
        {"yağlar", {"zeytun yağı"}},
        {"yoxdur", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(items->rows(c.q)), c.found) << c.q;
}

TEST_F(SellerItemsTest, SelectedRowsGetOneNewRule) {
    select({zeytun, text_of(products[2]["id"])});
    EXPECT_EQ(names(items->sel_products()), (Texts{"Çay", "zeytun yağı"})) << "in the product list's order";
    items->edit();
    ui::Toplevel* dialog = newest_window();
    ASSERT_NE(dialog, nullptr);
    // If edit opened nothing, the newest window could be the list itself, and the typing below
    // would go to the wrong place.
    ASSERT_NE(dialog, items->win);
    type_and_save(dialog, "4", "％  Faiz");
    // Çay had an amount and now has a percentage, so the new rule replaces the old one whatever
    // its kind. Çörək was not selected and keeps 2.5%.
    EXPECT_EQ(shown(), (std::vector<Texts>{{"Çay", "Digər", "1.00 ₼", "4%"},
                                           {"Çörək", "Digər", "1.00 ₼", "2.5%"},
                                           {"zeytun yağı", "Yağlar", "12.40 ₼", "4%"}}));
    EXPECT_TRUE(items->tree->selection().empty());
}

TEST_F(SellerItemsTest, RemovingAsksFirst) {
    select({zeytun, text_of(products[0]["id"])});
    dialogs->answers = {false};
    items->remove();
    EXPECT_EQ(dialogs->questions.at(0),
              "Satıcı bonusu|2 malın xüsusi bonusu silinsin?\n(Bu mallarda yenə ümumi faiz hesablanacaq)");
    EXPECT_EQ(shown().size(), 3u);
    // There is no new select before the second call, so a refusal must leave both the rows and
    // their selection as they were.
    dialogs->answers = {true};
    items->remove();
    EXPECT_EQ(shown(), (std::vector<Texts>{{"Çay", "Digər", "1.00 ₼", "1.50 ₼ / ədəd"}}));
    select({});
    // Earlier questions are cleared so that the check below sees only what this last call asks.
    dialogs->questions.clear();
    items->remove();
    EXPECT_TRUE(dialogs->questions.empty()) << "nothing selected: no question";
}

}  // namespace
}  // namespace varokan::app::sellers_test
