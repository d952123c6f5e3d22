// Who may change a customer's account: the limit, the opening debt, the bonus balance and
// the deletion of a payment are an administrator's; a payment is booked for the user acting
// on the store, into that user's own open shift only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Starts each test with one user per role and a customer who owes 80, the whole of one credit
// sale; the debts expected below are worked out from that 80.
class CustomerAccountRights : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
        open("market");
        // Null is the success value of add_user. The asserts stop the setup early, since the tests
        // rely on these roles.
        ASSERT_TRUE(store->add_user("boss", "pass11", "Admin", "Aysel Quliyeva").is_null());
        ASSERT_TRUE(store->add_user("oper", "pass11", "Operator", "Rauf Əliyev").is_null());
        ASSERT_TRUE(store->add_user("kassa", "pass11", "Kassir", "Leyla Məmmədova").is_null());
        insert_customer(*store, "c1", "Aysel");
        insert_row(*store, "sales",
                   {{"id", "s1"}, {"created_at", "2025-02-01T10:00:00"}, {"total", 80.0},
                    {"customer_id", "c1"}, {"credit_part", 80.0}, {"status", "completed"}});
    }
    double debt() { return store->customer_debt("c1"); }
    // Passes a name and username that belong to none of the users, so a test can tell whether the
    // booking took them or the acting user. With a null pay_id the store picks an id and returns
    // it.
    std::string pay(double amount, const Record& shift_id, const Record& pay_id = nullptr,
                    const Record& method = "Nəğd") {
        return text_of(store->add_customer_payment("c1", amount, method, "", "Yazılan Ad",
                                                   "yazilan", shift_id, pay_id));
    }
};

TEST_F(CustomerAccountRights, AccountChangesAreRefusedToAnyoneButAnAdministrator) {
    insert_row(*store, "customer_payments",
               {{"id", "p1"}, {"customer_id", "c1"}, {"created_at", "2025-02-02T10:00:00"},
                {"amount", 10.0}, {"method", "Kart"}});
    // Each change is kept as a callable so the same four run first for the refused users and then
    // for the administrator. The payment is therefore still there to delete the second time.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"limit", [&] { store->set_customer_credit_limit("c1", "500"); }},
        {"opening debt", [&] { store->set_customer_opening_debt("c1", 200); }},
        {"bonus", [&] { store->set_customer_bonus("c1", "15"); }},
        {"payment deletion", [&] { store->delete_customer_payment("p1"); }},
    };
    // Compared after the refused attempts, so a change written before the permission check would
    // show up.
    const Record before = all_rows(*store);
    for (const char* who : {"oper", "kassa"}) {
        // No role is passed here, so the store has to find it from the username.
        store->set_actor(who, "");
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::string(who) + ": " + what);
            EXPECT_THROW(change(), PermissionError);
        }
    }
    EXPECT_EQ(all_rows(*store), before);

    store->set_actor("boss", "Aysel Quliyeva");
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_NO_THROW(change());
    }
    const Record c = store->get_customer("c1");
    EXPECT_EQ(c["credit_limit"], 500.0);
    EXPECT_EQ(c["bonus"], 15.0);
    // 80 from the sale plus 200 opening debt. Had the payment of 10 survived, this would be 270.
    EXPECT_EQ(debt(), 280.0);  // the card payment is gone, the opening debt is owed
}

TEST_F(CustomerAccountRights, TheOpeningDebtIsAuditedFromOldToNewUnderTheActingUser) {
    store->set_actor("boss", "Aysel Quliyeva");
    // The amount may be text. The last two arguments name somebody else and must lose to the
    // acting user.
    store->set_customer_opening_debt("c1", "1250.5", "Keçmiş proqramdan köçürülən borc",
                                     "Başqa Ad", "basqa");
    // Each call replaces the opening debt and does not add to it. A negative value is allowed and
    // lowers what the customer owes.
    store->set_customer_opening_debt("c1", -30);
    store->set_customer_opening_debt("c1", 0);
    EXPECT_EQ(audit_details("İlkin borc"),
              (Texts{"Aysel: 0.00 ₼ → 1250.50 ₼", "Aysel: 1250.50 ₼ → -30.00 ₼",
                     "Aysel: -30.00 ₼ → 0.00 ₼"}));
    // With the opening debt back at zero, just the credit sale is owed; leftovers of the earlier
    // calls would change the sum.
    EXPECT_EQ(debt(), 80.0);

    store->set_customer_opening_debt("c1", 40, "köhnə", "Başqa Ad", "basqa");
    // The opening debt is stored as a payment with the sign turned round: payments are subtracted
    // from the debt, so owing 40 more is an amount of -40. It belongs to no shift.
    const Record row = store->conn().query_one(
        "SELECT user, username, shift_id, amount FROM customer_payments WHERE method = ?",
        {"İlkin borc"});
    EXPECT_EQ(row["user"], "Aysel Quliyeva");
    EXPECT_EQ(row["username"], "boss");
    EXPECT_TRUE(row["shift_id"].is_null());
    EXPECT_EQ(row["amount"], -40.0);
}

TEST_F(CustomerAccountRights, APaymentGoesOnlyIntoTheActingUsersOwnOpenShift) {
    insert_shift(*store, "sk", {{"username", "kassa"}, {"status", "open"}});
    insert_shift(*store, "so", {{"username", "oper"}, {"status", "open"}});
    insert_shift(*store, "closed", {{"username", "kassa"}, {"status", "closed"}});
    struct Case {
        const char* actor;
        const char* shift;
        bool permission;      // refused for whose shift it is
        std::string refused;  // the refusal's text when the shift is not open
    };
    const std::string not_open = "Növbə bağlıdır — borc ödənişini qəbul etmək üçün növbə açın";
    // Another user's open shift is a matter of permission, while a closed or unknown shift gets
    // the message to open one, even when the closed shift is the user's own.
    const std::vector<Case> cases = {
        {"kassa", "so", true, ""},
        {"oper", "sk", true, ""},
        {"kassa", "closed", false, not_open},
        {"kassa", "nosuch", false, not_open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actor) + " into " + c.shift);
        store->set_actor(c.actor, "");
        if (c.permission)
            EXPECT_THROW(pay(10, c.shift), PermissionError);
        else
            EXPECT_EQ(refusal([&] { pay(10, c.shift); }), c.refused);
    }
    // None of the refused payments may leave a row or lower the debt.
    EXPECT_EQ(count_rows(*store, "customer_payments"), 0);
    EXPECT_EQ(debt(), 80.0);

    // Its own shift, and an administrator's choice of another's.
    store->set_actor("kassa", "Leyla Məmmədova");
    const std::string own = pay(10, "sk");
    store->set_actor("boss", "Aysel Quliyeva");
    // An administrator may book into a shift that is not their own. The debt then falls to 80 - 10
    // - 5 = 65.
    pay(5, "sk", nullptr, "Kart");
    const Record row = store->conn().query_one("SELECT * FROM customer_payments WHERE id = ?", {own});
    EXPECT_EQ(row["user"], "Leyla Məmmədova");
    EXPECT_EQ(row["username"], "kassa");
    EXPECT_EQ(row["shift_id"], "sk");
    EXPECT_EQ(debt(), 65.0);
}

TEST_F(CustomerAccountRights, ARetriedPaymentIdBooksOnceAndIsNotRefusedOnTheLowerDebt) {
    insert_shift(*store, "sk", {{"username", "kassa"}, {"status", "open"}});
    store->set_actor("kassa", "Leyla Məmmədova");
    // The whole debt paid; the retry of the same id would exceed what is owed now.
    EXPECT_EQ(pay(80, "sk", "pay-1"), "pay-1");
    // The known id has to be recognised before the amount is checked against the debt, which is
    // already 0; the retry then returns the same id as a success.
    EXPECT_EQ(pay(80, "sk", "pay-1"), "pay-1");
    // The retry adds neither a payment nor an audit row. Booked twice, the debt would be -80.
    EXPECT_EQ(count_rows(*store, "customer_payments"), 1);
    EXPECT_EQ(audit_details("Borc ödənişi").size(), 1u);
    EXPECT_EQ(debt(), 0.0);
}

}  // namespace
