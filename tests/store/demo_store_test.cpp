// The demo shop's database: a file of its own under the data folder's "demo" folder,
// never backed up, built by a seeded builder with its goods, staff and history.
#include "store/demo_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "store/clock.h"
#include "store/demo_builder.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

class DemoStoreTest : public StoreTest {};

TEST_F(DemoStoreTest, LivesApartAndKeepsNoCopies) {
    // Only the path is worked out here; no file of this edition is opened.
    EXPECT_EQ(demo_db_path("restoran"), (dir.path() / "demo" / "varokan_restoran.db").string());
    // The real store has the same edition as the demo and stays open beside it, so a shared file
    // would show up as a shared business name.
    DataStore& own = open("market");
    own.set_meta("business_name", "Günəş");
    {
        DemoStore demo("market", std::string());  // "" is the edition's demo file
        EXPECT_TRUE(fs::exists(demo_db_path("market")));
        // Even a backup asked for with true makes no copy and answers with an empty path; the
        // missing backups folder below confirms it.
        EXPECT_EQ(demo.backup(true), "");
        EXPECT_EQ(text_of(demo.get_meta("business_name", "")), "");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "demo" / "backups"));
    EXPECT_EQ(text_of(own.get_meta("business_name", "")), "Günəş");

    // The inner block has closed the demo by now, so its folder can go.
    fs::remove_all(dir.path() / "demo");  // the folder is made again
    DemoStore again("market");
    EXPECT_TRUE(fs::exists(demo_db_path("market")));
}

// What two builds must share: every row of the shop but its ids, in a fixed order.
Texts shop_rows(DataStore& s) {
    // Ids differ from build to build, so they are left out, and a sale names its customer by phone
    // instead of by customer_id. Each query sorts by columns of the shop itself, so row order does
    // not hang on ids either.
    static const char* const QUERIES[] = {
        "SELECT name, category, price, cost, unit, min_stock, weighed, plu, quick, barcode, "
        "stock, expiry FROM products ORDER BY name",
        "SELECT invoice_no, supplier, total, paid, created_at FROM receipts ORDER BY invoice_no",
        "SELECT name, phone, birthday FROM customers ORDER BY phone",
        "SELECT username, opened_at, closed_at, counted_cash, status FROM shifts "
        "ORDER BY opened_at",
        "SELECT s.created_at, s.total, s.payment_method, s.seller, s.status, s.bonus_earned, "
        "c.phone FROM sales s LEFT JOIN customers c ON c.id = s.customer_id "
        "ORDER BY s.created_at, s.total",
    };
    Texts out;
    for (const char* q : QUERIES)
        for (const Record& row : s.conn().query(q)) out.push_back(row.dump());
    return out;
}

TEST_F(DemoStoreTest, TwoSeededBuildsAtOneMomentHoldTheSameShop) {
    // The history is laid out backwards from now, so both builds need the same pinned moment to be
    // comparable.
    set_fake_now(local_time(2026, 3, 12, 15, 30, 0));  // a Thursday afternoon
    std::vector<double> steps;
    auto demo = build_demo("market", "", 14, [&](double f, const std::string& t) {
        steps.push_back(f);
        // && binds before ||: the text is either the final word or something longer than three
        // bytes that ends in "…", which is three bytes in UTF-8.
        EXPECT_TRUE(t == "Hazırdır" || t.size() > 3 && t.substr(t.size() - 3) == "…") << t;
    });
    // Progress may stand still but must not go back, from 0.02 at the first report to 1.0 at the
    // last.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.front(), 0.02);
    EXPECT_EQ(steps.back(), 1.0);
    const Texts first = shop_rows(*demo);
    // The first store is let go before the second build makes the same file anew.
    demo.reset();
    const Texts second = shop_rows(*build_demo("market", "", 14));
    EXPECT_EQ(first, second);
    // Guards the comparison above, which two empty shops would also pass.
    EXPECT_GT(first.size(), 300u);
    // Another seed is another shop.
    EXPECT_NE(shop_rows(*build_demo("market", "", 14, {}, 8)), first);
}

TEST_F(DemoStoreTest, TheBuildGivesTheDemoMarketWithItsHistory) {
    set_fake_now(local_time(2026, 3, 12, 10, 15, 0));  // before 11:00: twelve sales today
    auto demo = build_demo();
    EXPECT_EQ(demo->conn().scalar("SELECT value FROM meta WHERE key = 'business_name'"),
              "Demo Market");
    EXPECT_EQ(text_of(demo->get_meta("demo_built", "")), "2026-03-12T10:15:00");
    EXPECT_EQ(text_of(demo->get_meta("last_username", "")), "admin1");

    // Every account signs in with the demo password and none asks for a new one.
    const Records users = demo->conn().query("SELECT username, role, must_change FROM users");
    EXPECT_GE(users.size(), 3u);
    // One account that still had to change its password, or had another one, would stop a visitor
    // at the sign-in.
    for (const Record& u : users) {
        EXPECT_EQ(u["must_change"], 0) << u.dump();
        EXPECT_TRUE(demo->authenticate(u["username"], DEMO_PASSWORD()).is_object()) << u.dump();
    }
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM users WHERE role = 'Kassir'"), 2);

    // 78 rows and their kept variants; weighed goods with PLU 00001 on, pieces with a code.
    const int64_t goods = demo->conn().scalar("SELECT COUNT(*) FROM products").get<int64_t>();
    EXPECT_GE(goods, 78);
    // The variants bring at most 99 goods on top of the 78, so the count is held in a range and
    // not fixed.
    EXPECT_LE(goods, 177);
    EXPECT_EQ(demo->conn().scalar("SELECT MIN(plu) FROM products WHERE weighed = 1"), "00001");
    // This query and the next count the goods that break a rule, so 0 means that all keep it.
    // Weighed goods have a five-character PLU and no barcode, pieces a 13-character barcode and no
    // PLU.
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM products WHERE weighed = 1 AND "
                                  "(barcode != '' OR length(plu) != 5 OR min_stock != 3)"),
              0);
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM products WHERE weighed = 0 AND "
                                  "(length(barcode) != 13 OR barcode NOT LIKE '476%' OR plu != '' "
                                  "OR min_stock != 5)"),
              0);
    // A name that already has brackets must not get a second pair from a variant.
    EXPECT_EQ(demo->conn().scalar(
                  "SELECT COUNT(*) FROM products WHERE name LIKE 'Kompot (vişnə) 1 L (%'"),
              0);

    // Six receipts a supplier, Q-100 to Q-650, dated 10:00, those of days 0, 20, 40 half paid.
    const Records receipts =
        demo->conn().query("SELECT invoice_no, paid, total, created_at FROM receipts "
                           "ORDER BY invoice_no");
    // Stops the test here if the count is wrong, since front() and back() of an empty list are
    // undefined.
    ASSERT_EQ(receipts.size(), 36u);
    EXPECT_EQ(receipts.front()["invoice_no"], "Q-100");
    EXPECT_EQ(receipts.back()["invoice_no"], "Q-650");
    for (const Record& r : receipts) {
        const std::string no = text_of(r["invoice_no"]);
        // Character 3 is the middle digit, the tens of the receipt's day: Q-120 is day 20, even,
        // so half is paid; Q-130 is day 30 and nothing is. The tolerance of 0.011 leaves room for
        // rounding, as half of 10.01 is 5.005.
        const bool half = (no[3] - '0') % 2 == 0;
        EXPECT_NEAR(r["paid"].get<double>(), half ? r["total"].get<double>() / 2 : 0, 0.011) << no;
        // The date takes the first ten characters, so the rest is the time.
        EXPECT_EQ(text_of(r["created_at"]).substr(10), "T10:00:00") << no;
    }

    // 61 shifts of the two cashiers, only today's open; today's twelve sales in the last
    // three hours.
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM shifts"), 61);
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM shifts WHERE status = 'open'"), 1);
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM shifts WHERE username = 'admin1'"), 0);
    // 07:15 is three hours before the pinned 10:15. The times are ISO texts of one form, so
    // comparing them as text puts them in order of time, here and in the check of the latest sale.
    const Records today = demo->conn().query(
        "SELECT created_at FROM sales WHERE created_at >= '2026-03-12T07:15:00'");
    EXPECT_EQ(today.size(), 12u);
    for (const Record& s : today) EXPECT_LE(text_of(s["created_at"]), "2026-03-12T10:09:00");
    const int64_t sales = demo->conn().scalar("SELECT COUNT(*) FROM sales").get<int64_t>();
    EXPECT_GT(sales, 1200);
    EXPECT_LE(demo->conn().scalar("SELECT COUNT(*) FROM sales WHERE status = 'refunded'")
                  .get<int64_t>(),
              4);
    // No sale of this kind may be dated more than 24 days back: from 16 February to 12 March is 12
    // + 12 days.
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM sales WHERE payment_method = 'Nisyə' "
                                  "AND created_at < '2026-02-16'"),
              0);
    EXPECT_GE(demo->conn().scalar("SELECT COUNT(*) FROM products WHERE expiry != ''")
                  .get<int64_t>(),
              30);
    // Month and day are those of the pinned date, so exactly one customer of that birth date has a
    // birthday on the day of the build.
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM customers WHERE birthday = '1990-03-12'"),
              1);

    // A second build starts again from nothing.
    demo->set_meta("business_name", "Dəyişdi");
    // The changed name and the open store both go before the rebuild, which must not carry over
    // anything.
    demo.reset();
    demo = build_demo("market", "", 1);
    EXPECT_EQ(demo->conn().scalar("SELECT value FROM meta WHERE key = 'business_name'"),
              "Demo Market");
    // With 1 in place of the default, the shop has two shifts; any left from the first build's 61
    // would raise the count.
    EXPECT_EQ(demo->conn().scalar("SELECT COUNT(*) FROM shifts"), 2);
}

TEST_F(DemoStoreTest, EachStoreTellsWhetherItIsTheDemoAndOfThisComputer) {
    DataStore& own = open("market");
    EXPECT_TRUE(own.is_local());
    EXPECT_FALSE(own.is_demo());
    DemoStore demo("market");
    // Asked through the interface, as a caller that does not know the concrete type would ask.
    const StoreInterface& asked = demo;
    EXPECT_TRUE(asked.is_local());
    EXPECT_TRUE(asked.is_demo());
}

}  // namespace
}  // namespace varokan::testing
