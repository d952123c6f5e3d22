// What a tile's texts take within the fixed tile: the name shows only whole lines, above
// the price (or the compact tile's bottom strip), and the compact tile's stock text stands
// clear of its price, for names and stock figures of every length and all three sizes.
#include <string>

#include "app/screens/pos/text_fit.h"
#include "tests/app/screens/pos/tile_fixture.h"
#include "ui/content.h"
#include "ui/fonts.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::add_product_with;

const char* const LONG_NAMES[] = {
    "Şokoladlı peçenye fındıqlı 500 q qutuda, ailə paketi",
    "Su",
    "Qarğıdalı yağı Gilan təmizlənmiş 1 litr",
    "Superuzunsözbirsözolanməhsuladıbölünmədən",
};

class TileFit : public TileGrid {
  protected:
    void add_goods() override {
        TileGrid::add_goods();
        int n = 0;
        for (const char* name : LONG_NAMES)
            add_product_with(db(), Record{{"name", name}, {"price", 1234.56 + n}, {"category", "Bakaleya"}},
                             Record{{"stock", 123456.75 + n++}});
        add_product_with(db(), Record{{"name", "Un 2 kq"}, {"price", 2.1}, {"category", "Bakaleya"}},
                         Record{{"stock", 0}});
    }
    void size(const char* key) {
        window->_tile_key = key;
        window->_invalidate_views();
        open();
        loop::wait(150);
    }
    // Every compact tile's stock text stands right of its price, whole within its label.
    void check_stock_clear_of_price();
    // The price label of a card: the label with the price's text that is not the name.
    ui::Label* price_of(ui::Frame* card) {
        for (ui::Label* l : all<ui::Label>(card))
            if (text_of(l).find("₼") != std::string::npos) return l;
        return nullptr;
    }
};

TEST_F(TileFit, ANameShowsOnlyWholeLinesAboveThePrice) {
    for (const char* key : {"S", "M", "L"}) {
        size(key);
        const bool compact = key == std::string("S");
        ASSERT_GE(cards().size(), 4u) << key;
        for (ui::Frame* card : cards()) {
            ui::Label* name = name_label(card);
            ui::Label* price = price_of(card);
            ASSERT_NE(name, nullptr);
            ASSERT_NE(price, nullptr);
            const std::string what = std::string(key) + ": " + text_of(name);
            // The compact price stands in the bottom strip: the name ends above the strip.
            const int below = compact ? price->parent()->root_y() : price->root_y();
            EXPECT_LE(name->root_y() + name->req_height(), below) << what;
            EXPECT_LE(name->req_height(), name->height()) << what;
        }
    }
}

TEST_F(TileFit, ACutNameEndsInAnEllipsisAndAShortOneStaysWhole) {
    size("M");
    EXPECT_NE(card_named("Su"), nullptr);
    EXPECT_NE(card_named("Çay Azərçay 100 q"), nullptr);
    int cut = 0;
    for (ui::Frame* card : cards()) {
        const std::string shown = text_of(name_label(card));
        if (shown.size() < 3 || shown.compare(shown.size() - 3, 3, "…") != 0) continue;
        ++cut;
        const std::string start = shown.substr(0, shown.size() - 3);
        bool of_a_name = false;
        for (const char* name : LONG_NAMES) of_a_name |= std::string(name).rfind(start, 0) == 0;
        EXPECT_TRUE(of_a_name) << shown;
    }
    EXPECT_GE(cut, 1);
}

TEST_F(TileFit, TheCompactStockTextStandsClearOfThePrice) {
    size("S");
    check_stock_clear_of_price();
    // A stock change drawn in place keeps every text within the same room.
    varokan::testing::run_sql(db(), "UPDATE products SET stock = stock * 10 + 1000000 WHERE stock > 0");
    db().reload_products();
    ASSERT_TRUE(till().grid()._grid_update_inplace(page()->_grid_body));
    loop::settle();
    check_stock_clear_of_price();
}

void TileFit::check_stock_clear_of_price() {
    for (ui::Frame* card : cards()) {
        ui::Label* price = price_of(card);
        ASSERT_NE(price, nullptr);
        const std::string pid = [&] {
            for (const auto& [id, s] : page()->_grid_stock)
                if (s.label->parent() == price->parent()) return id;
            return std::string();
        }();
        ASSERT_FALSE(pid.empty());
        ui::Label* stock = stock_label(pid);
        EXPECT_LE(price->root_x() + price->width(), stock->root_x()) << text_of(price) << " " << text_of(stock);
        EXPECT_LE(stock->req_width(), stock->width()) << text_of(stock);
    }
}

// Cutting to the room: whole texts that fit stay, others end in "…" after whole words
// when a word fits, and always keep at least one line.
TEST_F(TileFit, FittingTextsToTheirRoom) {
    const std::string font = ui::tk_font(ui::font_spec(Record{{"size", 14}, {"weight", "bold"}}), 1.0);
    const int line = ui::canvas_text_size("Ag", font, 0, "left").second;
    struct Case {
        std::string text;
        int wrap, lines;
        std::string expect;  // "": the text whole
    } cases[] = {
        {"Su", 100, 1, ""},
        {"", 100, 1, ""},
        {"Süd Atena 3.2% 1 litr paketdə", 0, 1, ""},  // no wrapping: one line
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_lines(c.text, font, c.wrap, c.lines * line), c.expect.empty() ? c.text : c.expect) << c.text;
    const std::string name = "Qarğıdalı yağı Gilan təmizlənmiş 1 litr";
    for (int lines : {1, 2}) {
        const std::string cut = fit_lines(name, font, 150, lines * line);
        EXPECT_LE(ui::canvas_text_size(cut, font, 150, "left").second, lines * line) << cut;
        EXPECT_EQ(cut.substr(cut.size() - 3), "…") << cut;
        EXPECT_NE(cut[cut.size() - 4], ' ') << cut;
        EXPECT_EQ(name.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
    }
    EXPECT_EQ(fit_lines(name, font, 150, 1), fit_lines(name, font, 150, line)) << "one line however little room";
    const std::string word = fit_lines("Superuzunsözbirsözolanməhsuladı", font, 80, line);
    EXPECT_LE(ui::canvas_text_size(word, font, 80, "left").second, line) << word;
    EXPECT_EQ(fit_width("123 456.75", font, 1000), "123 456.75");
    const std::string narrow = fit_width("123 456.75", font, 40);
    EXPECT_LE(ui::canvas_text_size(narrow, font, 0, "left").first, 40) << narrow;
    EXPECT_EQ(fit_width("123 456.75", font, 1), "…");
}

class TileFitPictures : public TileFit {};

TEST_F(TileFitPictures, LongNamesAndBigStocksInThreeSizes) {
    for (const char* mode : {"light", "dark"})
        for (const char* key : {"S", "M", "L"}) {
            ui::set_appearance_mode(mode);
            size(key);
            till().pos_cat_filter = "Bakaleya";
            till()._refresh_product_grid();
            loop::wait(150);
            picture(std::string("tile_fit_") + key + "_" + mode);
        }
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
