// The product column of the sale screen: the starting chip, the chips, the page of tiles
// that fits the product area in every layout, window and tile size, the redraw on resize
// and in place, the pictures switch, finger drags, the sash in both directions and the
// selection of goods for a page out of a large list.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "app/kits/cards.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/birthday_banner.h"
#include "store/clock.h"
#include "ui/label.h"
#include "app/screens/pos/tile_page.h"
#include "net/network_config.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/segmented_button.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::add_product_with;
using varokan::testing::run_sql;

// ----- The goods of a page, without a window -----

Records goods(int n) {
    // Even i makes a "Çörək" and odd i a "Süd", so an even n splits equally between the two
    // categories. Good 12, for example, is "Çörək 12" with barcode 4760010012. The totals and
    // positions expected in the tests below are counted from this pattern.
    Records out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            Record{{"id", "p" + std::to_string(i)},
                   {"name", i % 2 ? "Süd " + std::to_string(i) : "Çörək " + std::to_string(i)},
                   {"category", i % 2 ? "Süd" : "Çörək"},
                   {"barcode", "47600" + std::to_string(10000 + i)},
                   {"quick", i % 10 == 0 ? 1 : 0}});
    return out;
}

TEST(TilePage, ChipAndSearchSelectTheGoods) {
    const Records list = goods(40);
    struct Case {
        std::string chip, query;
        int total;
    };
    // Worked totals for 40 goods: barcodes run from 4760010000 to 4760010039, so "476001" begins
    // all of them, while "4760010012" fits good 12 alone. "Süd" as a chip or as a search gives the
    // 20 odd goods.
    const Case cases[] = {
        {"Hamısı", "", 40},
        {"Hamısı", "   ", 40},            // blank is no search
        {std::string(QUICK_TAB), "", 4},  // 0, 10, 20, 30
        {"Süd", "", 20},
        {"Yoxdur", "", 0},
        {"Hamısı", "süd", 20},
        {"Hamısı", "SÜD 1", 6},               // 1, 11, 13 ... 19: folded, substring
        {"Çörək", "süd", 0},                  // a category chip narrows the search
        {std::string(QUICK_TAB), "süd", 20},  // the quick-pick chip searches everything
        {"Hamısı", "4760010012", 1},          // a barcode's beginning
        {"Hamısı", "476001", 40},
    };
    for (const Case& c : cases) {
        // The page size of 100 is larger than the list, so the page has to hold the whole
        // selection and its item count must equal the total.
        const TilePage page = tile_page(list, TileFilter{c.chip, c.query}, 0, 100);
        EXPECT_EQ(page.total, c.total) << c.chip << " / " << c.query;
        EXPECT_EQ(static_cast<int>(page.items.size()), c.total) << c.chip << " / " << c.query;
    }
}

TEST(TilePage, PagesAreCutFromTheSelectionAndTheLastPageHolds) {
    const Records list = goods(25);
    struct Case {
        int asked, size, page, pages, first, count;
    };
    // With 25 goods and 10 to a page there are three pages, the last starting at index 20 with 5
    // goods. A page number outside 0..2 is clamped to the nearer end, and size 0 gives 25 pages of
    // one good.
    const Case cases[] = {
        {0, 10, 0, 3, 0, 10},  {2, 10, 2, 3, 20, 5},
        {7, 10, 2, 3, 20, 5},  // past the end: the last
        {-3, 10, 0, 3, 0, 10}, {0, 25, 0, 1, 0, 25},
        {0, 0, 0, 25, 0, 1},  // size 0 counts as 1
    };
    for (const Case& c : cases) {
        const TilePage page = tile_page(list, TileFilter{"Hamısı", ""}, c.asked, c.size);
        EXPECT_EQ(page.page, c.page) << c.asked << "/" << c.size;
        EXPECT_EQ(page.pages, c.pages) << c.asked << "/" << c.size;
        ASSERT_EQ(static_cast<int>(page.items.size()), c.count) << c.asked << "/" << c.size;
        // The items are pointers into the list that was passed in, so the comparison is by
        // address, and a page may be used no longer than that list lives unchanged.
        EXPECT_EQ(page.items.front(), &list[c.first]) << "the list's own records, not copies";
    }
    // Page 1 of size 5 skips the milks at 1, 3, 5, 7 and 9 and therefore begins at index 11. Pages
    // are counted within the selection, not within the full list.
    const TilePage milk = tile_page(list, TileFilter{"Süd", ""}, 1, 5);
    ASSERT_EQ(milk.items.size(), 5u);
    EXPECT_EQ(milk.items.front(), &list[11]);  // the sixth milk
    // An empty selection still counts as one page, number 0, although page 3 was asked for. A
    // caller can show "page + 1 of pages" without a special case for zero.
    const TilePage empty = tile_page(list, TileFilter{"Yoxdur", ""}, 3, 5);
    EXPECT_EQ(empty.pages, 1);
    EXPECT_EQ(empty.page, 0);
    EXPECT_TRUE(empty.items.empty());
    // This range covers goods 1 to 9, leaving out good 0 and stopping before good 10, the nearest
    // quick picks on either side.
    EXPECT_FALSE(has_quick_pick(Records(list.begin() + 1, list.begin() + 10)));
    EXPECT_TRUE(has_quick_pick(list));
}

TEST(TilePage, FiftyThousandGoodsGiveAPageQuickly) {
    const Records list = goods(50000);
    const auto start = std::chrono::steady_clock::now();
    // Page 1999 of 25 starts at 49975 and ends exactly at the last good, so the cut is made at the
    // far end of the list. The category page, 500, starts at the 12501st of 25000 milks.
    const TilePage all = tile_page(list, TileFilter{"Hamısı", ""}, 1999, 25);
    const TilePage cat = tile_page(list, TileFilter{"Süd", ""}, 500, 25);
    const TilePage found = tile_page(list, TileFilter{"Hamısı", "süd 4999"}, 0, 25);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(all.items.size(), 25u);
    EXPECT_EQ(all.items.back(), &list.back());
    EXPECT_EQ(cat.total, 25000);
    EXPECT_EQ(found.total, 6);  // "Süd" are the odd ones: 4999 and 49991, 49993 ... 49999
    // The limit covers three selections together. The list is built before the clock starts, so
    // the cost of making 50000 records does not count.
    EXPECT_LT(ms, 1500.0);
}

// ----- The product column in the window -----

class ProductArea : public PosTest {
  protected:
    explicit ProductArea(std::string geometry = "1366x768") : PosTest(std::move(geometry)) {}
    // The layout is chosen before the page is opened, so the first build already uses it. Settling
    // the loop afterwards lets the pending layout events run, and the grid is then drawn for the
    // real size of the area.
    void open(const std::string& layout = "") {
        set_layout(layout);
        open_shift();
        open_pos();
        loop::settle();
    }
    // The product tiles: the cards of the page, in building order.
    std::vector<ui::Frame*> tiles() {
        // Before the page or its grid exists the answer is an empty list, so a test can ask for
        // tiles at any moment.
        if (!page() || !page()->_grid_body) return {};
        std::vector<ui::Frame*> out;
        // Tiles are told from the other children of the grid body by their corner radius of 14. A
        // change of that radius in the tile code has to be repeated here, otherwise the tests see
        // no tiles.
        for (const auto& child : page()->_grid_body->children())
            if (auto* t = dynamic_cast<ui::Frame*>(child.get()))
                if (t->cget("corner_radius") == Record(14)) out.push_back(t);
        return out;
    }
    // A tile's name: its label anchored at the top left.
    static ui::Label* name_of(ui::Frame* tile) {
        // Only direct children are searched, and the first label with the "nw" anchor wins. The
        // result is null when a tile has no such label.
        for (const auto& child : tile->children())
            if (auto* l = dynamic_cast<ui::Label*>(child.get()))
                if (l->cget("anchor") == Record("nw")) return l;
        return nullptr;
    }
    std::vector<std::string> tile_names() {
        std::vector<std::string> out;
        for (ui::Frame* t : tiles()) out.push_back(name_of(t)->cget("text").get<std::string>());
        return out;
    }
    ui::Button* chip(const std::string& name) { return button(page()->pos_chips_frame, name); }
    // Reads one option out of Tk's answer, a flat text of "-key value" pairs. The value runs from
    // behind the key to the next " -" or to the end, and braces around a list are removed: "-padx
    // {4 0} -pady 0" gives "4 0" for padx. An option that is not listed gives an empty text.
    std::string grid_info(ui::Widget* w, const std::string& key) {
        const std::string info = ui::Tk::get().call({"grid", "info", w->path()});
        const auto at = info.find("-" + key + " ");
        if (at == std::string::npos) return "";
        const auto from = at + key.size() + 2;
        std::string value = info.substr(from, info.find(" -", from) - from);
        if (!value.empty() && value.front() == '{') value = value.substr(1, value.size() - 2);
        return value;
    }
    // Adds `n` goods in one statement (named "Məhsul 1"...) and reloads the product list.
    void add_many(int n, const std::string& category = "Bakaleya") {
        // The recursive query counts from 1 to n, giving ids "m1", "m2" and so on, so a second
        // call in the same test would repeat the ids. Its starting row is made before the limit is
        // tested, so n should be at least 1. Every ninth good gets stock 0.
        run_sql(db(),
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO products (id, name, category, price, stock) "
                "SELECT 'm' || i, 'Məhsul ' || i, ?, 1 + i % 50, i % 9 FROM n",
                {n, category});
        // The rows went straight into the table, past the store, so the product list held in
        // memory has to be loaded again before the screen can show them.
        db().reload_products();
    }
};

TEST_F(ProductArea, TheStartingChipFollowsQuickPickAndTheCategorySetting) {
    struct Case {
        bool quick;
        Record pos_cats;
        std::string chip;
        std::vector<std::string> chips;
    };
    // The categories in byte order, as the test sorts them.
    const std::vector<std::string> every = {std::string(QUICK_TAB), "Hamısı", "Süd", "Çay",
                                            "Çörək"};
    // The quick flag decides the starting chip only while the category chips are switched on. With
    // the setting missing or "0" there is a single chip, the quick-pick one, and it is the
    // starting chip even when no product is a quick pick.
    const Case cases[] = {
        {false, "1", "Hamısı", every},
        {true, "1", std::string(QUICK_TAB), every},
        {true, nullptr, std::string(QUICK_TAB), {std::string(QUICK_TAB)}},
        {false, nullptr, std::string(QUICK_TAB), {std::string(QUICK_TAB)}},
        {false, "0", std::string(QUICK_TAB), {std::string(QUICK_TAB)}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos_cats.dump() + (c.quick ? " quick" : ""));
        run_sql(db(), "UPDATE products SET quick = ? WHERE id = ?", {c.quick ? 1 : 0, milk});
        db().reload_products();
        // A null stands for a setting that was never stored, so the row is deleted instead of
        // being written with an empty value.
        if (c.pos_cats.is_null())
            run_sql(db(), "DELETE FROM meta WHERE key = 'pos_cats'");
        else
            store().set_meta("pos_cats", c.pos_cats);
        // Dropping the cached views makes the next opening build the page again. The starting chip
        // is checked on that new page, not on the one left from the previous case.
        window->_invalidate_views();
        open_pos();
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(till().pos_cat_filter, c.chip);
        std::vector<std::string> shown;
        for (ui::Button* b : all<ui::Button>(page()->pos_chips_frame))
            shown.push_back(b->cget("text").get<std::string>());
        // The first two chips have fixed places and are compared as they stand. The order of the
        // categories behind them is not part of this test, so they are sorted bytewise: "Süd"
        // precedes "Çay" because S is a single ASCII byte and Ç starts with a higher one.
        if (shown.size() > 2) std::sort(shown.begin() + 2, shown.end());
        EXPECT_EQ(shown, c.chips);
        EXPECT_EQ(till()._pos_cat_list.size(), c.chips.size());
        EXPECT_EQ(till().grid().pos_page, 0);
    }
}

TEST_F(ProductArea, AChipSelectsTheGoodsAndTheSearchNarrowsThem) {
    store().set_meta("pos_cats", "1");
    open();
    EXPECT_EQ(tile_names().size(), 3u);
    ASSERT_NE(chip("Süd"), nullptr);
    chip("Süd")->invoke();
    loop::settle();
    EXPECT_EQ(till().pos_cat_filter, "Süd");
    EXPECT_EQ(tile_names(), std::vector<std::string>{"Süd 1 L"});
    // The chosen chip is recognised by its emerald fill, and the "Hamısı" chip must have lost that
    // fill at the same time.
    EXPECT_EQ(chip("Süd")->cget("fg_color"), COLOR_EMERALD);
    EXPECT_NE(chip("Hamısı")->cget("fg_color"), COLOR_EMERALD);
    // Going back to "Hamısı" first matters, because a search is narrowed by the chosen category:
    // under "Süd" the text "çay" would find nothing.
    chip("Hamısı")->invoke();
    page()->search_var->set("çay");
    till()._refresh_product_grid();
    loop::settle();
    EXPECT_EQ(tile_names(), std::vector<std::string>{"Çay Azərçay 100 q"});
    page()->search_var->set("yoxdur");
    till()._refresh_product_grid();
    loop::settle();
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(button(page()->_grid_body, "◀"), nullptr) << "one page: no page buttons";
    // With no goods found, the first label in the grid body is the message that takes the place of
    // the tiles.
    EXPECT_EQ(all<ui::Label>(page()->_grid_body).front()->cget("text"), "Məhsul tapılmadı");
}

TEST_F(ProductArea, ANewCategoryBringsItsChipAtTheNextSync) {
    store().set_meta("pos_cats", "1");
    open();
    // The address of the first chip serves as a mark: if the sync had rebuilt the row, another
    // widget would stand in its place.
    ui::Widget* first = page()->pos_chips_frame->children().front().get();
    till()._pos_chips_sync();  // nothing new: the chips stay
    EXPECT_EQ(page()->pos_chips_frame->children().front().get(), first);
    add_product_with(db(), Record{{"name", "Alma"}, {"price", 1.2}, {"category", "Meyvə"}},
                     Record{{"stock", 3}});
    till()._pos_chips_sync();
    loop::settle();
    EXPECT_NE(chip("Meyvə"), nullptr);
}

TEST_F(ProductArea, ATileShowsNamePriceAndStockAndAClickPicksIt) {
    store().set_meta("pos_cats", "1");
    // The tea is sold out before the page opens, so one of the three tiles has to show the
    // sold-out text where the others show a stock number.
    run_sql(db(), "UPDATE products SET stock = 0 WHERE id = ?", {tea});
    db().reload_products();
    open();
    auto ts = tiles();
    ASSERT_EQ(ts.size(), 3u);
    // Each tile's texts in building order: category, stock, price, name, star.
    std::map<std::string, std::vector<std::string>> texts;
    // Labels are taken by position, so text 1 is the stock and text 2 the price. A label added to
    // the tile ahead of these shifts the indexes used below.
    for (ui::Frame* t : ts) {
        std::vector<std::string> line;
        for (auto* l : all<ui::Label>(t)) line.push_back(l->cget("text").get<std::string>());
        texts[name_of(t)->cget("text").get<std::string>()] = line;
    }
    EXPECT_EQ(texts["Çörək"][2], fmt_money(0.8));
    EXPECT_EQ(texts["Çörək"][1], "stok 50");
    EXPECT_EQ(texts["Çay Azərçay 100 q"][1], "Tükənib");
    // The search leaves a single tile, which makes the target of the click certain, and its text
    // is also what the pick is expected to keep.
    page()->search_var->set("süd");
    till()._refresh_product_grid();
    loop::settle();
    ASSERT_EQ(tiles().size(), 1u);
    ui::Tk& tk = ui::Tk::get();
    ui::Widget* name = name_of(tiles()[0]);
    // A pick is the release of the button over the tile, bound by the tile picking.
    ASSERT_FALSE(tk.call({"bind", tiles()[0]->path(), "<ButtonRelease-1>"}).empty() &&
                 tk.call({"bind", name->path(), "<ButtonRelease-1>"}).empty())
        << "the tile takes no click";
    // The events go to the name label and not to the tile's frame, because a pointer over the text
    // hits the label. Press and release happen at the same point, so the gesture has no movement
    // that could count as a drag.
    tk.call({"event", "generate", name->path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
    tk.call({"event", "generate", name->path(), "<ButtonRelease-1>", "-x", 5, "-y", 5});
    loop::settle();
    // The pick is recognised by the search text it leaves in the scan part, not by a line in the
    // cart.
    EXPECT_EQ(till().scan()._pos_kept_q, "süd");
}

TEST_F(ProductArea, AStockChangeIsWrittenIntoTheTilesInPlace) {
    open();
    till().pos_cat_filter = "Hamısı";
    till()._refresh_product_grid();
    // A rebuilt grid body is a new widget with a new Tk path. Comparing paths therefore tells a
    // rebuild from a change written into the existing tiles.
    const std::string body = page()->_grid_body->path();
    ASSERT_EQ(page()->_grid_stock.size(), 3u);
    // Stock alone changes here, and the text must appear in the label remembered in _grid_stock
    // for this product while the body stays the same.
    run_sql(db(), "UPDATE products SET stock = 7 WHERE id = ?", {plov});
    db().reload_products();
    till()._refresh_product_grid();
    EXPECT_EQ(page()->_grid_body->path(), body) << "same structure: no rebuild";
    for (const auto& [pid, stock] : page()->_grid_stock)
        if (pid == plov) {
            EXPECT_EQ(stock.label->cget("text"), "stok 7");
        }
    // The price belongs to what decides a rebuild, unlike the stock, so this refresh must replace
    // the body. The new price is then read from the first tile, label 2.
    run_sql(db(), "UPDATE products SET price = 0.9 WHERE id = ?", {plov});
    db().reload_products();
    till()._refresh_product_grid();
    EXPECT_NE(page()->_grid_body->path(), body) << "a new price: rebuilt";
    EXPECT_EQ(all<ui::Label>(tiles()[0])[2]->cget("text"), fmt_money(0.9));
    const std::string repriced = page()->_grid_body->path();
    add_product_with(db(), Record{{"name", "Alma"}, {"price", 1.2}}, Record{{"stock", 3}});
    till()._refresh_product_grid();
    EXPECT_NE(page()->_grid_body->path(), repriced) << "another product on the page: rebuilt";
    EXPECT_EQ(tiles().size(), 4u);
}

TEST_F(ProductArea, AResizeRedrawsOnlyWhenColumnsOrRowsChange) {
    open();
    ASSERT_NE(page()->_grid_body, nullptr);
    const std::string body = page()->_grid_body->path();
    ASSERT_TRUE(till().grid()._pos_dims);
    EXPECT_EQ(*till().grid()._pos_dims, till().grid()._pos_grid_size())
        << "the Configure after the layout drew the real size";
    till().grid()._pos_resize();
    EXPECT_EQ(page()->_grid_body->path(), body) << "the same columns and rows: the tiles stay";
    const auto medium = *till().grid()._pos_dims;
    // The key is set directly, without the selector's method, so nothing has been redrawn yet and
    // the stored dimensions are out of date. The redraw that follows can only come from
    // _pos_resize.
    window->_tile_key = "S";  // smaller tiles: more of them fit
    ASSERT_NE(till().grid()._pos_grid_size(), medium);
    till().grid()._pos_resize();
    EXPECT_NE(page()->_grid_body->path(), body);
    EXPECT_EQ(*till().grid()._pos_dims, till().grid()._pos_grid_size());
    window->_navigate("blank");
    loop::settle();
    // The pair {1, 1} is a marker that differs from the size of the real grid. If the resize did
    // any work while another screen is shown, it would overwrite the marker.
    till().grid()._pos_dims = std::pair{1, 1};
    till().grid()._pos_resize();  // another screen is shown: nothing
    EXPECT_EQ(*till().grid()._pos_dims, (std::pair{1, 1}));
}

TEST_F(ProductArea, TheTileSizeSelectorChangesTheGridAndIsKeptForThisComputer) {
    // Enough goods are added to fill a page even with the small tiles. The later check that the
    // tile count equals columns times rows depends on a full page.
    add_many(120);
    store().set_meta("pos_cats", "1");
    open();
    ASSERT_EQ(window->_tile_key, "M");
    const auto medium = *till().grid()._pos_dims;
    auto* sizes = all<ui::SegmentedButton>(page()->pos_chips_frame).front();
    EXPECT_EQ(sizes->get(), "Orta");
    till().grid()._pos_set_tile_size("S");
    loop::settle();
    EXPECT_EQ(window->_tile_key, "S");
    // The choice is read back from the configuration on disk, which shows that it was saved and
    // not just held in the window.
    EXPECT_EQ(net::cfg_text(net::load_config(), "tile_size"), "S");
    // Smaller tiles must raise the number of places on a page, so the product of columns and rows
    // is compared and not either of them alone.
    EXPECT_GT(till().grid()._pos_dims->first * till().grid()._pos_dims->second, medium.first * medium.second);
    EXPECT_EQ(static_cast<int>(tiles().size()), till().grid()._pos_dims->first * till().grid()._pos_dims->second);
    till().grid()._pos_set_tile_size("XL");  // no such size: the medium one
    EXPECT_EQ(window->_tile_key, "M");
}

TEST_F(ProductArea, AnUnreadableNetworkFileIsNotOverwrittenByTheTileSize) {
    open();
    const std::string broken = "{\"server\": \"192.168.1.5\", ";  // cut off half way
    // The stream is a temporary that closes at the end of the statement, so the broken text is
    // fully on disk before the tile size is changed.
    std::ofstream(dir.path() / "network.json") << broken;
    till().grid()._pos_set_tile_size("L");
    EXPECT_EQ(window->_tile_key, "L") << "kept for this run";
    std::ifstream in(dir.path() / "network.json");
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file must be byte for byte what it was. Writing a new configuration over one that cannot
    // be parsed would lose the server address in it.
    EXPECT_EQ(now, broken);
    // As soon as the file parses again, even as an empty object, the next choice is saved as
    // usual.
    std::ofstream(dir.path() / "network.json") << "{}";
    till().grid()._pos_set_tile_size("S");
    EXPECT_EQ(net::cfg_text(net::load_config(), "tile_size"), "S");
}

TEST_F(ProductArea, TheNetworkFileChoosesTheTileSizeAndAStrangeKeyIsMedium) {
    std::ofstream(dir.path() / "network.json") << Record{{"tile_size", "L"}}.dump();
    // No page is open here: the first request for the tile reads the key from the file, and "L" is
    // 260 wide.
    EXPECT_EQ(till().grid()._tile().w, 260);
    // Clearing the kept key makes the next request go back to the file. Without this the answer
    // would still be the large tile.
    window->_tile_key.reset();
    std::ofstream(dir.path() / "network.json") << Record{{"tile_size", "XXL"}}.dump();
    EXPECT_EQ(till().grid()._tile().w, 200);
    std::ofstream(dir.path() / "network.json") << Record{{"tile_size", "S"}}.dump();
    // The file now says "S", but the key was not cleared this time, so the medium tile settled on
    // in the previous step is still used.
    EXPECT_EQ(till().grid()._tile().w, 200) << "read once";
}

TEST_F(ProductArea, PagesTurnWithTheirButtons) {
    add_many(200);
    open();
    till().pos_cat_filter = "Hamısı";
    till()._refresh_product_grid();
    const int per_page = till().grid()._pos_dims->first * till().grid()._pos_dims->second;
    ASSERT_EQ(static_cast<int>(tiles().size()), per_page);
    ASSERT_NE(button(page()->_grid_body, "▶"), nullptr);
    button(page()->_grid_body, "▶")->invoke();
    loop::settle();
    EXPECT_EQ(till().grid().pos_page, 1);
    // The three goods of the fixture come first, so page 0 holds per_page - 3 of the added ones.
    // With 20 tiles to a page that is 17, and page 1 opens with "Məhsul 18".
    EXPECT_EQ(tile_names().front(),
              "Məhsul " + std::to_string(per_page - 3 + 1));  // three goods before
    button(page()->_grid_body, "◀")->invoke();
    loop::settle();
    EXPECT_EQ(till().grid().pos_page, 0);
}

TEST_F(ProductArea, FiftyThousandGoodsBuildOnlyThePagesTiles) {
    add_many(50000);
    open();
    till().pos_cat_filter = "Hamısı";
    // The clock starts after the page is open and covers two refreshes, the full list and the
    // search, so the time is that of selecting goods and building tiles.
    const auto start = std::chrono::steady_clock::now();
    till()._refresh_product_grid();
    page()->search_var->set("Məhsul 4999");
    till()._refresh_product_grid();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto [cols, rows] = *till().grid()._pos_dims;
    // Eleven names contain the searched text, and the page shows fewer if the grid has fewer
    // places.
    EXPECT_EQ(static_cast<int>(tiles().size()),
              std::min(11, cols * rows));  // 4999 and 49990..49999
    EXPECT_LT(ms, 3000.0);
    // The widget count under the product area has to stay small whatever the length of the list,
    // because a widget for each product would make the screen unusable with 50000 goods.
    EXPECT_LT(all<ui::Widget>(page()->product_area).size(), 100u);
}

TEST_F(ProductArea, ThePicturesSwitchIsReadOnceAndForcesARebuild) {
    store().set_meta("prod_images", "1");
    open();
    EXPECT_TRUE(till().grid()._pos_images());
    EXPECT_EQ(till().till_state().pos_img_on, true);
    // Changing the stored setting alone has no effect on a running till, since the first answer is
    // kept in pos_img_on. Whoever changes the setting must also update or clear that value.
    store().set_meta("prod_images", "0");
    EXPECT_TRUE(till().grid()._pos_images()) << "answered from the kept value";
    const std::string body = page()->_grid_body->path();
    till().till_state().pos_img_on = false;  // what the settings page does
    // No product has changed, so the rebuild shows that the switch itself is part of what the grid
    // compares before it keeps its tiles.
    till()._refresh_product_grid();
    EXPECT_NE(page()->_grid_body->path(), body);
    EXPECT_FALSE(till().grid()._pos_images());
    for (const Record& v : {Record("yes"), Record("true"), Record("")}) {
        // Clearing the kept value makes each pass read the setting again. Words such as "yes" and
        // "true" count as off, in contrast to the "1" used above.
        till().till_state().pos_img_on.reset();
        store().set_meta("prod_images", v);
        EXPECT_FALSE(till().grid()._pos_images()) << v.dump();
    }
}

TEST_F(ProductArea, AFingerDragMarksThePressAsADragFromSixPixels) {
    open();
    ui::Event e;
    struct Step {
        int y;
        bool dragged;
    };
    e.y_root = 100;
    till().grid()._touch_press(e);
    // From the press at 100 the pointer moves 5 px, which is still a tap, then 7 px, which is a
    // drag. The last step, 10 px away, keeps the mark.
    for (const Step& s : {Step{95, false}, Step{93, true}, Step{90, true}}) {
        e.y_root = s.y;
        till().grid()._touch_move(e);
        EXPECT_EQ(till().grid()._touch_dragged(), s.dragged) << s.y;
    }
    // A new press starts a new gesture and clears the mark. Otherwise the next tap after a scroll
    // would be taken for a drag.
    till().grid()._touch_press(e);
    EXPECT_FALSE(till().grid()._touch_dragged());
}

TEST_F(ProductArea, TheColumnsGapFacesTheSash) {
    // Tk reads "4 0" as 4 px on the left and none on the right. The gap is thus on the left where
    // the products lie right of the sash, and on the right in the "col" and "dock" layouts.
    for (const auto& [layout, padx] : std::vector<std::pair<std::string, std::string>>{
             {"", "4 0"}, {"col", "0 4"}, {"dock", "0 4"}, {"big", "4 0"}}) {
        SCOPED_TRACE(layout);
        window->_invalidate_views();
        set_layout(layout);
        // The shift is opened in the first pass only, as the same till serves all four layouts.
        if (layout.empty()) open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(grid_info(page()->_pos_bday_host, "padx"), padx);
        EXPECT_EQ(grid_info(page()->pos_sash, "padx"), "3");
        EXPECT_EQ(grid_info(page()->pos_sash, "sticky"), "ns");
    }
}

TEST_F(ProductArea, TheSashTurnsGreenUnderThePointerAndBackToTheBorderOfTheTheme) {
    open();
    ui::Widget* sash = page()->pos_sash;
    ui::Tk& tk = ui::Tk::get();
    tk.call({"event", "generate", sash->path(), "<Enter>"});
    EXPECT_EQ(sash->cget("fg_color"), COLOR_EMERALD);
    // The theme changes while the pointer is over the sash. The colour on leaving must therefore
    // be looked up at that moment; one remembered on entering would be the light border.
    ui::set_appearance_mode("dark");
    tk.call({"event", "generate", sash->path(), "<Leave>"});
    EXPECT_EQ(sash->cget("fg_color"), window->look()._border());
    // The appearance mode is set through a free function and not on the fixture's window, so the
    // test puts the light mode back for those that follow.
    ui::set_appearance_mode("light");
}

TEST_F(ProductArea, ClosedBirthdayCardsStayClosedWhenThePageIsBuiltAgain) {
    open();
    ui::Widget* column = page()->_pos_bday_host;
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column, page()->product_area->parent());
    // The closed cards are remembered in the till and not in the page, which is why the set
    // outlives the page dropped by the theme switch.
    till()._pos_bday_hidden.insert("c-17");
    window->_toggle_theme();  // drops the cached page
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(till()._pos_bday_hidden, std::set<std::string>{"c-17"});
    ui::set_appearance_mode("light");
}

// With the till's birthday switch on, the banner comes under the tiles for a customer whose
// birthday is today; hidden, it stays away when the page is built again.
TEST_F(ProductArea, TheBirthdayBannerShowsUnderTheTiles) {
    store().set_meta("bday_pos", "1");
    const std::string today = iso_date(now());
    // The birthday is cut from today's ISO date: characters 8 and 9 are the day, 5 and 6 the
    // month, rearranged to day.month.year. It falls on today whenever the test runs.
    store().add_customer("Leyla Məmmədova", "0501234567", today.substr(8, 2) + "." + today.substr(5, 2) + ".1990");
    open();
    loop::wait(600);
    BirthdayBanner* banner = till()._pos_bday_banner.get();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->card, nullptr);
    EXPECT_EQ(banner->card->parent(), page()->_pos_bday_host);
    // Searching backwards from position 0 finds the text only at the very beginning, so this is a
    // "starts with" check and what follows the separator is left open.
    EXPECT_EQ(varokan::text_of(banner->name_label->cget("text")).rfind("Leyla Məmmədova  ·  ", 0), 0u);
    EXPECT_EQ(varokan::text_of(banner->when_label->cget("text")), "Bu gün ad günüdür");
    EXPECT_FALSE(loop::screenshot("till_with_birthday_banner").empty());
    banner->close_button->invoke();
    loop::settle();
    // Closing removes the card but keeps the banner object, so a null card is the sign of a hidden
    // banner, here and after the rebuild below.
    EXPECT_EQ(banner->card, nullptr);
    window->_toggle_theme();
    open_pos();
    loop::wait(600);
    EXPECT_EQ(till()._pos_bday_banner->card, nullptr);
    ui::set_appearance_mode("light");
}

// The sash sets the cart width from the pointer: measured from the cart's left edge when
// the cart lies right of it, else from its right edge; 300..640; steps under 4 px ignored.
class ProductSash : public ProductArea, public ::testing::WithParamInterface<std::string> {};

TEST_P(ProductSash, TheCartWidthFollowsThePointerOnTheSideOfTheCart) {
    open(GetParam());
    ASSERT_NE(page()->_pos_cart_frame, nullptr);
    ui::Frame* cart = page()->_pos_cart_frame;
    const bool right = till().cart_panel()._sash_cart_right;
    EXPECT_EQ(right, GetParam() == "col");
    // The pointer `width` px from the cart's far edge.
    auto drag_to = [&](int width) {
        ui::Event e;
        // For a cart on the right the width grows as the pointer moves left. If it spans 800 to
        // 1200, asking for 520 puts the pointer at 680; a cart on the left starting at 0 has it at
        // 520.
        e.x_root = right ? cart->root_x() + cart->width() - width : cart->root_x() + width;
        till().cart_panel()._sash_drag(e);
    };
    const int start = till().cart_panel()._cart_width;
    drag_to(start + 3);
    EXPECT_EQ(till().cart_panel()._cart_width, start) << "less than 4 px: nothing";
    struct Step {
        int to, width;
    };
    // 900 is cut to the upper limit 640 and 100 raised to the lower limit 300. Successive widths
    // lie well over 4 px apart, so no step is swallowed by the small-move rule.
    for (const Step& s : {Step{520, 520}, Step{900, 640}, Step{100, 300}, Step{400, 400}}) {
        drag_to(s.to);
        EXPECT_EQ(till().cart_panel()._cart_width, s.width) << s.to;
        // The width takes effect on screen as the minimum size of the cart's grid column, so that
        // value has to follow the field at every step.
        const std::string minsize =
            ui::Tk::get().call({"grid", "columnconfigure", page()->pos_container->path(),
                                till().cart_panel()._cart_col, "-minsize"});
        EXPECT_EQ(minsize, std::to_string(s.width));
    }
    // The width is written to the configuration when the pointer is released. The null default in
    // the next check makes a missing entry fail the comparison.
    till().cart_panel()._sash_release(ui::Event{});
    EXPECT_EQ(net::load_config().value("pos_cart_w2", Record()), 400) << "kept for this computer";
    window->_invalidate_views();
    open_pos();
    EXPECT_EQ(till().cart_panel()._cart_width, 400) << "the next build takes the stored width";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProductSash, ::testing::Values("", "col"), [](const auto& info) {
    // GoogleTest does not accept an empty parameter name, so the layout with no name is given one
    // here.
    return info.param.empty() ? std::string("classic") : info.param;
});

// The page of tiles fits the product area in every layout, window size and tile size.
struct FitCase {
    std::string geometry, layout, size;
};

class ProductGridFit : public ProductArea, public ::testing::WithParamInterface<FitCase> {
  protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the window can be created
    // with the geometry of the case.
    ProductGridFit() : ProductArea(GetParam().geometry) {}
};

TEST_P(ProductGridFit, EveryTileLiesInsideTheProductArea) {
    // The tile key is set before the page opens, so the first build already uses the size under
    // test.
    window->_tile_key = GetParam().size;
    // The number of goods must exceed a full page in the largest window with the small tiles,
    // otherwise neither the exact tile count nor the page button below would be there.
    add_many(300);
    open(GetParam().layout);
    till().pos_cat_filter = "Hamısı";
    till()._refresh_product_grid();
    loop::settle();
    ui::Frame* area = page()->product_area;
    // The expected grid is computed from the measured area and compared with what the screen
    // stored. This catches a page drawn for an earlier size of the area.
    const auto [cols, rows] =
        pos_grid_size(tile_size(GetParam().size), area->width(), area->height());
    EXPECT_EQ(*till().grid()._pos_dims, (std::pair{cols, rows}));
    const auto ts = tiles();
    ASSERT_EQ(static_cast<int>(ts.size()), cols * rows);
    for (ui::Frame* t : ts) {
        EXPECT_GE(t->root_x(), area->root_x());
        EXPECT_GE(t->root_y(), area->root_y());
        EXPECT_LE(t->root_x() + t->width(), area->root_x() + area->width());
        EXPECT_LE(t->root_y() + t->height(), area->root_y() + area->height());
    }
    ui::Widget* pager = button(page()->_grid_body, "▶");
    ASSERT_NE(pager, nullptr);
    // The pager has to fit between the last tile and the lower edge of the area, so the rows must
    // leave room for it.
    EXPECT_LE(pager->root_y() + pager->height(), area->root_y() + area->height());
    EXPECT_GE(pager->root_y(), ts.back()->root_y() + ts.back()->height());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProductGridFit,
    ::testing::Values(FitCase{"1366x768", "", "M"}, FitCase{"1366x768", "col", "M"},
                      FitCase{"1366x768", "dock", "S"}, FitCase{"1366x768", "big", "L"},
                      FitCase{"1024x700", "", "S"}, FitCase{"1024x700", "col", "L"},
                      FitCase{"1920x1080", "", "L"}, FitCase{"1920x1080", "col", "S"}),
    [](const auto& info) {
        // Builds names such as "1366X768_classic_M", using the letters, digits and underscores
        // that GoogleTest allows in a test name.
        std::string name = info.param.geometry + "_" +
                           (info.param.layout.empty() ? "classic" : info.param.layout) + "_" +
                           info.param.size;
        for (char& c : name)
            if (c == 'x') c = 'X';
        return name;
    });

// ----- Pictures -----

class ProductAreaPictures : public ProductArea {
  protected:
    ProductAreaPictures() : ProductArea("1366x768") {}
};

TEST_F(ProductAreaPictures, TheTileAreaInLightAndDarkClassicAndCol) {
    store().set_meta("pos_cats", "1");
    add_many(40);
    // The shift is opened once, ahead of the loops. The fixture's open() would open it again for
    // each layout, so the passes below call the separate steps themselves.
    open_shift();
    for (const std::string mode : {"light", "dark"}) {
        if (mode == "dark") window->_toggle_theme();  // the window's own switch rebuilds all
        // Light mode is pictured in four layouts and dark mode in two, six pictures in all, each
        // named after its mode and layout, for example "pos_products_dark_col".
        const std::vector<std::string> layouts =
            mode == "light" ? std::vector<std::string>{"", "col", "dock", "big"}
                            : std::vector<std::string>{"", "col"};
        for (const std::string& layout : layouts) {
            window->_invalidate_views();
            set_layout(layout);
            open_pos();
            loop::wait(300);
            ASSERT_NE(page(), nullptr);
            EXPECT_FALSE(tiles().empty());
            picture("pos_products_" + mode + "_" + (layout.empty() ? "classic" : layout));
        }
    }
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
