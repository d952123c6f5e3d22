// Who may refund, return and delete sales, checked by the store itself for the user acting
// on it (and for a LAN caller by the dispatch): the rights, the return code accepted for one
// next refund, the recorded name of who refunded and the audit rows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/note_text.h"
#include "store/refund_rights.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class RefundRights : public BreadAndWaterTest {
  protected:
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        ASSERT_TRUE(store->add_user("admin2", "pass11", "Admin", "Aysel Admin").is_null());
        ASSERT_TRUE(store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
        ASSERT_TRUE(store->add_user("oper1", "pass11", "Operator", "Rauf Operator").is_null());
        insert_shift(*store, "s1");
    }
    // 2 breads and 5 waters, 4.40 in all, in shift s1.
    Record sell() {
        const Record lines = Record::array(
            {Record{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 2}},
             Record{{"product_id", water}, {"name", "Su"}, {"price", 0.6}, {"quantity", 5}}});
        return store->add_sale(lines, 4.4, "Nəğd", "Kassir Bir", "kassir1", "s1");
    }
    void act_as(const std::string& username, const std::string& full_name) {
        store->set_actor(username, full_name);
    }
    // "refunded", "refused" (PermissionError) or "false".
    std::string refund(const Record& sale_id, const std::string& by_user = "Başqa Ad") {
        try {
            return store->refund_sale(sale_id, by_user, "", "s1") ? "refunded" : "false";
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), NO_RETURN_RIGHT);
            return "refused";
        }
    }
    Record audit_row(const std::string& action) {
        return store->conn().query_one(
            "SELECT username, user, details FROM audit_log WHERE action = ? ORDER BY id DESC "
            "LIMIT 1",
            {action});
    }
};

TEST_F(RefundRights, TheActingUsersRoleAndTheShopsSwitchesDecide) {
    struct Case {
        const char* actor;
        const char* cashier_return;  // nullptr: never set
        const char* cashier_return_code;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"admin2", nullptr, nullptr, "refunded"},
        {"SV", nullptr, nullptr, "refunded"},  // the service login
        {"kassa1", nullptr, nullptr, "refused"},
        {"oper1", nullptr, nullptr, "refused"},
        {"kassa1", "1", nullptr, "refunded"},  // cashiers return freely
        {"kassa1", "1", "", "refunded"},
        {"kassa1", "1", "1", "refused"},  // a code is asked of them
        {"kassa1", "", "", "refused"},
        {"yoxdur", "", "", "refused"},  // a name the store does not know
        {"", nullptr, nullptr, "refunded"},  // nobody acts: the program's own work
    };
    for (const Case& c : cases) {
        sql("DELETE FROM meta WHERE key IN ('cashier_return', 'cashier_return_code')");
        if (c.cashier_return) store->set_meta("cashier_return", c.cashier_return);
        if (c.cashier_return_code) store->set_meta("cashier_return_code", c.cashier_return_code);
        act_as(c.actor, "");
        const Record sale = sell();
        EXPECT_EQ(refund(sale["id"]), c.expected) << c.actor;
        const std::string status = text_of(store->get_sale(sale["id"])["status"]);
        EXPECT_EQ(status, std::string(c.expected) == "refunded" ? "refunded" : "completed")
            << c.actor;
    }
}

TEST_F(RefundRights, TheActorIsRecordedAsWhoRefundedNotTheNameSent) {
    act_as("admin2", "Aysel Admin");
    const Record sale = sell();
    ASSERT_EQ(refund(sale["id"], "Saxta Ad"), "refunded");
    EXPECT_EQ(store->get_sale(sale["id"])["refunded_by"], "Aysel Admin");
    EXPECT_EQ(store->get_sale(sale["id"])["refund_shift_id"], "s1");
    const Record row = audit_row("Satış qaytarıldı");
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(row["username"], "admin2");
    EXPECT_EQ(row["user"], "Aysel Admin");

    // An actor without a full name is recorded by login name; without an actor the name
    // the caller sent stands.
    act_as("admin2", "");
    const Record second = sell();
    ASSERT_EQ(refund(second["id"], "Saxta Ad"), "refunded");
    EXPECT_EQ(store->get_sale(second["id"])["refunded_by"], "admin2");
    act_as("", "");
    const Record third = sell();
    ASSERT_EQ(refund(third["id"], "Kassir Bir"), "refunded");
    EXPECT_EQ(store->get_sale(third["id"])["refunded_by"], "Kassir Bir");
}

TEST_F(RefundRights, AnAcceptedReturnCodeLetsThatUsersNextRefundThroughOnce) {
    store->set_return_code("4321");
    act_as("kassa1", "Leyla Kassir");
    const Record a = sell(), b = sell(), c = sell();
    EXPECT_EQ(refund(a["id"]), "refused");
    EXPECT_EQ(store->check_return_attempt("0000")[0], false);
    EXPECT_EQ(refund(a["id"]), "refused");  // a wrong code grants nothing

    EXPECT_EQ(store->check_return_attempt("4321")[0], true);
    // A refund the store turns down for the sale (unknown) does not use the code up.
    EXPECT_EQ(refund("yoxdur"), "false");
    EXPECT_EQ(refund(a["id"]), "refunded");
    EXPECT_EQ(store->get_sale(a["id"])["refunded_by"], "Leyla Kassir");
    EXPECT_EQ(refund(b["id"]), "refused");  // used up

    // The code was accepted for one user: another one acting next gets nothing of it.
    EXPECT_EQ(store->check_return_attempt("4321")[0], true);
    act_as("oper1", "Rauf Operator");
    EXPECT_EQ(refund(b["id"]), "refused");
    act_as("kassa1", "Leyla Kassir");
    EXPECT_EQ(refund(b["id"]), "refunded");

    // It lapses after a few minutes.
    EXPECT_EQ(store->check_return_attempt("4321")[0], true);
    set_fake_now(now() + std::chrono::minutes(RETURN_GRANT_MINUTES) + std::chrono::seconds(1));
    EXPECT_EQ(refund(c["id"]), "refused");
}

// Goods taken back without a receipt (a sale of negative lines) pay money out of the
// drawer: the store asks the acting user for the return right too, whoever calls, and a
// refusal writes nothing. An offline till's return was handed over already: it is kept.
TEST_F(RefundRights, AReturnWithoutAReceiptNeedsTheReturnRight) {
    const Record back = Record::array(
        {Record{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", -2}}});
    auto take_back = [&](bool offline = false) {
        try {
            store->add_sale(back, -1.4, "Nəğd", "Leyla Kassir", "kassa1", "s1", nullptr, nullptr,
                            nullptr, offline);
            return std::string("recorded");
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), NO_RETURN_RIGHT);
            return std::string("refused");
        }
    };
    const double stock = stock_of(*store, bread);
    act_as("kassa1", "Leyla Kassir");
    EXPECT_EQ(take_back(), "refused");
    EXPECT_EQ(count("sales"), 0);
    EXPECT_DOUBLE_EQ(stock_of(*store, bread), stock);
    // A sale of goods going out needs no such right.
    sell();
    EXPECT_EQ(count("sales"), 1);

    store->set_return_code("4321");
    ASSERT_EQ(store->check_return_attempt("4321")[0], true);
    EXPECT_EQ(take_back(), "recorded");
    EXPECT_DOUBLE_EQ(stock_of(*store, bread), stock);  // two sold, two taken back
    EXPECT_EQ(take_back(), "refused");  // the code was used up
    EXPECT_EQ(take_back(true), "recorded");
    act_as("admin2", "Aysel Admin");
    EXPECT_EQ(take_back(), "recorded");
    EXPECT_EQ(count("sales"), 4);
}

TEST_F(RefundRights, APartialReturnMeetsTheSameRightAndNamesTheActor) {
    act_as("kassa1", "Leyla Kassir");
    const Record sale = sell();
    EXPECT_EQ(store->partial_return(sale["id"], {{"0", 1}}, "Saxta Ad"), NO_RETURN_RIGHT);
    EXPECT_EQ(store->get_sale(sale["id"])["status"], "completed");
    EXPECT_EQ(stock_of(*store, bread), 8);

    store->set_return_code("4321");
    ASSERT_EQ(store->check_return_attempt("4321")[0], true);
    // A refusal for the lines keeps the code for the corrected try.
    EXPECT_EQ(store->partial_return(sale["id"], {{"0", 5}}, "Saxta Ad"), "Çörək: çekdə cəmi 2");
    const Record kept = store->partial_return(sale["id"], {{"0", 1}}, "Saxta Ad", "Xarab");
    ASSERT_TRUE(kept.is_array()) << kept.dump();
    const Record old = store->get_sale(sale["id"]);
    EXPECT_EQ(old["refunded_by"], "Leyla Kassir");
    EXPECT_EQ(text_of(old["refund_reason"]).rfind("Qismən qaytarma (Leyla Kassir): Xarab → yeni çek ", 0),
              0u)
        << old["refund_reason"];
    EXPECT_EQ(stock_of(*store, bread), 9);
    EXPECT_EQ(audit_row("Qismən qaytarma")["username"], "kassa1");
    EXPECT_EQ(audit_row("Satış qaytarıldı")["username"], "kassa1");

    // The code is used up by the return.
    const Record other = sell();
    EXPECT_EQ(store->partial_return(other["id"], {{"0", 1}}, ""), NO_RETURN_RIGHT);

    // A return of every line refunds the sale on the same single check.
    ASSERT_EQ(store->check_return_attempt("4321")[0], true);
    const Record whole = store->partial_return(other["id"], {{"0", 2}, {"1", 5}}, "");
    ASSERT_TRUE(whole.is_array()) << whole.dump();
    EXPECT_EQ(store->get_sale(other["id"])["status"], "refunded");
    EXPECT_EQ(store->get_sale(other["id"])["refund_reason"], "Çekdən tam qaytarma");
}

TEST_F(RefundRights, OnlyAdministratorsDeleteSalesAndEachDeleteIsAudited) {
    const Record sale = sell();
    for (const char* user : {"kassa1", "oper1", "yoxdur"}) {
        act_as(user, "");
        EXPECT_EQ(store->admin_delete_sale(sale["id"]), std::string(ADMINS_DELETE_ONLY)) << user;
    }
    EXPECT_FALSE(store->get_sale(sale["id"]).is_null());
    EXPECT_EQ(stock_of(*store, bread), 8);

    act_as("admin2", "Aysel Admin");
    EXPECT_EQ(store->admin_delete_sale(sale["id"]), std::nullopt);
    EXPECT_TRUE(store->get_sale(sale["id"]).is_null());
    EXPECT_EQ(stock_of(*store, bread), 10);
    const Record row = audit_row("Satış silindi");
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(row["username"], "admin2");
    EXPECT_EQ(row["details"], "Çek " + upper_ascii(text_of(sale["id"])) + " — 4.40 ₼, Kassir Bir");
}

TEST_F(RefundRights, ALanCallerMeetsTheSameRightWhateverNameItSends) {
    const Caller admin{"admin2", true};
    const Caller cashier{"kassa1", false};
    const Caller nobody{};
    auto outcome = [&](const Caller& caller, const std::string& op, const Record& args) {
        try {
            call_operation(*store, caller, op, args, nullptr);
        } catch (const PermissionError& e) {
            return std::string(e.what());
        }
        return std::string("ran");
    };
    const Record a = sell(), b = sell();
    EXPECT_EQ(outcome(cashier, "refund_sale", Record::array({a["id"], "Administrator"})),
              "İcazə yoxdur");
    EXPECT_EQ(outcome(nobody, "refund_sale", Record::array({a["id"], "Administrator"})),
              "İcazə yoxdur");
    EXPECT_EQ(outcome(cashier, "partial_return",
                      Record::array({a["id"], Record{{"0", 1}}, "Administrator"})),
              "İcazə yoxdur");
    EXPECT_EQ(outcome(cashier, "admin_delete_sale", Record::array({a["id"]})), "İcazə yoxdur");
    EXPECT_EQ(store->get_sale(a["id"])["status"], "completed");

    store->set_meta("cashier_return", "1");
    act_as("kassa1", "Leyla Kassir");  // the server acts for the caller's session
    EXPECT_EQ(outcome(cashier, "refund_sale", Record::array({a["id"], "Administrator"})), "ran");
    EXPECT_EQ(store->get_sale(a["id"])["refunded_by"], "Leyla Kassir");

    store->set_meta("cashier_return", "");
    act_as("admin2", "Aysel Admin");
    EXPECT_EQ(outcome(admin, "refund_sale", Record::array({b["id"], "Kassir"})), "ran");
    EXPECT_EQ(store->get_sale(b["id"])["status"], "refunded");
}

}  // namespace
