// The writes on a bill's lines and header act through a live staff session: without one,
// with a record that names a member but holds no session, or with a session that a changed
// PIN or a deactivation has ended, nothing on the bill changes.
#include <gtest/gtest.h>

#include <functional>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

const std::string NO_SESSION = "İcazə yoxdur: əvvəlcə PIN kodla daxil olun";
const std::string SESSION_ENDED = "PIN sessiyası bitib: PIN kodla yenidən daxil olun";

class BillWriteSessions : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        aysel = staff("Aysel", "waiter", "5151");
        aysel_id = text_of(aysel["id"]);
    }
    // The bill's header and lines as stored.
    std::string snapshot(const std::string& oid) {
        return store->conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {oid}).dump() +
               Record(store->conn().query(
                          "SELECT * FROM rs_order_items WHERE order_id = ? ORDER BY id", {oid}))
                   .dump();
    }
    // The refusal's text, or "" when the write went through.
    template <class Fn>
    std::string refusal(Fn call) {
        try {
            call();
        } catch (const PermissionError& e) {
            return e.what();
        }
        return "";
    }
    // Saves Aysel as the staff setup does.
    void save_aysel(const std::string& name, const std::string& role, const std::string& pin,
                    bool active) {
        rs().rs_save_staff(name, role, pin, aysel_id, active);
    }

    Record aysel;
    std::string aysel_id;
};

TEST_F(BillWriteSessions, LineAndHeaderWritesAreRefusedWithoutALiveSession) {
    using Write =
        std::function<void(const std::string& oid, const std::string& line, const Record& who)>;
    restaurant::RestoranStore& s = rs();
    const std::vector<std::pair<const char*, Write>> writes = {
        {"quantity 0",
         [&](auto&, auto& line, auto& who) { s.rs_set_item_qty(line, 0, nullptr, who); }},
        {"quantity sent on late",
         [&](auto&, auto& line, auto& who) {
             s.rs_set_item_qty(line, 3, "2025-03-01T12:05:00", who);
         }},
        {"note",
         [&](auto&, auto& line, auto& who) { s.rs_set_item_note(line, "acısız", nullptr, who); }},
        {"guests and note",
         [&](auto& oid, auto&, auto& who) {
             s.rs_set_order(oid, 4, "ad günü", nullptr, nullptr, nullptr, who);
         }},
        {"printed mark",
         [&](auto& oid, auto&, auto& who) {
             s.rs_set_order(oid, nullptr, nullptr, nullptr, true, nullptr, who);
         }},
    };
    Record forged{{"id", aysel_id}, {"name", "Aysel"}, {"role", "manager"}};
    Record logged_out = s.rs_staff_login("5151");
    s.rs_staff_logout(logged_out);
    const std::vector<std::tuple<const char*, Record, std::string>> callers = {
        {"nobody", nullptr, NO_SESSION},
        {"a member named without a session", forged, NO_SESSION},
        {"a session logged out", logged_out, SESSION_ENDED},
    };
    for (const auto& [name, write] : writes) {
        const std::string oid = bill({{"table_name", "Masa 3"}});
        const std::string line = bill_line(oid);
        const std::string before = snapshot(oid);
        for (const auto& [who_name, who, message] : callers) {
            EXPECT_EQ(refusal([&] { write(oid, line, who); }), message) << name << ", " << who_name;
            EXPECT_EQ(snapshot(oid), before) << name << ", " << who_name;
        }
        write(oid, line, aysel);
        EXPECT_NE(snapshot(oid), before) << name << ": the member's own session writes";
    }
}

TEST_F(BillWriteSessions, AChangedPinOrADeactivationEndsTheMembersSessionsAndNoOthers) {
    const Record kamran = staff("Kamran", "manager", "6262");
    const Record aysel_elsewhere = rs().rs_staff_login("5151");  // another terminal
    const auto acts = [&](const Record& who) {
        return refusal([&] { rs()._rs_acting_staff(who); });
    };

    // A new name or role keeps the sessions: they read the member as stored now.
    save_aysel("Aysel Quliyeva", "cashier", "", true);
    EXPECT_EQ(rs()._rs_acting_staff(aysel)["role"], "cashier");

    save_aysel("Aysel Quliyeva", "cashier", "7373", true);
    for (const Record& ended : {aysel, aysel_elsewhere}) EXPECT_EQ(acts(ended), SESSION_ENDED);
    EXPECT_EQ(acts(kamran), "");

    // The new PIN's session ends with a deactivation, and a return with a PIN revives
    // none of the old ones.
    const Record fresh = rs().rs_staff_login("7373");
    EXPECT_EQ(acts(fresh), "");
    save_aysel("Aysel Quliyeva", "cashier", "", false);
    EXPECT_EQ(acts(fresh), SESSION_ENDED);
    save_aysel("Aysel Quliyeva", "cashier", "7373", true);
    for (const Record& ended : {aysel, aysel_elsewhere, fresh})
        EXPECT_EQ(acts(ended), SESSION_ENDED);
    EXPECT_EQ(count("rs_staff_sessions WHERE staff_id = ?", {aysel_id}), 0);
    EXPECT_EQ(acts(kamran), "");
}

}  // namespace
