// The range calendar: a small borderless popup in which the user picks a period of whole
// days. Two field boxes ("BAŞLANĞIC", "SON") show the start and the end; a pressed day
// goes into the active one (the green box), and after the start the end becomes active
// by itself. Under them one month of days with arrows to its neighbours, six ready
// periods, "İmtina" and "Göstər (Enter)".
//
// Opened by CalendarKit::_date_range_pick, which places it and closes it on a press outside. The
// popup is built once and redrawn by reconfiguring its widgets (only what changed is
// drawn again). Closing hides it at once and ends its widgets on the next idle pass, as
// it may close from inside one of its own handlers. Window thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/periods/calendar_kit.h"
#include "app/periods/date_range.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class RangeCalendar : public ui::Toplevel {
  public:
    // Made by CalendarKit::_date_range_pick with `owner.make<RangeCalendar>(look, d1, d2,
    // on_pick)`; today, the text and the muted colour are taken now and kept while it is
    // open. The keyboard goes back to `parent` when it had nowhere else to go.
    RangeCalendar(ui::Widget* parent, Look& look, std::optional<Day> d1, std::optional<Day> d2,
                  RangePick on_pick);

    // Shows the popup under `anchor`, its right edge on the anchor's and never left of
    // `main`'s left edge; a failure to measure or place leaves it where it opens.
    void place_under(ui::Widget* anchor, const ui::Widget& main);
    // The two focus grabs, 50 ms and 300 ms after opening.
    void start_focus();

    // Brings every widget in line with the selection state.
    void draw();
    // The handlers of its widgets and keys.
    void click(Day d);
    void activate(char field);
    void step_month(int direction);  // -1 the month before, +1 the month after
    void go();                       // hands back start and end, the earlier first
    void done(const DaySpan& days);  // closes, then calls on_pick with `days`
    // Closes without a result (nothing happens when it is closed already).
    void close();
    bool is_open() const { return open_ && exists(); }
    // Whether a left press (its widget and screen point) lies on the calendar.
    bool holds(const ui::Event& press) const;

    const Day today;  // the day it opened on
    RangePickState st;

    struct Field {
        ui::Frame* box = nullptr;
        ui::Label* caption = nullptr;
        ui::Label* value = nullptr;
    };
    std::array<Field, 2> fields;  // start, end
    ui::Frame* body = nullptr;
    ui::Button* prev = nullptr;
    ui::Button* next = nullptr;
    ui::Label* title = nullptr;
    std::vector<ui::Button*> cells;  // 42 days, row by row from a Monday
    std::vector<Day> grid;           // the day of each cell
    std::vector<ui::Button*> presets;
    ui::Button* cancel = nullptr;
    ui::Button* apply = nullptr;

  private:
    void build_fields();
    void build_navigation();
    void build_days();
    void build_presets();
    void build_actions();
    // A modal dialog holding the input grab would keep every press from the calendar: the
    // calendar holds it while open and gives it back when it closes.
    void take_grab(int attempts_left);
    void give_back_grab();
    // The options of a day cell for the present selection.
    Record cell_look(Day d) const;

    Look& look_;
    std::string owner_path_;
    RangePick on_pick_;
    const std::string text_, muted_;
    std::vector<ReadyPeriod> ready_;
    std::string prev_focus_;
    std::string prev_grab_;  // the window that held the input grab when it opened
    bool prev_grab_global_ = false;
    bool open_ = true;
};

}  // namespace varokan::app
