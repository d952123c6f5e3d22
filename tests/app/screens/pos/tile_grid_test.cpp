// The page of tiles: empty states, the paging bar and its edges, the grid cells, the grid
// colour theme, and the signature that decides between rewriting the stock texts in place
// and building the page anew.
#include <functional>

#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "tests/app/screens/pos/tile_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::add_product_with;
using varokan::testing::run_sql;

// A std::string copy of QUICK_TAB, so that it fits the case tables and can be assigned to
// pos_cat_filter through show().
const std::string QUICK(QUICK_TAB);
// label_with() compares the whole text with ==, so a change to this wording on the screen, even to
// a line break, has to be repeated here.
const std::string QUICK_HELP =
    "Tez seçim siyahısı boşdur.\n\nMalı yuxarıda axtarın (və ya \"Hamısı\") və kafelindəki ☆ "
    "ulduza basın —\nmal tez seçimə düşəcək (və ya mala sağ düymə ilə basın).";

// Reads the layout back from Tk itself, so the tests check what the geometry manager holds and not
// what the screen asked for. The helpers go through page()->_grid_body anew at each call, because
// a rebuild replaces that frame.
class TilePages : public TileGrid {
  protected:
    explicit TilePages(std::string geometry = "1366x768") : TileGrid(std::move(geometry)) {}
    // `what` is "columnconfigure" or "rowconfigure". Given an option without a value, Tk answers
    // with the current setting; an index that was never configured answers weight 0 and an empty
    // uniform group.
    std::string grid_opt(const std::string& what, int index, const std::string& option) {
        return ui::Tk::get().call(
            {"grid", what, page()->_grid_body->path(), index, "-" + option});
    }
    // Tk answers with one flat string such as "-column 0 -row 0 -columnspan 1 ...". The space
    // after the key keeps "-row " from matching "-rowspan". The value starts after the dash, the
    // key and the space, and ends before the next " -"; for the last option find() gives npos, and
    // substr() then reads to the end of the string.
    std::string grid_info(ui::Widget* w, const std::string& key) {
        const std::string info = ui::Tk::get().call({"grid", "info", w->path()});
        const auto at = info.find("-" + key + " ");
        if (at == std::string::npos) return "";
        const auto from = at + key.size() + 2;
        return info.substr(from, info.find(" -", from) - from);
    }
    // Columns times rows. _pos_dims must already hold a value, so the tests call this after
    // open().
    int per_page() { return till().grid()._pos_dims->first * till().grid()._pos_dims->second; }
    ui::Label* page_label() {
        // The paging label is recognised only by the " / " in its text, as in "  1 / 2  ", so
        // goods made for these tests must not carry that in their names. Null means that no paging
        // bar was built.
        for (ui::Label* l : all<ui::Label>(page()->_grid_body))
            if (text_of(l).find(" / ") != std::string::npos) return l;
        return nullptr;
    }
};

TEST_F(TilePages, NothingToShowSaysWhy) {
    open();
    struct Case {
        std::string chip, query, text;
    };
    // The help appears only for the quick-pick chip with a blank query. Two spaces count as blank,
    // while "yoxdur" on the same chip turns the answer into the plain "not found" text.
    const Case cases[] = {
        {"Hamısı", "yoxdur", "Məhsul tapılmadı"},
        {"Yoxdur", "", "Məhsul tapılmadı"},
        {QUICK, "", QUICK_HELP},  // no product is starred
        {QUICK, "  ", QUICK_HELP},
        {QUICK, "yoxdur", "Məhsul tapılmadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip + " / " + c.query);
        // The query goes in first, because show() is what redraws the grid with it.
        page()->search_var->set(c.query);
        show(c.chip);
        EXPECT_TRUE(cards().empty());
        ui::Label* empty = label_with(page()->_grid_body, c.text);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(grid_info(empty, "row"), "0");
        // The message spans all the tile columns, so _pos_dims has to be filled even when there is
        // no tile to draw.
        EXPECT_EQ(grid_info(empty, "columnspan"), std::to_string(till().grid()._pos_dims->first));
        EXPECT_EQ(empty->cget("text_color"), window->look()._muted());
        EXPECT_EQ(button(page()->_grid_body, "▶"), nullptr) << "one page: no paging bar";
        EXPECT_TRUE(page()->_grid_stock.empty());
    }
}

TEST_F(TilePages, AFullPageHasNoBarAndOneMoreGoodOpensASecondPage) {
    open();
    // The shop already holds three goods, so this fills one page exactly: with 20 tiles to a page,
    // 17 are added.
    add_many(per_page() - 3);
    show("Hamısı");
    EXPECT_EQ(static_cast<int>(cards().size()), per_page());
    EXPECT_EQ(page_label(), nullptr);
    add_product_with(db(), Record{{"name", "Sonuncu"}, {"price", 1.0}}, Record{{"stock", 2}});
    show("Hamısı");
    ASSERT_NE(page_label(), nullptr);
    EXPECT_EQ(text_of(page_label()), "  1 / 2  ");
    EXPECT_EQ(button(page()->_grid_body, "◀")->cget("state"), "disabled");
    EXPECT_EQ(button(page()->_grid_body, "▶")->cget("state"), "normal");
    button(page()->_grid_body, "▶")->invoke();
    loop::settle();
    EXPECT_EQ(till().grid().pos_page, 1);
    // The second page holds only the added product, and its tile starts again at row 0, column 0
    // instead of going on from the first page's cells.
    ASSERT_EQ(names(), std::vector<std::string>{"Sonuncu"});
    EXPECT_EQ(grid_info(cards()[0], "row"), "0");
    EXPECT_EQ(grid_info(cards()[0], "column"), "0");
    EXPECT_EQ(text_of(page_label()), "  2 / 2  ");
    EXPECT_EQ(button(page()->_grid_body, "◀")->cget("state"), "normal");
    EXPECT_EQ(button(page()->_grid_body, "▶")->cget("state"), "disabled");
    till().grid()._pos_page_move(1);  // a stale forward move from the last page
    EXPECT_EQ(till().grid().pos_page, 1);
    EXPECT_EQ(names(), std::vector<std::string>{"Sonuncu"});
    button(page()->_grid_body, "◀")->invoke();
    loop::settle();
    EXPECT_EQ(till().grid().pos_page, 0);
}

TEST_F(TilePages, TheShownPageIsHeldInsideThePages) {
    add_many(100);
    open();
    // Rounded up: the 100 added goods and the three already there. With 20 tiles to a page this is
    // (103 + 19) / 20 = 6 pages, so asking for page 99 shows index 5.
    const int pages = (103 + per_page() - 1) / per_page();
    struct Case {
        int asked, shown;
    };
    // Too high, below zero and valid. The result is read straight after the refresh with no
    // loop::settle(), so the page must be corrected within that call.
    for (const Case& c : {Case{99, pages - 1}, Case{-4, 0}, Case{1, 1}}) {
        till().grid().pos_page = c.asked;
        till()._refresh_product_grid();
        EXPECT_EQ(till().grid().pos_page, c.shown) << c.asked;
    }
    till().grid().pos_page = pages - 1;
    till()._refresh_product_grid();
    page()->search_var->set("Məhsul 1");  // fewer goods: the last page moves back
    till()._refresh_product_grid();
    // Twelve names contain "Məhsul 1". With 20 tiles to a page that is (12 + 19) / 20 = 1 page, so
    // the shown index falls from the old last page to 0.
    const int left = (12 + per_page() - 1) / per_page();  // Məhsul 1, 10..19, 100
    EXPECT_EQ(till().grid().pos_page, left - 1);
}

// The same helpers in a 1920x1080 window instead of the default 1366x768.
class WideTilePages : public TilePages {
  protected:
    WideTilePages() : TilePages("1920x1080") {}
};

TEST_F(WideTilePages, TheTileColumnsShareTheWidthAndTheBarSitsBelow) {
    // Set before open(), so that the first build already uses the large tiles.
    window->_tile_key = "L";  // at most 5 columns
    add_many(100);
    open();
    const auto [cols, rows] = *till().grid()._pos_dims;
    ASSERT_LE(cols, 5) << "large tiles: at most 5 columns, the others stay empty";
    // The loop goes past the tile columns on purpose: an unused column with weight or in the "pg"
    // group would take a share of the width. Equal weights within one uniform group are what make
    // the tile columns equally wide.
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid_opt("columnconfigure", c, "weight"), c < cols ? "1" : "0") << c;
        EXPECT_EQ(grid_opt("columnconfigure", c, "uniform"), c < cols ? "pg" : "") << c;
    }
    // Rows up to and including index `rows` take no spare height. All of it goes to row rows + 1,
    // where the bar sticks to the bottom edge, so the tiles stay together at the top.
    for (int r = 0; r <= rows; ++r) EXPECT_EQ(grid_opt("rowconfigure", r, "weight"), "0") << r;
    EXPECT_EQ(grid_opt("rowconfigure", rows + 1, "weight"), "1");
    ui::Widget* bar = button(page()->_grid_body, "▶")->parent();
    EXPECT_EQ(grid_info(bar, "row"), std::to_string(rows + 1));
    EXPECT_EQ(grid_info(bar, "sticky"), "s");
    const auto ts = cards();
    EXPECT_NEAR(ts[0]->width(), ts[cols - 1]->width(), 1) << "equal columns";
    // The right edge of the last card in the first row plus a margin of 5 scaled units must meet
    // the right edge of the area; 2 pixels are allowed for rounding.
    EXPECT_NEAR(ts[cols - 1]->root_x() + ts[cols - 1]->width() + ts[0]->px(5),
                page()->_grid_body->root_x() + page()->_grid_body->width(), 2)
        << "the tile columns span the whole area";
}

TEST_F(TilePages, ARedrawCancelsTheDelayedOne) {
    open();
    ui::Tk& tk = ui::Tk::get();
    // A delay of 100 seconds keeps the job from firing by itself during the test, so its
    // disappearance can only come from the redraw.
    till().grid()._grid_job = window->_schedule("_grid_job", 100000, [] {});
    const std::string job = till().grid()._grid_job;
    till()._refresh_product_grid();
    EXPECT_EQ(till().grid()._grid_job, "");
    bool gone = false;
    // Tcl raises an error when `after info` is given an id that is no longer pending, so the
    // exception is the proof of the cancelling.
    try {
        tk.call({"after", "info", job});
    } catch (const std::exception&) {
        gone = true;
    }
    EXPECT_TRUE(gone) << "the delayed redraw is cancelled";
    // An id with no job behind it must not stop the redraw, and the field is cleared all the same.
    till().grid()._grid_job = "after#999999";  // long gone
    till()._refresh_product_grid();
    EXPECT_EQ(till().grid()._grid_job, "");
}

TEST_F(TilePages, AGridThemeColoursTheAreaAndTheTilesOnlyWhileTheyAreDrawn) {
    add_many(100);
    store().set_meta("grid_theme", "A");
    // Dropping the key held in the look makes the theme stored in the shop's settings count at the
    // next build.
    window->look().grid_theme_key.reset();
    open();
    const Record light = cart_pal_map("A", false);
    EXPECT_EQ(page()->_grid_body->cget("fg_color"), light["bg"]);
    EXPECT_EQ(page()->_grid_body->cget("corner_radius"), Record(16));
    EXPECT_EQ(cards()[0]->cget("fg_color"), light["card"]);
    EXPECT_EQ(button(page()->_grid_body, "▶")->cget("fg_color"), light["card"]);
    EXPECT_EQ(text_of(stock_label(plov)), "stok 50");
    EXPECT_EQ(stock_label(plov)->cget("text_color"), light["muted"]);
    // The theme's palette is set on the window's state only during a build. If it stayed there,
    // widgets drawn later elsewhere would take the grid's colours.
    EXPECT_FALSE(window->state.pal) << "the window's palette is back after the build";

    // An unknown key gives an empty palette, and the redraw must also undo what theme A left on
    // the area: its background and its rounded corners.
    window->look().grid_theme_key = "G";  // no such theme
    till()._refresh_product_grid();
    EXPECT_EQ(page()->_grid_body->cget("fg_color"), "transparent");
    EXPECT_EQ(page()->_grid_body->cget("corner_radius"), Record(0));
    EXPECT_EQ(cards()[0]->cget("fg_color"), window->look()._card());
    EXPECT_FALSE(till().grid()._grid_palette());

    window->look().grid_theme_key = "A";
    EXPECT_EQ((*till().grid()._grid_palette())["card"], "#EEF3F9");
    EXPECT_EQ((*till().grid()._grid_palette())["acc"], "#16a34a");
    // The palette follows the appearance mode at the next call, without a redraw in between.
    ui::set_appearance_mode("dark");
    EXPECT_EQ((*till().grid()._grid_palette())["card"], "#141C26");
    EXPECT_EQ((*till().grid()._grid_palette())["acc"], "#34d17a");
    // The mode is set through a free function and not on this test's window, so it is put back for
    // the tests that follow.
    ui::set_appearance_mode("light");
}

// ----- Signature and in-place update -----

class TileUpdates : public TilePages {};

TEST_F(TileUpdates, OnlyStockFiguresAreRewrittenInPlace) {
    open();
    struct Case {
        std::string what;
        std::function<void()> change;
        bool rebuilt;
    };
    // The cases run in this order on one shop and build on each other: "back in stock" needs the 0
    // left by the case before it. Going from 19 to 0.5 stays above zero and only rewrites the
    // text, while reaching 0 or leaving it builds the page anew.
    const Case cases[] = {
        {"stock 20 to 19", [&] { set_product(milk, "stock", 19); }, false},
        {"stock 19 to 0.5", [&] { set_product(milk, "stock", 0.5); }, false},
        {"the last piece sold", [&] { set_product(milk, "stock", 0); }, true},
        {"back in stock", [&] { set_product(milk, "stock", 20); }, true},
        {"price", [&] { set_product(milk, "price", 2.4); }, true},
        {"name", [&] { set_product(milk, "name", "Süd 2 L"); }, true},
        {"category", [&] { set_product(milk, "category", "Qatıq"); }, true},
        {"quick", [&] { set_product(milk, "quick", 1); }, true},
        {"plu", [&] { set_product(milk, "plu", "00042"); }, true},
        {"weighed", [&] { set_product(milk, "weighed", 1); }, true},
        {"picture version", [&] { set_product(milk, "img", 1); }, true},
        {"minimum stock", [&] { set_product(milk, "min_stock", 3); }, true},
        {"nothing", [] {}, false},
        {"negative selling", [&] { store().set_meta("allow_negative_stock", "1"); }, true},
        {"pictures switch", [&] { till().till_state().pos_img_on = true; }, true},
        {"tile size", [&] { window->_tile_key = "L"; }, true},
        {"grid theme", [&] { window->look().grid_theme_key = "B"; }, true},
        {"appearance", [&] { ui::set_appearance_mode("dark"); }, true},
        {"a blank search: the same goods", [&] { page()->search_var->set("  "); }, false},
        {"another product", [&] {
             add_product_with(db(), Record{{"name", "Alma"}, {"price", 1.2}}, Record{{"stock", 3}});
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, because a rebuild in the case before has given the cards new
        // paths.
        const std::vector<std::string> before = card_paths();
        const std::string body = page()->_grid_body->path();
        c.change();
        till()._refresh_product_grid();
        // A build makes a new body frame with a new Tk path, while an update in place keeps the
        // frame. The path therefore tells which of the two happened.
        EXPECT_EQ(page()->_grid_body->path() != body, c.rebuilt);
        if (!c.rebuilt) {
            EXPECT_EQ(card_paths(), before);
        }
    }
    ui::set_appearance_mode("light");
}

TEST_F(TileUpdates, ASaleRedrawsNoTileAndColoursTheStockText) {
    // Done before open(), since a changed minimum would itself force a rebuild. With 20 in stock
    // and a minimum of 19, selling one piece brings the stock exactly to the limit.
    set_product(milk, "min_stock", 19);
    open();
    const std::vector<std::string> before = card_paths();
    // Kept to compare the pointer after the sale: the same label object must still be registered
    // for a product that was not sold.
    ui::Label* plov_stock = stock_label(plov);
    ASSERT_EQ(text_of(stock_label(milk)), "stok 20");
    EXPECT_EQ(stock_label(milk)->cget("text_color"), window->look()._muted());
    ASSERT_TRUE(till()._add_to_cart(milk));
    till().checkout()._record_sale(window->access()._my_shift(), std::string("Nağd"));
    till()._after_sale();
    loop::settle();
    EXPECT_EQ(card_paths(), before) << "no tile destroyed or made";
    EXPECT_EQ(stock_label(plov), plov_stock);
    EXPECT_EQ(text_of(stock_label(milk)), "stok 19");
    EXPECT_EQ(stock_label(milk)->cget("text_color"), COLOR_AMBER) << "down to its minimum";
    EXPECT_EQ(text_of(stock_label(plov)), "stok 50");
    // 20 is above the minimum of 19 again, so the text must lose its amber colour, still without a
    // new tile.
    set_product(milk, "stock", 20);  // a return
    till()._refresh_product_grid();
    EXPECT_EQ(card_paths(), before);
    EXPECT_EQ(stock_label(milk)->cget("text_color"), window->look()._muted());
}

TEST_F(TileUpdates, UnderAGridThemeTheInPlaceColoursAreTheThemes) {
    store().set_meta("grid_theme", "D");
    window->look().grid_theme_key.reset();
    set_product(milk, "min_stock", 19);
    // The stock equals the minimum, so the first build already shows amber; the warning colour is
    // the same under a theme.
    set_product(milk, "stock", 19);
    open();
    const std::vector<std::string> before = card_paths();
    EXPECT_EQ(stock_label(milk)->cget("text_color"), COLOR_AMBER);
    set_product(milk, "stock", 25);
    till()._refresh_product_grid();
    EXPECT_EQ(card_paths(), before);
    // The in-place update runs outside a build, so it must bring in the theme's palette itself to
    // find this grey, and take it off again, as the next check demands.
    EXPECT_EQ(stock_label(milk)->cget("text_color"), cart_pal_map("D", false)["muted"]);
    EXPECT_FALSE(window->state.pal);
}

TEST_F(TileUpdates, ANewSearchWithTheSameGoodsStaysAndKeepsTheText) {
    open();
    page()->search_var->set("ç");
    till()._refresh_product_grid();
    const std::vector<std::string> before = card_paths();
    ASSERT_EQ(before.size(), 2u);  // Çörək and Çay
    // Spaces and letter case do not change which goods match, so the signature stays the same and
    // the cards survive.
    page()->search_var->set(" Ç ");
    till()._refresh_product_grid();
    EXPECT_EQ(card_paths(), before);
    // The in-place path must still record the new query, trimmed but with its letter case kept.
    EXPECT_EQ(till().grid()._grid_query, "Ç");
}

TEST_F(TileUpdates, WhatTheInPlaceUpdateDeclines) {
    add_many(100);
    open();
    ui::Frame* body = page()->_grid_body;
    // The starting point: with nothing changed the update is accepted, so each refusal below comes
    // from the one thing altered just before it.
    EXPECT_TRUE(till().grid()._grid_update_inplace(body));
    const std::string sig = page()->_grid_sig;
    const size_t labels = page()->_grid_stock.size();
    EXPECT_EQ(page()->_grid_sig, sig);
    EXPECT_EQ(page()->_grid_stock.size(), labels);
    EXPECT_FALSE(till().grid()._grid_update_inplace(nullptr));
    EXPECT_FALSE(till().grid()._grid_update_inplace(page()->product_area->make<ui::Frame>()))
        << "an area without tiles";
    // Page 99 has to be moved back, which means other goods on the page, and that needs a build.
    // The index is put back to 0 before the next check.
    till().grid().pos_page = 99;
    EXPECT_FALSE(till().grid()._grid_update_inplace(body)) << "a page that must move";
    till().grid().pos_page = 0;
    page()->_grid_stock.erase(plov);
    EXPECT_FALSE(till().grid()._grid_update_inplace(body)) << "a tile without its stock label";
    page()->_grid_stock.clear();
    EXPECT_FALSE(till().grid()._grid_update_inplace(body)) << "nothing registered";

    // The page beyond the last after goods went elsewhere: the build moves back.
    till()._refresh_product_grid();
    till().grid().pos_page = 1;
    till()._refresh_product_grid();
    // The bulk goods have ids "m1" to "m100". Archiving them leaves the three first goods, which
    // fit one page, so index 1 has to become 0.
    run_sql(db(), "UPDATE products SET archived = 1 WHERE id LIKE 'm%'");
    db().reload_products();
    till()._refresh_product_grid();
    EXPECT_EQ(till().grid().pos_page, 0);
    EXPECT_EQ(cards().size(), 3u);

    // A page without goods registers no stock label: every redraw builds it.
    page()->search_var->set("yoxdur");
    till()._refresh_product_grid();
    const std::string empty = page()->_grid_body->path();
    till()._refresh_product_grid();
    // Two redraws with the same query and the same empty result still give two different body
    // frames.
    EXPECT_NE(page()->_grid_body->path(), empty);
}

}  // namespace
}  // namespace varokan::app::pos_test
