// The rules of the till's and the safe's cash that the store keeps whoever calls: cash in
// and payouts only into the acting user's own open shift and within the payment limit,
// money from the safe only for the safe's users, a payment sent again under its first id
// booked once, and the safe's balance read inside the write, so that two processes taking
// its last cash at once cannot both have it.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/process_pair.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

const char* const TOO_BIG =
    "Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən ödəniş xanasına oxunub. "
    "Məbləği yoxlayın.";
const char* const NOT_ENOUGH = "Seyfdə kifayət qədər pul yoxdur (qalıq 100.00 ₼)";

class SafeCashRules : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        store->add_user("kassir1", "pass11", "Kassir", "Kassir Bir");
        store->add_user("kassir2", "pass22", "Kassir", "Kassir İki");
        insert_shift(*store, "s1", {{"status", "open"}});
        insert_shift(*store, "s2", {{"username", "kassir2"}, {"full_name", "Kassir İki"}, {"status", "open"}});
        insert_shift(*store, "old", {{"status", "closed"}, {"closed_at", "2025-03-01T18:00:00"}});
        sid = text_of(store->add_supplier("Alfa MMC")[0]);
    }
    // Runs `call` and gives what it was refused with ("" when it went through).
    template <class F>
    static std::string refusal(F&& call) {
        try {
            call();
        } catch (const ValidationError& e) {
            return std::string("V: ") + e.what();
        } catch (const PermissionError& e) {
            return std::string("P: ") + e.what();
        }
        return "";
    }
    std::string sid;
};

TEST_F(SafeCashRules, CashInGoesOnlyIntoTheActorsOwnOpenShiftWithinThePaymentLimit) {
    store->set_actor("kassir1", "Kassir Bir");
    struct Case {
        const char* shift;
        Record amount;
        std::string refused;
    };
    const Case cases[] = {
        {"s1", 10000000.01, std::string("V: ") + TOO_BIG},
        {"s2", 10, "P: İcazə yoxdur: kassaya mədaxil yalnız öz açıq növbənizə yazılır"},
        {"old", 10, "V: Növbə bağlıdır — kassaya mədaxil üçün növbə açın"},
        {"none", 10, "V: Növbə bağlıdır — kassaya mədaxil üçün növbə açın"},
        {"s1", 10000000.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shift) + " " + c.amount.dump());
        EXPECT_EQ(refusal([&] { store->add_cash_in(c.shift, c.amount, "Müdür", "", "Admin", "admin1"); }),
                  c.refused);
    }
    // The row names the acting user, not the names the caller sent.
    const Records rows = store->list_cash_in("s1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["user"], "Kassir Bir");
    EXPECT_EQ(rows[0]["username"], "kassir1");
    EXPECT_EQ(count("shift_cash_in"), 1);
}

TEST_F(SafeCashRules, APayoutComesOutOfTheActorsOwnOpenShift) {
    store->set_actor("kassir1", "Kassir Bir");
    struct Case {
        const char* shift;
        std::string expense, payment;
    };
    const Case cases[] = {
        {"s2", "P: İcazə yoxdur: kassadan ödəniş yalnız öz açıq növbənizdən edilir",
         "P: İcazə yoxdur: başqa kassirin növbəsinin kassasından yalnız administrator ödəniş edə bilər"},
        {"old", "V: Növbə bağlıdır — kassadan ödəniş üçün növbə açın",
         "V: Növbə bağlıdır — kassadan ödəniş üçün növbə açın"},
        {"s1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        EXPECT_EQ(refusal([&] { store->add_expense("İcarə", 25, "Nəğd", "", "", "", nullptr, "", c.shift); }),
                  c.expense);
        EXPECT_EQ(refusal([&] { store->add_supplier_payment(sid, 25, "Nəğd", "", "", "", nullptr, c.shift); }),
                  c.payment);
    }
    EXPECT_EQ(count("expenses"), 1);
    EXPECT_EQ(count("supplier_payments"), 1);
}

TEST_F(SafeCashRules, MoneyFromTheSafeIsForTheSafesUsersOnly) {
    store->safe_add("in", 100, "", "", "");
    store->set_actor("kassir1", "Kassir Bir");
    const std::string refused = "P: ";
    EXPECT_EQ(refusal([&] { store->add_expense("İcarə", 10, "Nəğd", "", "", "", nullptr, "", nullptr, true); })
                  .rfind(refused, 0),
              0u);
    EXPECT_EQ(refusal([&] { store->add_supplier_payment(sid, 10, "Nəğd", "", "", "", nullptr, nullptr, true); })
                  .rfind(refused, 0),
              0u);
    EXPECT_EQ(count("safe_moves"), 1);
    EXPECT_EQ(count("expenses"), 0);
    // An administrator pays from the safe, within its balance.
    store->set_actor("admin1", "Administrator");
    EXPECT_EQ(refusal([&] { store->add_expense("İcarə", 100.01, "Nəğd", "", "", "", nullptr, "", nullptr, true); }),
              std::string("V: ") + NOT_ENOUGH);
    EXPECT_EQ(refusal([&] { store->add_expense("İcarə", 60, "Nəğd", "", "", "", nullptr, "", nullptr, true); }), "");
    EXPECT_EQ(number_of(store->safe_balance()), 40.0);
}

TEST_F(SafeCashRules, ASupplierPaymentSentAgainUnderItsIdIsBookedOnce) {
    store->set_actor("kassir1", "Kassir Bir");
    const Record first = store->add_supplier_payment(sid, 30, "Nəğd", "", "", "", nullptr, "s1", false, "pay-1");
    const Record again = store->add_supplier_payment(sid, 30, "Nəğd", "", "", "", nullptr, "s1", false, "pay-1");
    EXPECT_EQ(first, "pay-1");
    EXPECT_EQ(again, "pay-1");
    EXPECT_EQ(count("supplier_payments"), 1);
    EXPECT_EQ(store->shift_summary(store->open_shift_for("kassir1"))["paid_out_suppliers"], 30.0);
}

TEST_F(SafeCashRules, AHandOverAndADeletionAreDecidedInsideTheirWrite) {
    insert_shift(*store, "z1", {{"status", "closed"}, {"closed_at", "2025-03-01T18:00:00"}});
    const Record first = store->safe_from_shift("z1", 50, "", "");
    EXPECT_EQ(store->safe_from_shift("z1", 70, "", ""), first);
    EXPECT_EQ(count("safe_moves"), 1);
    EXPECT_EQ(audit_details("Seyf").size(), 1u);
    // The deposit may go only while the safe still holds it.
    store->safe_add("out", 20, "Bank", "", "");
    EXPECT_EQ(store->safe_delete(first), "Silinsə, seyfin qalığı mənfi olar");
    store->safe_add("in", 20, "", "", "");
    EXPECT_TRUE(store->safe_delete(first).is_null());
    EXPECT_EQ(number_of(store->safe_balance()), 0.0);
    const std::string details = audit_details("Seyf yazısı silindi").back();
    const std::string note = " • Növbə: Kassir Bir (2025-03-01)";
    ASSERT_GT(details.size(), note.size());
    EXPECT_EQ(details.substr(details.size() - note.size()), note) << details;
    EXPECT_EQ(details.rfind("Növbədən (Z): 50.00 ₼ • ", 0), 0u) << details;
}

// Two programs on one database file take the safe's last 100 at the same moment, each in
// its own way: exactly one gets it and the other is refused, and the safe never goes below
// zero.
TEST_F(SafeCashRules, TwoProcessesTakingTheLastCashAtOnceOneIsRefused) {
    using Take = std::function<void(DataStore&, const std::string& in_move)>;
    struct Case {
        const char* name;
        Take first, second;
    };
    const Take out = [](DataStore& s, const std::string&) { s.safe_add("out", 100, "Sahibkar", "", ""); };
    const Take expense = [](DataStore& s, const std::string&) {
        s.add_expense("İcarə", 100, "Nəğd", "", "", "", nullptr, "", nullptr, true);
    };
    const std::string supplier = sid;
    const Take payment = [supplier](DataStore& s, const std::string&) {
        s.add_supplier_payment(supplier, 100, "Nəğd", "", "", "", nullptr, nullptr, true);
    };
    const Take remove = [](DataStore& s, const std::string& in_move) {
        if (!s.safe_delete(in_move).is_null()) throw ValidationError("refused");
    };
    const Case cases[] = {{"two takings", out, out},
                          {"expense and payment", expense, payment},
                          {"deletion and taking", remove, out}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("market");
        sql("DELETE FROM safe_moves");
        const std::string in_move = text_of(store->safe_add("in", 100, "", "", ""));
        const std::string path = db_file();
        store->close();
        store.reset();  // a forked child must not inherit an open connection
        std::unique_ptr<DataStore> mine;
        const auto reports = run_together(
            2, {[&](int) { mine = open_store("market", path); },
                [&](int i) {
                    std::string answer = "ok";
                    try {
                        (i == 0 ? c.first : c.second)(*mine, in_move);
                    } catch (const ValidationError&) {
                        answer = "refused";
                    }
                    mine->close();
                    return answer;
                }});
        ASSERT_EQ(reports.size(), 2u);
        int ok = 0;
        for (const ChildReport& r : reports) {
            ASSERT_TRUE(r.ok) << r.text;
            ok += r.text == "ok";
        }
        EXPECT_EQ(ok, 1);
        open("market");
        EXPECT_EQ(number_of(store->safe_balance()), 0.0);
    }
}

}  // namespace
}  // namespace varokan::testing
