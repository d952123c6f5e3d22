// The period reports over the LAN, from outside with real HTTPS clients: each report runs
// for a user whose screens include the reports (an administrator, or a role given them) and
// is refused to everyone else; the returns figures also for a dashboard's user; the sums
// beneath them are no operation at all.
#include <gtest/gtest.h>

#include "tests/net/lan_server_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

// Signs in over the LAN server as one user after another, calls the operations named in REPORTS
// and checks who gets an answer and who gets an error. SetUp writes two roles, three users and one
// sale first and starts the server last, so every request meets finished data. One test compares
// replies with a table of expected rights and then reads a figure back; the other shows, with an
// administrator's session, that inner sums and a malformed period end in an error.
class PeriodReportsLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            store->add_user("operator1", "pass33", "Operator", "Operator Bir");
            store->save_role("Hesabat", "Kassir", Record::array({"pos", "reports"}));
            store->add_user("hesab1", "pass44", "Hesabat", "Nazim Hesabçı");
            store->save_role("Panel", "Operator", Record::array({"dashboard"}));
            store->add_user("panel1", "pass55", "Panel", "Pərvin Panel");
            // The one sale lies inside the period the tests ask for, 2026-03-01 to 2026-04-01, so
            // the revenue read back later must be exactly 12.5. Another sale in March would change
            // that figure.
            insert_row(*store, "sales",
                       {{"id", "aaaa00000001"},
                        {"created_at", "2026-03-02T10:00:00"},
                        {"total", 12.5},
                        {"status", "completed"},
                        {"cashier", "Leyla Kassir"}});
            return Record();
        });
        start_server(default_options());
    }
};

// A name added here is checked for every user in the table. One that needs more than the two dates
// also needs its own branch in the loop.
const char* const REPORTS[] = {
    "report_summary",
    "report_daily",
    "report_hourly",
    "report_products",
    "report_categories",
    "report_suppliers",
    "report_supplier_products",
    "returns_summary",
    "received_qty",
    "returned_qty",
    "report_cashiers",
    "report_seller_sales",
    "report_sellers",
    "report_customer_bonus",
    "export_report_xlsx",
};

TEST_F(PeriodReportsLan, EachReportRunsOnlyForAUserWhoseScreensIncludeTheReports) {
    // The returns flag governs returns_summary alone and the reports flag the other fourteen
    // names. For panel1 that means one answer and fourteen refusals.
    const struct {
        const char *username, *password;
        bool reports, returns;
    } users[] = {
        {"admin1", "123", true, true},      {"hesab1", "pass44", true, true},
        {"panel1", "pass55", false, true},  {"operator1", "pass33", false, false},
        {"kassa1", "pass11", false, false},
    };
    for (const auto& u : users) {
        const std::string session = login(u.username, u.password);
        ASSERT_FALSE(session.empty()) << u.username;
        for (const char* name : REPORTS) {
            Record args = Record::array({"2026-03-01T00:00:00", "2026-04-01T00:00:00"});
            if (std::string(name) == "report_supplier_products")
                args.push_back("Firma göstərilməyib");
            const Record reply = call(session, name, args);
            const bool allowed = std::string(name) == "returns_summary" ? u.returns : u.reports;
            // A refusal must be a PermissionError and nothing else; otherwise a call that failed
            // over its arguments would pass for one.
            if (allowed)
                EXPECT_FALSE(reply.contains("error"))
                    << u.username << " " << name << " " << reply.dump();
            else
                EXPECT_EQ(member(reply, "error"), "PermissionError") << u.username << " " << name;
        }
    }
    // What an allowed call brings back is the server's own figures.
    const Record summary = call(login("hesab1", "pass44"), "report_summary",
                                Record::array({"2026-03-01T00:00:00", "2026-04-01T00:00:00"}));
    EXPECT_DOUBLE_EQ(number_of(member(member(summary, "result"), "revenue")), 12.5)
        << summary.dump();
}

TEST_F(PeriodReportsLan, TheSumsBeneathTheReportsAndABadPeriodAreRefused) {
    const std::string admin = login("admin1", "123");
    for (const char* name :
         {"_net_sums", "net_sums", "_net_by_day", "net_by_day", "_rng", "report_bounds"}) {
        const Record reply =
            call(admin, name, Record::array({Record::array({"SUM(total)"}), Record::array()}));
        EXPECT_TRUE(reply.contains("error")) << name << " " << reply.dump();
    }
    // The start opens with a valid date and goes on with other text, so it must be refused as a
    // whole with a ValueError. The administrator's session rules out a refusal over rights.
    const Record bad =
        call(admin, "report_daily", Record::array({"2026-03-01' OR 1=1 --", "2026-04-01"}));
    EXPECT_EQ(member(bad, "error"), "ValueError") << bad.dump();
}

}  // namespace
}  // namespace varokan::testing
