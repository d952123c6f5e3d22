// Who may open, close and bank a shift: its own user, or an administrator acting on another
// user's, as the store's acting user is (never the names a caller passes).
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Each test names the acting user with set_actor before the call it checks. An empty name means no
// acting user, which the store does not refuse.
class ShiftRights : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // Opens as kassir1, because another cashier would be refused, then clears the actor. A test
    // that sets no actor of its own therefore goes on with the empty name.
    std::string cashier_shift() {
        store->set_actor("kassir1", "Kassir Bir");
        const std::string id = text_of(store->open_shift("kassir1", "Kassir Bir", 20.0)["id"]);
        store->set_actor("", "");
        return id;
    }
    // Null when the shift has no move in the safe, which is how the refusal test sees that nothing
    // was written.
    Record safe_move(const std::string& shift_id) {
        return store->conn().query_one("SELECT * FROM safe_moves WHERE shift_id = ?", {shift_id});
    }
};

TEST_F(ShiftRights, OwnUserAndAdministratorsCloseACashiersShiftOthersAreRefused) {
    struct Case {
        const char* actor;
        bool closes;
    };
    for (const Case& c : {Case{"kassir1", true}, Case{"admin1", true}, Case{"SV", true},
                          Case{"operator1", false}, Case{"", true}}) {
        SCOPED_TRACE(c.actor);
        const std::string id = cashier_shift();
        store->set_actor(c.actor, "");
        if (c.closes) {
            const Record closed = store->close_shift(id, 20.0);
            EXPECT_EQ(closed["status"], "closed");
        } else {
            EXPECT_THROW(store->close_shift(id, 20.0), PermissionError);
            // The actor is cleared so that the shift can be closed after the refusal; the next
            // case then opens a new one for kassir1.
            store->set_actor("", "");
            EXPECT_EQ(store->open_shift_for("kassir1")["id"], id) << "the refused close wrote nothing";
            store->close_shift(id, 20.0);
        }
        store->set_actor("", "");
    }
}

TEST_F(ShiftRights, ACashierOpensOnlyTheirOwnShift) {
    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_THROW(store->open_shift("operator1", "Operator Bir", 0.0), PermissionError);
    // The refused call must leave no open shift behind, or the administrator's opening below would
    // not start from a clean state.
    EXPECT_TRUE(store->open_shift_for("operator1").is_null());
    EXPECT_EQ(store->open_shift("kassir1", "Kassir Bir", 0.0)["username"], "kassir1");
    store->set_actor("admin1", "Administrator");
    EXPECT_EQ(store->open_shift("operator1", "Operator Bir", 0.0)["username"], "operator1");
}

TEST_F(ShiftRights, TheSafeMoveCarriesTheActingUsersNamesNotTheCallers) {
    const std::string id = cashier_shift();
    store->set_actor("admin1", "Administrator");
    store->close_shift(id, 20.0);
    // The call passes kassir1's names while admin1 acts, so the two sources can be told apart in
    // the row.
    store->safe_from_shift(id, 15.0, "Kassir Bir", "kassir1");
    const Record move = safe_move(id);
    EXPECT_EQ(move["username"], "admin1");
    EXPECT_EQ(move["user"], "Administrator");
    EXPECT_DOUBLE_EQ(number_of(move["amount"]), 15.0);
}

TEST_F(ShiftRights, AnotherCashierCannotBankACashiersShift) {
    const std::string id = cashier_shift();
    // Closed with no acting user, so the refusal below comes from the banking and not from the
    // closing.
    store->close_shift(id, 20.0);
    store->set_actor("operator1", "Operator Bir");
    EXPECT_THROW(store->safe_from_shift(id, 15.0, "Operator Bir", "operator1"), PermissionError);
    EXPECT_TRUE(safe_move(id).is_null());
}

}  // namespace
