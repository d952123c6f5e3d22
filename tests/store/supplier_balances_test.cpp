// What the shop owes its suppliers, on a small month of receipts, returns, payments and
// opening debts: the balance, the supplier list with period figures, the ledger with its
// running balance and the purchases summary.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "tests/store/store_fixture.h"
#include "tests/store/supplier_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// The debt is passed in and not computed, so each expectation states its own result instead of
// repeating the arithmetic under test. The record holds exactly these four keys, because it is
// compared whole.
Record balance(double purchases, double returns, double paid, double debt) {
    return Record{{"purchases", purchases}, {"returns", returns}, {"paid", paid}, {"debt", debt}};
}

// May 2024 of Alfa: receipts of 100 and 50, a return of 30 and a payment of 40; a cancelled
// receipt and a cancelled return that count nowhere; and a receipt edited on the 25th, whose
// superseded copy stays as cancelled beside the new one with the same date.
class SupplierMonth : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // The clock stands in mid-June, so all of the month's documents lie in the past.
        set_fake_now(local_time(2024, 6, 15, 12, 0, 0));
        insert_supplier(*store, "alfa", "Alfa");
        insert_receipt(*store, "r1", "2024-05-02T10:00:00", "alfa", 100);
        // Both the amount and the sum paid are 999, so a cancelled receipt leaking into either
        // figure would be obvious.
        insert_receipt(*store, "r-cancelled", "2024-05-05T10:00:00", "alfa", 999, 999,
                       {{"status", "cancelled"}, {"note", "səhv"}});
        insert_receipt(*store, "r2", "2024-05-10T10:00:00", "alfa", 50);
        insert_supplier_return(*store, "d1", "2024-05-15T10:00:00", "alfa", 30);
        insert_supplier_return(*store, "d-cancelled", "2024-05-16T10:00:00", "alfa", 7,
                               {{"status", "cancelled"}});
        // A payment that names the cancelled receipt still counts.
        insert_supplier_payment(*store, "p1", "2024-05-20T10:00:00", "alfa", 40,
                                {{"receipt_id", "r-cancelled"}});
    }
};

TEST_F(SupplierMonth, BalanceCountsStandingDocumentsAndEveryPayment) {
    // Purchases are 100 + 50, and the debt is 150 - 30 - 40 = 80. The 40 counts although its
    // receipt is cancelled.
    EXPECT_EQ(store->supplier_balance("alfa"), balance(150, 30, 40, 80));
    // An unknown supplier gives zeros, not an error.
    EXPECT_EQ(store->supplier_balance("nobody"), balance(0, 0, 0, 0));
}

TEST_F(SupplierMonth, LedgerRunsTheBalanceOverEveryDocumentOldestFirst) {
    const Records ledger = store->supplier_ledger("alfa");
    // Three receipts, two returns and one payment: the cancelled documents keep their lines.
    ASSERT_EQ(ledger.size(), 6u);
    // Comparing the whole record also fixes the set of keys, so a field added to the ledger has to
    // be added here.
    EXPECT_EQ(ledger[0], (Record{{"date", "2024-05-02T10:00:00"},
                                 {"kind", "Mal qəbulu"},
                                 {"no", "r1"},
                                 {"debit", 100.0},
                                 {"credit", 0.0},
                                 {"note", ""},
                                 {"id", "r1"},
                                 {"ref", "receipt"},
                                 {"balance", 100.0}}));
    EXPECT_EQ(ledger[1]["id"], "r-cancelled");
    // A cancelled document shows zero on both sides and carries the previous balance on, while its
    // note gains a prefix before the original text.
    EXPECT_EQ(ledger[1]["debit"], 0.0);
    EXPECT_EQ(ledger[1]["credit"], 0.0);
    EXPECT_EQ(ledger[1]["note"], "LƏĞV EDİLİB səhv");
    EXPECT_EQ(ledger[1]["balance"], 100.0);
    EXPECT_EQ(ledger[3]["kind"], "Firmaya qaytarma");
    EXPECT_EQ(ledger[3]["ref"], "stockdoc");
    EXPECT_EQ(ledger[3]["credit"], 30.0);
    // The prefix keeps its trailing space when the document has no note of its own.
    EXPECT_EQ(ledger[4]["note"], "LƏĞV EDİLİB ");
    EXPECT_EQ(ledger[5]["kind"], "Ödəniş");
    EXPECT_EQ(ledger[5]["no"], "Nəğd");
    EXPECT_EQ(ledger[5]["ref"], "payment");
    std::string balances;
    for (const Record& e : ledger) balances += std::to_string(int(number_of(e["balance"]))) + " ";
    // Step by step: 100, cancelled 100, plus 50 is 150, minus the return of 30 is 120, cancelled
    // 120, minus the payment of 40 is 80.
    EXPECT_EQ(balances, "100 100 150 120 120 80 ");
    EXPECT_TRUE(store->supplier_ledger("nobody").empty());
}

TEST_F(SupplierMonth, AnEditedReceiptCountsOnceAndBothCopiesAreListed) {
    insert_receipt(
        *store, "r3-old", "2024-05-25T10:00:00", "alfa", 70, 0,
        {{"status", "cancelled"}, {"cancelled_by", "Admin (düzəliş)"}, {"invoice_no", "7"}});
    insert_receipt(*store, "r3", "2024-05-25T10:00:00", "alfa", 60, 0, {{"invoice_no", "7"}});
    // The month's 80 plus the new copy's 60; counting the old copy's 70 too would give 210.
    EXPECT_EQ(store->supplier_balance("alfa")["debt"], 140.0);
    const Records ledger = store->supplier_ledger("alfa");
    ASSERT_EQ(ledger.size(), 8u);
    // Both copies have the same date, and the superseded one is expected first, with nothing to
    // its debit.
    EXPECT_EQ(ledger[6]["debit"], 0.0);
    EXPECT_EQ(ledger[7]["debit"], 60.0);
    EXPECT_EQ(ledger[7]["balance"], 140.0);
}

TEST_F(SupplierMonth, SameMomentPutsTheReceiptBeforeThePaymentAndIdsNameUnnumberedDocuments) {
    insert_supplier(*store, "beta", "Beta");
    // The payment is inserted before the receipt, so insertion order alone would put them the
    // wrong way round and the balance would pass through -25.
    insert_supplier_payment(*store, "p-b", "2024-05-03T10:00:00", "beta", 25);
    insert_receipt(*store, "3fa9c2d41b07", "2024-05-03T10:00:00", "beta", 25, 0,
                   {{"invoice_no", nullptr}, {"note", nullptr}});
    const Records ledger = store->supplier_ledger("beta");
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0]["ref"], "receipt");
    // Without an invoice number the document is named by the first eight characters of its id in
    // capitals: 3fa9c2d41b07 becomes 3FA9C2D4.
    EXPECT_EQ(ledger[0]["no"], "3FA9C2D4");
    EXPECT_EQ(ledger[0]["note"], "");
    EXPECT_EQ(ledger[0]["balance"], 25.0);
    EXPECT_EQ(ledger[1]["balance"], 0.0);
}

TEST_F(SupplierMonth, ListGivesThePeriodsFiguresAndTheDebtAtItsEnd) {
    // Just inside and just outside May, and before it.
    insert_receipt(*store, "late", "2024-05-31T23:59:59.999999", "alfa", 5);
    insert_receipt(*store, "june", "2024-06-01T00:00:00.000001", "alfa", 11);
    insert_receipt(*store, "april", "2024-04-30T23:59:59", "alfa", 3);
    // Removes the seven descriptive fields, so what remains can be compared with balance(); a null
    // bound leaves that side of the period open.
    auto alfa = [&](const Record& start, const Record& end) {
        const Records rows = store->list_suppliers(false, true, start, end);
        EXPECT_EQ(rows.size(), 1u);
        Record figures = rows.at(0);
        for (const char* key : {"id", "name", "phone", "address", "note", "created_at", "active"})
            figures.erase(key);
        return figures;
    };
    // Purchases are 100 + 50 + 5 = 155. The debt also carries April's 3 from before the period:
    // 158 - 30 - 40 = 88. June's 11 falls after the end and is in neither.
    EXPECT_EQ(alfa("2024-05-01T00:00:00", "2024-06-01T00:00:00"), balance(155, 30, 40, 88));
    // With no end, June's receipt joins both figures: purchases are 166 and the debt is 169 - 70 =
    // 99.
    EXPECT_EQ(alfa("2024-05-01T00:00:00", nullptr), balance(166, 30, 40, 99));
    // With no start, April's 3 moves into the purchases, 158, while the debt stays at 88 because
    // it depends on the end alone.
    EXPECT_EQ(alfa(nullptr, "2024-06-01T00:00:00"), balance(158, 30, 40, 88));
    EXPECT_EQ(alfa(nullptr, nullptr), balance(169, 30, 40, 99));
    // Without bounds the list and the single balance must agree, although they are separate calls.
    EXPECT_EQ(alfa(nullptr, nullptr)["debt"], store->supplier_balance("alfa")["debt"]);
}

// Starts without the month's documents, so each case below controls the whole of the supplier's
// account.
class SupplierFigures : public StoreTest {};

TEST_F(SupplierFigures, EdgeCasesOfTheDebt) {
    open("market");
    insert_supplier(*store, "s", "Firma");
    struct Doc {
        const char* kind;  // receipt, payment, return
        double amount;
        // Money paid on the receipt itself; for the other kinds it is not used.
        double paid;
    };
    struct Case {
        const char* name;
        std::vector<Doc> docs;
        Record expected;
    };
    // The sums are compared exactly. In binary floating point 0.1 + 0.2 gives 0.30000000000000004,
    // so the store has to round its totals for the cases with tenths to equal 0.3.
    const std::vector<Case> cases = {
        {"opening debt only", {{"receipt", 500, 0}}, balance(500, 0, 0, 500)},
        {"paid more than owed", {{"receipt", 100, 120}}, balance(100, 0, 120, -20)},
        {"tenths add up", {{"receipt", 0.1, 0}, {"receipt", 0.2, 0}}, balance(0.3, 0, 0, 0.3)},
        {"payments of cents",
         {{"receipt", 1, 0}, {"payment", 0.1, 0}, {"payment", 0.2, 0}},
         balance(1, 0, 0.3, 0.7)},
        {"nothing", {}, balance(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the documents of the previous case are cleared while the
        // supplier stays.
        for (const char* table : {"receipts", "supplier_payments", "stock_docs"})
            sql(std::string("DELETE FROM ") + table);
        int n = 0;
        for (const Doc& d : c.docs) {
            const std::string id = "d" + std::to_string(++n);
            // The day is one digit after a fixed zero, which gives valid dates for up to nine
            // documents in a case.
            const std::string at = "2024-05-0" + std::to_string(n) + "T10:00:00";
            if (std::string(d.kind) == "receipt")
                insert_receipt(*store, id, at, "s", d.amount, d.paid);
            else if (std::string(d.kind) == "payment")
                insert_supplier_payment(*store, id, at, "s", d.amount);
            else
                insert_supplier_return(*store, id, at, "s", d.amount);
        }
        EXPECT_EQ(store->supplier_balance("s"), c.expected);
        const Records rows = store->list_suppliers();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["debt"], c.expected["debt"]);
        const Records ledger = store->supplier_ledger("s");
        // The case without documents has an empty ledger, on which back() must not be called.
        if (!ledger.empty()) {
            EXPECT_EQ(ledger.back()["balance"], c.expected["debt"]);
        }
    }
}

TEST_F(SupplierMonth, ActiveSuppliersComeFirstThenNamesInByteOrder) {
    insert_supplier(*store, "z", "Zeta");
    insert_supplier(*store, "a", "alfa");
    insert_supplier(*store, "e", "Əli");
    insert_supplier(*store, "old", "Aaa", 0);
    std::string names;
    for (const Record& r : store->list_suppliers()) names += text_of(r["name"]) + ",";
    // Capitals sort before small letters, and Ə, which starts with the byte c6 in UTF-8, after
    // both. Aaa would be first by name but is inactive, so it comes last.
    EXPECT_EQ(names, "Alfa,Zeta,alfa,Əli,Aaa,");
    names.clear();
    // The first argument drops inactive suppliers and the second leaves out the money figures, so
    // seven descriptive fields remain.
    for (const Record& r : store->list_suppliers(true, false)) {
        names += text_of(r["name"]) + ",";
        EXPECT_EQ(r.size(), 7u);
        EXPECT_FALSE(r.contains("debt"));
    }
    EXPECT_EQ(names, "Alfa,Zeta,alfa,Əli,");
}

TEST_F(SupplierMonth, PurchasesSummaryCountsThePeriodsReceiptsAndPayments) {
    // The opening debt is entered without a date, so the clock is moved back into May to place it
    // in the period.
    set_fake_now(local_time(2024, 5, 28, 9, 0, 0));
    ASSERT_TRUE(store->add_supplier_opening_debt("alfa", 200).is_null());
    insert_receipt(*store, "r4", "2024-05-29T10:00:00", "alfa", 10, 4);
    insert_supplier_payment(*store, "p2", "2024-05-30T10:00:00", "alfa", 6,
                            {{"receipt_id", nullptr}});
    insert_supplier_payment(*store, "p-june", "2024-06-01T00:00:00", "alfa", 9);
    // Received is 100 + 50 + 200 + 10 = 360 over four receipts, the opening debt being one of
    // them; the return is not subtracted. Paid is 40 + 6 plus the 4 paid on r4, which adds to the
    // sum but not to the number of payments. The payment at exactly the end of the period is left
    // out.
    EXPECT_EQ(store->purchases_summary("2024-05-01T00:00:00", "2024-06-01T00:00:00"),
              (Record{{"received", 360.0}, {"receipts", 4}, {"paid", 50.0}, {"payments", 2}}));
    // A period without documents gives zeros, not nulls.
    EXPECT_EQ(store->purchases_summary("2024-07-01T00:00:00", "2024-08-01T00:00:00"),
              (Record{{"received", 0.0}, {"receipts", 0}, {"paid", 0.0}, {"payments", 0}}));
}

}  // namespace
