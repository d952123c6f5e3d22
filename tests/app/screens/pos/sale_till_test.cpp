// The entry of the sale screen: the layout grid of each layout, the cart width setting,
// the shift-closed panel, the page cache and the kiosk user's fresh pages.
#include "app/screens/pos/pos_layouts.h"
#include "store/errors.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

TEST(PosLayouts, GridOfEachLayout) {
    struct Row {
        std::string key;
        int prod, sash, cart;
        // A layout that lacks the action column or the rail leaves the value empty, which is not
        // the same as column 0: "big" has its rail at 0.
        std::optional<int> act, rail;
        int ncol, c0, top, body, keys;
        bool right;
    };
    // An unknown key such as "wide" gives the same grid as the empty key. "big" is that grid moved
    // by one: its rail takes column 0, so cart, sash and products go from 0, 1, 2 to 1, 2, 3, and
    // every row is one lower. The last value is true where the cart column lies right of the sash.
    const Row rows[] = {
        {"", 2, 1, 0, {}, {}, 3, 0, 0, 1, 2, false},
        {"col", 0, 1, 2, 3, {}, 4, 0, 0, 1, 2, true},
        {"dock", 0, 1, 2, {}, {}, 3, 0, 0, 1, 2, true},
        {"big", 3, 2, 1, {}, 0, 4, 1, 1, 2, 3, false},
        {"wide", 2, 1, 0, {}, {}, 3, 0, 0, 1, 2, false},
    };
    for (const Row& r : rows) {
        const PosGrid g = pos_grid(r.key);
        EXPECT_EQ(g.prod_col, r.prod) << r.key;
        EXPECT_EQ(g.sash_col, r.sash) << r.key;
        EXPECT_EQ(g.cart_col, r.cart) << r.key;
        EXPECT_EQ(g.act_col, r.act) << r.key;
        EXPECT_EQ(g.rail_col, r.rail) << r.key;
        EXPECT_EQ(g.ncol, r.ncol) << r.key;
        EXPECT_EQ(g.c0, r.c0) << r.key;
        EXPECT_EQ(g.top_row, r.top) << r.key;
        EXPECT_EQ(g.body_row, r.body) << r.key;
        EXPECT_EQ(g.keys_row, r.keys) << r.key;
        EXPECT_EQ(g.sash_cart_right, r.right) << r.key;
    }
    EXPECT_FALSE(is_pos_layout("wide"));
    EXPECT_TRUE(is_pos_layout(""));
}

TEST(PosLayouts, CartWidthIsAWholeNumberClampedTo300To640) {
    // Numbers outside the range go to the nearer end (1000 to 640, 100 to 300), while a value that
    // is not a whole number falls back to 450, "12.5" included. Spaces around the digits are
    // ignored, and a stored number works like a stored text.
    const std::pair<Record, int> cases[] = {
        {"450", 450}, {"1000", 640}, {"100", 300}, {"520", 520}, {" 360 ", 360},
        {"abc", 450}, {"", 450},     {"12.5", 450}, {Record(), 450}, {Record(700), 640},
    };
    for (const auto& [stored, width] : cases) EXPECT_EQ(cart_width_of(stored), width) << stored.dump();
}

class SaleTillEntry : public PosTest {};

// Closing the program while a user works at the till ends the window quietly: no handler
// runs on a window already gone.
TEST_F(SaleTillEntry, ClosingWhileSignedInAtTheTillReportsNothing) {
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    press_key(page()->search_entry->entry_path(), "a");
    loop::wait(100);
    // The Tk object is shared by the whole test program and may already have counted errors, so
    // only the difference matters.
    const int before = ui::Tk::get().errors_reported();
    dialogs->answer = true;
    window->closing()._on_close();
    ASSERT_TRUE(window->closing().closed());
    window.reset();  // the program's end: the window's objects go after their Tk windows
    EXPECT_EQ(ui::Tk::get().errors_reported(), before);
}

TEST_F(SaleTillEntry, WithoutAShiftTheClosedPanelShowsAndNothingIsCached) {
    open_pos();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(window->pages()._cached_page("pos"), nullptr);
    // The tabs of held sales exist even when no sale page was built, so the code that uses them
    // must not take a page for granted.
    ASSERT_TRUE(till().held_sales()._pos_tabs);
    EXPECT_EQ(till().held_sales()._pos_tabs->size(), 1u);
    EXPECT_FALSE(till()._pos_alive());
}

TEST_F(SaleTillEntry, SecondVisitShowsTheCachedPageAgain) {
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    ui::Widget* first = page()->pos_container;
    EXPECT_EQ(window->pages()._cached_page("pos"), first);
    EXPECT_TRUE(till()._pos_alive());
    window->_navigate("blank");
    loop::settle();
    // The cached page still exists here but is not on show, and _pos_alive() has to tell these two
    // apart.
    EXPECT_FALSE(till()._pos_alive());
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->pos_container, first);
}

TEST_F(SaleTillEntry, AKioskUserGetsAFreshPageOnEveryVisit) {
    window->kiosk_user = true;
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(window->pages()._cached_page("pos"), nullptr);
    // The path is compared and not the pointer, because the old page may be gone by then and a new
    // object could reuse its address.
    const std::string first = page()->pos_container->path();
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page()->pos_container->path(), first);
}

TEST_F(SaleTillEntry, TheShiftClosedElsewhereDropsTheCachedPages) {
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    window->_navigate("blank");
    loop::settle();
    // The row is changed straight in the database, so the running window hears nothing of it and
    // has to find out when the screen is next opened.
    db().conn().run("UPDATE shifts SET status = 'closed'");
    open_pos();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(window->pages()._cached_page("pos"), nullptr);
    EXPECT_NE(button(window->content, "▶  Növbəni aç"), nullptr);
}

TEST_F(SaleTillEntry, ARebuiltPageKeepsTheLinesOfTheSaleInProgress) {
    open_shift();
    open_pos();
    till().cart().lines = cart_of(Record::array({Record{{"product", {{"id", milk}, {"price", 2.35}}}, {"quantity", 3}}}));
    window->_invalidate_views();  // a settings or theme change drops the cached pages
    open_pos();
    ASSERT_EQ(till().cart().size(), 1u);
    EXPECT_EQ(to_record(till().cart().lines[0])["quantity"], 3);
    ASSERT_TRUE(till().held_sales()._pos_tabs);
    // The active tab has a cart of its own. It must equal the till's cart after the rebuild, or
    // switching tabs would bring back other lines.
    EXPECT_EQ((*till().held_sales()._pos_tabs)[till().held_sales()._pos_tab_idx].cart, till().cart());
}

TEST_F(SaleTillEntry, AKioskUsersVisitsLeaveTheOtherCachedPagesAlone) {
    window->kiosk_user = true;
    open_shift();
    // A plain frame takes the place of another screen's page; only its entry in the cache matters.
    auto* other = window->content->make<ui::Frame>();
    window->pages()._cache_page("customers", other);
    open_pos();
    open_pos();
    EXPECT_EQ(window->pages()._cached_page("customers"), other);
}

TEST_F(SaleTillEntry, LayoutAndCartWidthComeFromThisComputerAndTheShop) {
    set_layout("wide");
    store().set_meta("pos_cart_w2", "1000");
    open_shift();
    open_pos();
    // "wide" is not a known layout, so the till works with the empty key, and the stored width
    // 1000 is cut to 640.
    EXPECT_EQ(till()._pos_lay, "");
    EXPECT_EQ(till().cart_panel()._cart_col, 0);
    EXPECT_EQ(till().cart_panel()._cart_width, 640);
    // The cached page must go first, since a second visit would otherwise show it again with the
    // old layout and width.
    window->_invalidate_views();
    set_layout("col");
    store().set_meta("pos_cart_w2", "12.5");
    open_pos();
    EXPECT_EQ(till()._pos_lay, "col");
    EXPECT_EQ(till().cart_panel()._cart_col, 2);
    EXPECT_TRUE(till().cart_panel()._sash_cart_right);
    EXPECT_EQ(till().cart_panel()._cart_width, 450);
}

TEST_F(SaleTillEntry, TheReShowRefreshesAndFocusesSoon) {
    open_shift();
    open_pos();
    window->_navigate("blank");
    loop::settle();
    // Clearing the list leaves only what the second showing schedules, not what the first build
    // did.
    window->scheduled.clear();
    open_pos();
    EXPECT_EQ(window->times_scheduled("_refocus_pos"), 1);
    EXPECT_EQ(window->scheduled.back(), (std::pair<std::string, int>{"_refocus_pos", 60}));
    EXPECT_EQ(till()._pos_seen_pver, store().products_ver());
}

TEST_F(SaleTillEntry, TheCustomerDisplayIsTriedOnceAProgramRun) {
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before _cd_cfg() reads it.
    std::ofstream(dir.path() / "musteri_ekrani.json") << R"({"on": true, "secs": 9})";
    EXPECT_EQ(till()._cd_cfg()["secs"], 9);
    // The file does not name a welcome text, so this one comes from the defaults that fill the
    // gaps.
    EXPECT_EQ(till()._cd_cfg()["welcome"], "Xoş gəlmisiniz!");
    open_shift();
    open_pos();
    window->_navigate("blank");
    loop::settle();
    open_pos();
    EXPECT_TRUE(till()._cd_tried);
    // Two visits but one attempt: _cd_tried stays set after the first.
    EXPECT_EQ(window->times_scheduled("_cd_open"), 1);
}

TEST_F(SaleTillEntry, ADamagedDisplaySettingsFileCountsAsOff) {
    std::ofstream(dir.path() / "musteri_ekrani.json") << "{on: yes";
    EXPECT_EQ(till()._cd_cfg()["on"], false);
    open_shift();
    open_pos();
    EXPECT_EQ(window->times_scheduled("_cd_open"), 0);
}

// A store whose promotion cannot be read while `failing` is set.
class PromoFailingStore : public DataStore {
  public:
    using DataStore::DataStore;
    // Only this read fails; the rest of the store works, so a shift can still be opened and the
    // failure comes while the page is being built.
    double promo_pct() override {
        if (failing) throw DbError(10, "disk I/O error");
        return DataStore::promo_pct();
    }
    bool failing = true;
};

TEST_F(SaleTillEntry, APageWhoseBuildFailedIsNotKept) {
    // The path is taken first because the next line takes the store away from the window.
    const std::string path = db().db_path();
    window->replace_store(nullptr);
    auto failing = std::make_unique<PromoFailingStore>("market", path);
    // Ownership moves to the window on the next line, so this pointer is good only while the
    // window keeps that store.
    PromoFailingStore* st = failing.get();
    window->replace_store(std::move(failing));
    open_shift();
    EXPECT_ANY_THROW(window->_navigate("pos"));
    loop::settle();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(window->pages()._cached_page("pos"), nullptr);
    st->failing = false;
    // The same window builds the page on the next visit, which shows that the failed build left
    // nothing behind to block it.
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(window->pages()._cached_page("pos"), page()->pos_container);
}

class ShiftClosedPanel : public PosTest {
  protected:
    // Types `cash` into the panel's entry and presses its button.
    void open_with(const std::string& cash) {
        auto entries = all<ui::Entry>(window->content);
        // The panel must hold exactly one entry. On failure this returns from the helper only, and
        // the test's own checks then report the missing effect.
        ASSERT_EQ(entries.size(), 1u);
        entries[0]->erase("0");
        entries[0]->insert("0", cash);
        ui::Button* open = button(window->content, "▶  Növbəni aç");
        ASSERT_NE(open, nullptr);
        open->invoke();
        loop::settle();
    }
};

TEST_F(ShiftClosedPanel, ATypedAmountThatDoesNotReadIsRefused) {
    // "1e3", "0x10" and "nan" are here because C's own number reading would accept them, and
    // "2000000000" because it is a proper number but too large for an opening amount.
    for (const char* typed : {"abc", "-5", "1e3", "12.5.1", "0x10", "nan", "2000000000"}) {
        dialogs->messages.clear();
        open_pos();
        loop::run_for(60);  // the panel of the visit before is gone by then
        open_with(typed);
        EXPECT_TRUE(window->access()._my_shift().is_null()) << typed;
        EXPECT_TRUE(dialogs->messages.empty()) << typed;
        bool told = false;
        // The error stands on the panel and not in a dialog, so the labels are searched for its
        // text.
        for (ui::Label* l : all<ui::Label>(window->content))
            told = told || l->cget("text") == "Düzgün məbləğ daxil edin";
        EXPECT_TRUE(told) << typed << ": the panel's error line says so";
    }
}

TEST_F(ShiftClosedPanel, OpeningTheShiftBuildsTheSaleScreen) {
    // " 50,5 " shows that spaces are dropped and a comma serves as the decimal point. An empty
    // entry opens the shift with 0, and 12.345 is rounded to two places, 12.35.
    const std::pair<const char*, double> cases[] = {{" 50,5 ", 50.5}, {"", 0.0}, {"12.345", 12.35}};
    for (const auto& [typed, cash] : cases) {
        // The shift and the page of the round before must both go, or open_pos() would show the
        // sale screen instead of the panel.
        db().conn().run("DELETE FROM shifts");
        window->_invalidate_views();
        open_pos();
        loop::run_for(60);
        open_with(typed);
        const Record shift = window->access()._my_shift();
        ASSERT_FALSE(shift.is_null()) << typed;
        EXPECT_DOUBLE_EQ(number_of(shift["opening_cash"]), cash) << typed;
        EXPECT_EQ(window->current_view, "pos");
        ASSERT_NE(page(), nullptr) << typed;
        EXPECT_EQ(window->pages()._cached_page("pos"), page()->pos_container);
    }
    EXPECT_TRUE(dialogs->messages.empty());
}

class ShiftClosedPanelPictures : public ShiftClosedPanel {};

TEST_F(ShiftClosedPanelPictures, LightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The layout is built again after the mode changes, so that the picture shows widgets made
        // in that mode.
        window->_build_layout();
        open_pos();
        loop::wait(250);
        picture(std::string("pos_shift_closed_panel_") + mode);
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
