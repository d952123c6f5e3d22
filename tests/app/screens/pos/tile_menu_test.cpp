// The tile's right-click menu: a star shortcut outside the arranged quick-pick chip; in it,
// the place header and the moves enabled by the product's place, the typed place with its
// refusals, the removal, and the menu at the pointer.
#include "app/kits/popup_menu.h"
#include "app/kits/window_kits.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::add_product_with;
using varokan::testing::run_sql;

const std::string Q(QUICK_TAB);

// Calls the menu handler directly with an event made by hand, so no tile has to be drawn or hit.
// What the menu offers then depends on the chip, the search text, the star flags and the stored
// order, all of which starred() prepares.
class TileMenu : public PosTest {
  protected:
    // The shift is opened before the sale screen. A failed ASSERT in SetUp() makes GoogleTest skip
    // the test body, so the tests may use page() without checking it.
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
        for (const char* name : {"Kərə yağı", "Pendir"})
            five.push_back(add_product_with(db(), Record{{"name", name}, {"price", 4.0}},
                                            Record{{"stock", 9}}));
        // The three goods of the shop go in front, so the indexes are: 0 plov, 1 milk, 2 tea, 3
        // "Kərə yağı", 4 "Pendir". The case tables below rely on this.
        five.insert(five.begin(), {plov, milk, tea});
    }
    // Stars `on` in that order (stored) and shows the quick-pick chip with no search.
    void starred(const std::vector<std::string>& on) {
        // Old stars are cleared first, so each case starts from exactly the list it names.
        run_sql(db(), "UPDATE products SET quick = 0");
        Record order = Record::array();
        for (const std::string& id : on) {
            run_sql(db(), "UPDATE products SET quick = 1 WHERE id = ?", {id});
            order.push_back(id);
        }
        db().reload_products();
        // The flag and the order are stored apart: `quick` says that a product is starred,
        // "quick_order" says where it stands. Both are written here, so the place of a product is
        // its index in `on` plus one.
        store().set_meta("quick_order", order.dump());
        till().pos_cat_filter = Q;
        page()->search_var->set("");
    }
    // Null when no menu is open, which is how the tests see that a click opened none or that an
    // entry closed it.
    ui::Toplevel* menu() { return window->kits().popups()._popup_window(); }
    void close_menu() {
        if (menu()) window->kits().popups()._popup_close(window->kits().popups()._popup);
        loop::settle();
    }
    void right_click(const std::string& pid, int x = 400, int y = 300) {
        // A menu left from an earlier click would make menu() answer for the wrong click.
        close_menu();
        ui::Event e;
        e.x_root = x;
        e.y_root = y;
        till().grid()._tile_menu(e, pid);
        loop::settle();
    }
    std::vector<ui::Button*> rows() { return menu() ? all<ui::Button>(menu()) : std::vector<ui::Button*>{}; }
    bool enabled(ui::Button* b) { return b->cget("state") != "disabled"; }
    // Reads the flag from the shop's product list and not from the screen; an unknown id counts as
    // not starred.
    bool quick(const std::string& pid) {
        for (const Record& p : *store().products())
            if (varokan::text_of(p["id"]) == pid) return truth_of(p["quick"]);
        return false;
    }
    ui::Button* row(const std::string& text) { return button(menu(), text); }
    std::vector<std::string> five;  // five goods in creation order
};

TEST_F(TileMenu, OutsideTheArrangedQuickPickChipARightClickOnlyFlipsTheStar) {
    struct Case {
        const char* why;
        std::string chip, search;
        bool starred_before;
    };
    // The menu needs all three: the quick-pick chip, no search text and a starred product. Each
    // case here misses at least one of them, so the click only flips the star.
    const Case cases[] = {
        {"all goods, not starred", "Hamısı", "", false},
        {"a category, starred", "Süd", "", true},
        {"quick-pick chip while searching", Q, "süd", true},
        {"quick-pick chip, not starred (shown by a search just cleared)", Q, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        starred(c.starred_before ? std::vector<std::string>{milk} : std::vector<std::string>{});
        // These two lines replace the chip and the search that starred() has just set, so they
        // must follow it.
        till().pos_cat_filter = c.chip;
        page()->search_var->set(c.search);
        right_click(milk);
        EXPECT_EQ(menu(), nullptr);
        EXPECT_EQ(quick(milk), !c.starred_before);
        EXPECT_EQ(text_of(page()->scan_msg),
                  c.starred_before ? "Tez seçimdən çıxarıldı: Süd 1 L" : "⭐ Tez seçimə əlavə olundu: Süd 1 L");
    }
    right_click("yox-bele-mal");
    EXPECT_EQ(menu(), nullptr) << "an unknown product: nothing";
}

TEST_F(TileMenu, ThePlaceOfTheProductDecidesWhichMovesAreOffered) {
    struct Case {
        std::vector<std::string> on;
        size_t at;
        std::string header;
        bool first, left, right, last;
    };
    // A move is offered only if it would change something. A single product is both first and
    // last, so all four are off; the third of five has neighbours on both sides, so all four are
    // on.
    const Case cases[] = {
        {{milk}, 0, "Süd 1 L  —  1-ci yer", false, false, false, false},
        {five, 0, "Çörək  —  1-ci yer", false, false, true, true},
        {five, 4, "Pendir  —  5-ci yer", true, true, false, false},
        {five, 2, "Çay Azərçay 100 q  —  3-ci yer", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        starred(c.on);
        right_click(c.on[c.at]);
        ASSERT_NE(menu(), nullptr);
        const auto r = rows();
        // The header is a button too, a disabled one, so it counts as row 0: header, four moves,
        // typed place and removal make seven.
        ASSERT_EQ(r.size(), 7u);
        const std::vector<std::string> texts = {c.header,        "⏮  Birinci et", "◀  Sola (bir yer)",
                                                "▶  Sağa (bir yer)", "⏭  Sonuncu et", "🔢  Yerini yaz…",
                                                "☆  Tez seçimdən çıxar"};
        const std::vector<bool> on = {false, c.first, c.left, c.right, c.last, true, true};
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(text_of(r[i]), texts[i]);
            EXPECT_EQ(enabled(r[i]), on[i]) << texts[i];
        }
    }
}

TEST_F(TileMenu, TheMovesOfTheMenuRearrangeTheOrder) {
    struct Case {
        std::string entry;
        size_t at;
        std::vector<size_t> after;  // indexes into five
    };
    // The product at index 2 moves each time. One place left swaps it with index 1, giving 0, 2,
    // 1, 3, 4; the removal leaves the other four in their old order.
    const Case cases[] = {
        {"⏮  Birinci et", 2, {2, 0, 1, 3, 4}},
        {"◀  Sola (bir yer)", 2, {0, 2, 1, 3, 4}},
        {"▶  Sağa (bir yer)", 2, {0, 1, 3, 2, 4}},
        {"⏭  Sonuncu et", 2, {0, 1, 3, 4, 2}},
        {"☆  Tez seçimdən çıxar", 2, {0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The full order is stored again for each case, since the case before has rearranged it.
        starred(five);
        right_click(five[c.at]);
        ASSERT_NE(row(c.entry), nullptr);
        row(c.entry)->invoke();
        loop::settle();
        std::vector<std::string> want;
        for (size_t i : c.after) want.push_back(five[i]);
        EXPECT_EQ(till()._quick_ids(), want);
        EXPECT_EQ(menu(), nullptr) << "the menu closes";
    }
}

TEST_F(TileMenu, TheTypedPlaceMovesAndAnythingButDigitsRefocusesOnly) {
    struct Case {
        std::optional<std::string> typed;
        std::vector<size_t> after;  // empty: nothing moves
    };
    // Milk starts at place 2. " 3 " is trimmed: milk is taken out, leaving 0, 2, 3, 4, and put
    // back as the third, giving 0, 2, 1, 3, 4. Numbers outside the range are held to its ends, so
    // "0" acts as 1 and "99" as 5. A sign or a decimal point makes the text a refusal.
    const Case cases[] = {
        {" 3 ", {0, 2, 1, 3, 4}}, {"1", {1, 0, 2, 3, 4}}, {"0", {1, 0, 2, 3, 4}},
        {"99", {0, 2, 3, 4, 1}},  {"abc", {}},            {"-1", {}},
        {"2.5", {}},              {"+3", {}},             {"", {}},
        {"   ", {}},              {std::nullopt, {}},     {"2", {}},  // its own place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("<cancel>"));
        starred(five);
        const std::string before = varokan::text_of(store().get_meta("quick_order"));
        right_click(milk);
        // The answer has to be queued before the entry is invoked, because the question is asked
        // during that call.
        dialogs->values = {c.typed};
        dialogs->prompts.clear();
        // The focus is put on the window first, so finding it in the search entry afterwards shows
        // that the menu action moved it there.
        loop::give_focus(window->path());
        row("🔢  Yerini yaz…")->invoke();
        loop::settle();
        ASSERT_EQ(dialogs->prompts.size(), 1u);
        // The recorded prompt joins title, question and proposed value with "|". The proposed
        // value is the product's present place.
        EXPECT_EQ(dialogs->prompts[0], "Yeri|«Süd 1 L» neçənci yerdə olsun? (1–5, soldan sağa)|2");
        if (c.after.empty()) {
            EXPECT_EQ(varokan::text_of(store().get_meta("quick_order")), before) << "nothing moves";
        } else {
            std::vector<std::string> want;
            for (size_t i : c.after) want.push_back(five[i]);
            EXPECT_EQ(till()._quick_ids(), want);
        }
        // For the product's own place only the unchanged order is checked, not where the focus
        // ends up.
        const bool own_place = c.typed == std::optional<std::string>("2");
        if (!own_place) {
            EXPECT_TRUE(ui::path_within(focus_settled(), page()->search_entry->path()));
        }
    }
}

TEST_F(TileMenu, LongNamesAreCutInTheHeaderAndInTheQuestion) {
    const std::string name = "Şokolad Alpen Gold fındıqlı və kişmişli, 90 qram, Almaniya";
    // Written straight to the table; the reload inside starred() brings the new name into the
    // product list.
    run_sql(db(), "UPDATE products SET name = ? WHERE id = ?", {name, milk});
    starred({plov, milk});
    right_click(milk);
    ASSERT_NE(menu(), nullptr);
    // The header keeps 34 characters of the name and the question below keeps 40. They are counted
    // as letters and not as bytes, since "Ş" and "ı" take two bytes each in UTF-8.
    EXPECT_EQ(text_of(rows()[0]), "Şokolad Alpen Gold fındıqlı və kiş  —  2-ci yer");
    dialogs->values = {std::nullopt};
    row("🔢  Yerini yaz…")->invoke();
    loop::settle();
    ASSERT_FALSE(dialogs->prompts.empty());
    EXPECT_EQ(dialogs->prompts.back(),
              "Yeri|«Şokolad Alpen Gold fındıqlı və kişmişli,» neçənci yerdə olsun? (1–2, soldan "
              "sağa)|2");
}

TEST_F(TileMenu, TheMenuOpensAtThePointer) {
    starred(five);
    right_click(tea, 250, 200);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->root_x(), 250);
    EXPECT_EQ(menu()->root_y(), 200);
    right_click(tea, 5000, 5000);  // off the screen: pulled back onto it
    ASSERT_NE(menu(), nullptr);
    // The limits are asked from Tk at run time, so the test does not depend on the size of the
    // display it runs on.
    const int sw = std::stoi(ui::Tk::get().call({"winfo", "screenwidth", "."}));
    const int sh = std::stoi(ui::Tk::get().call({"winfo", "screenheight", "."}));
    EXPECT_LE(menu()->root_x() + menu()->width(), sw);
    EXPECT_LE(menu()->root_y() + menu()->height(), sh);
}

// Makes pictures of the menu to be looked at; there is no expectation on how it appears.
class TileMenuPictures : public TileMenu {};

TEST_F(TileMenuPictures, TheMenuLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The views are invalidated and the screen is opened again after the change of mode, so
        // the picture does not show widgets made for the previous one.
        window->_invalidate_views();
        open_pos();
        starred(five);
        till()._refresh_product_grid();
        loop::settle();
        right_click(five[0], 300, 260);
        // Gives the menu time to be painted before the screen is captured.
        loop::wait(150);
        loop::screenshot(std::string("tile_menu_") + mode, "");
        close_menu();
    }
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
