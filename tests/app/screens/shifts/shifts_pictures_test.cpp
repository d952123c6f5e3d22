// Pictures of the shifts screen in both appearances: an administrator's open shift with
// its figures, another cashier's open shift and the closed shifts.
#include "tests/app/screens/shifts/shifts_fixture.h"

#include "ui/theme.h"

namespace varokan::app::shifts_test {
namespace {

using ShiftsPictures = ShiftsTest;

TEST_F(ShiftsPictures, LightAndDark) {
    db().set_actor("", "");
    const Record other = store().open_shift("kassir1", "Kassir Bir", 10.0);
    sell(text_of(other["id"]), 7.5);
    const std::string own = text_of(store().open_shift("admin1", "Administrator", 50.0)["id"]);
    sell(own, 30.0);
    store().add_cash_in(own, 20.0);
    closed_shift("s1", Record{{"sales_count", 12}, {"total", 345.5}, {"difference", -2.5}}, "2026-03-01T08:00:00");
    closed_shift("s2", Record{{"sales_count", 3}, {"total", 20}, {"difference", 1.25}}, "2026-03-02T08:00:00");
    db().set_actor("admin1", "Administrator");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->_build_layout();
        open_shifts();
        loop::wait(250);
        loop::screenshot(std::string("shifts_screen_") + mode, window->path());
    }
}

}  // namespace
}  // namespace varokan::app::shifts_test
