// Every operation that takes money or a quantity from a caller, called by name as a LAN
// client calls it: amounts beyond the store's bounds are refused and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using varokan::testing::ADMIN;
// Both texts are compared word for word, so a change of the bound or the wording in the store has
// to be repeated here. The bound they name is 1000000000: the tests send 1e12, a thousand times
// more, to be refused, and 1e9 to be accepted.
const char* const AMOUNT_BOUND = "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər";
// Quantities have the same limit but a text without the currency; in the table below only the qty
// of reserve_create meets it.
const char* const QUANTITY_BOUND = "Say düzgün deyil: ən çoxu 1000000000 ola bilər";

// An open shift s1, a closed shift s2, a customer c1 who owes 20, 100 in the safe and an
// expense e1.
class AmountBounds : public BreadAndWaterTest {
  protected:
    // The order matters: the credit sale names shift s1 and customer c1, so both are inserted
    // before it.
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        insert_shift(*store, "s1", {{"status", "open"}, {"opening_cash", 0}});
        // A closed shift is kept beside the open one because the safe_from_shift cases take their
        // money from s2.
        insert_shift(*store, "s2", {{"status", "closed"}, {"closed_at", "2025-03-01T10:00:00"}});
        insert_customer(*store, "c1", "Anar");
        // One piece at 20 makes the sale's total of 20, which goes wholly on the customer's
        // account.
        const Record line = {
            {"product_id", bread}, {"name", "Çörək"}, {"price", 20}, {"quantity", 1}};
        store->add_sale(Record::array({line}), 20, "Nisyə", "Kassir Bir", "kassir1", "s1",
                        {{"customer_id", "c1"}});
        store->safe_add("in", 100, "", "", "");
        expense = store->add_expense("İcarə", 10);
    }

    // The refusal of `op` called by name; the database must be as it was before.
    std::string refusal_by_name(const std::string& op, const Record& kwargs) {
        // The rows are copied before the call and compared after it, so a refusal that comes after
        // a partial write is caught as well. The copy is taken anew each time, so changes from
        // earlier accepted calls do not disturb it.
        const Record before = all_rows(*store);
        const std::string message =
            refusal([&] { call_operation(*store, ADMIN, op, nullptr, kwargs); });
        EXPECT_EQ(all_rows(*store), before) << op << " " << kwargs.dump();
        return message;
    }

    // The id that add_expense returned in SetUp, needed by the update_expense case.
    std::string expense;
};

}  // namespace

TEST_F(AmountBounds, EveryMoneyOperationRefusesAmountsBeyondTheBound) {
    struct Case {
        const char* op;
        // Apart from the amount these arguments are meant to be acceptable, so that the amount is
        // what gets refused.
        Record kwargs;  // the amount goes under `field`
        const char* field;
        std::string message;
    };
    // Built inside the test because some arguments, bread and expense, are known only after SetUp.
    // gift_create is the exception among the messages: it answers with its own text about a whole
    // nominal, not with the bound.
    const std::vector<Case> cases = {
        {"add_expense", {{"category", "İcarə"}}, "amount", AMOUNT_BOUND},
        {"update_expense", {{"eid", expense}, {"category", "İcarə"}}, "amount", AMOUNT_BOUND},
        {"add_cash_in", {{"shift_id", "s1"}}, "amount", AMOUNT_BOUND},
        {"open_shift",
         {{"username", "kassir2"}, {"full_name", "Kassir İki"}},
         "opening_cash",
         AMOUNT_BOUND},
        {"close_shift", {{"shift_id", "s1"}}, "counted_cash", AMOUNT_BOUND},
        {"add_customer_payment", {{"cid", "c1"}}, "amount", AMOUNT_BOUND},
        {"set_customer_opening_debt", {{"cid", "c1"}}, "amount", AMOUNT_BOUND},
        {"set_customer_credit_limit", {{"cid", "c1"}}, "limit", AMOUNT_BOUND},
        {"set_customer_bonus", {{"cid", "c1"}}, "value", AMOUNT_BOUND},
        {"safe_add", {{"kind", "in"}}, "amount", AMOUNT_BOUND},
        {"safe_from_shift", {{"shift_id", "s2"}}, "amount", AMOUNT_BOUND},
        {"reserve_create",
         {{"product_id", bread},
          {"customer_name", "Anar"},
          {"qty", 1},
          {"until", "2025-03-10"},
          {"shift_id", "s1"}},
         "deposit",
         AMOUNT_BOUND},
        {"reserve_create",
         {{"product_id", bread}, {"customer_name", "Anar"}, {"until", "2025-03-10"}},
         "qty",
         QUANTITY_BOUND},
        {"gift_create", Record::object(), "nominal", "Nominal tam ədəd olmalıdır (məs. 100)"},
        {"add_product", Record::object(), "p", AMOUNT_BOUND},
        {"update_product", {{"pid", bread}}, "patch", AMOUNT_BOUND},
    };
    for (const Case& c : cases) {
        // Both signs are tried and must meet the same message, so a check for large positive
        // amounts alone would not pass.
        for (double amount : {1e12, -1e12}) {
            SCOPED_TRACE(std::string(c.op) + " " + c.field + " " + std::to_string(amount));
            // A copy, since the same case is used again for the other sign and for 1e308.
            Record kwargs = c.kwargs;
            // Product data carries its amounts inside the record.
            kwargs[c.field] = std::string(c.field) == "p" || std::string(c.field) == "patch"
                                  ? Record{{"name", "Yeni"}, {"price", amount}}
                                  : Record(amount);
            EXPECT_EQ(refusal_by_name(c.op, kwargs), c.message);
        }
        // Past any number a call may carry: refused before the operation sees it.
        if (std::string(c.field) != "p" && std::string(c.field) != "patch") {
            // Product operations are left out because their field holds a record, not a number.
            Record kwargs = c.kwargs;
            // 1e308 is still a finite double, yet it gets a different message from 1e12, one that
            // names the argument. This shows two separate limits: one for numbers in a call and a
            // lower one for money and quantities.
            kwargs[c.field] = 1e308;
            EXPECT_EQ(refusal_by_name(c.op, kwargs),
                      std::string("Yanlış məlumat (") + c.field + "): rəqəm həddən böyükdür")
                << c.op;
        }
    }
    // The bound itself is still an amount the store takes.
    EXPECT_TRUE(
        call_operation(*store, ADMIN, "safe_add", nullptr, {{"kind", "in"}, {"amount", 1e9}})
            .is_string());
}

// Each case is called twice with the same arguments except for the time: first with a day-first
// date, which must be refused without a write, then with an ISO date and time, which must pass.
// The second call proves that the first was refused for its time alone.
TEST_F(AmountBounds, TimesOfCashRecordsMustBeDateTimes) {
    struct Case {
        const char* op;
        Record kwargs;
        const char* field;
    };
    // The cases share one store and the accepted calls stay in it, so their order counts:
    // close_shift ends s1 and therefore stands after add_cash_in, which uses the same shift.
    const std::vector<Case> cases = {
        {"add_expense", {{"category", "İcarə"}, {"amount", 5}}, "created_at"},
        {"add_cash_in", {{"shift_id", "s1"}, {"amount", 5}}, "created_at"},
        {"add_customer_payment", {{"cid", "c1"}, {"amount", 5}}, "created_at"},
        {"open_shift",
         {{"username", "kassir2"}, {"full_name", "Kassir İki"}, {"opening_cash", 5}},
         "opened_at"},
        {"close_shift", {{"shift_id", "s1"}, {"counted_cash", 5}}, "closed_at"},
        {"safe_from_shift", {{"shift_id", "s2"}, {"amount", 5}}, "at"},
    };
    for (const Case& c : cases) {
        Record kwargs = c.kwargs;
        kwargs[c.field] = "01.03.2025";
        EXPECT_EQ(refusal_by_name(c.op, kwargs),
                  "Vaxt düzgün yazılmayıb (məsələn 2025-03-01T12:30:15): 01.03.2025")
            << c.op;
        // Replaces the refused value under the same key; the other arguments stay as they were.
        kwargs[c.field] = "2025-03-01T12:00:00";
        EXPECT_NO_THROW(call_operation(*store, ADMIN, c.op, nullptr, kwargs)) << c.op;
    }
}

// An opening debt is kept as a payment with the opposite sign, so a debt of 50 becomes a row of
// -50 in customer_payments.
TEST_F(AmountBounds, AnOpeningDebtNeedsACustomerThatExists) {
    EXPECT_EQ(refusal_by_name("set_customer_opening_debt", {{"cid", "nobody"}, {"amount", 50}}),
              "Müştəri tapılmadı");
    // A zero amount must not skip the customer check: a null id is refused even when there is no
    // debt to record.
    EXPECT_EQ(refusal_by_name("set_customer_opening_debt", {{"cid", nullptr}, {"amount", 0}}),
              "Müştəri tapılmadı");
    call_operation(*store, ADMIN, "set_customer_opening_debt", nullptr,
                   {{"cid", "c1"}, {"amount", 50}});
    // count() is given a table name together with its condition.
    EXPECT_EQ(count("customer_payments WHERE customer_id = 'c1' AND amount = -50"), 1);
}

// A typed amount with a half qəpik is stored as money rounds it: half away from zero on the
// decimal the user typed (2.675 is held as 2.67499..., yet 2.68 is what was meant).
TEST_F(AmountBounds, TypedHalfQapiksAreStoredRoundedAsMoney) {
    struct Case {
        const char* op;
        Record kwargs;  // the amount goes under `field`
        const char* field;
        // A Record because a typed amount may be a number or text: "1,005" uses a decimal comma
        // and means 1.005, not a thousand and five.
        Record typed;
        const char* stored_sql;
        // Carries the sign as stored, which for an opening debt is the reverse of the typed one:
        // 2.675 becomes -2.68, and -0.125 becomes 0.13.
        double stored;
    };
    // 0.125 is exact in binary, so it tests the rule itself: rounding half to even would give
    // 0.12, half away from zero gives 0.13. The opening debt is set twice for c1, and the same
    // query must then give 0.13 instead of the earlier -2.68.
    const std::vector<Case> cases = {
        {"add_customer_payment", {{"cid", "c1"}, {"shift_id", "s1"}}, "amount", 2.675,
         "SELECT amount FROM customer_payments WHERE method = 'Nəğd'", 2.68},
        {"set_customer_opening_debt", {{"cid", "c1"}}, "amount", 2.675,
         "SELECT amount FROM customer_payments WHERE method = 'İlkin borc'", -2.68},
        {"set_customer_opening_debt", {{"cid", "c1"}}, "amount", -0.125,
         "SELECT amount FROM customer_payments WHERE method = 'İlkin borc'", 0.13},
        {"set_customer_credit_limit", {{"cid", "c1"}}, "limit", "1,005",
         "SELECT credit_limit FROM customers WHERE id = 'c1'", 1.01},
        {"set_customer_bonus", {{"cid", "c1"}}, "value", 0.125,
         "SELECT bonus FROM customers WHERE id = 'c1'", 0.13},
        {"reserve_create",
         {{"product_id", bread},
          {"customer_name", "Anar"},
          {"qty", 1},
          {"until", "2025-03-10"},
          {"shift_id", "s1"}},
         "deposit", 2.675, "SELECT deposit FROM reservations", 2.68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.typed.dump());
        Record kwargs = c.kwargs;
        kwargs[c.field] = c.typed;
        EXPECT_NO_THROW(call_operation(*store, ADMIN, c.op, nullptr, kwargs));
        // Compared without a tolerance, so the stored value must be the very double that the
        // literal gives; an unrounded 2.675 would fail.
        EXPECT_EQ(store->conn().scalar(c.stored_sql), c.stored);
    }
}
