// The office list of customers: the rows of the table (at most 1000) and the count and totals
// of every customer the search and the debtors filter keep, however many the table shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class CustomersOverview : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // A customer with a bonus and, through a completed credit sale or an opening advance,
    // a debt (negative: an advance).
    void customer(const std::string& id, const std::string& name, const std::string& phone,
                  double bonus, double debt, int active = 1) {
        insert_row(*store, "customers", {{"id", id}, {"name", name}, {"phone", phone}, {"bonus", bonus},
                                         {"active", active}, {"created_at", "2025-01-01T09:00:00"}});
        if (debt > 0)
            insert_row(*store, "sales", {{"id", "s" + id}, {"created_at", "2025-02-01T10:00:00"},
                                         {"total", debt}, {"customer_id", id}, {"credit_part", debt},
                                         {"status", "completed"}});
        if (debt < 0)
            insert_row(*store, "customer_payments", {{"id", "p" + id}, {"customer_id", id},
                                                     {"created_at", "2025-02-01T10:00:00"},
                                                     {"amount", -debt}, {"method", "İlkin borc"}});
    }
    static Texts names(const Record& overview) {
        Texts out;
        for (const Record& r : overview["rows"]) out.push_back(text_of(r["name"]));
        return out;
    }
};

TEST_F(CustomersOverview, SearchFilterOrderAndTotals) {
    customer("c1", "Zaur", "0501112233", 2, 40);
    customer("c2", "aysel", "0557778899", 3.5, -5);
    customer("c3", "Kamran", "", 7, 0.004);
    customer("c4", "Leyla", "0704445566", 1, 60, 0);  // not active
    struct Case {
        const char* q;
        bool debtors;
        Texts names;
        int64_t count;
        double bonus, debt;
    };
    const Case cases[] = {
        {"", false, {"aysel", "Kamran", "Zaur"}, 3, 12.5, 40},
        // Debts first, largest first; the advance last; a debt within a cent is none.
        {"", true, {"Zaur", "aysel"}, 2, 5.5, 40},
        {"AYS", false, {"aysel"}, 1, 3.5, 0},
        {"tel 777", false, {"aysel"}, 1, 3.5, 0},
        {"yoxdur", false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.q) + (c.debtors ? " debtors" : ""));
        const Record o = store->customers_overview(c.q, c.debtors);
        EXPECT_EQ(names(o), c.names);
        EXPECT_EQ(o["count"], c.count);
        EXPECT_EQ(o["bonus"], c.bonus);
        EXPECT_EQ(o["debt"], c.debt);
    }
}

TEST_F(CustomersOverview, TotalsCoverEveryMatchBeyondTheRowsShown) {
    store->conn().transaction([&] {
        for (int i = 0; i < 1005; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "M%04d", i);
            customer("c" + std::to_string(i), name, "", 1, i == 1004 ? 30 : 0);
        }
    });
    const Record all = store->customers_overview("", false);
    EXPECT_EQ(all["rows"].size(), 1000u);
    EXPECT_EQ(all["count"], 1005);
    EXPECT_EQ(all["bonus"], 1005.0);
    // The debtor stands last by name and is still counted and listed among the debtors.
    EXPECT_EQ(all["debt"], 30.0);
    const Record debtors = store->customers_overview("", true);
    EXPECT_EQ(names(debtors), Texts{"M1004"});
}

}  // namespace
