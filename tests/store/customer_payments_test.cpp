/*
 * Exercises the payments customers make on their debt: recording them, deleting them and listing
 * the account as a ledger. The base fixture opens a store under a fixed clock with the customer
 * c1, and its helpers sell on credit, pay and read the debt back; the ledger fixture extends it
 * with rows written by SQL. A payment above the debt is refused, so a test first creates debt with
 * a credit sale or an opening debt. Cash can go into a shift's drawer or into the safe, which is
 * why shifts and safe_moves are checked beside the payments. The ledger's last balance has to
 * agree with customer_debt.
 */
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

// The fixture's clock as the store writes it; the two must be changed together.
const char* const NOW = "2025-03-01T12:30:15";
const char* const CLOSED_SHIFT =
    "Bu ödəniş bağlanmış növbənin kassasına daxil olub — silinə bilməz";
const char* const SAFE_SHORT = "Bu ödəniş seyfə mədaxil olunub; silinsə seyfin qalığı mənfi olar";

class CustomerPayments : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // With the clock fixed, a payment or safe move that gets no time of its own is stamped
        // with NOW and can be compared exactly.
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
        open("market");
        insert_customer(*store, "c1", "Aysel");
    }

    // A sale of `total` of which `credit` is left on the customer's account.
    std::string credit_sale(const std::string& cid, double credit, const Record& at = nullptr,
                            double total = -1, const Record& sale_id = nullptr) {
        // Without a total the whole sale is on credit: credit_sale("c1", 50) sells for 50 and
        // leaves 50 owed.
        if (total < 0) total = credit;
        const Record item = {{"name", "Mal"}, {"price", total}, {"quantity", 1}};
        // The parts add up to the total: a credit of 30 on a sale of 45.5 leaves 15.5 as cash.
        const Record extra = {{"customer_id", cid},
                              {"credit_part", credit},
                              {"cash_part", total - credit},
                              {"card_part", 0}};
        // The method follows from the split: 0 on credit is "Nəğd", 30 of 45.5 is "Qarışıq" and 50
        // of 50 is "Nisyə".
        const char* method = credit == 0 ? "Nəğd" : credit < total ? "Qarışıq" : "Nisyə";
        return text_of(store->add_sale(Record::array({item}), total, method, "Kassir Bir",
                                       "kassir1", nullptr, extra, sale_id, at)["id"]);
    }
    // The opening cash of 10 is part of the drawer's expected cash, so sums over a shift start
    // from it.
    void shift(const std::string& id, const std::string& status = "open") {
        insert_shift(*store, id, {{"opening_cash", 10}, {"status", status}});
    }
    // The amount is a Record so that a test can send a number or text. The note goes in with
    // blanks around it and is stored without them.
    std::string pay(const Record& amount, const Record& method = "Nəğd",
                    const Record& shift_id = nullptr, bool to_safe = false,
                    const Record& pay_id = nullptr, const Record& created_at = nullptr) {
        return text_of(store->add_customer_payment("c1", amount, method, " qeyd ", "Kassir Bir",
                                                   "kassir1", shift_id, pay_id, created_at,
                                                   to_safe));
    }
    // Gives null when the payment does not exist, which the tests use to see that a row has gone.
    Record payment_row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM customer_payments WHERE id = ?", {id});
    }
    double debt() { return store->customer_debt("c1"); }
};

// ---- recording a payment ----

TEST_F(CustomerPayments, CashAtTheTillIsCountedInTheShiftDrawer) {
    credit_sale("c1", 50);
    shift("s1");
    const std::string id = pay(20, "Nəğd", "s1");
    pay("5", "Kart", "s1");

    // No id was given, so the store made one of 12 characters.
    EXPECT_EQ(id.size(), 12u);
    const Record row = payment_row(id);
    EXPECT_EQ(row["customer_id"], "c1");
    EXPECT_EQ(row["created_at"], NOW);
    EXPECT_EQ(row["amount"], 20.0);
    EXPECT_EQ(row["method"], "Nəğd");
    EXPECT_EQ(row["note"], "qeyd");
    EXPECT_EQ(row["user"], "Kassir Bir");
    EXPECT_EQ(row["username"], "kassir1");
    EXPECT_EQ(row["shift_id"], "s1");
    // 50 - 20 - 5 = 25: card and cash lower the debt alike, though cash alone counts toward the
    // drawer below.
    EXPECT_EQ(debt(), 25);
    EXPECT_EQ(count("safe_moves"), 0);

    const Record summary =
        store->shift_summary(store->conn().query_one("SELECT * FROM shifts WHERE id = 's1'"));
    EXPECT_EQ(summary["debt_paid_cash"], 20.0);
    EXPECT_EQ(summary["debt_paid_card"], 5.0);
    EXPECT_EQ(summary["debt_paid_count"], 2);
    EXPECT_EQ(summary["expected_cash"], 30.0);  // opening 10 + the cash payment

    EXPECT_EQ(audit_details("Borc ödənişi"),
              (Texts{"Aysel: 20.00 ₼ • Nəğd", "Aysel: 5.00 ₼ • Kart"}));
}

TEST_F(CustomerPayments, MethodAndSafeSwitchDecideShiftAndSafeMove) {
    // The rule behind the table: to_safe drops the shift whatever the method, and a safe move is
    // written just for cash with to_safe. A card payment with to_safe therefore ends with neither.
    struct Case {
        const char* method;
        bool to_safe;
        Record shift_given;
        Record shift_stored;
        int64_t safe_moves;
    };
    const std::vector<Case> cases = {
        {"Nəğd", false, "s1", "s1", 0},      {"Nəğd", false, nullptr, nullptr, 0},
        {"Nəğd", true, nullptr, nullptr, 1}, {"Nəğd", true, "s1", nullptr, 1},
        {"Kart", false, "s1", "s1", 0},      {"Kart", true, "s1", nullptr, 0},
    };
    shift("s1");
    // Enough debt for all six payments of 1; with less, a later case would be refused for its
    // amount.
    credit_sale("c1", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.to_safe ? " to safe" : ""));
        // Cleared for each case, so the count below belongs to one payment.
        sql("DELETE FROM safe_moves");
        const std::string id = pay(1, c.method, c.shift_given, c.to_safe);
        EXPECT_EQ(payment_row(id)["shift_id"], c.shift_stored);
        EXPECT_EQ(count("safe_moves"), c.safe_moves);
    }
}

TEST_F(CustomerPayments, CashIntoTheSafeWritesItsOwnMoveAtTheCurrentTime) {
    credit_sale("c1", 50);
    // The payment is dated back to February, but the money enters the safe now, so the move
    // carries NOW. The shift "s1" has no row in this test; it does no harm because a payment into
    // the safe drops its shift.
    const std::string id = pay(12.5, "Nəğd", "s1", true, nullptr, "2025-02-20T09:00:00");
    EXPECT_EQ(payment_row(id)["created_at"], "2025-02-20T09:00:00");

    const Record move = store->conn().query_one("SELECT * FROM safe_moves");
    EXPECT_NE(move["id"], id);
    EXPECT_EQ(move["created_at"], NOW);
    EXPECT_EQ(move["kind"], "in");
    EXPECT_EQ(move["amount"], 12.5);
    EXPECT_EQ(move["note"], "Borc ödənişi: Aysel");
    EXPECT_EQ(move["user"], "Kassir Bir");
    EXPECT_EQ(move["username"], "kassir1");
    EXPECT_TRUE(move["shift_id"].is_null());
    // The move has an id of its own, and ref is what ties it to the payment.
    EXPECT_EQ(move["ref"], id);
    EXPECT_EQ(safe_balance_now(*store), 12.5);
    EXPECT_EQ(debt(), 37.5);
}

TEST_F(CustomerPayments, RefusalsWriteNothing) {
    credit_sale("c1", 10);
    insert_customer(*store, "c2", "Rəşad");  // no debt
    insert_customer(*store, "c3", "Nigar");  // an advance of 5
    // A payment without any debt behind it leaves the account at -5, which is how an advance
    // looks.
    sql("INSERT INTO customer_payments(id, customer_id, created_at, amount) "
        "VALUES ('adv', 'c3', '2025-01-02T10:00:00', 5)");
    struct Case {
        const char* cid;
        Record amount;
        const char* method;
        std::string message;
    };
    // 0.004 rounds to 0.00 and is refused as zero, and 10.01 is one cent above the debt. An
    // advance counts as a negative debt, so nothing can be paid on it. The method must match
    // exactly: "Nağd" is not "Nəğd".
    const std::vector<Case> cases = {
        {"nobody", 1, "Nəğd", "Müştəri tapılmadı"},
        {"c1", 0.004, "Nəğd", "Məbləğ 0-dan böyük olmalıdır"},
        {"c1", 0, "Nəğd", "Məbləğ 0-dan böyük olmalıdır"},
        {"c1", "-3", "Nəğd", "Məbləğ 0-dan böyük olmalıdır"},
        {"c1", 10.01, "Nəğd", "Aysel: borc cəmi 10.00 ₼-dir"},
        {"c1", 10.01, "Nisyə", "Aysel: borc cəmi 10.00 ₼-dir"},  // the debt is tested first
        {"c2", 1, "Nəğd", "Rəşad: borc cəmi 0.00 ₼-dir"},
        {"c3", 1, "Nəğd", "Nigar: borc cəmi -5.00 ₼-dir"},
        {"c1", 1, "Nağd", "Ödəniş növü: Nəğd və ya Kart"},
        {"c1", 1, "Nisyə", "Ödəniş növü: Nəğd və ya Kart"},
        {"c1", 1, "", "Ödəniş növü: Nəğd və ya Kart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusal([&] {
                      // Sent with to_safe, so a refusal that came too late could also leave a safe
                      // move to be counted below.
                      store->add_customer_payment(c.cid, c.amount, c.method, "", "", "", nullptr,
                                                  nullptr, nullptr, true);
                  }),
                  c.message);
    }
    // Text that holds no number fails in the conversion.
    EXPECT_THROW(pay("on iki"), ValidationError);
    // A decimal comma is not read here; text must use a point, as "9.99" does.
    EXPECT_THROW(pay("1,5"), ValidationError);

    // The one row is the advance inserted by SQL above.
    EXPECT_EQ(count("customer_payments"), 1);
    EXPECT_EQ(count("safe_moves"), 0);
    EXPECT_TRUE(audit_details("Borc ödənişi").empty());
    EXPECT_EQ(debt(), 10);
}

TEST_F(CustomerPayments, TheWholeDebtMayBePaidAndHalfACentRoundsUp) {
    credit_sale("c1", 10);
    // 0.005 is stored as 0.01, so exactly 9.99 of the 10 is left. The limit is the debt itself: a
    // payment equal to it passes, and one cent more is refused.
    const std::string id = pay(0.005);
    EXPECT_EQ(payment_row(id)["amount"], 0.01);
    pay("9.99");  // exactly what is left
    EXPECT_EQ(debt(), 0);
    EXPECT_EQ(refusal([&] { pay(0.01); }), "Aysel: borc cəmi 0.00 ₼-dir");
}

TEST_F(CustomerPayments, AReplayedPaymentChangesNothing) {
    credit_sale("c1", 30);
    EXPECT_EQ(pay(20, "Nəğd", nullptr, true, "pay-1"), "pay-1");  // a new id is taken as given
    const Record first = payment_row("pay-1");

    // Now 20 would exceed the debt and "Nisyə" is no method; the replay answers all the same.
    EXPECT_EQ(pay(20, "Nisyə", nullptr, true, "pay-1"), "pay-1");
    // A known id is answered before anything else is tested, so even an unknown customer and an
    // amount of 0 get the stored id back. This lets a sender repeat a payment without knowing
    // whether the first try arrived.
    EXPECT_EQ(text_of(store->add_customer_payment("nobody", 0, "", "", "", "", nullptr, "pay-1",
                                                  nullptr, true)),
              "pay-1");
    EXPECT_EQ(payment_row("pay-1"), first);
    EXPECT_EQ(count("customer_payments"), 1);
    EXPECT_EQ(count("safe_moves"), 1);
    EXPECT_EQ(audit_details("Borc ödənişi").size(), 1u);
    EXPECT_EQ(debt(), 10);
}

TEST_F(CustomerPayments, AFailedSafeMoveUndoesThePayment) {
    credit_sale("c1", 30);
    // Makes the safe move fail while the payment is being recorded. The payment, its move and its
    // audit line must stand or fall together; otherwise the debt would drop for cash the safe does
    // not show.
    sql("CREATE TRIGGER no_safe BEFORE INSERT ON safe_moves "
        "BEGIN SELECT RAISE(ABORT, 'safe is locked'); END");
    EXPECT_THROW(pay(10, "Nəğd", nullptr, true, "pay-1"), DbError);
    EXPECT_EQ(count("customer_payments"), 0);
    EXPECT_EQ(count("safe_moves"), 0);
    EXPECT_TRUE(audit_details("Borc ödənişi").empty());
    EXPECT_EQ(debt(), 30);

    // The same payment goes through once the safe takes moves again.
    sql("DROP TRIGGER no_safe");
    // The same id works because the failed try left no row. Had one stayed, this call would be
    // taken for a replay and would write no safe move.
    EXPECT_EQ(pay(10, "Nəğd", nullptr, true, "pay-1"), "pay-1");
    EXPECT_EQ(count("safe_moves WHERE ref = 'pay-1'"), 1);
    EXPECT_EQ(debt(), 20);
}

// ---- deleting a payment ----

TEST_F(CustomerPayments, DeletingAnUnknownPaymentReturnsFalse) {
    // An unknown id is an answer of false, not an error, and leaves no audit line.
    EXPECT_EQ(store->delete_customer_payment("nobody"), false);
    EXPECT_TRUE(audit_details("Borc ödənişi silindi").empty());
}

TEST_F(CustomerPayments, DeletingRaisesTheDebtAgainAndIsJournalled) {
    credit_sale("c1", 50);
    store->set_customer_opening_debt("c1", 15);
    const std::string id = pay(20, "Kart", nullptr, false, nullptr, "2025-02-20T09:05:30.250000");
    // 50 + 15 - 20 = 45. Deleting the payment gives 65, and deleting the opening debt as well
    // gives 50.
    EXPECT_EQ(debt(), 45);
    EXPECT_EQ(store->delete_customer_payment(id), true);
    EXPECT_EQ(debt(), 65);
    EXPECT_TRUE(payment_row(id).is_null());

    // The opening-debt row is deleted by id like any other.
    const Record opening = store->conn().scalar(
        "SELECT id FROM customer_payments WHERE customer_id = 'c1' AND method = 'İlkin borc'");
    EXPECT_EQ(store->delete_customer_payment(opening), true);
    EXPECT_EQ(debt(), 50);

    // A payment whose customer row has gone is named by the customer's id.
    sql("INSERT INTO customer_payments(id, customer_id, created_at, amount) "
        "VALUES ('orphan', 'gone', '2025-01-05T08:00:00', 7)");
    EXPECT_EQ(store->delete_customer_payment("orphan"), true);

    // The audit line gives the payment's own time cut to the minute, 16 characters. The opening
    // debt reads -15.00 because it is stored as a negative payment.
    EXPECT_EQ(audit_details("Borc ödənişi silindi"),
              (Texts{"Aysel: 20.00 ₼ • 2025-02-20T09:05",
                     "Aysel: -15.00 ₼ • " + std::string(NOW).substr(0, 16),
                     "gone: 7.00 ₼ • 2025-01-05T08:00"}));
}

TEST_F(CustomerPayments, CashOfAClosedShiftStaysInItsDrawer) {
    credit_sale("c1", 50);
    shift("open");
    shift("closed");
    const std::string closed_cash = pay(5, "Nəğd", "closed");
    const std::string closed_card = pay(5, "Kart", "closed");
    const std::string open_cash = pay(5, "Nəğd", "open");
    // Payments are taken only into an open shift; it is closed afterwards. A shift whose row
    // has gone is written as an older program left it.
    store->conn().run("UPDATE shifts SET status = 'closed' WHERE id = 'closed'");
    const std::string gone_cash = "gone1";
    insert_row(*store, "customer_payments",
               {{"id", gone_cash}, {"customer_id", "c1"}, {"created_at", NOW}, {"amount", 5.0},
                {"method", "Nəğd"}, {"shift_id", "never-stored"}});

    // The cash was counted when the shift closed, so removing the payment would change a drawer
    // that is already settled.
    EXPECT_EQ(refusal([&] { store->delete_customer_payment(closed_cash); }), CLOSED_SHIFT);
    EXPECT_FALSE(payment_row(closed_cash).is_null());
    // What may go: a card payment, which was never in the drawer, cash of a shift still open, and
    // cash whose shift has no row to say it is closed.
    for (const std::string& id : {closed_card, open_cash, gone_cash})
        EXPECT_EQ(store->delete_customer_payment(id), true) << id;
    // Four payments were made and three deleted; the cash of the closed shift is what remains.
    EXPECT_EQ(count("customer_payments"), 1);
    EXPECT_EQ(audit_details("Borc ödənişi silindi").size(), 3u);
}

TEST_F(CustomerPayments, APaymentIntoTheSafeIsDeletedOnlyWhileTheSafeCanGiveItBack) {
    credit_sale("c1", 50);
    const std::string id = pay(20, "Nəğd", nullptr, true);
    // The safe holds 20 - 0.01 = 19.99, so giving back 20 would take it to -0.01. The refusal
    // keeps both the payment and its move.
    store->safe_add("out", 0.01, "Xırda pul", "Admin", "admin");
    EXPECT_EQ(refusal([&] { store->delete_customer_payment(id); }), SAFE_SHORT);
    EXPECT_FALSE(payment_row(id).is_null());
    EXPECT_EQ(count("safe_moves WHERE ref = '" + id + "'"), 1);

    store->safe_add("in", 0.01, "", "Admin", "admin");  // the safe holds exactly 20 again
    EXPECT_EQ(store->delete_customer_payment(id), true);
    // Deleting the payment takes its own move out of the safe. The two moves of 0.01 stay and
    // cancel out, so the balance is 0.
    EXPECT_EQ(count("safe_moves WHERE kind = 'in' AND ref IS NOT NULL"), 0);
    EXPECT_EQ(safe_balance_now(*store), 0);
    EXPECT_EQ(debt(), 50);
}

// ---- the ledger ----

class CustomerPaymentsLedger : public CustomerPayments {
  protected:
    // Writes straight to the table, past the debt limit and the audit, so a test can choose the
    // time, a negative amount or the order in which rows are stored. A negative amount raises the
    // debt, as an opening debt does.
    void payment_sql(const std::string& id, const std::string& at, double amount,
                     const std::string& method = "Nəğd", const std::string& note = "",
                     const Record& user = nullptr) {
        sql("INSERT INTO customer_payments(id, customer_id, created_at, amount, method, note, "
            "user) VALUES (?, 'c1', ?, ?, ?, ?, ?)",
            {id, at, amount, method, note, user});
    }
    Record ledger() { return store->customer_ledger("c1"); }
    // Keep the fields in this order: the dumps compared below depend on it.
    static Record entry(const char* kind, const char* id, const char* at, double debit,
                        double credit, const char* note, const char* user, double balance) {
        return {{"kind", kind},     {"id", id},     {"created_at", at}, {"debit", debit},
                {"credit", credit}, {"note", note}, {"user", user},     {"balance", balance}};
    }
    std::vector<double> balances() {
        std::vector<double> out;
        for (const Record& e : ledger()) out.push_back(e["balance"].get<double>());
        return out;
    }
};

TEST_F(CustomerPaymentsLedger, IsEmptyWithoutMovesAndForAnUnknownCustomer) {
    EXPECT_EQ(ledger(), Record::array());
    insert_customer(*store, "c2", "Rəşad");
    // The sale of another customer must not show in the ledger of c1.
    credit_sale("c2", 10);
    EXPECT_EQ(ledger(), Record::array());
    EXPECT_EQ(store->customer_ledger("nobody"), Record::array());
    // Rows left behind by a deleted customer do not make a ledger of a customer.
    sql("INSERT INTO customer_payments(id, customer_id, created_at, amount) "
        "VALUES ('p', 'gone', '2025-01-05T08:00:00', 7)");
    EXPECT_EQ(store->customer_ledger("gone"), Record::array());
}

TEST_F(CustomerPaymentsLedger, EachKindOfEntryIsWrittenOut) {
    // The ledger debits the 30 left on credit, not the 45.50 of the sale; the full total appears
    // in the note, beside the id in capitals.
    credit_sale("c1", 30, "2025-02-01T10:00:00", 45.5, "ab12cd");
    const std::string refunded = credit_sale("c1", 8, "2025-02-01T11:00:00");
    // A refunded sale has no entry at all, neither as a debit nor as a matching credit.
    store->refund_sale(refunded, "Admin");
    credit_sale("c1", 0, "2025-02-01T12:00:00", 9);  // paid in full: not on the account
    payment_sql("o1", "2025-01-01T09:00:00", -50, "İlkin borc");
    payment_sql("p1", "2025-02-02T10:00:00", 10);
    payment_sql("p2", "2025-02-03T10:00:00", 4.5, "Kart", "bank", "Kassir Bir");
    // An opening row with a positive amount is an advance and stands on the credit side, while o1
    // with -50 is a debit of 50.
    payment_sql("o2", "2025-02-04T10:00:00", 20, "İlkin borc", "köhnə");

    // The entries go by time, not by the order they were stored in, and the balance runs 50, 80,
    // 70, 65.5, 45.5. A payment without a user shows an empty text, not null.
    const Record expected = Record::array({
        entry("opening", "o1", "2025-01-01T09:00:00", 50, 0, "İlkin borc", "", 50),
        entry("sale", "ab12cd", "2025-02-01T10:00:00", 30, 0, "Çek AB12CD (cəmi 45.50)",
              "Kassir Bir", 80),
        entry("payment", "p1", "2025-02-02T10:00:00", 0, 10, "Ödəniş • Nəğd", "", 70),
        entry("payment", "p2", "2025-02-03T10:00:00", 0, 4.5, "Ödəniş • Kart • bank", "Kassir Bir",
              65.5),
        entry("opening", "o2", "2025-02-04T10:00:00", 0, 20, "İlkin borc • köhnə", "", 45.5),
    });
    // Dumped, so that the field order and the number forms are compared too.
    EXPECT_EQ(ledger().dump(), expected.dump());
    EXPECT_EQ(debt(), 45.5);
}

TEST_F(CustomerPaymentsLedger, SameMomentPutsTheSaleFirstAndBalancesRoundAtEachStep) {
    // If entries of one moment kept the order in which they were written, this payment would come
    // before the sale it pays for.
    payment_sql("p1", "2025-02-01T10:00:00", 0.3);  // stored before the sale of the same moment
    credit_sale("c1", 0.2, "2025-02-01T10:00:00");
    credit_sale("c1", 0.1, "2025-01-31T10:00:00");
    const Record entries = ledger();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1]["kind"], "sale");
    EXPECT_EQ(entries[2]["id"], "p1");
    // 0.1 + 0.2 - 0.3 is not quite 0 in floating point; each step is rounded.
    EXPECT_EQ(balances(), (std::vector<double>{0.1, 0.3, 0.0}));

    // The balance stood at 0, so paying 2 more takes it to -2; it is not stopped at zero.
    payment_sql("p2", "2025-02-05T10:00:00", 2);  // more than was owed: an advance
    EXPECT_EQ(balances().back(), -2);
    EXPECT_EQ(store->customer_debt("c1"), -2);
}

TEST_F(CustomerPaymentsLedger, LastBalanceFollowsTheDebtThroughEveryChange) {
    // The debt after each step: 30, 42.35, 32.35, 24.58, 44.57, 30, 37.77, 30.42, 0. Payment k1 is
    // dated before everything else, so it changes the running balances from the start but not how
    // the end compares. The second opening debt replaces the first: 37.77 - 12.35 + 5 = 30.42.
    std::vector<std::function<void()>> steps = {
        [&] { credit_sale("c1", 30, "2025-02-01T10:00:00"); },
        [&] { store->set_customer_opening_debt("c1", 12.35); },
        [&] { pay(10); },
        [&] { pay(7.77, "Kart", nullptr, false, "k1", "2025-01-15T10:00:00"); },
        [&] { credit_sale("c1", 19.99, "2025-03-01T12:30:15"); },
        [&] { pay(14.57, "Nəğd", nullptr, true); },
        [&] { store->delete_customer_payment("k1"); },
        [&] { store->set_customer_opening_debt("c1", 5); },
        [&] { pay(debt()); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i]();
        const Record entries = ledger();
        // Stops the test before back() is called on an empty ledger.
        ASSERT_FALSE(entries.empty());
        // Compared without a tolerance, so the ledger and customer_debt have to round to the same
        // number after each step.
        EXPECT_EQ(entries.back()["balance"].get<double>(), debt());
    }
    EXPECT_EQ(debt(), 0);
}

}  // namespace
