// The category chips: the titles in character-code order, the plain row or the sideways
// strip, the chip that falls back when its category goes, the chip chosen restyled in
// place, the row rebuilt only when the titles change, and the tile size selector.
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/tile_page.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::add_product_with;
using varokan::testing::run_sql;

// QUICK_TAB turned into a std::string, so that the tests can put it in string lists and look it up
// among the chip buttons.
const std::string Q(QUICK_TAB);

class CategoryChips : public PosTest {
  protected:
    // The page is not opened here: each test first stores its chip setting and its goods, then
    // opens the page through open_with_cats.
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
    }
    // The setting is stored and the views are invalidated before open_pos, so the page is built
    // anew with the given setting and layout; a test may therefore call this several times. A
    // failed assertion ends this helper, not the test that called it.
    void open_with_cats(bool on, const std::string& layout = "") {
        store().set_meta("pos_cats", on ? "1" : "0");
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    // Adds one product for each entry, named after its category. The goods stay in the database,
    // so a second call in the same test adds to the categories of the first.
    void add_cats(const std::vector<std::string>& cats) {
        for (const std::string& c : cats)
            add_product_with(db(), Record{{"name", "Mal " + c}, {"price", 1.0}, {"category", c}},
                             Record{{"stock", 5}});
    }
    // Reads the titles from the buttons on the page, so it shows what was really drawn and not
    // what the till remembers in _pos_cat_list.
    std::vector<std::string> chip_titles() {
        std::vector<std::string> out;
        for (ui::Button* b : all<ui::Button>(page()->pos_chips_frame)) out.push_back(text_of(b));
        return out;
    }
    // The lookup throws std::out_of_range for a title without a chip, so a missing chip fails the
    // test at once and no null pointer is handed on.
    ui::Button* chip(const std::string& title) { return page()->pos_tab_buttons.at(title); }
    // The font weight must be bold here and normal in looks_plain, so no chip can pass both
    // checks; a chip restyled by half passes neither.
    bool looks_selected(ui::Button* b) {
        return b->cget("fg_color") == COLOR_EMERALD && b->cget("text_color") == "white" &&
               b->cget("font")["weight"] == "bold" && b->cget("hover_color") == COLOR_EMERALD_HOVER;
    }
    // The colours are asked from the window's Look at each call, so the check follows the
    // appearance mode in force.
    bool looks_plain(ui::Button* b) {
        Look& look = window->look();
        return b->cget("fg_color") == look._card() && b->cget("text_color") == look._text() &&
               b->cget("font")["weight"] == "normal" && b->cget("hover_color") == look._bg() &&
               b->cget("border_color") == look._border();
    }
};

TEST_F(CategoryChips, TitlesComeInReadingOrderAfterTheTwoFixedChips) {
    // Nine entries, five new chips: the two blanks give none, and "Hamısı" and Q fall together
    // with the fixed chips. With the three categories of the fixture's goods and the two fixed
    // chips that makes the ten titles of `want`.
    add_cats({"b", "B", "Əriştə", "Zz", "a", "", "  ", "Hamısı", Q});
    open_with_cats(true);
    // The Azerbaijani alphabet, a capital beside its small letter (the capital first): Ç
    // right after c, Ə right after e; blank categories and names of the fixed chips make
    // no chip of their own.
    const std::vector<std::string> want = {Q,     "Hamısı", "a",      "B",   "b",
                                           "Çay", "Çörək",  "Əriştə", "Süd", "Zz"};
    // The same list is checked in three places: as computed, as drawn, and as remembered by the
    // till for the next comparison.
    EXPECT_EQ(till()._pos_cats(), want);
    EXPECT_EQ(chip_titles(), want);
    EXPECT_EQ(till()._pos_cat_list, want);
    for (const std::string& t : want) ASSERT_EQ(page()->pos_tab_buttons.count(t), 1u) << t;
}

TEST_F(CategoryChips, WithCategoryChipsOffOnlyTheQuickPickChipStandsAndIsSelected) {
    open_with_cats(true);
    // A category is chosen first, so that the filter has to fall back when its chip disappears.
    till()._pos_filter_type("Süd");
    store().set_meta("pos_cats", "0");
    // The page is not opened again in this test, so the till's own flag is changed along with the
    // stored setting before the chips are rebuilt.
    till()._pos_show_cats = false;
    till()._pos_build_chips();
    EXPECT_EQ(chip_titles(), std::vector<std::string>{Q});
    EXPECT_EQ(till().pos_cat_filter, Q);
    EXPECT_TRUE(looks_selected(chip(Q)));
}

TEST_F(CategoryChips, SevenChipsSitInAPlainRowEightScrollSideways) {
    struct Case {
        std::vector<std::string> more;
        size_t chips;
        bool strip;
    };
    // The goods already hold three categories.
    for (const Case& c : {Case{{"A1", "A2"}, 7, false}, Case{{"A3"}, 8, true}}) {
        // The goods add up over the passes: 3 + 2 categories and the two fixed chips make 7, then
        // one more category makes 8, the first count that gets the strip.
        add_cats(c.more);
        open_with_cats(true);
        EXPECT_EQ(chip_titles().size(), c.chips);
        ui::Widget* row = page()->pos_chips_frame->children().front().get();
        // The type of the first child tells the two forms apart: the strip is a ScrollableFrame,
        // the plain row is not.
        EXPECT_EQ(dynamic_cast<ui::ScrollableFrame*>(row) != nullptr, c.strip) << c.chips;
        EXPECT_EQ(chip(Q)->parent(), row);
    }
}

TEST_F(CategoryChips, AChipIsChosenInPlaceFromPageOneAndTheKeyboardGoesBack) {
    open_with_cats(true);
    EXPECT_EQ(till().pos_cat_filter, "Hamısı");
    ui::Widget* row = page()->pos_chips_frame->children().front().get();
    // "Süd" comes twice on purpose: a press on the chip already chosen must also go back to the
    // first page, draw the grid again and return the keyboard.
    for (const std::string& title : {std::string("Süd"), std::string("Süd"), Q}) {
        SCOPED_TRACE(title);
        // Page, grid signature and focus are all set to something else before the press, so the
        // checks below can pass only if the press itself changed them.
        till().grid().pos_page = 3;
        page()->_grid_sig = "drawn before";
        loop::give_focus(window->path());
        chip(title)->invoke();
        loop::settle();
        EXPECT_EQ(till().pos_cat_filter, title);
        EXPECT_EQ(till().grid().pos_page, 0);
        EXPECT_NE(page()->_grid_sig, "drawn before") << "the grid is drawn again";
        EXPECT_TRUE(ui::path_within(focus_asked(), page()->search_entry->path()));
        // The same pointer as before the loop proves that the chips were restyled where they
        // stand.
        EXPECT_EQ(page()->pos_chips_frame->children().front().get(), row) << "not rebuilt";
        for (const auto& [t, b] : page()->pos_tab_buttons)
            EXPECT_TRUE(t == title ? looks_selected(b) : looks_plain(b)) << t;
    }
}

TEST_F(CategoryChips, TheRowIsBuiltAgainOnlyWhenTheTitlesChange) {
    open_with_cats(true);
    till()._pos_filter_type("Çay");
    ui::Widget* row = page()->pos_chips_frame->children().front().get();
    // The price changes but the category does not, so the titles stay equal and the sync must
    // leave the row alone.
    store().update_product(milk, Record{{"price", 2.55}});
    till()._pos_chips_sync();
    EXPECT_EQ(page()->pos_chips_frame->children().front().get(), row) << "a price change";

    // The last product of the chosen category goes: its chip goes, "Hamısı" takes over.
    store().archive_products(Record::array({tea}));
    till()._pos_chips_sync();
    loop::settle();
    EXPECT_EQ(page()->pos_tab_buttons.count("Çay"), 0u);
    EXPECT_EQ(till().pos_cat_filter, "Hamısı");
    EXPECT_TRUE(looks_selected(chip("Hamısı")));

    // A product moved into a new category brings its chip.
    store().update_product(milk, Record{{"category", "Meyvə"}});
    till()._pos_chips_sync();
    // "Süd" is gone as well: milk was its last product, so the move takes one chip away and brings
    // another.
    EXPECT_EQ(chip_titles(), (std::vector<std::string>{Q, "Hamısı", "Çörək", "Meyvə"}));
}

TEST_F(CategoryChips, TheSizeSelectorShowsTheSizeInForceAndChangesIt) {
    open_with_cats(true);
    auto sizes = all<ui::SegmentedButton>(page()->pos_chips_frame);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0]->values(), (std::vector<std::string>{"Kiçik", "Orta", "İri"}));
    EXPECT_EQ(sizes[0]->get(), "Orta");
    // A click in the middle of "İri".
    const auto [from, to] = sizes[0]->segment_span(2);
    for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
        ui::Tk::get().call(
            {"event", "generate", sizes[0]->path(), ev, "-x", (from + to) / 2, "-y", 10});
    loop::settle();
    EXPECT_EQ(till().grid()._tile().key, "L");
    EXPECT_EQ(window->_tile_key, "L");
    // The selector is made anew with the chips, so it is looked up again below instead of being
    // read through `sizes`; the new one must take its value from the size in force.
    till()._pos_build_chips();
    EXPECT_EQ(all<ui::SegmentedButton>(page()->pos_chips_frame).front()->get(), "İri");
}

// A suite name of its own lets a test filter run or leave out the pictures apart from the checks.
class CategoryChipsPictures : public CategoryChips {};

TEST_F(CategoryChipsPictures, TheRowLightAndDarkPlainAndScrolling) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        open_with_cats(true);
        till()._pos_filter_type("Süd");
        loop::wait(250);
        picture(std::string("chips_plain_") + mode);
    }
    // Three categories and two fixed chips made a plain row of 5 above; five more bring it to 10,
    // past the limit of 7, so the pictures from here on show the strip.
    add_cats({"Meyvə", "Tərəvəz", "Şirniyyat", "Ət məhsulları", "Məişət"});
    for (const char* layout : {"", "col"})
        for (const char* mode : {"light", "dark"}) {
            ui::set_appearance_mode(mode);
            open_with_cats(true, layout);
            loop::wait(250);
            // The empty layout name stands for the classic cart and is spelled out, so that the
            // picture names stay distinct.
            picture(std::string("chips_strip_") + (*layout ? layout : "classic") + "_" + mode);
        }
    // The appearance mode is set through a free function and not on the window, so it is put back
    // for the tests that follow.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
