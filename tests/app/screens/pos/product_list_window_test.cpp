// The product list window (F1): its rows and their colours, the search by name, barcode
// and PLU, the category menu, the row limit, walking the rows, adding to the cart with
// the window left open, closing, and its speed with a big catalogue.
#include <chrono>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/option_menu.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

// Each test starts with an open shift and a drawn sale page, but without the window. A test opens
// it through opened(), so goods it adds before that call are already in the first fill.
class ProductList : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    // Ask the till again for each use: the pointer becomes null when the window closes, so one
    // kept across a close must not be used.
    SaleTill::ProductListWin* pl() { return till()._pos_plist(); }
    // Returns only once the search has the keyboard, so key events a test generates afterwards
    // reach it. The checks are EXPECT and not ASSERT because gtest's ASSERT macros need a function
    // returning void.
    SaleTill::ProductListWin& opened() {
        EXPECT_EQ(till()._pos_products_dialog(), KeyAnswer(ui::Flow::Break));
        // The window takes the keyboard 150 ms after it opens; keys go where the focus is.
        EXPECT_TRUE(run_until([&] { return pl() && ui::Tk::get().call({"focus"}) == pl()->search->entry_path(); },
                              3000, 2));
        EXPECT_NE(pl(), nullptr);
        return *pl();
    }
    // Types `text` into the search as a key release does, and lets the refill run.
    void search(const std::string& text) {
        pl()->search->erase("0");
        pl()->search->insert("0", text);
        ui::Event e;
        e.keysym = "a";
        // The handler is called directly, with a plain letter as the key. It does not refill at
        // once, so the wait below lasts the refill delay plus 60 ms; names() read earlier could
        // still show the previous rows.
        till()._plist_on_key(e);
        loop::wait(SaleTill::PLIST_REFILL_MS + 60);
    }
    Texts names() {
        Texts out;
        // Column 0 is the name. The items come in display order, so comparing the result also
        // checks the sorting.
        for (const std::string& iid : pl()->table->items()) out.push_back(pl()->table->values(iid)[0]);
        return out;
    }
    std::string tag_of(const std::string& iid) {
        // Tk gives the tags of a row as one list in text form. Only the two stock tags matter
        // here, and a row with neither gives an empty string.
        const Texts tags = ui::split_list(pl()->table->call("item", {iid, "-tags"}));
        for (const std::string& t : tags)
            if (t == "out" || t == "low") return t;
        return "";
    }
    std::string status() { return text_of(pl()->status); }
    double cart_qty(const std::string& pid) {
        // The cart is searched by product id in its record form. A product without a line counts
        // as 0, so a failed add shows up as a wrong quantity.
        for (const Record& line : to_record(window->cart.lines))
            if (varokan::text_of(line["product"]["id"]) == pid) return line["quantity"].get<double>();
        return 0;
    }
};

TEST_F(ProductList, RowsShowEveryProductSortedByNameWithItsCells) {
    opened();
    EXPECT_EQ(pl()->win->title(), "Mallar");
    // Names in the Azerbaijani alphabet: "ç" right after "c", before "s".
    EXPECT_EQ(names(), (Texts{"Çay Azərçay 100 q", "Çörək", "Süd 1 L"}));
    // The cells in order: name, category, barcode, price with currency, stock with its unit.
    EXPECT_EQ(pl()->table->values(milk), (Texts{"Süd 1 L", "Süd", "4760001000028", "2.35 ₼", "20 ədəd"}));
    EXPECT_EQ(pl()->table->selection(), Texts{tea});  // the first row
    EXPECT_EQ(status(), "3 mal   •   Enter və ya iki klik — səbətə əlavə olunur, pəncərə açıq qalır");
    EXPECT_EQ(pl()->category->get(), "Bütün kateqoriyalar");
    // The entry for all categories comes first and the categories of the goods follow, sorted like
    // the names.
    EXPECT_EQ(pl()->category->values(), (Texts{"Bütün kateqoriyalar", "Çay", "Çörək", "Süd"}));
    // F1 again only raises it.
    ui::Toplevel* win = pl()->win;
    till()._pos_products_dialog();
    EXPECT_EQ(pl()->win, win);
}

TEST_F(ProductList, SearchByNameBarcodeAndPlu) {
    using varokan::testing::add_product_with;
    // This product has a PLU and an empty category, and no barcode is given for it.
    const std::string apple =
        add_product_with(db(), Record{{"name", "Alma Qızıl"}, {"price", 1.9}, {"plu", "0042"}, {"category", ""}},
                         Record{{"stock", 30}});
    opened();
    struct Case {
        std::string typed;
        Texts rows;
    };
    // "SÜD" checks that case is ignored beyond ASCII, and "  çay " that outer blanks are dropped.
    // "000028" is the end of the milk barcode 4760001000028, so part of a barcode is enough. A PLU
    // has to match whole apart from leading zeros: "42" and "0042" find the apple, "4" does not.
    // The case without hits must stay last, as the selection check after the loop relies on it.
    for (const Case& c : {Case{"SÜD", {"Süd 1 L"}},
                          Case{"  çay ", {"Çay Azərçay 100 q"}},
                          Case{"000028", {"Süd 1 L"}},
                          Case{"42", {"Alma Qızıl"}},
                          Case{"0042", {"Alma Qızıl"}},
                          Case{"4", {"Çay Azərçay 100 q", "Çörək", "Süd 1 L"}},  // barcodes only
                          Case{"qəhvə", {}}}) {
        search(c.typed);
        EXPECT_EQ(names(), c.rows) << c.typed;
        // The status begins with the number of hits, so the text before the first blank is
        // compared. This holds for "0" as well.
        EXPECT_EQ(status().substr(0, status().find(' ')), std::to_string(c.rows.size())) << c.typed;
    }
    // The last case left the table empty, so no row may remain selected.
    EXPECT_EQ(pl()->table->selection(), Texts{});
    search("alma");
    // Without a barcode the third cell shows the PLU, with its leading zeros kept even though the
    // search ignores them.
    EXPECT_EQ(pl()->table->values(apple)[2], "PLU 0042");
}

TEST_F(ProductList, CategoryMenuFiltersAtOnceAndOtherHoldsGoodsWithoutOne) {
    opened();
    // The test sets the choice and then calls the fill itself, so the rows can be checked without
    // waiting for the refill delay.
    pl()->category->set("Süd");
    till()._plist_fill();
    EXPECT_EQ(names(), Texts{"Süd 1 L"});
    // The category is still "Süd", so bread is not found by its own name: a row has to pass both
    // the category and the search.
    search("çörək");
    EXPECT_EQ(names(), Texts{});
}

TEST_F(ProductList, SoldOutAndLowGoodsAreColoured) {
    using varokan::testing::add_product_with;
    const std::string out = add_product_with(db(), Record{{"name", "Ayran"}, {"price", 1.0}}, Record{{"stock", 0}});
    // Stock equal to the minimum already counts as low: 5 left with a minimum of 5.
    const std::string low =
        add_product_with(db(), Record{{"name", "Kefir"}, {"price", 1.4}, {"min_stock", 5}}, Record{{"stock", 5}});
    opened();
    EXPECT_EQ(tag_of(out), "out");
    EXPECT_EQ(tag_of(low), "low");
    EXPECT_EQ(tag_of(milk), "");
    // The colours are asked from the tags in Tk, since a row can carry the right tag while the tag
    // itself has no colour.
    EXPECT_EQ(pl()->table->call("tag", {"configure", "out", "-foreground"}), COLOR_RED);
    EXPECT_EQ(pl()->table->call("tag", {"configure", "low", "-foreground"}), COLOR_AMBER);
}

TEST_F(ProductList, UpAndDownWalkTheRowsWithinTheList) {
    opened();
    struct Step {
        int step;
        std::string row;
    };
    // The first row, tea, is selected at the start. One step up stays on tea, two steps down reach
    // plov and milk, a third stays on milk because it is last, and a step up returns to plov. The
    // list does not wrap round.
    for (const Step& s : {Step{-1, tea}, Step{1, plov}, Step{1, milk}, Step{1, milk}, Step{-1, plov}}) {
        EXPECT_EQ(till()._plist_move(s.step), ui::Flow::Break);
        EXPECT_EQ(pl()->table->selection(), Texts{s.row});
    }
    // The bound keys of the search do the same.
    ui::Tk::get().call({"event", "generate", pl()->search->entry_path(), "<Up>"});
    loop::settle();
    EXPECT_EQ(pl()->table->selection(), Texts{tea});
}

TEST_F(ProductList, EnterAddsTheSelectedProductAndTheWindowStaysOpen) {
    opened();  // Çay Azərçay 100 q is the first row
    ui::Tk::get().call({"event", "generate", pl()->search->entry_path(), "<Return>"});
    loop::settle();
    // Enter has added one and the button adds another, which makes the 2.0 below. If either way
    // failed, the quantity would be 1.
    pl()->add_btn->invoke();
    EXPECT_EQ(cart_qty(tea), 2.0);
    ASSERT_NE(pl(), nullptr);
    EXPECT_EQ(status(), "✓  Çay Azərçay 100 q — səbətə əlavə olundu");
    EXPECT_EQ(pl()->status->cget("text_color"), COLOR_EMERALD);
    // The row stays selected after an add, so pressing again adds the same product.
    EXPECT_EQ(pl()->table->selection(), Texts{tea});
    // The green is temporary: after this wait the line is muted again, but its text stays.
    loop::wait(1900);
    EXPECT_EQ(pl()->status->cget("text_color"), window->look()._muted());
    EXPECT_EQ(status(), "✓  Çay Azərçay 100 q — səbətə əlavə olundu");
}

TEST_F(ProductList, AProductGoneSinceTheFillAddsNothing) {
    opened();
    // The product is archived behind the open window and the catalogue reloaded. The table still
    // shows the row from its last fill, so the selected id no longer leads to a product on sale.
    run_sql(db(), "UPDATE products SET archived = 1 WHERE id = ?", {tea});  // the selected row
    db().reload_products();
    pl()->add_btn->invoke();
    EXPECT_TRUE(window->cart.empty());
    // The status still starts with the count from the fill, so no confirmation was shown.
    EXPECT_EQ(status().substr(0, 5), "3 mal");
}

TEST_F(ProductList, EveryWayOfClosingGivesTheSearchBack) {
    // Every round opens the window again, which also shows that a closed window can be reopened.
    for (const std::string how : {"<Escape>", "<F1>", "button", "close box"}) {
        opened();
        if (how == "button")
            pl()->close_btn->invoke();
        else if (how == "close box")
            till()._plist_close();
        else
            ui::Tk::get().call({"event", "generate", pl()->search->entry_path(), how});
        loop::settle();
        EXPECT_EQ(pl(), nullptr) << how;
    }
    // Tk's "focus -lastfor" names the widget that last had the focus within the main window, so
    // the answer does not depend on which window the desktop has active.
    EXPECT_EQ(ui::Tk::get().call({"focus", "-lastfor", "."}), page()->search_entry->entry_path());
}

TEST_F(ProductList, FiftyThousandGoodsStayQuick) {
    // The recursive query makes the goods inside SQLite in one statement. For i = 4999 the row has
    // the name "Mal 4999", stock 1 (4999 % 7) and the 13-digit barcode 9900000004999.
    run_sql(db(),
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
            "INSERT INTO products (id, name, price, stock, barcode, category) "
            "SELECT 'bulk-' || i, 'Mal ' || i, 1.5, i % 7, '99' || printf('%011d', i), 'Kat ' || (i % 40) FROM n");
    db().reload_products();
    const auto t0 = std::chrono::steady_clock::now();
    opened();
    const auto opened_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // The table holds only the limited number of rows, while the status below counts all the hits:
    // 50000 bulk goods and the 3 of the fixture.
    EXPECT_EQ(pl()->table->items().size(), static_cast<size_t>(SaleTill::PLIST_LIMIT));
    EXPECT_EQ(status().substr(0, status().find("   •")),
              "50003 mal — ilk 400-i göstərilir, axtarışı dəqiqləşdirin");
    const auto t1 = std::chrono::steady_clock::now();
    // The fill is called directly, so the refill delay is not part of the measured time. The
    // opening time above does include the wait for the keyboard focus.
    pl()->search->insert("0", "mal 4999");
    till()._plist_fill();
    const auto fill_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t1).count();
    EXPECT_EQ(names().size(), 11u);  // Mal 4999 and Mal 49990..49999
    EXPECT_LT(opened_ms, 1500);
    EXPECT_LT(fill_ms, 500);
}

// A suite name of its own lets a gtest filter run the pictures apart from the checks.
class ProductListPictures : public ProductList {};

TEST_F(ProductListPictures, LightAndDark) {
    using varokan::testing::add_product_with;
    add_product_with(db(), Record{{"name", "Ayran Atena 0.5 L"}, {"price", 1.1}, {"category", "Süd"}}, Record{{"stock", 0}});
    add_product_with(db(), Record{{"name", "Kefir"}, {"price", 1.4}, {"min_stock", 5}, {"category", "Süd"}},
                     Record{{"stock", 3}});
    add_product_with(db(), Record{{"name", "Alma Qızıl"}, {"price", 1.9}, {"plu", "42"}, {"unit", "kq"},
                                  {"category", "Meyvə"}},
                     Record{{"stock", 12.5}});
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        opened();
        for (int i = 0; i < 3; ++i) till()._plist_move(1);  // Süd 1 L: the low row stays amber
        // One product is added so that the confirmation line is in the picture too.
        till()._plist_add();
        loop::wait(200);
        loop::screenshot(std::string("product_list_") + mode, pl()->win->path());
        // The window has to be closed before the next mode, because opening it again would only
        // raise the one already there.
        till()._plist_close();
        loop::settle();
    }
    // The appearance mode is not part of the fixture, so it is set back to light for the tests
    // that follow in the same process.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
