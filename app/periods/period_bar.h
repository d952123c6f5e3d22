// The period bar: the one-row strip with which a list screen chooses the period it shows.
// Three presets ("Bu gün", "Bu ay", "Hamısı"), the calendar button, two day entries
// ("gg.aa.iiii"), "Göstər" and a short red message for a day that cannot be read.
//
// The entries are the period: presets write their days into them, the calendar button
// writes its pick, the user may type. The owning screen is told after every choice and
// then reads get_range. Made by CalendarKit::_date_range_bar; window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/periods/date_range.h"
#include "ui/frame.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class CalendarKit;

class PeriodBar : public ui::Frame {
  public:
    // Builds the bar on the preset remembered under `key` (none: `default_mode`); the
    // owner is not told. The bar remembers its presets in `kit` and paints with its look.
    PeriodBar(ui::Widget* parent, CalendarKit& kit, std::function<void()> on_change,
              std::string default_mode, std::string key);

    // The period of the two entries read now: start 00:00 of the first day, end 00:00 of
    // the day after the last (an empty entry leaves its side open; both empty: all
    // dates). A non-empty entry that is no day gives none and shows "tarix: gg.aa.iiii";
    // a good read clears the message. The owner keeps its list as it was on none.
    std::optional<DayRange> get_range();

    // A preset key ("today", "month", "all"; any other marks nothing): writes its days
    // into the entries and marks its button.
    void fill(const std::string& preset);
    // A preset button: fill, remember it under the bar's key, tell the owner.
    void pick(const std::string& preset);
    // "Göstər", Enter in an entry, a calendar pick: no preset marked, the owner told.
    void custom();

    std::string mode;  // the preset shown, or "custom" after typed or calendar days
    std::vector<std::pair<std::string, ui::Button*>> presets;  // key -> button, in bar order
    ui::Button* calendar = nullptr;
    ui::Entry* e1 = nullptr;
    ui::Entry* e2 = nullptr;
    ui::Button* show = nullptr;
    ui::Label* err = nullptr;

  private:
    void mark(const std::string& preset);

    CalendarKit& kit_;
    std::function<void()> on_change_;
    std::string default_, key_;
};

}  // namespace varokan::app
