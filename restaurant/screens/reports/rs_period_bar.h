// The period bar of the restaurant's report screens: the five ready-made periods of
// RS_PERIODS as one segmented control, two day entries ("gg.aa.iiii") with the calendar
// button, "Göstər", an optional "Excel" button and a short note in brick red for a typed
// range that is refused or a report that could not be read.
//
// The screen hears of periods only through `on_change`, called for every accepted period.
// When built, the bar restores the period last chosen on any report screen (RsReportMemory)
// and hands it over 10 ms later, so each screen loads once right after it is shown. A typed
// range that is refused changes nothing but the note.
//
// Window thread only; the bar's widgets belong to `tools`, the object to its screen.
#pragma once

#include <functional>
#include <string>

#include "restaurant/screens/reports/rs_report_life.h"
#include "restaurant/screens/reports/rs_report_memory.h"
#include "restaurant/screens/reports/rs_report_texts.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

class RsPeriodBar {
  public:
    using OnChange = std::function<void(const RsPeriod&)>;
    RsPeriodBar(ui::Widget* tools, app::AppContext& ctx, RsReportMemory& memory, OnChange on_change,
                std::function<void()> excel = {});

    // A ready-made period chosen: remembered, written into the entries, the note emptied,
    // handed over.
    void preset(const std::string& name);
    // The typed range read from the entries: refused with a note, or remembered as
    // "Xüsusi" with no segment marked and handed over.
    void custom();
    // The period's first and last day written into the entries.
    void fill_dates(Day start, Day end);
    // The note's text ("" empties it).
    void say(const std::string& text);

    ui::SegmentedButton* seg = nullptr;
    ui::Entry* e1 = nullptr;
    ui::Entry* e2 = nullptr;
    ui::Button* calendar = nullptr;
    ui::Button* show = nullptr;
    ui::Button* excel = nullptr;
    ui::Label* note = nullptr;

  private:
    void restore(ui::Widget* tools);

    app::AppContext& ctx_;
    RsReportMemory& memory_;
    OnChange on_change_;
    RsLife life_;  // last: it ends first, before what its callbacks use
};

}  // namespace varokan::restaurant
