// The period bar of the list screens in the real window: presets, typed days, the
// calendar button, the period memory and the message for a day that cannot be read.
#include "app/periods/period_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/periods/calendar_kit.h"
#include "app/periods/range_calendar.h"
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

// Each test gets a bare window with its own CalendarKit and one row frame that the bars are packed
// into. A bar reports through a callback that raises changes, so comparing that counter with the
// presses made so far shows which actions told the screen and which stayed silent.
class PeriodBarTest : public testing::BareWindowFixture {
  protected:
    // The clock is faked before the kit or a bar exists, because the presets derive their days
    // from the current date. Unless a test moves the clock, today is 16.12.2026 and this month
    // starts on 01.12.2026.
    void SetUp() override {
        BareWindowFixture::SetUp();
        // Noon of a Wednesday in the middle of a month.
        set_fake_now(local_time(2026, 12, 16, 12, 0, 0));
        kit = std::make_unique<CalendarKit>(*window, look);
        window->geometry("1000x300+0+0");
        row = window->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 0}});
        row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
        settle();
    }
    // The real clock comes back here so that the faked day does not reach later tests in the same
    // process. The kit was built on *window, so it is dropped at this point instead of waiting for
    // the fixture's members to be destroyed.
    void before_window_ends() override {
        set_fake_now(nullopt);
        kit.reset();
    }

    // All bars made by one test share the same row and the same changes counter, so a test with
    // several bars counts their notices together. The empty default key makes a bar without a
    // period memory. settle() lets Tk lay the bar out before a test sends it mouse events.
    PeriodBar* make_bar(const std::string& default_ = "all", const std::string& key = "") {
        PeriodBar* bar = kit->_date_range_bar(
            row, [this] { ++changes; }, default_, key);
        bar->pack(Record{{"side", "left"}});
        settle();
        return bar;
    }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // The text is written through the entry's own methods and no key event is sent. get_range()
    // therefore sees the new text while the mark and the changes counter stay as they were.
    void type(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->insert("0", text);
    }
    // Tk hands key events to the window that has the focus, so the entry must be focused before
    // Return is generated.
    void enter(ui::Entry* e) {
        loop::give_focus(e->entry_path());
        tk({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", "Return"});
        settle();
    }
    // A click is sent as a press and a release at the same point, 5 pixels inside the widget.
    // settle() then runs what the click set off, so the caller can check the result on the next
    // line.
    void press(ui::Widget* w) {
        tk({"event", "generate", w->path(), "<ButtonPress-1>", "-x", 5, "-y", 5, "-button", 1});
        tk({"event", "generate", w->path(), "<ButtonRelease-1>", "-x", 5, "-y", 5, "-button", 1});
        settle();
    }
    // The key of the marked preset button ("" when none is marked); the unmarked ones
    // must have the card look.
    std::string marked(PeriodBar* bar) {
        // Stays empty until an emerald button is met. A second emerald button fails the
        // expectation below and then overwrites the key, so the returned value is reliable only
        // when no expectation failed.
        std::string on;
        for (const auto& [key, b] : bar->presets) {
            if (b->cget("fg_color") == COLOR_EMERALD) {
                EXPECT_EQ(b->cget("text_color"), "white") << key;
                EXPECT_TRUE(on.empty()) << "two marked buttons";
                on = key;
            } else {
                EXPECT_EQ(b->cget("fg_color"), look._card()) << key;
                EXPECT_EQ(b->cget("text_color"), look._text()) << key;
            }
        }
        return on;
    }
    std::string message(PeriodBar* bar) { return bar->err->cget("text").get<std::string>(); }
    // Builds the expected result from calendar days. The second argument is the day after the last
    // one included, so the single day 16.12.2026 is range(16 December, 17 December). A nullopt
    // leaves that side open.
    static DayRange range(optional<Day> a, optional<Day> end) {
        return DayRange{a ? optional<long>(day_number(*a)) : nullopt,
                        end ? optional<long>(day_number(*end)) : nullopt};
    }
    std::string shot(const std::string& name) { return loop::screenshot(name); }

    std::unique_ptr<CalendarKit> kit;  // the window's period kit
    ui::Frame* row = nullptr;
    // Times a bar has called back since the test began; it is not reset between steps, so the
    // expected values add up through a test.
    int changes = 0;
};

TEST_F(PeriodBarTest, AFreshBarShowsAllDatesAndTellsNobody) {
    PeriodBar* bar = make_bar();
    EXPECT_EQ(bar->e1->get(), "");
    EXPECT_EQ(bar->e2->get(), "");
    EXPECT_TRUE(bar->e1->placeholder_showing());
    EXPECT_EQ(bar->e1->placeholder(), "gg.aa.iiii");
    EXPECT_EQ(marked(bar), "all");
    // A DayRange with neither side set stands for all dates. It is a successful read, unlike the
    // nullopt that get_range() gives for a day it cannot read.
    EXPECT_EQ(bar->get_range(), (DayRange{}));
    EXPECT_EQ(message(bar), "");
    EXPECT_EQ(changes, 0);
    // One row, left to right, in the bar's order.
    const auto slaves = ui::split_list(tk({"pack", "slaves", bar->path()}));
    // An ASSERT, because the lines below index up to slaves[8]. The order is three presets, the
    // calendar button, the first entry, a widget between the entries at index 5, the second entry,
    // the show button and the message label.
    ASSERT_EQ(slaves.size(), 9u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slaves[i], bar->presets[i].second->path());
    std::vector<std::string> texts;
    for (ui::Button* b : {bar->presets[0].second, bar->presets[1].second, bar->presets[2].second,
                          bar->calendar, bar->show})
        texts.push_back(b->cget("text").get<std::string>());
    EXPECT_EQ(texts, (std::vector<std::string>{"Bu gün", "Bu ay", "Hamısı", "📅", "Göstər"}));
    EXPECT_EQ(slaves[3], bar->calendar->path());
    EXPECT_EQ(slaves[4], bar->e1->path());
    EXPECT_EQ(slaves[6], bar->e2->path());
    EXPECT_EQ(slaves[7], bar->show->path());
    EXPECT_EQ(slaves[8], bar->err->path());
    EXPECT_EQ(bar->calendar->cget("height"), 32);
    EXPECT_EQ(bar->show->cget("fg_color"), COLOR_BLUE);
    EXPECT_EQ(bar->err->cget("text_color"), COLOR_RED);
    EXPECT_EQ(bar->e1->cget("width"), 104);
}

TEST_F(PeriodBarTest, PresetsWriteTheirDaysAndGiveStartAndExclusiveEnd) {
    PeriodBar* bar = make_bar();
    press(bar->presets[0].second);  // "Bu gün"
    EXPECT_EQ(bar->e1->get(), "16.12.2026");
    EXPECT_EQ(bar->e2->get(), "16.12.2026");
    EXPECT_EQ(marked(bar), "today");
    EXPECT_EQ(changes, 1);
    // The entries show the last day included, while the range ends on the day after it: 16.12.2026
    // in both entries gives 16 December up to, not including, 17 December.
    EXPECT_EQ(bar->get_range(), range(ymd(2026, 12, 16), ymd(2026, 12, 17)));
    press(bar->presets[1].second);  // "Bu ay"
    EXPECT_EQ(bar->e1->get(), "01.12.2026");
    EXPECT_EQ(bar->e2->get(), "16.12.2026");
    EXPECT_EQ(marked(bar), "month");
    EXPECT_EQ(bar->get_range(), range(ymd(2026, 12, 1), ymd(2026, 12, 17)));
    // Typed text is replaced when a preset is pressed again.
    type(bar->e1, "xx");
    press(bar->presets[1].second);
    EXPECT_EQ(bar->e1->get(), "01.12.2026");
    press(bar->presets[2].second);  // "Hamısı"
    EXPECT_EQ(bar->e1->get(), "");
    EXPECT_EQ(marked(bar), "all");
    EXPECT_EQ(bar->get_range(), (DayRange{}));
    // Four preset presses make four notices: today, month, month again and all. The repeated press
    // counts although the preset was already marked, and typing "xx" adds nothing.
    EXPECT_EQ(changes, 4);
}

TEST_F(PeriodBarTest, ThisMonthAtTheEdgesOfMonthsAndYears) {
    struct Case {
        TimePoint now;
        Day first, end;
    };
    // The first row is the last minute of a year, so the exclusive end falls in 2027. The second
    // is one second into a month, where the range is a single day. The third is a leap day, whose
    // following day is 1 March.
    const Case cases[] = {
        {local_time(2026, 12, 31, 23, 59, 0), ymd(2026, 12, 1), ymd(2027, 1, 1)},
        {local_time(2026, 3, 1, 0, 0, 1), ymd(2026, 3, 1), ymd(2026, 3, 2)},
        {local_time(2024, 2, 29, 9, 0, 0), ymd(2024, 2, 1), ymd(2024, 3, 1)},
    };
    PeriodBar* bar = make_bar("month");
    for (const auto& c : cases) {
        // The clock moves while the bar already exists, so the expected days come out only if each
        // press works from the current date and not from the date the bar was built on.
        set_fake_now(c.now);
        press(bar->presets[1].second);
        EXPECT_EQ(bar->get_range(), range(c.first, c.end))
            << bar->e1->get() << " " << bar->e2->get();
    }
    // The entries still hold the last row of the table, 29.02.2024, shown as an included day
    // although the range ends on 1 March.
    EXPECT_EQ(bar->e1->get(), "01.02.2024");
    EXPECT_EQ(bar->e2->get(), "29.02.2024");
}

TEST_F(PeriodBarTest, TypedDaysAreReadAsTyped) {
    PeriodBar* bar = make_bar();
    struct Case {
        const char* first;
        const char* last;
        DayRange want;
    };
    // A typed last day is included, so its expected end is one day later: "9.3.2026" gives 10
    // March and " 31.12.2026" gives 1 January 2027. An empty entry leaves its side open, single
    // digits are accepted and spaces around the day are ignored.
    const Case cases[] = {
        {"01.03.2026", "", range(ymd(2026, 3, 1), nullopt)},
        {"", "31.03.2026", range(nullopt, ymd(2026, 4, 1))},
        {"1.3.2026", "9.3.2026", range(ymd(2026, 3, 1), ymd(2026, 3, 10))},
        {"  01.03.2026 ", " 31.12.2026", range(ymd(2026, 3, 1), ymd(2027, 1, 1))},
        {"29.02.2024", "29.02.2024", range(ymd(2024, 2, 29), ymd(2024, 3, 1))},
        // A first day after the last is returned as typed, without a message.
        {"20.03.2026", "10.03.2026", range(ymd(2026, 3, 20), ymd(2026, 3, 11))},
    };
    for (const auto& c : cases) {
        type(bar->e1, c.first);
        type(bar->e2, c.last);
        EXPECT_EQ(bar->get_range(), c.want) << c.first << " | " << c.last;
        EXPECT_EQ(message(bar), "");
    }
    // Typing alone changes nothing else: the mark stays until Enter.
    EXPECT_EQ(marked(bar), "all");
    EXPECT_EQ(changes, 0);
    enter(bar->e1);
    EXPECT_EQ(marked(bar), "");
    // Enter on an entry moves the bar to a mode that belongs to no preset, which is why no button
    // is marked any more.
    EXPECT_EQ(bar->mode, "custom");
    EXPECT_EQ(changes, 1);
}

// A day that cannot be read must give nullopt and never an empty DayRange, since the empty range
// would make a list show every date in answer to a typing error.
TEST_F(PeriodBarTest, AMistypedDayShowsTheMessageAndIsNeverAllDates) {
    PeriodBar* bar = make_bar("today");
    // One bad entry is enough to refuse the whole range, whichever side it is on. The rows cover a
    // two-digit year, days their month does not have, 29 February outside a leap year, a time
    // after the day, and plain words.
    for (const auto& [first, last] :
         std::vector<std::pair<std::string, std::string>>{{"01.03.26", "31.03.2026"},
                                                          {"30.02.2026", ""},
                                                          {"", "29.02.2023"},
                                                          {"31.04.2026", "31.05.2026"},
                                                          {"01.03.2026", "31.03.2026 23:59"},
                                                          {"bu gün", ""}}) {
        type(bar->e1, first);
        type(bar->e2, last);
        press(bar->show);
        EXPECT_EQ(bar->get_range(), nullopt) << first << " | " << last;
        EXPECT_EQ(message(bar), "tarix: gg.aa.iiii") << first << " | " << last;
        // Cleared again by a read that succeeds.
        type(bar->e1, "01.03.2026");
        type(bar->e2, "31.03.2026");
        EXPECT_EQ(bar->get_range(), range(ymd(2026, 3, 1), ymd(2026, 4, 1)));
        EXPECT_EQ(message(bar), "");
    }
    // After a mistyped day, "Hamısı" is a good choice: the message goes with the error.
    type(bar->e2, "31.13.2026");
    // This read leaves the message standing, so the preset press that follows has something to
    // clear.
    EXPECT_EQ(bar->get_range(), nullopt);
    press(bar->presets[2].second);
    EXPECT_EQ(bar->get_range(), (DayRange{}));
    EXPECT_EQ(message(bar), "");
    EXPECT_EQ(bar->err->cget("font"), 11);
}

TEST_F(PeriodBarTest, EnterAndShowUnmarkThePresetAndTellTheScreen) {
    PeriodBar* bar = make_bar("month");
    EXPECT_EQ(marked(bar), "month");
    // Enter counts as a choice of typed days even when the text is what the preset wrote. The mark
    // goes and the screen is told, yet the range remains 1 December up to 17 December.
    enter(bar->e2);  // text unchanged
    EXPECT_EQ(marked(bar), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->get_range(), range(ymd(2026, 12, 1), ymd(2026, 12, 17)));
    press(bar->presets[0].second);
    press(bar->show);
    EXPECT_EQ(marked(bar), "");
    // One notice for Enter, one for the preset and one for the show button.
    EXPECT_EQ(changes, 3);
}

TEST_F(PeriodBarTest, AKeyedBarStartsOnThePresetLastChosenUnderItsKey) {
    PeriodBar* bar = make_bar("all", "suppliers");
    // Building a bar stores nothing. The default is not a choice, so the memory gets its first
    // entry when a preset is pressed.
    EXPECT_TRUE(kit->_drb_mem.empty());
    press(bar->presets[1].second);  // "Bu ay"
    EXPECT_EQ(kit->_drb_mem.at("suppliers"), "month");
    // The memory belongs to the kit and not to the bar, so it outlives this destroy and the next
    // bar with the same key finds it.
    bar->destroy();
    bar = make_bar("all", "suppliers");
    EXPECT_EQ(marked(bar), "month");
    EXPECT_EQ(bar->e1->get(), "01.12.2026");
    EXPECT_EQ(bar->e2->get(), "16.12.2026");
    EXPECT_EQ(changes, 1) << "building a bar tells nobody";
    // Typed days are not remembered: the rebuilt bar starts on the last preset.
    type(bar->e1, "05.12.2026");
    press(bar->show);
    bar->destroy();
    set_fake_now(local_time(2027, 1, 3, 10, 0, 0));  // and its days follow the new date
    bar = make_bar("all", "suppliers");
    EXPECT_EQ(marked(bar), "month");
    // The memory holds the preset's name, not its days. "month" is worked out again on 3 January
    // 2027 and starts on 01.01.2027, where stored days would still say December.
    EXPECT_EQ(bar->e1->get(), "01.01.2027");
    // Other keys and bars without a key keep to themselves.
    PeriodBar* other = make_bar("today", "reports");
    EXPECT_EQ(marked(other), "today");
    PeriodBar* plain = make_bar("all");
    press(plain->presets[0].second);
    // Only "suppliers" is stored so far: "reports" has been built but not pressed, and the press
    // on the plain bar had no key to be stored under.
    EXPECT_EQ(kit->_drb_mem.size(), 1u);
    press(other->presets[2].second);
    EXPECT_EQ(kit->_drb_mem.at("reports"), "all");
    EXPECT_EQ(kit->_drb_mem.at("suppliers"), "month");
}

// A default that names no preset is not an error. The entries stay empty and read as all dates,
// but the button for all dates is not marked either.
TEST_F(PeriodBarTest, AnUnknownDefaultMarksNothing) {
    PeriodBar* bar = make_bar("week");
    EXPECT_EQ(marked(bar), "");
    EXPECT_EQ(bar->e1->get(), "");
    EXPECT_EQ(bar->get_range(), (DayRange{}));
    // A remembered empty value counts as nothing remembered.
    kit->_drb_mem["k"] = "";
    EXPECT_EQ(marked(make_bar("today", "k")), "today");
}

TEST_F(PeriodBarTest, TheCalendarButtonWritesItsPickAndUnmarksThePresets) {
    PeriodBar* bar = make_bar("today");
    press(bar->calendar);
    // The calendar is reached through the kit, and it is fetched again after each press of the
    // calendar button because an earlier pointer belongs to the previous opening.
    RangeCalendar* cal = kit->_cal_open();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->st.a, ymd(2026, 12, 16));
    // "Dünən" from the calendar.
    press(cal->presets[1]);
    EXPECT_EQ(bar->e1->get(), "15.12.2026");
    EXPECT_EQ(bar->e2->get(), "15.12.2026");
    EXPECT_EQ(marked(bar), "");
    EXPECT_EQ(changes, 1);
    // Yesterday is one included day, so the exclusive end is 16 December, which is today.
    EXPECT_EQ(bar->get_range(), range(ymd(2026, 12, 15), ymd(2026, 12, 16)));
    EXPECT_TRUE(kit->_drb_mem.empty());
    // "Hamısı" from the calendar: both sides open.
    press(bar->calendar);
    press(kit->_cal_open()->presets.back());
    EXPECT_EQ(bar->e1->get(), "");
    EXPECT_EQ(bar->get_range(), (DayRange{}));
    EXPECT_EQ(changes, 2);
    // Two days picked on the grid.
    press(bar->presets[0].second);
    press(bar->calendar);
    cal = kit->_cal_open();
    press(cal->cells[0]);
    press(cal->cells[20]);
    // Both days are copied before apply is pressed, so the expectation below does not depend on
    // the calendar still existing afterwards. grid gives the day shown in the cell of the same
    // index.
    const Day a = cal->grid[0], b = cal->grid[20];
    press(cal->apply);
    // Day b was picked and is included, so one day is added to reach the exclusive end.
    EXPECT_EQ(bar->get_range(), range(a, add_days(b, 1)));
    EXPECT_EQ(changes, 4);
    // Closed without a pick: entries, mark and screen untouched.
    press(bar->presets[1].second);
    press(bar->calendar);
    press(kit->_cal_open()->cancel);
    EXPECT_EQ(marked(bar), "month");
    EXPECT_EQ(bar->e1->get(), "01.12.2026");
    // The fifth notice is the month preset's own. Opening the calendar and cancelling it adds
    // none.
    EXPECT_EQ(changes, 5);
}

// Here the second day is included, unlike in get_range(): {today, today} is one day. A single day
// is named with its weekday, and a span inside one month writes the month once.
TEST_F(PeriodBarTest, RangeCaptionsKnowToday) {
    const Day today = ymd(2026, 12, 16);
    EXPECT_EQ(kit->_date_range_text({today, today}), "16 dekabr 2026, çərşənbə  —  bu gün");
    EXPECT_EQ(kit->_date_range_text({add_days(today, -1), add_days(today, -1)}),
              "15 dekabr 2026, çərşənbə axşamı  —  dünən");
    EXPECT_EQ(kit->_date_range_text({ymd(2026, 12, 1), today}), "1 – 16 dekabr 2026");
    EXPECT_EQ(kit->_date_range_text({nullopt, nullopt}), "Bütün tarixlər");
}

TEST_F(PeriodBarTest, Screenshots) {
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The window and the row got their background in the mode that was active when they were
        // made, so both are coloured again after the switch.
        window->configure(Record{{"fg_color", look._bg()}});
        row->configure(Record{{"fg_color", look._bg()}});
        PeriodBar* good = make_bar("month");
        PeriodBar* bad = make_bar("all");
        // make_bar() packs to the left. Both bars are taken out and packed again from the top, the
        // one with the error first, so that one picture shows them one above the other.
        bad->pack_forget();
        bad->pack(Record{{"side", "top"}, {"pady", 8}});
        good->pack_forget();
        good->pack(Record{{"side", "top"}});
        type(bad->e1, "31.04.2026");
        // Called for its side effect: reading 31 April puts the message on the bar before the
        // picture is taken.
        bad->get_range();
        EXPECT_TRUE(std::filesystem::exists(shot("period_bar_" + mode)));
        // Both bars go before the next mode, so its picture shows only bars built in that mode.
        good->destroy();
        bad->destroy();
    }
}

}  // namespace
}  // namespace varokan::app
