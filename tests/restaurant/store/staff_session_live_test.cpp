// Whether a staff PIN session still acts, as a terminal asks of the sessions it keeps for
// offline logins: a live session does; a logged-out one, one ended by a new PIN or by a
// deactivation, and a record without a session do not.
#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class StaffSessionLive : public RestoranTest {};

TEST_F(StaffSessionLive, OnlyASessionThatStillActsIsLive) {
    const Record aysel = staff("Aysel", "waiter", "5151");
    const Record kamran = staff("Kamran", "manager", "6262");
    const Record live = rs().rs_staff_login("5151");
    const Record logged_out = rs().rs_staff_login("5151");
    rs().rs_staff_logout(logged_out);
    const Record before_new_pin = rs().rs_staff_login("6262");
    rs().rs_save_staff("Kamran", "manager", "7373", text_of(kamran["id"]));
    const Record deactivated = rs().rs_staff_login("7373");
    rs().rs_save_staff("Kamran", "manager", nullptr, text_of(kamran["id"]), false);

    const std::pair<const char*, Record> cases[] = {
        {"a live session", live},
        {"a logged-out session", logged_out},
        {"a session from before a new PIN", before_new_pin},
        {"a session of a member made inactive", deactivated},
        {"a record without a session", Record{{"id", aysel["id"]}, {"name", "Aysel"}}},
        {"nothing", nullptr},
    };
    for (const auto& [what, session] : cases)
        EXPECT_EQ(rs().rs_staff_session_live(session), std::string(what) == "a live session") << what;
}

}  // namespace
