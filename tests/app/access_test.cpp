// Who may open which screen, and the other questions about the signed-in user.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "store/data_store.h"
#include "tests/app/fake_clock.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/user_record.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

using varokan::testing::user_record;

// Questions, warnings and the code typed at a prompt go through the fake dialogs; the
// window's clock is the test's.
class Access : public testing::WindowFixture<MainWindow> {
  protected:
    // The base makes the window first, because the fake dialogs and clock are put into it and the
    // store is opened for it. The two pointers are null before this.
    void SetUp() override {
        WindowFixture::SetUp();
        dialogs = &testing::install_fake_dialogs(*window);
        clock = &testing::install_fake_clock(*window);
        open_own_store();
    }
    // The code typed at the next `times` prompts; none: the prompt is cancelled.
    void type_secret(const std::optional<std::string>& code, size_t times = 1) {
        // Replaces the queue instead of adding to it, so answers left over from an earlier step
        // cannot reach a later prompt.
        dialogs->values.assign(times, code);
    }
    // The warnings shown, "title|message".
    Texts warned() const {
        Texts out;
        // Errors and other kinds of message are passed over; 8 is the length of "warning|", so the
        // title comes first in the result.
        for (const std::string& m : dialogs->messages)
            if (m.rfind("warning|", 0) == 0) out.push_back(m.substr(8));
        return out;
    }
    // The prompts for a code, "title|prompt".
    Texts secrets_asked() const {
        Texts out;
        // Cuts at the last bar only, dropping the final field of the fake's record while the bar
        // between title and prompt stays.
        for (const std::string& p : dialogs->prompts) out.push_back(p.substr(0, p.rfind('|')));
        return out;
    }
    testing::FakeDialogs* dialogs = nullptr;
    testing::FakeClock* clock = nullptr;
    // The cast is to a reference, so a window running on another kind of store throws here instead
    // of giving a null to work with.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Signs `u` in and returns the screens open to that user, who stays signed in for the checks
    // that follow. The warehouse flag is cached for a while, so the cache is dropped first;
    // otherwise a setting changed a moment ago would not show in the list.
    Texts allowed_for(const Record& u) {
        window->set_signed_in_user(u);
        window->state.wh_cache.reset();
        return window->_allowed_views();
    }
};

// The row of an administrator in a new shop. Its order matters beyond that role: the other
// expected lists are parts of this row in the same order.
const Texts ADMIN_VIEWS = {"dashboard", "reports",    "pos",      "history",  "shifts",
                           "receiving", "suppliers",  "expenses", "safe",     "documents",
                           "inventory", "stockdocs",  "users",    "settings", "customers",
                           "audit",     "labelprint", "products"};

TEST_F(Access, EachBaseRoleSeesItsRowInOrder) {
    // Gift cards and warehouse mode are off in a new shop: their screens are left out.
    Texts super = ADMIN_VIEWS;
    // The service login sees the administrator's row with one more screen right after the
    // settings. The +1 relies on "settings" being in the list.
    super.insert(std::find(super.begin(), super.end(), "settings") + 1, "service");
    // Without a user nothing is open, while a signed-in user of an unknown role falls back to the
    // till alone. The service login counts as an administrator as well. Kiosk is true for the two
    // users who have only till screens, and false when nobody is signed in.
    struct Case {
        Record user;
        Texts views;
        bool admin, service, kiosk;
    } cases[] = {
        {nullptr, {}, false, false, false},
        {user_record("admin1", "Admin", "Admin"), ADMIN_VIEWS, true, false, false},
        {user_record("SV", "Super"), super, true, true, false},
        {user_record("operator1", "Operator", "Operator"),
         {"pos", "history", "shifts", "receiving", "suppliers", "documents", "inventory",
          "stockdocs", "customers", "labelprint", "products"},
         false,
         false,
         false},
        {user_record("kassir1", "Kassir", "Kassir"),
         {"pos", "history", "shifts"},
         false,
         false,
         true},
        {user_record("x", "Naməlum"), {"pos"}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.dump());
        // Has to come first in the loop, as it signs in the user whom the next three questions are
        // about.
        EXPECT_EQ(allowed_for(c.user), c.views);
        EXPECT_EQ(window->_is_admin(), c.admin);
        EXPECT_EQ(window->_is_service(), c.service);
        EXPECT_EQ(window->_kiosk(), c.kiosk);
    }
}

TEST_F(Access, GiftCardsAndWarehouseModeAdjustTheList) {
    db().set_meta("gift_cards", "1");
    db().set_meta("warehouse_on", "1");
    Texts admin = allowed_for(user_record("admin1", "Admin", "Admin"));
    EXPECT_TRUE(contains(admin, "gift_cards"));
    // Checks the place, not only the presence: the move screen belongs directly behind receiving.
    EXPECT_EQ(*(std::find(admin.begin(), admin.end(), "receiving") + 1), "whmove");
    // A custom list with receiving but no move gets the move right after receiving.
    ASSERT_TRUE(
        db().save_role("Qəbulçu", "Operator", Record::array({"pos", "receiving"})).is_null());
    EXPECT_EQ(allowed_for(user_record("q1", "Operator", "Qəbulçu")),
              (Texts{"pos", "receiving", "whmove"}));
    // Switched off on the service page, gift cards leave every list, the service login's too.
    db().set_service_toggles(Record::array(), Record::array({"gift_cards"}));
    // The shop's own setting is still "1" here, so this shows the service page's switch winning
    // over it.
    EXPECT_FALSE(contains(allowed_for(user_record("SV", "Super")), "gift_cards"));
}

// Calls _allowed_views directly throughout, since allowed_for would drop the cache that is under
// test.
TEST_F(Access, WarehouseFlagIsKeptForThirtySeconds) {
    window->set_signed_in_user(user_record("operator1", "Operator", "Operator"));
    // This first call matters for more than its result: it puts the "off" state into the cache and
    // starts its time.
    EXPECT_FALSE(contains(window->_allowed_views(), "whmove"));
    db().set_meta("warehouse_on", "1");
    // 29 seconds after the first reading the old answer still holds; the next step brings it to
    // 31, and the store is asked again. The exact 30th second is not tested.
    clock->now += 29;
    EXPECT_FALSE(contains(window->_allowed_views(), "whmove"));
    clock->now += 2;
    EXPECT_TRUE(contains(window->_allowed_views(), "whmove"));
}

TEST_F(Access, CustomRolesFollowTheAdminRowOrder) {
    // A custom list can narrow a base role but not widen it: an operator given "users" and "audit"
    // still gets neither, and unknown names fall out. The order written in the list is ignored.
    // When nothing is left, a floor remains: "pos" for a cashier, "users" and "settings" for an
    // administrator, who could otherwise lock everyone out of the role settings.
    struct Case {
        std::string base;
        Record views;
        Record hidden;
        Texts expected;
    } cases[] = {
        {"Operator",
         Record::array({"users", "audit", "products", "pos"}),
         Record::array(),
         {"pos", "products"}},
        {"Admin",
         Record::array({"reports", "dashboard"}),
         Record::array(),
         {"dashboard", "reports", "users", "settings"}},
        {"Admin", Record::array(), Record::array(), {"users", "settings"}},
        {"Kassir", Record::array(), Record::array(), {"pos"}},
        {"Operator",
         Record::array({"service", "nonsense", "history"}),
         Record::array(),
         {"history"}},
        {"Kassir",
         Record::array({"history", "shifts"}),
         Record::array({"history", "shifts"}),
         {"pos"}},
        // An administrator keeps users and settings even when the toggles hide them.
        {"Admin",
         Record::array({"reports", "users"}),
         Record::array({"users", "settings"}),
         {"reports", "users", "settings"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own role name, so no list saved by an earlier case can stand in for
        // this one.
        const std::string name = "Rol" + std::to_string(++n);
        SCOPED_TRACE(name + " " + c.base + " " + c.views.dump());
        ASSERT_TRUE(db().save_role(name, c.base, c.views).is_null());
        // Set in every round, also with an empty list, so that the hidden screens of one case do
        // not carry over to the next.
        db().set_service_toggles(c.hidden, Record::array());
        EXPECT_EQ(allowed_for(user_record("u" + std::to_string(n), c.base, name)), c.expected);
    }
    // The custom list of a built-in role name applies to its users without a custom role.
    db().set_service_toggles(Record::array(), Record::array());
    ASSERT_TRUE(db().save_role("Kassir", "Kassir", Record::array({"customers", "pos"}), "Kassir").is_null());
    EXPECT_EQ(allowed_for(user_record("kassir1", "Kassir")), (Texts{"pos", "customers"}));
    // The same role was a kiosk with its built-in list. Kiosk follows the screens a user can open,
    // and "customers" is more than the till.
    EXPECT_FALSE(window->_kiosk());
    // The service login takes its whole row, whatever lists and toggles say.
    db().set_service_toggles(Record::array({"dashboard", "reports"}), Record::array());
    // Rol1 lists four screens and the toggles hide dashboard and reports, yet the row still begins
    // with dashboard: neither applies to this login.
    const Texts super = allowed_for(user_record("SV", "Super", "Rol1"));
    EXPECT_EQ(super.front(), "dashboard");
    EXPECT_TRUE(contains(super, "service"));
}

// Holds the question about one screen and the list of screens together: for each user and each
// known id, _may_open must say yes exactly when the list has it. Names outside the list have rules
// of their own: "blank" needs only a signed-in user, "home" stands for the dashboard, and an
// unknown name is refused.
TEST_F(Access, EveryViewIdIsAnsweredByTheRulesForEveryRole) {
    const Record users[] = {nullptr, user_record("admin1", "Admin", "Admin"),
                            user_record("SV", "Super"),
                            user_record("operator1", "Operator", "Operator"),
                            user_record("kassir1", "Kassir", "Kassir")};
    for (const Record& u : users) {
        SCOPED_TRACE(u.dump());
        const Texts allowed = allowed_for(u);
        for (const std::string& view : VIEW_IDS())
            EXPECT_EQ(window->_may_open(view), contains(allowed, view)) << view;
        EXPECT_EQ(window->_may_open("blank"), !u.is_null());
        EXPECT_EQ(window->_may_open("home"), contains(allowed, "dashboard"));
        EXPECT_FALSE(window->_may_open("no_such_screen"));
    }
    window->set_signed_in_user(user_record("kassir1", "Kassir", "Kassir"));
    // A cashier has no dashboard, so under the rule above "home" would be refused; in the tile
    // shell it is a different page and opens.
    window->_shell = "tiles";
    EXPECT_TRUE(window->_may_open("home"));  // the tile page lists only what the user may open
}

TEST_F(Access, AForbiddenScreenIsRefusedWhereItOpens) {
    window->set_signed_in_user(user_record("kassir1", "Kassir", "Kassir"));
    // Set by hand as the screen the user is on, so that the check at the end of each round can
    // show a refusal leaves it there.
    window->current_view = "pos";
    for (const std::string view : {"users", "settings", "audit", "reports", "home", "service"}) {
        SCOPED_TRACE(view);
        // Without this the warnings of earlier rounds would add up, and the comparison with
        // exactly one warning would fail from the second round on.
        dialogs->messages.clear();
        window->_navigate(view);
        EXPECT_EQ(warned(),
                  std::vector<std::string>{"İcazə yoxdur|Bu bölməyə giriş icazəniz yoxdur."});
        EXPECT_EQ(window->current_view, "pos");
    }
}

TEST_F(Access, ExtraRightsAndTheOpenShift) {
    window->set_signed_in_user(user_record("admin1", "Admin", "Admin"));
    EXPECT_TRUE(window->_perm("recv_edit"));  // an administrator needs no grant
    window->set_signed_in_user(user_record("kassir1", "Kassir", "Kassir"));
    EXPECT_FALSE(window->_perm("recv_edit"));
    // The grant counts at once, without signing in again, and covers only the right named:
    // product_edit stays refused.
    db().set_user_perms("kassir1", Record::array({"recv_edit"}));
    EXPECT_TRUE(window->_perm("recv_edit"));
    EXPECT_FALSE(window->_perm("product_edit"));
    EXPECT_TRUE(window->access()._my_shift().is_null());
    testing::insert_shift(db(), "s1", Record{{"status", "open"}});
    EXPECT_EQ(window->access()._my_shift().value("id", Record()), "s1");
    // With nobody signed in, each question has a quiet answer, a null shift or an empty role,
    // although the open shift is still in the store.
    window->set_signed_in_user(nullptr);
    EXPECT_TRUE(window->access()._my_shift().is_null());
    EXPECT_EQ(window->_role(), "");
    EXPECT_FALSE(window->access()._is_demo());
    // Kept for the end, because the store is of no more use to this test afterwards. The grant of
    // recv_edit was saved, so the refusal below comes from the failed reading alone: in doubt the
    // right is denied.
    window->shop_store()->close();  // the rights cannot be read: no right
    window->set_signed_in_user(user_record("kassir1", "Kassir", "Kassir"));
    EXPECT_FALSE(window->_perm("recv_edit"));
}

}  // namespace
}  // namespace varokan::app
