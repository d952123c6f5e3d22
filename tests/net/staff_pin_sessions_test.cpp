// A restaurant terminal's staff PIN login through the LAN server: the session belongs to
// the computer that opened it, wrong PINs count for that computer whatever terminal name it
// gives, bill operations act for the session's staff member, and the staff's PIN data
// never leaves the server.
#include <gtest/gtest.h>

#include "restaurant/store/restoran_store.h"
#include "store/dispatch.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

constexpr const char* AYSEL_PIN = "5151";
constexpr const char* ELSEWHERE = "PIN sessiyası bitib: PIN kodla yenidən daxil olun";

class StaffPinSessions : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            restaurant::register_restoran_store();
            store.reset();
            open("restoran");
            store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            auto& rs = dynamic_cast<restaurant::RestoranStore&>(*store);
            rs.rs_save_staff("Aysel Məmmədova", "waiter", AYSEL_PIN);
            table = rs.rs_save_table(rs.rs_save_hall("Zal"), "Stol 1");
            return Record();
        });
        start_server(default_options());
    }
    // A computer paired on its own, with the cashier logged in on it.
    struct Computer {
        std::string device, session;
    };
    Computer computer() {
        device.clear();
        Computer c;
        c.session = login("kassa1", "pass11");
        c.device = device;
        return c;
    }
    Record call_on(const Computer& c, const std::string& name, Record args) {
        device = c.device;
        return call(c.session, name, std::move(args));
    }
    std::string waiter_of(const std::string& oid) {
        return on_window([&] {
            return Record(text_of(store->conn().scalar("SELECT waiter_name FROM rs_orders WHERE id = ?",
                                                       {oid})));
        }).get<std::string>();
    }
    std::string table;
};

TEST_F(StaffPinSessions, ASessionActsForItsStaffMemberOnlyFromItsOwnComputer) {
    const Computer till = computer(), other = computer();
    // No user logged in on the computer: no PIN login either.
    device = till.device;
    EXPECT_EQ(text_of(call("", "rs_staff_login", {AYSEL_PIN})["msg"]), "İcazə yoxdur");

    const Record staff = call_on(till, "rs_staff_login", {AYSEL_PIN})["result"];
    ASSERT_TRUE(staff.is_object()) << staff.dump();
    EXPECT_EQ(text_of(staff["name"]), "Aysel Məmmədova");
    EXPECT_FALSE(staff.contains("pin_hash") || staff.contains("pin_salt"));

    const Record opened = call_on(till, "rs_open_order", {table, staff});
    ASSERT_TRUE(opened["result"].is_string()) << opened.dump();
    EXPECT_EQ(waiter_of(opened["result"]), "Aysel Məmmədova");

    // The same session from another paired computer, and a logout from there, are refused.
    for (const char* op : {"rs_open_order", "rs_staff_logout"}) {
        SCOPED_TRACE(op);
        const Record args = std::string(op) == "rs_staff_logout" ? Record{staff} : Record{table, staff};
        const Record r = call_on(other, op, args);
        EXPECT_EQ(text_of(r["error"]), "PermissionError") << r.dump();
        EXPECT_EQ(text_of(r["msg"]), ELSEWHERE);
    }
    // A staff record that names its member without the session is refused by the store.
    Record forged = staff;
    forged.erase("token");
    EXPECT_EQ(text_of(call_on(till, "rs_open_order", {table, forged})["error"]), "PermissionError");

    EXPECT_TRUE(call_on(till, "rs_staff_logout", {staff}).contains("result"));
    EXPECT_EQ(text_of(call_on(till, "rs_open_order", {table, staff})["msg"]), ELSEWHERE);
}

TEST_F(StaffPinSessions, WrongPinsCountForTheComputerWhateverTerminalItNames) {
    const Computer guesser = computer(), till = computer();
    Record last;
    for (int i = 0; i < 5; ++i) {
        device = guesser.device;
        // Each guess names another terminal, as a guesser would to dodge the count.
        last = call(guesser.session, "rs_staff_login", {"000" + std::to_string(i), "t" + std::to_string(i)});
    }
    EXPECT_EQ(text_of(last["msg"]), "Çox səhv cəhd: 10 dəqiqə sonra yenidən yoxlayın") << last.dump();
    const Record refused = call_on(guesser, "rs_staff_login", {AYSEL_PIN});
    EXPECT_EQ(text_of(refused["error"]), "ValueError") << refused.dump();
    // Another computer is not locked out by the guesser.
    EXPECT_TRUE(call_on(till, "rs_staff_login", {AYSEL_PIN})["result"].is_object());
}

TEST_F(StaffPinSessions, PinDataNeverLeavesTheServer) {
    const Computer till = computer();
    const Record refused = call_on(till, "rs_staff_auth_data", Record::array());
    EXPECT_EQ(text_of(refused["msg"]), "Bu əməliyyat şəbəkədən icra olunmur: rs_staff_auth_data");
    const Record staff = call_on(till, "rs_staff", Record::array())["result"];
    ASSERT_EQ(staff.size(), 1u);
    EXPECT_FALSE(staff[0].contains("pin_hash") || staff[0].contains("pin_salt")) << staff.dump();
}

}  // namespace
}  // namespace varokan::testing
