// Debts to suppliers and customers' credit debts, as of now.
#include "store/smart_reports/debt_lists.h"

#include <gtest/gtest.h>

#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {
namespace {

// There is no shared data: each test enters its own, which lets the second one see a shop without
// debts.
class DebtListsTest : public SmartShopTest {};

TEST_F(DebtListsTest, SuppliersOwedFirstAdvancesLastZeroBalancesAndInactiveOnesLeftOut) {
    // Each supplier stands for one case: a plain debt, an advance, a settled account, an inactive
    // firm, a debt of one hundredth, and a debt lowered by a return.
    supplier("s1", "Alfa");
    supplier("s2", "Beta");
    supplier("s3", "Qamma");
    supplier("s4", "Delta", false);
    supplier("s5", "Epsilon");
    supplier("s6", "Zeta");
    received("r1", "2026-03-01T09:00:00", "s1", "Alfa", {{"", "Un", 100, 1}});
    received("r2", "2026-03-01T09:00:00", "s2", "Beta", {{"", "Yağ", 50, 1}});
    // Paying 80 against 50 received leaves -30, an advance, which is listed after the debts.
    paid_supplier("s2", 80);
    received("r3", "2026-03-01T09:00:00", "s3", "Qamma", {{"", "Şəkər", 20, 1}});
    // The payment equals the goods received, so the balance is zero and the firm drops out.
    paid_supplier("s3", 20);
    received("r4", "2026-03-01T09:00:00", "s4", "Delta", {{"", "Duz", 70, 1}});
    // The smallest possible debt, 0.01, must survive the test that removes zero balances.
    received("r5", "2026-03-01T09:00:00", "s5", "Epsilon", {{"", "Çay", 1, 0.01}});
    received("r6", "2026-03-01T09:00:00", "s6", "Zeta", {{"", "Qənd", 60, 1}});
    // The return of 10 has its own column and lowers the debt as a payment would: 60 - 10 = 50.
    insert_row(*store, "stock_docs",
               {{"id", "ret6"},
                {"kind", "supplier_return"},
                {"created_at", "2026-03-02T09:00:00"},
                {"supplier_id", "s6"},
                {"total", 10}});
    // The words "bu ay" are ignored: the title names no period, because a debt is a balance and
    // not a turnover.
    const smart::SmartResult res = smart::rep_firm_debts(*store, "bu ay firmalara borc");
    EXPECT_EQ(res.title, "Firmalara borc");
    EXPECT_EQ(res.cols,
              (Texts{"Firma", "Alınıb ₼", "Qaytarılıb ₼", "Ödənilib ₼", "Borc ₼"}));
    EXPECT_EQ(rows_of(res),
              "[\"Alfa\",100.0,0.0,0.0,100.0]\n"
              "[\"Zeta\",60.0,10.0,0.0,50.0]\n"
              "[\"Epsilon\",0.01,0.0,0.0,0.01]\n"
              "[\"Beta\",50.0,0.0,80.0,-30.0]\n");
    EXPECT_EQ(res.chart.type, "bar");
    EXPECT_EQ(res.chart.y, "Borc ₼");
    // Advances are netted in the total: 100 + 50 + 0.01 - 30 = 120.01. Delta's 70 is in neither
    // the rows nor the sum.
    EXPECT_EQ(res.note, "Cəmi borc: 120.01 ₼");
}

TEST_F(DebtListsTest, NoDebtsAreEmptyListsWithZeroTotals) {
    const smart::SmartResult firms = smart::rep_firm_debts(*store, "");
    // Having no debts is a successful answer with an empty list, not a failure.
    EXPECT_TRUE(firms.ok);
    EXPECT_TRUE(firms.rows.empty());
    EXPECT_EQ(firms.note, "Cəmi borc: 0.00 ₼");
    const smart::SmartResult people = smart::rep_cust_debts(*store, "");
    EXPECT_TRUE(people.rows.empty());
    EXPECT_EQ(people.note, "Cəmi: 0.00 ₼");
}

TEST_F(DebtListsTest, CustomersOweInTheDebtorsOrderInactiveOnesAndAdvancesIncluded) {
    insert_customer(*store, "c1", "Əli");
    // Unlike an inactive supplier, an inactive customer who owes money stays in the list.
    insert_customer(*store, "c2", "Vüsal", {{"active", 0}, {"phone", "0559876543"}});
    insert_customer(*store, "c3", "Nigar", {{"phone", ""}});
    insert_customer(*store, "c4", "Sevda");
    sold("k1", "2026-03-02T10:00:00", 30, {}, {{"customer_id", "c1"}, {"credit_part", 30}});
    sold("k2", "2026-03-02T11:00:00", 10, {}, {{"customer_id", "c2"}, {"credit_part", 10}});
    // A payment with no credit sale behind it makes the balance negative, so Nigar appears as -5,
    // after those who owe.
    insert_row(*store, "customer_payments",
               {{"id", "cp3"},
                {"customer_id", "c3"},
                {"created_at", "2026-03-03T10:00:00"},
                {"amount", 5}});
    const smart::SmartResult res = smart::rep_cust_debts(*store, "Nisyə borcu olan alıcılar");
    EXPECT_EQ(res.title, "Nisyə borcu olan alıcılar");
    EXPECT_EQ(res.cols, (Texts{"Alıcı", "Telefon", "Borc ₼"}));
    EXPECT_EQ(rows_of(res),
              "[\"Əli\",\"0501234567\",30.0]\n"
              "[\"Vüsal\",\"0559876543\",10.0]\n"
              "[\"Nigar\",\"\",-5.0]\n");
    EXPECT_EQ(res.chart.x, "Alıcı");
    // The advance is netted here too: 30 + 10 - 5 = 35. Sevda has no balance and no row.
    EXPECT_EQ(res.note, "Cəmi: 35.00 ₼");
}

}  // namespace
}  // namespace varokan::testing
