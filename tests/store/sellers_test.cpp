/*
 * Checks how the store keeps its list of sellers, works out what bonus they have earned, been paid
 * and are still owed, and pays it out. The tests put sales rows straight into the table, then
 * compare the figures, the payout journal and the audit lines the store derives from them. The
 * clock stands still in March 2026, because part of the figures covers the current month only. The
 * unpaid bonus is earned minus paid, so a payout lowers what the next one may take.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

class Sellers : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // Noon on 15 March makes the 2026-03 rows this month and the 2026-02 rows last month, and
        // lets payout times be compared exactly.
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
    }
    void sale(const Record& seller, double total, double bonus, const std::string& at,
              const std::string& status = "completed") {
        store->conn().transaction([&] {
            store->conn().run(
                "INSERT INTO sales(id, created_at, total, status, seller, cashier_bonus) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {"s" + std::to_string(++sales_), at, total, status, seller, bonus});
        });
    }
    Record figures(const std::string& name) { return store->seller_bonus_unpaid()[name]; }
    Texts audit_details() {
        return Record(store->conn().column("SELECT details FROM audit_log WHERE action = "
                                           "'Satıcı bonusu ödənildi' ORDER BY id"))
            .get<Texts>();
    }
    int sales_ = 0;
};

TEST_F(Sellers, SavingCleansTheList) {
    const std::string long_name = std::string(39, 'x') + " tail";  // the cut ends in a blank
    // Blank and null entries go, names are trimmed and cut to 40 characters, and a repeat is
    // dropped after that: the 45 q's become 40, which then makes the 40 Q's a duplicate. The x
    // name is cut to 39 letters and a blank, so it has to be trimmed again after the cut. "Əli"
    // and "ƏLİ" stay two names.
    const Record saved =
        store->save_sellers({"alfa", " ", "Alfa", " beta ", "beta", nullptr, std::string(45, 'q'),
                             std::string(40, 'Q'), long_name, "Əli", "ƏLİ"});
    const Texts expected = {"alfa", "beta", std::string(40, 'q'), std::string(39, 'x'),
                            "Əli",  "ƏLİ"};
    EXPECT_EQ(saved.get<Texts>(), expected);
    EXPECT_EQ(store->sellers().get<Texts>(), expected);
    EXPECT_EQ(text_of(store->get_meta("sellers", nullptr)).substr(0, 17), R"(["alfa", "beta", )");
    // Letters outside ASCII are stored as themselves, not as escapes.
    EXPECT_NE(text_of(store->get_meta("sellers", nullptr)).find("\"Əli\""), std::string::npos);
}

TEST_F(Sellers, StoredListIsReadForgivingly) {
    for (const char* bad : {"", "not json", "{\"a\": 1}"}) {
        store->set_meta("sellers", bad);
        EXPECT_TRUE(store->sellers().empty()) << bad;
        EXPECT_TRUE(store->seller_bonus_unpaid().empty()) << bad;
    }
    // Reading drops entries that are blank or no string but, unlike saving, does not trim the ones
    // it keeps.
    store->set_meta("sellers", R"(["Ali", 5, "  ", null, " Vəli "])");
    EXPECT_EQ(store->sellers().get<Texts>(), (Texts{"Ali", " Vəli "}));
}

TEST_F(Sellers, FiguresCountCompletedSalesAndThisMonth) {
    store->save_sellers({"Ali", "Vəli"});
    sale("Ali", 100, 2.5, "2026-03-02T10:00:00");
    sale("Ali ", 50, 1.25, "2026-03-01");           // end blank, first moment of the month
    sale("Ali", 80, 4, "2026-02-28T23:59:59");      // last month: earned only
    sale("Ali", -20, -0.5, "2026-03-03T10:00:00");  // a return: earned only
    sale("Ali", 500, 10, "2026-03-04T10:00:00", "refunded");
    sale("ali", 70, 3, "2026-03-05T10:00:00");  // another name
    sale(nullptr, 10, 1, "2026-03-05T10:00:00");

    // Earned is 2.5 + 1.25 + 4 - 0.5 = 7.25 over all months, while count and sales take only the
    // two positive sales of March: 100 + 50 = 150.
    const Record ali = figures("Ali");
    EXPECT_EQ(ali.dump(), R"({"bonus":7.25,"earned":7.25,"paid":0.0,"count":2,"sales":150.0})");
    EXPECT_EQ(figures("Vəli").dump(),
              R"({"bonus":0.0,"earned":0.0,"paid":0.0,"count":0,"sales":0.0})");
}

TEST_F(Sellers, OrderBySalesThenBonusThenName) {
    store->save_sellers({"zeta", "Beta", "alfa", "Qamma", "delta"});
    sale("zeta", 100, 1, "2026-03-02");
    sale("Beta", 100, 1, "2026-03-02");
    sale("alfa", 100, 1, "2026-03-02");
    sale("Qamma", 100, 5, "2026-03-02");
    sale("delta", 300, 0, "2026-03-02");
    Texts order;
    const Record all = store->seller_bonus_unpaid();
    for (const auto& [name, status] : all.items()) order.push_back(name);
    // The last three tie on sales and bonus, and their names sort without regard to case: by bytes
    // "Beta" would come before "alfa".
    EXPECT_EQ(order, (Texts{"delta", "Qamma", "alfa", "Beta", "zeta"}));
}

TEST_F(Sellers, PayoutsClampTheAmountAndAudit) {
    store->save_sellers({"Ali", "Vəli"});
    sale("Ali", 100, 10, "2026-03-02");
    sale("Vəli", 100, 4, "2026-03-02");
    struct Case {
        std::string name;
        Record amount;
        double paid, left;
    };
    // The cases run in order on one store, so each starts from what the last one left: Ali's 10
    // goes to 7, a negative amount pays nothing, and 15 is cut to the 7 remaining. A null amount
    // asks for all that is unpaid.
    const std::vector<Case> cases = {
        {"Ali", 3, 3, 7},       {"Ali", -5, 0, 7},       {"Ali", 15, 7, 0},
        {"Ali", nullptr, 0, 0}, {"Vəli", nullptr, 4, 0}, {"Nobody", 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.amount.dump());
        EXPECT_EQ(store->seller_bonus_pay(c.name, "Admin", c.amount), c.paid);
        if (c.paid > 0) {
            EXPECT_EQ(store->seller_bonus_payouts(1)[0]["amount"], c.paid);
            EXPECT_EQ(store->seller_bonus_payouts(1)[0]["left"], c.left);
        }
    }
    const Record latest = store->seller_bonus_payouts(50);
    // Only the payouts above zero made a record, out of six calls.
    ASSERT_EQ(latest.size(), 3u);
    EXPECT_EQ(
        latest[0].dump(),
        R"({"seller":"Vəli","amount":4.0,"left":0.0,"at":"2026-03-15T12:00:00","user":"Admin"})");
    // The remainder is written only when something is left.
    EXPECT_EQ(audit_details(),
              (Texts{"Ali: 3.00 ₼ (qalan 7.00 ₼)", "Ali: 7.00 ₼", "Vəli: 4.00 ₼"}));
    EXPECT_EQ(figures("Ali")["paid"], 10.0);
    EXPECT_EQ(figures("Ali")["bonus"], 0.0);

    EXPECT_THROW(store->seller_bonus_pay("Ali", "Admin", "beş"), ValidationError);
    EXPECT_EQ(store->seller_bonus_payouts(50).size(), 3u);
}

TEST_F(Sellers, RefundAfterPayoutLeavesNothingToPay) {
    store->save_sellers({"Ali"});
    sale("Ali", 100, 10, "2026-03-02");
    ASSERT_EQ(store->seller_bonus_pay("Ali", "", nullptr), 10.0);
    store->conn().transaction(
        [&] { store->conn().run("UPDATE sales SET status = 'refunded' WHERE seller = 'Ali'"); });
    // The refund takes earned down to 0 while 10 stays paid, so the balance is negative and
    // further payouts are held at 0.
    EXPECT_EQ(figures("Ali")["bonus"], -10.0);
    EXPECT_EQ(store->seller_bonus_pay("Ali", "", nullptr), 0.0);
    EXPECT_EQ(store->seller_bonus_pay("Ali", "", 5), 0.0);
}

TEST_F(Sellers, JournalKeepsNewestRecordsAndPaidStaysWhole) {
    store->save_sellers({"Ali"});
    sale("Ali", 100, 2010, "2026-03-02");
    // Built newest first, the order the store keeps: "2000" is at the front and "1", the oldest,
    // at the end.
    Record journal = Record::array();
    for (int i = 2000; i >= 1; --i)
        journal.push_back({{"seller", "Ali"},
                           {"amount", 1.0},
                           {"left", 0.0},
                           {"at", "2026-01-01T00:00:00"},
                           {"user", std::to_string(i)}});
    store->set_meta("seller_bonus_payouts", json_line(journal));
    // Nothing but the journal tells what was paid so far: 2010 earned minus 2000 records of 1.
    ASSERT_EQ(figures("Ali")["bonus"], 10.0);

    EXPECT_EQ(store->seller_bonus_pay("Ali", "new", 4), 4.0);
    const Record kept = store->seller_bonus_payouts(5000);
    ASSERT_EQ(kept.size(), 2000u);
    EXPECT_EQ(kept[0]["user"], "new");
    EXPECT_EQ(kept[1999]["user"], "2");  // the oldest record fell out
    // The payout that left the journal is still counted as paid.
    EXPECT_EQ(figures("Ali")["paid"], 2004.0);
    // The journal now adds up to 1999 + 4 = 2003, one short of what was really paid, so a balance
    // taken from it alone would be 7.
    EXPECT_EQ(figures("Ali")["bonus"], 6.0);
    EXPECT_EQ(store->seller_bonus_pay("Ali", "", nullptr), 6.0);
    EXPECT_EQ(figures("Ali")["bonus"], 0.0);
}

TEST_F(Sellers, PayoutListReadsForgivingly) {
    EXPECT_TRUE(store->seller_bonus_payouts(5).empty());
    store->set_meta("seller_bonus_payouts", "{\"seller\": \"Ali\"}");
    EXPECT_TRUE(store->seller_bonus_payouts(5).empty());
    store->set_meta("seller_bonus_payouts",
                    R"([{"seller": "A"}, {"seller": "B"}, {"seller": "C"}])");
    EXPECT_EQ(store->seller_bonus_payouts(2).size(), 2u);
    EXPECT_EQ(store->seller_bonus_payouts(nullptr).size(), 3u);
}

}  // namespace
