// The window's side of the period kit: the bars it makes, the one open calendar and the
// press outside that closes it.
#include "app/periods/calendar_kit.h"

#include "app/periods/period_bar.h"
#include "app/periods/range_calendar.h"
#include "ui/tcl.h"

namespace varokan::app {

PeriodBar* CalendarKit::_date_range_bar(ui::Widget* parent, std::function<void()> on_change,
                                        const std::string& default_, const std::string& key) {
    return parent->make<PeriodBar>(*this, std::move(on_change), default_, key);
}

RangeCalendar* CalendarKit::_cal_open() const {
    auto* cal = dynamic_cast<RangeCalendar*>(ref_live(&owner_, _cal_win));
    return cal && cal->is_open() ? cal : nullptr;
}

void CalendarKit::_date_range_pick(ui::Widget* anchor, std::optional<Day> d1, std::optional<Day> d2,
                                   RangePick on_pick) {
    if (RangeCalendar* old = _cal_open()) old->close();
    auto* cal = owner_.make<RangeCalendar>(look_, d1, d2, std::move(on_pick));
    _cal_win = WidgetRef{cal, cal->path()};
    if (!_cal_click_bound) {
        // Added beside the other handlers of every widget's press; it stays for the
        // window's life and does nothing while no calendar is open.
        const std::string script =
            outside_cmd_.make([this](const ui::Event& e) { return _cal_outside(e); });
        ui::Tk::get().call({"bind", "all", "<ButtonPress-1>", "+" + script});
        _cal_click_bound = true;
    }
    cal->place_under(anchor, owner_);
    cal->start_focus();
}

ui::Flow CalendarKit::_cal_outside(const ui::Event& event) {
    if (!_cal_win.page) return ui::Flow::Go;
    RangeCalendar* cal = _cal_open();
    if (!cal) {
        _cal_win = WidgetRef{};
        return ui::Flow::Go;
    }
    bool inside = false;
    try {
        inside = cal->holds(event);
    } catch (const std::exception&) {
        // Counts as a press outside.
    }
    if (inside) return ui::Flow::Go;
    try {
        cal->close();
    } catch (const std::exception&) {
        // It is forgotten all the same.
    }
    _cal_win = WidgetRef{};
    return ui::Flow::Go;
}

std::string CalendarKit::_date_range_text(const DaySpan& rng) const {
    return range_text(rng, local_today());
}

}  // namespace varokan::app
