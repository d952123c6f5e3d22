// One product tile: its stock text and colour, the quick-pick star and border, the PLU
// badge, the category line, the two layouts and their stock prefixes, the height of every
// tile, and pictures of the grid in both appearances, three sizes, the layouts and a theme.
#include <gd.h>

#include <algorithm>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "tests/app/screens/pos/tile_fixture.h"
#include "tests/gd_pictures.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::add_product_with;

// A 48 x 48 PNG in two colours, a product's picture.
std::string picture_png() {
    gdImagePtr im = gdImageCreateTrueColor(48, 48);
    // The corners are inclusive in gd: 0 to 47 covers all 48 pixels, and 12 to 35 below is a
    // square of 24 in the middle.
    gdImageFilledRectangle(im, 0, 0, 47, 47, gdImageColorAllocate(im, 250, 204, 21));
    gdImageFilledRectangle(im, 12, 12, 35, 35, gdImageColorAllocate(im, 22, 163, 74));
    // The PNG bytes are copied out before the image is destroyed. gd leaves freeing the image to
    // its caller.
    std::string png = varokan::testing::png_bytes(im);
    gdImageDestroy(im);
    return png;
}

// Adds readers for what a tile looks like to the grid fixture. The tests change a product or a
// setting, redraw with show(), and then find the card again by its name.
class ProductTile : public TileGrid {
  protected:
    Record font_of(ui::Widget* w) { return w->cget("font"); }
    // A font without a weight counts as not bold.
    bool bold(ui::Widget* w) { return font_of(w).value("weight", "") == "bold"; }
    // Looks only at the direct children of the card and takes the first label showing either star,
    // so it finds the star whether or not the product is a quick pick. Null means the tile has
    // none.
    ui::Label* star_of(ui::Frame* card) {
        for (const auto& child : card->children())
            if (auto* l = dynamic_cast<ui::Label*>(child.get()))
                if (text_of(l) == "★" || text_of(l) == "☆") return l;
        return nullptr;
    }
    // Tk's "bind" with a widget and an event but no script returns the bound script, which is
    // empty when nothing is bound.
    std::string binding(ui::Widget* w, const std::string& event) {
        return ui::Tk::get().call({"bind", w->path(), event});
    }
};

TEST_F(ProductTile, TheStockTextTellsSoldOutLowAndOrdinary) {
    struct Case {
        double stock, min;
        bool allow_neg;
        std::string text, color;
        bool bold;
    };
    // Zero stock has its own word, while a negative stock shows its number, and both are red and
    // bold. 5 left with a minimum of 5 is already low. With a minimum of 0, one piece left is
    // still ordinary, and 2.5 keeps its fraction.
    const Case cases[] = {
        {0, 0, false, "Tükənib", COLOR_RED, true},
        {-2, 0, true, "stok -2", COLOR_RED, true},
        {5, 5, false, "stok 5", COLOR_AMBER, false},
        {1, 0, false, "stok 1", "", false},  // "": the muted colour
        {2.5, 1, false, "stok 2.5", "", false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The setting and both stock fields are written before show(), so the redraw sees the
        // whole case at once.
        store().set_meta("allow_negative_stock", c.allow_neg ? "1" : "0");
        set_product(milk, "stock", c.stock);
        set_product(milk, "min_stock", c.min);
        show("Hamısı");
        ui::Label* stock = stock_label(milk);
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(text_of(stock), c.text);
        EXPECT_EQ(stock->cget("text_color"), c.color.empty() ? window->look()._muted() : c.color);
        EXPECT_EQ(bold(stock), c.bold);
        // The prefix remembered for the tile is the same in every case, even for the sold-out tile
        // whose text does not use it.
        EXPECT_EQ(page()->_grid_stock.at(milk).prefix, "stok ");
        ui::Label* star = star_of(card_named("Süd 1 L"));
        ASSERT_NE(star, nullptr) << "a sold-out tile keeps its star";
        // The star must also keep its click, so a sold-out product can still be starred or
        // unstarred.
        EXPECT_FALSE(binding(star, "<ButtonRelease-1>").empty());
    }
}

TEST_F(ProductTile, AQuickProductHasAGoldStarAndATintedBorderWhileInStock) {
    set_product(milk, "quick", 1);
    open();
    Look& look = window->look();
    ui::Frame* quick = card_named("Süd 1 L");
    ui::Frame* plain = card_named("Çörək");
    // The border of a quick product is the accent colour tinted at 0.45; other tiles have the
    // look's ordinary border.
    EXPECT_EQ(quick->cget("border_color"), look._tint(look._accent(), 0.45));
    EXPECT_EQ(text_of(star_of(quick)), "★");
    EXPECT_EQ(star_of(quick)->cget("text_color"), "#FBBF24");
    EXPECT_EQ(plain->cget("border_color"), look._border());
    EXPECT_EQ(text_of(star_of(plain)), "☆");
    EXPECT_EQ(star_of(plain)->cget("text_color"), look._muted());
    EXPECT_EQ(star_of(plain)->cget("cursor"), "hand2");
    EXPECT_NE(plain->cget("cursor"), "hand2") << "only the star shows the hand";
    // Selling out takes away only the tinted border. The gold star stays, since the product is
    // still a quick pick.
    set_product(milk, "stock", 0);
    show("Hamısı");
    // The card is looked up again after the redraw, because the pointer from before show() may no
    // longer be the tile on screen.
    quick = card_named("Süd 1 L");
    EXPECT_EQ(quick->cget("border_color"), look._border());
    EXPECT_EQ(text_of(star_of(quick)), "★");
}

TEST_F(ProductTile, ThePluBadgeDropsLeadingZerosAndTheCategoryIsCut) {
    struct Case {
        Record plu;
        std::string badge;  // "": none
    };
    // "00042" gives the badge 42. "000" has nothing left once the zeros are dropped, so it gets no
    // badge, just like an empty PLU.
    const Case cases[] = {{"00042", "PLU 42"}, {"7", "PLU 7"}, {"000", ""}, {"", ""}};
    set_product(milk, "category", "Süd və süd məhsulları");
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plu.dump());
        set_product(milk, "plu", c.plu);
        show("Hamısı");
        ui::Frame* card = card_named("Süd 1 L");
        std::vector<std::string> badges;
        // Every label starting with "PLU" is collected, so a second badge on the card would fail
        // the comparison as well.
        for (ui::Label* l : all<ui::Label>(card))
            if (text_of(l).rfind("PLU", 0) == 0) badges.push_back(text_of(l));
        EXPECT_EQ(badges, c.badge.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{c.badge});
        // The cut counts characters and not bytes: these 16 characters take 20 bytes in UTF-8,
        // because each ü and ə needs two.
        EXPECT_NE(label_with(card, "Süd və süd məhsu"), nullptr) << "16 characters";
    }
}

TEST_F(ProductTile, TheLayoutFollowsTheTileWidthAndSetsThePrefix) {
    // Tea is made a weighed product so that the scale sign can be compared with the ordinary
    // prefix on plov.
    set_product(tea, "weighed", 1);
    struct Case {
        std::string size;
        bool compact;
        std::string plov_text, tea_text;
    };
    // The small tile is compact and shows the bare number for both goods. The two larger ones put
    // "stok" before plov's 50 and the scale sign before tea's 12.
    const Case cases[] = {
        {"S", true, "50", "12"},
        {"M", false, "stok 50", "⚖ 12"},
        {"L", false, "stok 50", "⚖ 12"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The size is only a key on the window; the tiles take it over at the next show().
        window->_tile_key = c.size;
        show("Hamısı");
        EXPECT_EQ(text_of(stock_label(plov)), c.plov_text);
        EXPECT_EQ(text_of(stock_label(tea)), c.tea_text);
        // The stored prefix has to agree with the layout, empty on the compact tile, or a stock
        // text built from it would not match the one drawn.
        EXPECT_EQ(page()->_grid_stock.at(tea).prefix, c.compact ? "" : "⚖ ");
        ui::Frame* card = card_named("Çörək");
        // Only the full tile has the category line: the category and the name read alike.
        int both = 0;
        // Each comparison adds 0 or 1, so the sum is the number of labels reading "Çörək": the
        // name alone on a compact tile, the name and the category line on a full one.
        for (ui::Label* l : all<ui::Label>(card)) both += text_of(l) == "Çörək";
        EXPECT_EQ(both, c.compact ? 1 : 2);
        const TileSize& t = tile_size(c.size);
        EXPECT_EQ(font_of(name_label(card)).value("size", 0), t.name);
        EXPECT_EQ(font_of(stock_label(plov)).value("size", 0), t.small);
        EXPECT_NE(label_with(card, fmt_money(0.8)), nullptr);
        // The compact tile writes its price one size smaller than the size table says.
        EXPECT_EQ(font_of(label_with(card, fmt_money(0.8))).value("size", 0),
                  c.compact ? t.price - 1 : t.price);
    }
}

TEST_F(ProductTile, EveryTileHasTheSameHeightWhateverItsName) {
    add_product_with(db(),
                     Record{{"name", "Çox uzun adı olan mal: şokoladlı peçenye, fındıqlı, 500 q, "
                                     "qutuda, Azərbaycan istehsalı"},
                            {"price", 4.5}},
                     Record{{"stock", 4}});
    for (const char* size : {"S", "M", "L"}) {
        SCOPED_TRACE(size);
        window->_tile_key = size;
        // The page is opened in the first round only, after the size key is set, so that even the
        // first drawing uses the size under test.
        if (!page()) open();
        show("Hamısı");
        const auto ts = cards();
        // The three goods of the fixture and the one with the long name. The count is asserted
        // first, since the loop below would pass on an empty grid.
        ASSERT_EQ(ts.size(), 4u);
        // A card is 10 units lower than its grid row. px() turns the units into screen pixels,
        // which is what height() reports, so the check holds at any display scaling.
        for (ui::Frame* c : ts) EXPECT_EQ(c->height(), c->px(till().grid().TILE_H() - 10));
    }
}

TEST_F(ProductTile, WithPicturesOnAProductWithoutOneIsLaidOutWithoutIt) {
    store().set_meta("prod_images", "1");
    open();
    ui::Frame* card = card_named("Çörək");
    // The widget width is in screen pixels, and dividing by the scaling gives the units the tile
    // layout is worked out in.
    const double k = page()->product_area->scaling();
    const int area_w = static_cast<int>(page()->product_area->width() / k);
    // The area is shared evenly among the columns, but a column counts as at least 140 wide.
    const int colw = std::max(140, area_w / till().grid()._pos_dims->first);
    // The name wraps at the column width less 30: a column of 200 gives 170.
    EXPECT_EQ(name_label(card)->cget("wraplength"), Record(std::max(90, colw - 30)));
}

TEST_F(ProductTile, APictureTakesTheRightOfTheNameAndPicksLikeTheCard) {
    store().set_meta("prod_images", "1");
    // The picture is stored before the page opens, so the first drawing already has it.
    store().product_image_set(milk, Bytes{picture_png()});
    open();
    const double k = page()->product_area->scaling();
    const int colw = std::max(
        140, static_cast<int>(page()->product_area->width() / k) / till().grid()._pos_dims->first);
    ui::Frame* card = card_named("Süd 1 L");
    ASSERT_NE(card, nullptr);
    // With a picture the name gives up 86 instead of 30. A column of 200 leaves 114, while the
    // narrowest, 140, would leave 54 and is raised to 90.
    EXPECT_EQ(name_label(card)->cget("wraplength"), Record(std::max(90, colw - 86)));
    ui::Label* pic = nullptr;
    // A label without an image may answer with null or with an empty string, so both are passed
    // over.
    for (ui::Label* l : all<ui::Label>(card))
        if (!l->cget("image").is_null() && l->cget("image") != Record("")) pic = l;
    ASSERT_NE(pic, nullptr);
    // "place info" returns the placement options as text. The anchor "ne" pins the picture by its
    // top right corner.
    EXPECT_EQ(ui::Tk::get().call({"place", "info", pic->path()}).find("-anchor ne") !=
                  std::string::npos,
              true);
    EXPECT_FALSE(binding(pic, "<ButtonRelease-1>").empty()) << "the picture picks too";
    // The choice is made for each product: bread, in the same grid, keeps the wider name.
    EXPECT_EQ(name_label(card_named("Çörək"))->cget("wraplength"), Record(std::max(90, colw - 30)))
        << "a product without a picture is laid out without one";
}

// ----- Pictures -----

class ProductTilePictures : public ProductTile {
  protected:
    // A shop with every kind of tile: quick, sold out, low, weighed, a PLU, a long name.
    void dress() {
        set_product(milk, "quick", 1);
        set_product(tea, "stock", 0);
        // Plov has 50 in stock, so a minimum of 60 makes its tile low without touching the stock.
        set_product(plov, "min_stock", 60);
        add_product_with(db(),
                         Record{{"name", "Pomidor yerli"}, {"price", 3.2}, {"weighed", 1},
                                {"plu", "00042"}, {"category", "Tərəvəz"}},
                         Record{{"stock", 14.25}});
        // The long name has to wrap, the price runs into the thousands, and the category is 20
        // characters long, over the 16 that fit.
        add_product_with(db(),
                         Record{{"name", "Şokoladlı peçenye fındıqlı 500 q qutuda"},
                                {"price", 1234.5}, {"category", "Şirniyyat və qənnadı"}},
                         Record{{"stock", 8}});
        add_many(40);
        // Pictures are switched on but only plov gets one, so both ways of laying out a tile
        // appear in the same grid.
        store().set_meta("prod_images", "1");
        store().product_image_set(plov, Bytes{picture_png()});
    }
};

TEST_F(ProductTilePictures, TheGridInThreeSizesLightAndDark) {
    dress();
    for (const char* mode : {"light", "dark"})
        for (const char* size : {"S", "M", "L"}) {
            ui::set_appearance_mode(mode);
            window->_tile_key = size;
            // The views are invalidated before open(), so the page is built with the new mode and
            // size and not shown as it was.
            window->_invalidate_views();
            open();
            loop::wait(200);
            picture(std::string("tiles_") + size + "_" + mode);
        }
    ui::set_appearance_mode("light");
}

TEST_F(ProductTilePictures, TheGridInTheOtherLayouts) {
    dress();
    for (const char* layout : {"col", "dock", "big"}) {
        window->_invalidate_views();
        open(layout);
        loop::wait(200);
        picture(std::string("tiles_layout_") + layout);
    }
}

TEST_F(ProductTilePictures, AGridThemeLightAndDark) {
    dress();
    store().set_meta("grid_theme", "E");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The look holds on to its theme key once it is set. Clearing it makes the look take the
        // key from the stored setting again.
        window->look().grid_theme_key.reset();
        window->_invalidate_views();
        open();
        loop::wait(200);
        picture(std::string("tiles_theme_e_") + mode);
    }
    // The mode is shared by the whole process, so later tests get light back.
    ui::set_appearance_mode("light");
}

TEST_F(ProductTilePictures, TheQuickPickHelpAndAnEmptySearch) {
    // No product is starred here, so the quick tab has no tiles to show and the picture is of its
    // help.
    open();
    show(std::string(QUICK_TAB));
    loop::wait(150);
    picture("tiles_quick_help");
}

}  // namespace
}  // namespace varokan::app::pos_test
