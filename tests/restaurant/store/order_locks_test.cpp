#include "restaurant/store/order_locks.h"

#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::RS_LOCK_SECONDS;

namespace {

using std::chrono::milliseconds;

// Bills written straight into rs_orders, and a clock that moves from the fixture's
// 12:30:15 by whole and parts of seconds.
class OrderLocks : public RestoranTest {
  protected:
    static constexpr const char* OPENED = "2025-03-01T12:00:00";
    static constexpr const char* TAKEN = "2025-03-01T12:30:15";

    void bill(const std::string& id, const Record& term = nullptr, const Record& name = nullptr,
              const Record& at = nullptr, const std::string& status = "open") {
        sql("INSERT INTO rs_orders (id, number, table_name, status, opened_at, lock_term, "
            "lock_name, lock_at) VALUES (?, 12, 'Masa 3', ?, ?, ?, ?, ?)",
            {id, status, OPENED, term, name, at});
    }
    // The bill's lock columns.
    Record lock(const std::string& id) {
        return store->conn().query_one(
            "SELECT lock_term, lock_name, lock_at FROM rs_orders WHERE id = ?", {id});
    }
    // Sets the clock `ms` milliseconds after the time the fixture's locks were taken.
    void later(int64_t ms) { set_fake_now(local_time(2025, 3, 1, 12, 30, 15) + milliseconds(ms)); }
    Record lock_columns(const Record& term, const Record& name, const Record& at) {
        return Record{{"lock_term", term}, {"lock_name", name}, {"lock_at", at}};
    }
    // A staff record with the terminal id the member works on.
    Record on_terminal(Record staff_record, const std::string& term) {
        staff_record["term"] = term;
        return staff_record;
    }
};

TEST_F(OrderLocks, TheFirstCallTakesTheLockAndTheHolderRenewsItWhateverItsAge) {
    bill("b1");
    EXPECT_TRUE(rs().rs_lock_order("b1", "T", "Aysel · Kassa").is_null());
    EXPECT_EQ(lock("b1"), lock_columns("T", "Aysel · Kassa", TAKEN));

    // The holder's own renewal rewrites the time and the name, at 60 s and after expiry alike.
    for (int64_t ms : {60000, 500000}) {
        later(ms);
        EXPECT_TRUE(rs().rs_lock_order("b1", "T", "Aysel").is_null());
        EXPECT_EQ(lock("b1")["lock_at"], iso_seconds(now())) << ms;
        EXPECT_EQ(lock("b1")["lock_name"], "Aysel");
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
    }
}

TEST_F(OrderLocks, NamesAreKeptToSixtyCharactersAndNoneIsEmpty) {
    bill("b1");
    std::string long_name;
    for (int i = 0; i < 80; ++i) long_name += "ə";  // two bytes each: characters count
    rs().rs_lock_order("b1", "T", long_name);
    EXPECT_EQ(text_of(lock("b1")["lock_name"]), long_name.substr(0, 120));
    rs().rs_lock_order("b1", "T", nullptr);
    EXPECT_EQ(lock("b1")["lock_name"], "");
}

TEST_F(OrderLocks, AnotherTerminalIsToldWhoHoldsAFreshLockAndTakesAFreeOne) {
    struct Case {
        const char* what;
        Record term, name, at;
        int64_t later_ms;
        Record answer;  // null: the lock is taken by T
    };
    const Record busy45 = {{"name", "Aysel · Kassa"}, {"seconds", 45}};
    const std::vector<Case> cases = {
        {"45.7 s after the renewal", "U", "Aysel · Kassa", TAKEN, 45700, busy45},
        {"just under the lifetime", "U", nullptr, TAKEN, 89999, {{"name", ""}, {"seconds", 89}}},
        {"at the lifetime", "U", "Aysel · Kassa", TAKEN, RS_LOCK_SECONDS * 1000, nullptr},
        {"long expired", "U", "Aysel · Kassa", "2025-03-01T09:00:00", 0, nullptr},
        {"in the future",
         "U",
         "Aysel",
         "2025-03-01T12:31:00",
         0,
         {{"name", "Aysel"}, {"seconds", 0}}},
        {"unreadable time", "U", "Aysel", "dünən axşam", 0, nullptr},
        {"released", "U", "Aysel", nullptr, 0, nullptr},
        {"released to empty", "U", "Aysel", "", 0, nullptr},
        {"no holder", "", "Aysel", TAKEN, 1000, nullptr},
        {"never locked", nullptr, nullptr, nullptr, 0, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "b" + std::to_string(n++);
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
        bill(id, c.term, c.name, c.at);
        later(c.later_ms);
        const Record before = lock(id);
        EXPECT_EQ(rs().rs_lock_order(id, "T", "Kamran"), c.answer) << c.what;
        if (c.answer.is_null())
            EXPECT_EQ(lock(id), lock_columns("T", "Kamran", iso_seconds(now()))) << c.what;
        else
            EXPECT_EQ(lock(id), before) << c.what;
    }
}

TEST_F(OrderLocks, ReleasingClearsOnlyTheHoldersTimeAndFreesTheBillAtOnce) {
    bill("b1");
    rs().rs_lock_order("b1", "T", "Aysel");
    rs().rs_unlock_order("b1", "U");  // not the holder: nothing changes
    EXPECT_EQ(lock("b1"), lock_columns("T", "Aysel", TAKEN));
    rs().rs_unlock_order("missing", "T");  // no bill: nothing happens

    rs().rs_unlock_order("b1", "T");
    EXPECT_EQ(lock("b1"), lock_columns("T", "Aysel", nullptr));
    later(1000);
    EXPECT_TRUE(rs().rs_lock_order("b1", "U", "Kamran").is_null());
    EXPECT_EQ(lock("b1")["lock_term"], "U");
    // The former holder learns at its next renewal that the bill went on.
    EXPECT_EQ(rs().rs_lock_order("b1", "T", "Aysel"), (Record{{"name", "Kamran"}, {"seconds", 0}}));
}

TEST_F(OrderLocks, OnlyStoredBillsOfAnyStatusCanBeLockedAndAliasesAreNotFollowed) {
    bill("paid", nullptr, nullptr, nullptr, "paid");
    bill("void", nullptr, nullptr, nullptr, "void");
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('merged', 'paid')");
    EXPECT_TRUE(rs().rs_lock_order("paid", "T", "Aysel").is_null());
    EXPECT_TRUE(rs().rs_lock_order("void", "T", "Aysel").is_null());
    for (const char* id : {"merged", "missing", ""}) {
        try {
            rs().rs_lock_order(id, "T", "Aysel");
            ADD_FAILURE() << id;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), "Hesab tapılmadı");
        }
    }
    EXPECT_THROW(rs().rs_lock_order("paid", "", "Aysel"), ValidationError);
}

TEST_F(OrderLocks, OnlyAManagersSessionTakesAFreshLockByForceAndTheTakeoverIsAudited) {
    const Record waiter = staff("Aysel", "waiter");
    const Record manager = staff("Kamran", "manager");
    Record forged = waiter;  // a waiter's session with the role rewritten
    forged["role"] = "manager";
    forged["name"] = "Kamran";
    bill("b1", "U", "Aysel · Kassa", TAKEN);
    later(1000);
    EXPECT_THROW(rs().rs_lock_order("b1", "T", "Aysel", true), PermissionError);
    for (const Record& who : {waiter, forged})
        EXPECT_THROW(rs().rs_lock_order("b1", "T", "Aysel", true, who), PermissionError);
    EXPECT_EQ(lock("b1"), lock_columns("U", "Aysel · Kassa", TAKEN));
    EXPECT_TRUE(audit_details("Front office: hesab ələ keçirildi").empty());

    EXPECT_TRUE(rs().rs_lock_order("b1", "T", "Kamran", true, manager).is_null());
    EXPECT_EQ(lock("b1"), lock_columns("T", "Kamran", iso_seconds(now())));
    EXPECT_EQ(audit_details("Front office: hesab ələ keçirildi"),
              Texts{"Masa 3 №12: Aysel · Kassa (1 saniyə əvvəl) → Kamran"});

    // Force over a free bill or the caller's own lock needs no right and is not a takeover.
    bill("b2");
    EXPECT_TRUE(rs().rs_lock_order("b2", "V", "Aysel", true).is_null());
    EXPECT_TRUE(rs().rs_lock_order("b2", "V", "Aysel", true, waiter).is_null());
    EXPECT_EQ(audit_details("Front office: hesab ələ keçirildi").size(), 1u);
}

TEST_F(OrderLocks, TheWriteGuardRefusesATerminalWithoutTheLockAndNamesTheHolder) {
    const Record aysel = on_terminal(staff("Aysel", "waiter"), "T");
    const Record kamran = on_terminal(staff("Kamran", "manager"), "M");
    bill("b1");
    rs()._rs_lock_guard("b1", aysel);       // a free bill lets anyone write
    rs()._rs_lock_guard("missing", aysel);  // a missing bill is the write's own error
    rs().rs_lock_order("b1", "T", "Aysel · Kassa");
    rs()._rs_lock_guard("b1", aysel);

    later(45700);
    for (const Record& other : {kamran, Record(nullptr), Record{{"term", ""}}}) {
        try {
            rs()._rs_lock_guard("b1", other);
            ADD_FAILURE() << other.dump();
        } catch (const ValidationError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("başqa terminalda açıqdır: Aysel · Kassa (45 saniyə əvvəl)"),
                      std::string::npos)
                << text;
        }
    }

    // The manager takes the bill over: now the waiter's terminal is the one refused.
    rs().rs_lock_order("b1", "M", "Kamran", true, kamran);
    rs()._rs_lock_guard("b1", kamran);
    EXPECT_THROW(rs()._rs_lock_guard("b1", aysel), ValidationError);
    // A lock that was left to lapse no longer stands in the way.
    later(45700 + RS_LOCK_SECONDS * 1000);
    rs()._rs_lock_guard("b1", aysel);
}

TEST_F(OrderLocks, TerminalsCallTheLocksByNameOverTheLan) {
    const Record manager = staff("Kamran", "manager");
    bill("b1", "U", "Aysel", TAKEN);
    const Caller caller{"kassir", false};
    add_user(caller.username, "Kassir");  // the terminal's logged-in user works the front office
    const Record busy = call_operation(*store, caller, "rs_lock_order",
                                       Record::array({"b1", "T", "Kamran"}), nullptr);
    EXPECT_EQ(busy, (Record{{"name", "Aysel"}, {"seconds", 0}}));
    const Record taken =
        call_operation(*store, caller, "rs_lock_order", Record::array({"b1", "T", "Kamran"}),
                       Record{{"force", true}, {"staff", manager}});
    EXPECT_TRUE(taken.is_null());
    call_operation(*store, caller, "rs_unlock_order", Record::array({"b1", "T"}), nullptr);
    EXPECT_TRUE(lock("b1")["lock_at"].is_null());
}

}  // namespace
