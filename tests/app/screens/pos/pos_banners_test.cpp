// The notices at the end of the key strip (a shift open a day or longer, a running
// promotion, the race line off), the shift line and clock of the header, the focus rules
// and the way home.
#include <chrono>

#include "app/screens/pos/pos_notice_texts.h"
#include "store/clock.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// The count is of full 24-hour spans, rounded down: 47 h 59 min is still 1 day, and 100 h is 4
// days with 4 h left over. Under one full day there is no value at all rather than 0, which is
// what keeps the notice off the strip.
TEST(PosNotices, DaysAShiftHasBeenOpen) {
    const TimePoint opened = local_time(2026, 3, 2, 9, 5);
    const std::string at = iso_seconds(opened);
    struct Case {
        std::chrono::seconds open;
        std::optional<int> days;
    };
    const Case cases[] = {
        {hours(23) + minutes(59), std::nullopt},
        {hours(24), 1},
        {hours(47) + minutes(59), 1},
        {hours(48), 2},
        {hours(100), 4},
        {-hours(30), std::nullopt},  // opened "in the future": the clock was set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(shift_open_days(at, opened + c.open), c.days) << c.open.count();
    // An opening time that can't be read gives no value, however long ago the shift might have
    // begun.
    EXPECT_EQ(shift_open_days("dünən", opened + hours(50)), std::nullopt);
    EXPECT_EQ(shift_open_days("", opened + hours(50)), std::nullopt);
    // The fraction of a second counts. This opening lies 0.25 s after `opened`, so 72 h after
    // `opened` the shift has been open 71:59:59.75, which is 2 full days and not 3.
    EXPECT_EQ(shift_open_days("2026-03-02T09:05:00.250000", opened + hours(72)), 2);
}

TEST(PosNotices, Texts) {
    EXPECT_EQ(shift_age_text(1), "⚠  Növbə 1 gündür açıqdır — Z hesabatını vurun");
    // A whole percentage is written without decimals, while 12.5 keeps its one.
    EXPECT_EQ(promo_text(10.0), "🏷  Aksiya: −10%");
    EXPECT_EQ(promo_text(12.5), "🏷  Aksiya: −12.5%");
    EXPECT_EQ(shift_line_text("2026-03-02T09:05:41", 12), "növbə 09:05-dən  ·  12 çek");
    EXPECT_EQ(shift_line_text("2026-03-02T09:05:41", 0), "növbə 09:05-dən  ·  0 çek");
    // No count and a count of zero differ: without a value the receipts part drops out along with
    // its separator, whereas 0 is shown as a number.
    EXPECT_EQ(shift_line_text("2026-03-02T09:05:41", std::nullopt), "növbə 09:05-dən");
    EXPECT_EQ(shift_line_text("", 3), "növbə -dən  ·  3 çek");
}

class PosBanners : public PosTest {
  protected:
    // Moves the user's open shift's opening back by `ago`.
    void shift_opened_ago(std::chrono::seconds ago) {
        // Needs an open shift already in the store, since with none the update matches no row.
        // Call it before `open_pos`, so that the page is built from the moved time.
        db().conn().run("UPDATE shifts SET opened_at = ? WHERE status = 'open'",
                        {iso_seconds(now() - ago)});
    }
    void promotion(const std::string& pct) {
        store().set_meta("promo_active", "1");
        store().set_meta("promo_pct", pct);
    }
    // A notice that isn't shown has a null label, so a missing one fails the comparison as
    // "(none)" instead of being read through a null pointer.
    std::string label_text(ui::Label* l) { return l ? PosTest::text_of(l) : "(none)"; }
};

TEST_F(PosBanners, AnOldShiftAndAPromotionStandAtTheRightEndOfTheStrip) {
    open_shift();
    shift_opened_ago(hours(30));
    promotion("10");
    store().set_meta("race_cfg", R"({"pos": false})");
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(label_text(page()->_pos_promo_lbl), "🏷  Aksiya: −10%");
    EXPECT_EQ(label_text(page()->_pos_shift_age_lbl), "⚠  Növbə 1 gündür açıqdır — Z hesabatını vurun");
    // Read from left to right: the promotion, then the warning.
    EXPECT_LT(page()->_pos_promo_lbl->root_x(), page()->_pos_shift_age_lbl->root_x());
    EXPECT_DOUBLE_EQ(till()._promo_pct, 10.0);
    EXPECT_EQ(page()->pos_race_lbl, nullptr);  // the race line is off
}

TEST_F(PosBanners, AFreshShiftWithoutPromotionShowsNoNotice) {
    open_shift();
    // One minute short of a full day, which leaves that minute for the screen to open before the
    // warning would be due.
    shift_opened_ago(hours(23) + minutes(59));
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->_pos_promo_lbl, nullptr);
    EXPECT_EQ(page()->_pos_shift_age_lbl, nullptr);
    EXPECT_DOUBLE_EQ(till()._promo_pct, 0.0);
}

TEST_F(PosBanners, CategoryRulesThatDoNotReadCountAsNone) {
    store().set_meta("cat_rules", "{not json");
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    // The rules end up as an empty object, not null or a leftover of the broken text, and the page
    // opens all the same.
    EXPECT_TRUE(till()._cat_rules.is_object());
    EXPECT_TRUE(till()._cat_rules.empty());
}

TEST_F(PosBanners, TheFirstFocusAndTheSyncAreScheduled) {
    open_shift();
    open_pos();
    // The window notes a job's name and delay in ms when it is asked for, so these checks don't
    // wait for the jobs to run. Both halves of the pair must match: the right job with another
    // delay fails.
    const auto& jobs = window->scheduled;
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), std::pair<std::string, int>{"_refocus_pos", 100}), jobs.end());
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), std::pair<std::string, int>{"_pos_sync", 4000}), jobs.end());
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), std::pair<std::string, int>{"_pos_clock_tick", 20000}),
              jobs.end());
}

TEST_F(PosBanners, TheShiftLineCountsTheShiftsSales) {
    open_shift();
    // A fixed opening time makes the expected text the same on whatever day the test runs.
    db().conn().run("UPDATE shifts SET opened_at = '2026-03-02T09:05:00' WHERE status = 'open'");
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(text_of(page()->pos_sub), "növbə 09:05-dən  ·  0 çek");
    // The shift closed elsewhere: the line says so at its next refresh.
    db().conn().run("UPDATE shifts SET status = 'closed'");
    // Called directly, so the test doesn't depend on when the screen would refresh the line by
    // itself.
    till()._pos_sub_refresh();
    EXPECT_EQ(text_of(page()->pos_sub), "növbə bağlıdır");
}

TEST_F(PosBanners, TheClockStopsWithItsLabel) {
    open_shift();
    const std::string before = format_local(now(), "%H:%M");
    open_pos();
    // The minute the label was made in: the one before opening or, past a minute's turn, the
    // one after.
    const std::string shown = text_of(page()->pos_clock);
    EXPECT_TRUE(shown == before || shown == format_local(now(), "%H:%M")) << shown;
    // Taken before the page goes, so that only the tick below could raise it. A tick that finds no
    // label must not ask for the next one, or the chain would go on without a clock to write to.
    const int ticks = window->times_scheduled("_pos_clock_tick");
    window->_invalidate_views();  // the page and its clock label go
    till()._pos_clock_tick();
    EXPECT_EQ(window->times_scheduled("_pos_clock_tick"), ticks);
}

TEST_F(PosBanners, FocusGoesToTheSearchEntryOnlyWhileTheScreenIsLive) {
    open_shift();
    open_pos();
    // Tk names a focus widget only while the application holds the keyboard focus, so the window
    // takes it first.
    window->focus_force();
    till()._focus_search();
    const std::string search = page()->search_entry->entry_path();
    EXPECT_TRUE(run_until([&] { return tk({"focus"}) == search; }, 2000, 1));
    window->_navigate("blank");
    loop::settle();
    till()._focus_search();  // hidden in the cache: nothing happens
    till()._refocus_pos();
    EXPECT_TRUE(run_until([&] { return tk({"focus"}) != search; }, 2000, 1));
}

TEST_F(PosBanners, TheWayHomeAsksOnlyWhenTheCartHoldsGoods) {
    open_shift();
    open_pos();
    till()._pos_go_home();
    loop::settle();
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(window->current_view, "blank");

    open_pos();
    till().cart().lines = cart_of(Record::array({Record{{"product", {{"id", milk}, {"price", 2.35}}}, {"quantity", 1}}}));
    // The answers are used in order: the first attempt to leave is refused and the till stays, the
    // second is accepted.
    dialogs->answers = {false, true};
    till()._pos_go_home();
    loop::settle();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              "Əsas səhifə|Səbətdə mal var. Əsas səhifəyə keçilsin?\n"
              "(Səbət saxlanır — kassaya qayıdanda yerində olacaq.)");
    EXPECT_EQ(window->current_view, "pos");
    till()._pos_go_home();
    loop::settle();
    EXPECT_EQ(window->current_view, "blank");
    EXPECT_EQ(till().cart().size(), 1u);  // the cart stays for the return to the till
}

TEST_F(PosBanners, AKioskUserHasNoWayHome) {
    // Overrides the main window's own kiosk decision. The cart is empty here, so no question
    // stands in the way and the view stays put because of the kiosk user alone.
    window->kiosk_user = true;
    open_shift();
    open_pos();
    till()._pos_go_home();
    loop::settle();
    EXPECT_EQ(window->current_view, "pos");
}

// A suite name of its own lets a gtest filter pick the pictures or leave them out.
class PosBannersPictures : public PosBanners {};

TEST_F(PosBannersPictures, NoticesInEveryLayoutLightAndDark) {
    open_shift();
    shift_opened_ago(hours(50));
    promotion("12.5");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->_build_layout();  // the shell in the new appearance
        for (const char* layout : {"", "col", "dock", "big"}) {
            // The built page is dropped before the layout changes, so that `open_pos` builds a new
            // one in that layout rather than showing the cached one.
            window->_invalidate_views();
            set_layout(layout);
            open_pos();
            loop::wait(200);
            picture(std::string("pos_notices_") + (*layout ? layout : "classic") + "_" + mode);
        }
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
