// The range calendar popup and the calendar button, driven through the real window:
// opening, day presses, month steps, ready periods, closing with and without a result,
// the press outside, placement, and the button that fills two day entries.
#include "app/periods/range_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/look/colors.h"
#include "app/periods/calendar_kit.h"
#include "platform/screen_capture.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/app/days.h"
#include "tests/app/event_loop.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using loop::settle;
using std::nullopt;
using std::optional;

struct Picked {
    optional<Day> a, b;
    bool closed_first = false;  // the calendar was gone from the screen when on_pick ran
};

class RangeCalendarTest : public testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        kit = std::make_unique<CalendarKit>(*window, look);
        window->geometry("900x600+0+0");
        bar = window->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 0}});
        bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
        anchor = bar->make<ui::Button>(Record{{"text", "Tarix"}, {"width", 120}});
        anchor->pack(Record{{"side", "right"}});
        settle();
    }
    void before_window_ends() override {
        set_fake_now(nullopt);
        kit.reset();
    }

    void wait(int ms) { loop::wait(ms); }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    int tk_int(const ui::Words& words) { return std::atoi(tk(words).c_str()); }

    // Opens a calendar under the anchor that records what it hands back.
    RangeCalendar* open(optional<Day> d1 = nullopt, optional<Day> d2 = nullopt) {
        kit->_date_range_pick(anchor, d1, d2, [this](optional<Day> a, optional<Day> b) {
            picks.push_back({a, b, kit->_cal_open() == nullptr && !shown(last_cal)});
        });
        settle();
        last_cal = track(kit->_cal_open());
        return last_cal;
    }
    // Closed calendars end on the next idle pass: the tests know them by their paths.
    RangeCalendar* track(RangeCalendar* cal) {
        if (cal) paths[cal] = cal->path();
        return cal;
    }
    bool shown(RangeCalendar* cal) {
        auto it = paths.find(cal);
        if (it == paths.end()) return false;
        return tk({"winfo", "exists", it->second}) == "1" &&
               tk({"winfo", "ismapped", it->second}) == "1";
    }
    ui::Button* cell(RangeCalendar* cal, Day d) {
        for (size_t i = 0; i < cal->grid.size(); ++i)
            if (cal->grid[i] == d) return cal->cells[i];
        ADD_FAILURE() << "no cell for " << day_text(d);
        return cal->cells.front();
    }
    // A real press and release of the left button inside a widget.
    void press(const std::string& path, bool release = true) {
        tk({"event", "generate", path, "<ButtonPress-1>", "-x", 5, "-y", 5, "-button", 1});
        if (release && tk({"winfo", "exists", path}) == "1")
            tk({"event", "generate", path, "<ButtonRelease-1>", "-x", 5, "-y", 5, "-button", 1});
        settle();
    }
    void key(RangeCalendar* cal, const std::string& keysym) {
        loop::give_focus(cal->path());
        tk({"event", "generate", cal->path(), "<KeyPress>", "-keysym", keysym});
        settle();
    }
    std::string text_of(ui::Widget* w) { return w->cget("text").get<std::string>(); }
    std::string shot(const std::string& name) { return loop::screenshot(name, ""); }

    std::unique_ptr<CalendarKit> kit;  // the window's period kit
    ui::Frame* bar = nullptr;
    ui::Button* anchor = nullptr;
    RangeCalendar* last_cal = nullptr;
    std::map<const RangeCalendar*, std::string> paths;
    std::vector<Picked> picks;
};

TEST_F(RangeCalendarTest, OpensOnTodayWithTheStartActive) {
    const Day today = local_today();
    RangeCalendar* cal = open();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(shown(cal));
    EXPECT_EQ(tk({"wm", "overrideredirect", cal->path()}), "1");
    EXPECT_EQ(tk({"wm", "attributes", cal->path(), "-topmost"}), "1");
    EXPECT_EQ(kit->_cal_win.page, cal);
    EXPECT_TRUE(kit->_cal_click_bound);
    EXPECT_EQ(cal->st.a, today);
    EXPECT_EQ(cal->st.b, today);
    EXPECT_EQ(cal->st.f, 'a');
    EXPECT_EQ(cal->st.m, month_start(today));
    EXPECT_EQ(text_of(cal->title), month_title(today));
    EXPECT_EQ(text_of(cal->fields[0].caption), "BAŞLANĞIC  — seçin");
    EXPECT_EQ(cal->fields[0].caption->cget("text_color"), COLOR_EMERALD);
    EXPECT_EQ(cal->fields[0].box->cget("border_width"), 2);
    EXPECT_EQ(text_of(cal->fields[1].caption), "SON");
    EXPECT_EQ(cal->fields[1].caption->cget("text_color"), look._muted());
    EXPECT_EQ(cal->fields[1].box->cget("border_width"), 1);
    for (const auto& f : cal->fields) EXPECT_EQ(text_of(f.value), day_text(today));
    // Today's cell is both ends of the range and framed in the accent colour.
    ui::Button* t = cell(cal, today);
    EXPECT_EQ(t->cget("fg_color"), COLOR_EMERALD);
    EXPECT_EQ(t->cget("text_color"), "white");
    EXPECT_EQ(t->cget("border_width"), 2);
    EXPECT_EQ(t->cget("border_color"), look._accent());
    EXPECT_EQ(t->cget("font")["weight"], "bold");
    EXPECT_EQ(text_of(t), std::to_string(static_cast<unsigned>(today.day())));
    ASSERT_EQ(cal->cells.size(), 42u);
    EXPECT_EQ(weekday_index(cal->grid.front()), 0);
    const char* labels[] = {"Bu gün", "Dünən", "Son 7 gün", "Bu ay", "Keçən ay", "Hamısı"};
    ASSERT_EQ(cal->presets.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(text_of(cal->presets[i]), labels[i]);
    EXPECT_EQ(text_of(cal->cancel), "İmtina");
    EXPECT_EQ(text_of(cal->apply), "Göstər (Enter)");
    // The focus grabs put the keyboard into the calendar.
    wait(320);
    EXPECT_EQ(tk({"winfo", "toplevel", tk({"focus"})}), cal->path());
}

TEST_F(RangeCalendarTest, PickingTwoDaysGivesTheRange) {
    RangeCalendar* cal = open(ymd(2026, 3, 1), ymd(2026, 3, 31));
    press(cell(cal, ymd(2026, 3, 10))->path());
    EXPECT_EQ(cal->st.a, ymd(2026, 3, 10));
    EXPECT_EQ(cal->st.b, ymd(2026, 3, 31));
    EXPECT_EQ(cal->st.f, 'b');
    EXPECT_EQ(text_of(cal->fields[1].caption), "SON  — seçin");
    press(cell(cal, ymd(2026, 3, 20))->path());
    EXPECT_EQ(text_of(cal->fields[0].value), "10.03.2026");
    EXPECT_EQ(text_of(cal->fields[1].value), "20.03.2026");
    // The days between the ends are marked, the ends stronger.
    EXPECT_EQ(cell(cal, ymd(2026, 3, 15))->cget("fg_color"), "#1f4d33");
    EXPECT_EQ(cell(cal, ymd(2026, 3, 15))->cget("text_color"), "white");
    EXPECT_EQ(cell(cal, ymd(2026, 3, 20))->cget("fg_color"), COLOR_EMERALD);
    EXPECT_EQ(cell(cal, ymd(2026, 3, 21))->cget("fg_color"), "transparent");
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(shown(cal)) << "presses inside do not close it";
    press(cal->apply->path());
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].a, ymd(2026, 3, 10));
    EXPECT_EQ(picks[0].b, ymd(2026, 3, 20));
    EXPECT_TRUE(picks[0].closed_first);
    wait(10);
    EXPECT_EQ(kit->_cal_open(), nullptr);
    // The next press anywhere forgets the closed calendar.
    press(bar->path());
    EXPECT_EQ(kit->_cal_win.page, nullptr);
    EXPECT_EQ(picks.size(), 1u);
}

TEST_F(RangeCalendarTest, AnEndBeforeTheStartSwapsAndDaysOfOtherMonthsCount) {
    RangeCalendar* cal = open(ymd(2026, 3, 10), ymd(2026, 3, 20));
    press(cell(cal, ymd(2026, 3, 12))->path());  // the start; the end is next
    press(cell(cal, ymd(2026, 2, 27))->path());  // a greyed day of February, before the start
    EXPECT_EQ(cal->st.a, ymd(2026, 2, 27));
    EXPECT_EQ(cal->st.b, ymd(2026, 3, 12));
    EXPECT_EQ(cal->st.f, 'b');
    EXPECT_EQ(text_of(cal->title), "Mart 2026") << "the shown month stays";
    // A day of the shown month is in the text colour, one of a neighbouring month muted,
    // unless it lies inside the range.
    EXPECT_EQ(cell(cal, ymd(2026, 2, 27))->cget("text_color"), "white");
    EXPECT_EQ(cell(cal, ymd(2026, 2, 23))->cget("text_color"), look._muted());
    EXPECT_EQ(cell(cal, ymd(2026, 3, 25))->cget("text_color"), look._text());
    // A press on the start box makes the next day press set the start.
    press(cal->fields[0].caption->path(), false);
    EXPECT_EQ(cal->st.f, 'a');
    EXPECT_EQ(text_of(cal->title), "Fevral 2026");
    press(cell(cal, ymd(2026, 2, 20))->path());
    EXPECT_EQ(cal->st.a, ymd(2026, 2, 20));
    EXPECT_EQ(cal->st.b, ymd(2026, 3, 12));
    key(cal, "Return");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].a, ymd(2026, 2, 20));
    EXPECT_EQ(picks[0].b, ymd(2026, 3, 12));
}

TEST_F(RangeCalendarTest, ArrowsStepAcrossTheYear) {
    RangeCalendar* cal = open(ymd(2026, 1, 15));
    press(cal->prev->path());
    EXPECT_EQ(cal->st.m, ymd(2025, 12, 1));
    EXPECT_EQ(text_of(cal->title), "Dekabr 2025");
    EXPECT_EQ(cal->grid.front(), ymd(2025, 12, 1));  // the 1st of December 2025 is a Monday
    press(cal->next->path());
    press(cal->next->path());
    EXPECT_EQ(text_of(cal->title), "Fevral 2026");
    // The selection stays; its cells show wherever they appear.
    EXPECT_EQ(cal->st.a, ymd(2026, 1, 15));
    cal = open(ymd(2026, 12, 15));
    press(cal->next->path());
    EXPECT_EQ(text_of(cal->title), "Yanvar 2027");
    EXPECT_TRUE(picks.empty());
}

TEST_F(RangeCalendarTest, ReadyPeriodsCloseAtOnceWithTheirDays) {
    const Day today = local_today();
    const auto ready = ready_periods(today);
    for (size_t i = 0; i < ready.size(); ++i) {
        // Fields given out of order are not consulted by a ready period.
        RangeCalendar* cal = open(ymd(2020, 5, 9), ymd(2020, 5, 1));
        press(cal->presets[i]->path());
        ASSERT_EQ(picks.size(), i + 1);
        EXPECT_EQ((DaySpan{picks[i].a, picks[i].b}), ready[i].days) << ready[i].label;
        EXPECT_TRUE(picks[i].closed_first);
        wait(5);
        EXPECT_FALSE(shown(cal));
    }
    EXPECT_EQ(picks.back().a, nullopt);  // "Hamısı"
    EXPECT_EQ(picks.back().b, nullopt);
}

TEST_F(RangeCalendarTest, EnterHandsBackTheDaysInAscendingOrder) {
    RangeCalendar* cal = open(ymd(2026, 5, 20), ymd(2026, 5, 2));
    // The cells mark the days between them even so.
    EXPECT_EQ(cell(cal, ymd(2026, 5, 10))->cget("fg_color"), "#1f4d33");
    EXPECT_EQ(text_of(cal->fields[0].value), "20.05.2026");
    key(cal, "KP_Enter");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].a, ymd(2026, 5, 2));
    EXPECT_EQ(picks[0].b, ymd(2026, 5, 20));
}

TEST_F(RangeCalendarTest, ClosingWithoutAPickNeverCallsBack) {
    RangeCalendar* cal = open();
    press(cal->cancel->path());
    EXPECT_FALSE(shown(cal));
    cal = open();
    key(cal, "Escape");
    EXPECT_FALSE(shown(cal));
    // A press elsewhere in the window closes it and forgets it.
    cal = open();
    press(bar->path());
    EXPECT_FALSE(shown(cal));
    EXPECT_EQ(kit->_cal_win.page, nullptr);
    // A newer calendar closes the one still open.
    RangeCalendar* first = open();
    RangeCalendar* second = open(ymd(2026, 1, 1));
    EXPECT_NE(first, second);
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(second));
    wait(10);
    EXPECT_EQ(picks.size(), 0u);
    // Closed calendars end with their widgets.
    EXPECT_EQ(tk({"winfo", "exists", paths.at(first)}), "0");
}

TEST_F(RangeCalendarTest, APressOnTheAnchorOpensAFreshCalendar) {
    anchor->set_command([this] { open(ymd(2026, 7, 1), ymd(2026, 7, 9)); });
    press(anchor->path());
    RangeCalendar* first = last_cal;
    ASSERT_NE(first, nullptr);
    press(cell(first, ymd(2026, 7, 4))->path());
    // The press closes it (before the button's command runs on the release), the release
    // opens a new one on the caller's days.
    press(anchor->path());
    ASSERT_NE(last_cal, nullptr);
    EXPECT_NE(last_cal, first);
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(last_cal));
    EXPECT_EQ(last_cal->st.a, ymd(2026, 7, 1));
    EXPECT_TRUE(picks.empty());
}

TEST_F(RangeCalendarTest, OpensUnderTheAnchorRightAligned) {
    RangeCalendar* cal = open();
    const int right = anchor->root_x() + anchor->width();
    EXPECT_EQ(cal->root_x() + cal->width(), right);
    EXPECT_EQ(cal->root_y(), anchor->root_y() + anchor->height() + 6);
    // An anchor near the window's left edge: the calendar stays inside the window.
    auto* left = bar->make<ui::Button>(Record{{"text", "📅"}, {"width", 40}});
    left->pack(Record{{"side", "left"}});
    settle();
    kit->_date_range_pick(left, nullopt, nullopt, [](optional<Day>, optional<Day>) {});
    settle();
    cal = kit->_cal_open();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->root_x(), window->root_x());
}

TEST_F(RangeCalendarTest, Screenshots) {
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", look._bg()}});
        bar->configure(Record{{"fg_color", look._bg()}});
        const Day today = local_today();
        RangeCalendar* cal = open(add_days(today, -12), add_days(today, -3));
        press(cell(cal, add_days(today, -9))->path());
        wait(60);
        const std::string png = shot("range_calendar_" + mode);
        EXPECT_TRUE(std::filesystem::exists(png));
        cal->close();
        settle();
    }
}

// ---- the calendar button ----

class CalendarButtonTest : public RangeCalendarTest {
  protected:
    void SetUp() override {
        RangeCalendarTest::SetUp();
        const Record look{{"width", 104}, {"height", 32}, {"placeholder_text", "gg.aa.iiii"}};
        e1 = bar->make<ui::Entry>(look);
        e2 = bar->make<ui::Entry>(look);
        button = kit->_cal_button(bar, e1, e2,
                                  [this] { applied.push_back(e1->get() + "|" + e2->get()); });
        e1->pack(Record{{"side", "left"}});
        e2->pack(Record{{"side", "left"}});
        button->pack(Record{{"side", "left"}});
        settle();
    }
    // Presses the button and answers the calendar it opened.
    RangeCalendar* press_button() {
        press(button->path());
        RangeCalendar* cal = track(kit->_cal_open());
        EXPECT_NE(cal, nullptr);
        return cal;
    }
    void type(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->insert("0", text);
    }

    ui::Entry* e1 = nullptr;
    ui::Entry* e2 = nullptr;
    ui::Button* button = nullptr;
    std::vector<std::string> applied;
};

TEST_F(CalendarButtonTest, LooksLikeASmallCardButton) {
    EXPECT_EQ(text_of(button), "📅");
    EXPECT_EQ(button->cget("width"), 40);
    EXPECT_EQ(button->cget("height"), 34);
    EXPECT_EQ(button->cget("corner_radius"), 8);
    EXPECT_EQ(button->cget("fg_color"), look._card());
    EXPECT_EQ(button->cget("hover_color"), look._border());
    EXPECT_EQ(button->cget("text_color"), look._text());
    EXPECT_EQ(button->cget("font"), 16);
    EXPECT_EQ(kit->_cal_button(bar, e1, e2, {}, 32)->cget("width"), 38);
}

TEST_F(CalendarButtonTest, OpensOnTheTypedDaysAndFillsBothEntries) {
    const Day today = local_today();
    struct Case {
        const char* first;
        const char* last;
        Day a, b;
    };
    const Case cases[] = {
        {"", "", today, today},
        {"5.3.2026", "", ymd(2026, 3, 5), ymd(2026, 3, 5)},
        {"  05.03.2026 ", "20.03.2026", ymd(2026, 3, 5), ymd(2026, 3, 20)},
        {"", "09.02.2026", today, ymd(2026, 2, 9)},
        {"05.03.26", "31.04.2026", today, today},
        {"05.03.2026 10:00", "x", today, today},
    };
    for (const auto& c : cases) {
        type(e1, c.first);
        type(e2, c.last);
        RangeCalendar* cal = press_button();
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->st.a, c.a) << c.first;
        EXPECT_EQ(cal->st.b, c.b) << c.last;
        EXPECT_EQ(cal->st.m, month_start(c.a));
        cal->close();
        settle();
    }
    EXPECT_TRUE(applied.empty());
    // Only the end typed, before today: the calendar hands the two back in order, and
    // the entries receive them so.
    type(e1, "");
    type(e2, "09.02.2026");
    press(press_button()->apply->path());
    ASSERT_EQ(applied.size(), 1u);
    const auto [lo, hi] = ordered(today, ymd(2026, 2, 9));
    EXPECT_EQ(applied[0], day_text(lo) + "|" + day_text(hi));
    // Two picked days.
    RangeCalendar* cal = press_button();
    press(cal->prev->path());
    const Day a = cal->grid[10], b = cal->grid[12];
    press(cell(cal, a)->path());
    press(cell(cal, b)->path());
    press(cal->apply->path());
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1], day_text(a) + "|" + day_text(b));
}

TEST_F(CalendarButtonTest, AllDatesEmptiesBothEntriesThenApplies) {
    type(e1, "01.03.2026");
    type(e2, "31.03.2026");
    press(press_button()->presets.back()->path());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], "|");
    settle();
    EXPECT_TRUE(e1->placeholder_showing());
}

TEST_F(CalendarButtonTest, ReadOnlyEntriesAreRewrittenAndStayReadOnly) {
    type(e1, "01.03.2026");
    type(e2, "31.03.2026");
    e1->configure(Record{{"state", "readonly"}});
    e2->configure(Record{{"state", "disabled"}});
    press(press_button()->presets.front()->path());  // "Bu gün"
    const std::string today = day_text(local_today());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], today + "|" + today);
    EXPECT_EQ(e1->cget("state"), "readonly");
    EXPECT_EQ(e2->cget("state"), "disabled");
    EXPECT_EQ(tk({e1->entry_path(), "cget", "-state"}), "readonly");
    EXPECT_EQ(tk({e2->entry_path(), "cget", "-state"}), "disabled");
}

TEST_F(CalendarButtonTest, ClosingWithoutAPickLeavesTheEntries) {
    type(e1, "01.03.2026");
    type(e2, "31.03.2026");
    press(press_button()->cancel->path());
    key(press_button(), "Escape");
    press_button();
    press(anchor->path(), false);  // a press outside
    EXPECT_EQ(kit->_cal_open(), nullptr);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(e1->get(), "01.03.2026");
    EXPECT_EQ(e2->get(), "31.03.2026");
}

TEST_F(CalendarButtonTest, AScreenGoneWhileTheCalendarIsOpenIsLeftAlone) {
    RangeCalendar* cal = press_button();
    // The screen that holds the entries and the button is rebuilt meanwhile.
    bar->destroy();
    bar = nullptr;
    settle();
    ASSERT_TRUE(shown(cal));
    press(cal->apply->path());
    EXPECT_FALSE(shown(cal));
    EXPECT_TRUE(applied.empty());
}

TEST_F(RangeCalendarTest, WorksFromADialogThatHoldsTheInputGrab) {
    auto* dialog = window->make<ui::Toplevel>();
    dialog->geometry("400x200+100+100");
    auto* inside = dialog->make<ui::Button>(Record{{"text", "Tarix"}});
    inside->pack(Record{{"pady", 20}});
    settle();
    dialog->grab_set();
    kit->_date_range_pick(inside, ymd(2026, 3, 1), ymd(2026, 3, 31),
                          [this](optional<Day> a, optional<Day> b) {
                              picks.push_back({a, b});
                          });
    settle();
    RangeCalendar* cal = track(kit->_cal_open());
    ASSERT_NE(cal, nullptr);
    press(cell(cal, ymd(2026, 3, 10))->path());
    press(cell(cal, ymd(2026, 3, 12))->path());
    EXPECT_EQ(cal->st.a, ymd(2026, 3, 10));
    EXPECT_EQ(cal->st.b, ymd(2026, 3, 12));
    press(cal->apply->path());
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].b, ymd(2026, 3, 12));
    EXPECT_EQ(ui::grab_current(), dialog->path()) << "the dialog has its grab back";
    // A press on the dialog outside the calendar closes it, and the grab goes back.
    kit->_date_range_pick(inside, nullopt, nullopt, [this](optional<Day> a, optional<Day> b) {
        picks.push_back({a, b});
    });
    settle();
    cal = track(kit->_cal_open());
    ASSERT_NE(cal, nullptr);
    press(dialog->path(), false);
    EXPECT_FALSE(shown(cal));
    EXPECT_EQ(ui::grab_current(), dialog->path());
    EXPECT_EQ(picks.size(), 1u);
    dialog->grab_release();
}

TEST_F(CalendarButtonTest, Screenshot) {
    type(e1, "01.03.2026");
    type(e2, "31.03.2026");
    settle();
    EXPECT_TRUE(std::filesystem::exists(shot("calendar_button")));
    press_button();
    wait(60);
    EXPECT_TRUE(std::filesystem::exists(shot("calendar_button_open")));
}

}  // namespace
}  // namespace varokan::app
