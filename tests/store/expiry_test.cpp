/*
 * Checks how typed expiry dates become ISO dates and how the store lists products that are about
 * to expire. The parsing tests call DataStore::parse_expiry with no store open, while the listing
 * tests use a fixture that opens one and holds the clock at 20 December 2026. Products go in
 * through add and come back from expiring_products through listed as short texts, so one
 * comparison covers both order and days left.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

const char* const EXPIRY_ERROR = "Son tarixi GG.AA.İİİİ şəklində yazın (məs. 25.12.2026)";

class ExpiryTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // Days left count calendar dates, not hours: at 15:30 a product dated 2026-12-21 has 1
        // left, though that date begins in under nine hours.
        set_fake_now(local_time(2026, 12, 20, 15, 30));
    }
    std::string add(const std::string& name, const std::string& expiry, double stock) {
        const std::string id = store->add_product(varokan::testing::product(name));
        // Writing the date by SQL goes round parse_expiry, so a test can store a value it refuses,
        // such as 2026-02-30.
        store->conn().transaction([&] {
            store->conn().run("UPDATE products SET expiry = ?, stock = ? WHERE id = ?",
                              {expiry, stock, id});
        });
        store->reload_products();
        return id;
    }
    // "name:left" of every listed product, in list order.
    Texts listed(const Record& days) {
        Texts out;
        for (const Record& p : store->expiring_products(days))
            out.push_back(text_of(p["name"]) + ":" + text_of(p["left"]));
        return out;
    }
};

}  // namespace

TEST(ExpiryParse, AcceptsTheTypedFormsInOrder) {
    // A two-digit year up to 68 falls in the 2000s and one from 69 in the 1900s, so 68 gives 2068
    // and 69 gives 1969.
    const std::pair<Record, std::string> cases[] = {
        {nullptr, ""},
        {"", ""},
        {" \t ", ""},
        {"  25.12.2026  ", "2026-12-25"},
        {"5.1.2026", "2026-01-05"},
        {"2026-1-5", "2026-01-05"},
        {"25/12/2026", "2026-12-25"},
        {"25-12-2026", "2026-12-25"},
        {"25/12/26", "2026-12-25"},
        {"25.12.26", "2026-12-25"},
        {"25.12.69", "1969-12-25"},
        {"01.01.68", "2068-01-01"},
        {"25.12.00", "2000-12-25"},
        {"29.02.2028", "2028-02-29"},
        {"1.1.0001", "0001-01-01"},
    };
    for (const auto& [typed, iso] : cases) EXPECT_EQ(DataStore::parse_expiry(typed), iso) << typed;
}

TEST(ExpiryParse, RefusesEverythingElseWithTheMessage) {
    for (const char* typed :
         {"31.02.2026", "12.25.2026", "25-12-26", "25.12.026", "25.12.2026 10:00", "29.02.2027",
          "2026/12/25", "26-12-25", "025.12.2026", "25.12.20261", "0.12.2026", "25..2026",
          "25.12.0000", "+5.1.2026", "25 .12.2026", "bu gün"}) {
        try {
            DataStore::parse_expiry(typed);
            ADD_FAILURE() << typed << " was accepted";
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), EXPIRY_ERROR) << typed;
        }
    }
}

TEST_F(ExpiryTest, ListsStockedProductsUpToTheHorizonMostUrgentFirst) {
    add("Süd", "2026-12-23", 1);
    add("Qatıq", "2026-12-24", 1);
    add("Köhnə", "2020-01-01", 2);
    add("Bu gün", "2026-12-20", 0.5);
    add("Dünən", "2026-12-19", 5);
    add("Bitib", "2026-12-19", 0);
    add("Borc", "2026-12-19", -3);
    add("Tarixsiz", "", 4);
    add("Səhv", "2026-02-30", 4);
    // This date is long past, so it would be listed if it were read. A stored date must have its
    // zeros, though parse_expiry accepts the same text when typed.
    add("Qısa", "2026-1-5", 4);
    EXPECT_EQ(listed(3), (Texts{"Köhnə:-2545", "Dünən:-1", "Bu gün:0", "Süd:3"}));
    EXPECT_EQ(listed(2.9), (Texts{"Köhnə:-2545", "Dünən:-1", "Bu gün:0"}));
    EXPECT_EQ(listed(" 4 "), listed(4));
    EXPECT_EQ(listed(4).size(), 5u);
    // A negative horizon counts as 0, which still takes in today and overdue stock.
    for (const Record& days : {Record(0), Record(-7), Record("-1")})
        EXPECT_EQ(listed(days), (Texts{"Köhnə:-2545", "Dünən:-1", "Bu gün:0"})) << days;
}

TEST_F(ExpiryTest, RowsAreCopiesWithLeftAdded) {
    const std::string id = add("Süd", "2026-12-21", 2);
    Records rows = store->expiring_products(3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], id);
    EXPECT_EQ(rows[0]["expiry"], "2026-12-21");
    EXPECT_EQ(rows[0]["left"], 1);
    EXPECT_FALSE(store->product_by_id(id)->contains("left"));
}

TEST_F(ExpiryTest, SameDateSortsByLowerCaseNameThenListOrder) {
    // Added first but listed last, since "alma" sorts before "armud". The two spellings of alma
    // tie in lower case and keep the order they were added in.
    add("Armud", "2026-12-21", 1);
    add("alma", "2026-12-21", 1);
    add("Alma", "2026-12-21", 1);
    add("Banan", "2026-12-20", 1);
    EXPECT_EQ(listed(3), (Texts{"Banan:0", "alma:1", "Alma:1", "Armud:1"}));
}

TEST_F(ExpiryTest, HugeHorizonStaysWithinFourDigitYears) {
    add("Uzaq", "9999-12-31", 1);
    add("Yaxın", "2027-01-01", 1);
    EXPECT_EQ(listed(1e12), (Texts{"Yaxın:12", "Uzaq:2912089"}));
}

TEST_F(ExpiryTest, DaysThatAreNotAWholeNumberAreRefused) {
    add("Süd", "2026-12-21", 2);
    // As text "2.5" is refused, while the number 2.9 is accepted as a horizon in the listing test.
    for (const Record& days :
         {Record("2.5"), Record("abc"), Record(""), Record(nullptr), Record::array({3})})
        EXPECT_THROW(store->expiring_products(days), ValidationError) << days;
}
