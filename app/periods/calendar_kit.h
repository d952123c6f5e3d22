// The period kit of the list screens: the period bar, the range calendar and the calendar
// button. One object per window keeps what outlives a screen: the preset each keyed bar
// showed last and the calendar open now (one at a time).
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/kits/kit_command.h"
#include "app/kits/widget_ref.h"
#include "app/periods/date_range.h"
#include "ui/widget.h"

namespace varokan::ui {
class Button;
class Entry;
}  // namespace varokan::ui

namespace varokan::app {

class Look;
class PeriodBar;
class RangeCalendar;

// Gets the first and the last day of the chosen range, or none and none for "Hamısı".
using RangePick = std::function<void(std::optional<Day>, std::optional<Day>)>;

class CalendarKit {
  public:
    // Calendars open as windows of `owner`; everything is painted with `look`.
    CalendarKit(ui::Widget& owner, Look& look) : owner_(owner), look_(look) {}
    CalendarKit(const CalendarKit&) = delete;
    CalendarKit& operator=(const CalendarKit&) = delete;

    Look& look() const { return look_; }

    // The period bar of a list screen in `parent`, not placed: presets "Bu gün", "Bu ay",
    // "Hamısı", the calendar button, two day entries and "Göstər". `on_change` runs after
    // every choice the user makes (never while the bar is built) and reads the bar's
    // get_range. A bar with a `key` starts on the preset last chosen under that key while
    // the program runs, else on `default_` ("today", "month" or "all").
    PeriodBar* _date_range_bar(ui::Widget* parent, std::function<void()> on_change,
                               const std::string& default_ = "all", const std::string& key = "");
    std::map<std::string, std::string> _drb_mem;  // bar key -> preset last chosen; never saved

    // Opens the range calendar under `anchor` (right edges aligned) on d1..d2 (none:
    // today; a missing end is the start). A ready period or "Göstər (Enter)" closes it and
    // then calls `on_pick` once; "İmtina", Escape, a press outside it or a newer calendar
    // close it without a call. One calendar at a time.
    void _date_range_pick(ui::Widget* anchor, std::optional<Day> d1, std::optional<Day> d2,
                          RangePick on_pick);
    // The calendar opened last (it may have closed since); cleared by the next left press.
    WidgetRef _cal_win;
    bool _cal_click_bound = false;  // _cal_outside is on every widget's left press
    // The calendar of _cal_win while it is open, else null.
    RangeCalendar* _cal_open() const;
    // Every left press of the application: one outside the open calendar closes it.
    ui::Flow _cal_outside(const ui::Event& event);

    // A "📅" button, not placed, that opens the range calendar on the days typed in `e1`
    // and `e2` ("dd.mm.yyyy"; anything else reads as none), writes the picked range back
    // into them (an open side empties its entry; a read-only entry stays read-only) and
    // then calls `on_apply`. Nothing changes when the calendar is closed without a pick.
    ui::Button* _cal_button(ui::Widget* parent, ui::Entry* e1, ui::Entry* e2,
                            std::function<void()> on_apply, int height = 34);
    // The caption of a day range for buttons and titles (range_text with today's date).
    std::string _date_range_text(const DaySpan& rng) const;

  private:
    ui::Widget& owner_;
    Look& look_;
    KitCommand outside_cmd_;  // _cal_outside on every left press
};

}  // namespace varokan::app
