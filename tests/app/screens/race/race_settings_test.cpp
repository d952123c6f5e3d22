// The sales race's settings as stored and read back, the rankings with administrators
// left out or counted, and the till's race line in its four cases.
#include <gtest/gtest.h>

#include "app/screens/race/race_line.h"
#include "app/screens/race/race_settings.h"
#include "store/clock.h"
#include "store/json_text.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

using app::RaceData;
using app::RaceSettings;

// Flattens the settings into one line, so that a case compares as a single string. A flag is
// printed only when it is on, while the period and the prize are printed whatever they hold, the
// prize in brackets so that a missing one still shows. The expected texts below depend on this
// order.
std::string settings_text(const RaceSettings& s) {
    return std::string(s.pos ? "pos " : "") + s.period + " [" + s.prize + "]" + (s.admins ? " admins" : "") +
           (s.cashiers ? " cashiers" : "") + (s.sellers ? " sellers" : "");
}

// The flags follow two rules. pos and cashiers start on and are switched off by false; the 0 and
// null given for pos and the "no" given for cashiers leave them on. admins and sellers start off
// and follow the value: 1, "no" and [1] switch them on, 0 does not. Text that is no JSON, or is an
// array, gives the defaults.
TEST(RaceSettingsRead, StoredValuesAreReadForgivingly) {
    // Ten characters more than are kept of a prize, so the case shows a long text being cut at 60
    // and not dropped.
    const std::string seventy(70, 'x');
    // A period that is not known, such as "year" or 7, falls back to day. A numeric prize becomes
    // text (50, 2.5), but 0 and false count as no prize.
    const struct {
        std::string stored, read;
    } cases[] = {
        {"", "pos day [] cashiers"},
        {"not json", "pos day [] cashiers"},
        {"[1, 2]", "pos day [] cashiers"},
        {R"({"pos": 0, "sellers": 1})", "pos day [] cashiers sellers"},
        {R"({"pos": false, "cashiers": false})", "day []"},
        {R"({"pos": null, "cashiers": "no", "admins": "no"})", "pos day [] admins cashiers"},
        {R"({"period": "year"})", "pos day [] cashiers"},
        {R"({"period": 7})", "pos day [] cashiers"},
        {R"({"period": "week"})", "pos week [] cashiers"},
        {R"({"prize": 50})", "pos day [50] cashiers"},
        {R"({"prize": 2.5})", "pos day [2.5] cashiers"},
        {R"({"prize": 0, "admins": 0, "sellers": ""})", "pos day [] cashiers"},
        {R"({"prize": false, "admins": [1]})", "pos day [] admins cashiers"},
        {R"({"prize": ")" + seventy + R"("})", "pos day [" + std::string(60, 'x') + "] cashiers"},
        {R"({"prize": "Ayın ən yaxşısına 50 ₼ bonus"})", "pos day [Ayın ən yaxşısına 50 ₼ bonus] cashiers"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_text(app::race_settings_of(c.stored)), c.read) << c.stored;
}

// Fixes the time at Wednesday 12 March 2025, 15:00, so that day, week and month have known bounds
// whenever the tests run.
class RaceData_ : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Set before the store is opened, so that opening it already runs at the fixed time.
        set_fake_now(local_time(2025, 3, 12, 15, 0, 0));
        open("market");
    }
    void TearDown() override {
        // The fixed time lives outside the fixture object; left in place it would carry over into
        // later tests of the same process.
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // Builds a new RaceData on the same store at each call, so a setting saved through one call
    // has to reach the next by way of the store. The callback counts how often the kept screens
    // are dropped.
    RaceData data() {
        return RaceData(*store, [this] { ++invalidated; });
    }
    // Writes the row straight into the table, because the ranking tests need a creation time of
    // their own choosing. The counter gives the ids s1, s2 and so on, which keeps them distinct
    // within a test; without a seller the column is null.
    void sale(const std::string& user, const std::string& cashier, double total, const std::string& at,
              const Record& seller = nullptr) {
        insert_row(*store, "sales", {{"id", "s" + std::to_string(++sales)},
                                     {"created_at", at},
                                     {"total", total},
                                     {"status", "completed"},
                                     {"cashier_username", user},
                                     {"cashier", cashier},
                                     {"seller", seller}});
    }
    // Keeps the order of the rows, so comparing the text checks the ranking as well as the totals.
    static std::string names(const Records& rows) {
        std::string out;
        for (const Record& r : rows) out += text_of(r["name"]) + " " + text_of(r["total"]) + "; ";
        return out;
    }
    int invalidated = 0, sales = 0;
};

// The stored text is partial on purpose: saving must keep its prize, fill in the flags it lacks,
// turn sellers from 1 into true and drop the unknown key "own".
TEST_F(RaceData_, SavingWritesTheSixKeysOnlyAndDropsTheKeptScreens) {
    store->set_meta("race_cfg", R"({"sellers": 1, "own": "x", "prize": "köhnə"})");
    data()._race_set({{"period", "week"}});
    // Compared as text, so the order of the keys and the spacing count too.
    EXPECT_EQ(text_of(store->get_meta("race_cfg", "")),
              R"({"pos": true, "period": "week", "prize": "köhnə", "admins": false, "cashiers": true, "sellers": true})");
    EXPECT_EQ(invalidated, 1);
    // A second partial save: the period "week" of the first one must survive it.
    data()._race_set({{"cashiers", false}, {"prize", ""}});
    const RaceSettings s = data()._race_cfg();
    EXPECT_FALSE(s.cashiers);
    EXPECT_EQ(s.period, "week");
    EXPECT_EQ(s.prize, "");
    // The race names are singular here while the settings' keys are plural; a name that is neither
    // of the two is simply off.
    EXPECT_TRUE(data()._race_on("seller"));
    EXPECT_FALSE(data()._race_on("cashier"));
    EXPECT_FALSE(data()._race_on("anything else"));
}

// An administrator is told by the role of the user account, so both users must exist before the
// sales are ranked.
TEST_F(RaceData_, AdministratorsRunOnlyWhenTheSettingsCountThem) {
    store->add_user("boss", "1234", "Admin", "Böyük Rəis");
    store->add_user("kassa1", "1234", "Kassir", "Aysel Quliyeva");
    // Both sales of the day name the same seller, so the sellers' race adds 900 and 300 to 1200
    // although an administrator rang up the larger one.
    sale("boss", "Böyük Rəis", 900, "2025-03-12T10:00:00", "Nigar");
    sale("kassa1", "Aysel Quliyeva", 300, "2025-03-12T11:00:00", "Nigar");
    sale("kassa1", "Aysel Quliyeva", 50, "2025-03-10T11:00:00");  // Monday: this week only
    sale("kassa1", "Aysel Quliyeva", 70, "2025-02-20T11:00:00");  // last month
    EXPECT_EQ(names(data()._race_rows()), "Aysel Quliyeva 300.0; ");
    EXPECT_EQ(names(data()._race_rows("week")), "Aysel Quliyeva 350.0; ");
    EXPECT_EQ(names(data()._race_rows("", "2025-02-01", "2025-03-01")), "Aysel Quliyeva 70.0; ");
    EXPECT_EQ(names(data()._race_rows("", nullptr, nullptr, "seller")), "Nigar 1200.0; ")
        << "the sellers' race leaves nobody out";
    data()._race_set({{"admins", true}});
    EXPECT_EQ(names(data()._race_rows()), "Böyük Rəis 900.0; Aysel Quliyeva 300.0; ");
    // Called without a period, the ranking takes the stored one. The month adds Monday's 50 to
    // today's 300, giving 350, and leaves February's 70 out.
    data()._race_set({{"period", "month"}});
    EXPECT_EQ(names(data()._race_rows()), "Böyük Rəis 900.0; Aysel Quliyeva 350.0; ");
}

// A store that cannot answer gives an empty ranking rather than an error.
TEST_F(RaceData_, AFailingStoreGivesAnEmptyRanking) {
    // A sale is there first, so the empty rankings below come from the closed store and not from
    // an empty table.
    sale("kassa1", "Aysel", 10, "2025-03-12T10:00:00");
    store->close();
    EXPECT_TRUE(data()._race_rows().empty());
    EXPECT_TRUE(data()._race_rows("", nullptr, nullptr, "seller").empty());
}

// The line trusts the order of the rows and does not sort them: with two totals of 10, whoever
// stands first is the leader and the other is second with 0.00 to go.
TEST(RaceLine, TheFourCases) {
    const app::RaceLineColors colors{"muted", "text", "amber"};
    auto row = [](const char* user, const char* name, double total) {
        return Record{{"username", user}, {"name", name}, {"total", total}, {"count", 1}};
    };
    // Highest total first, as a ranking delivers them. The user "me" is third, 1250.50 − 800 =
    // 450.50 behind the leader.
    const Records three = {row("k1", "Leyla Məmmədova", 1250.5), row("k2", "Orxan", 1000),
                           row("me", "Mən", 800)};
    // A leader is shown by the first word of the name, or by a dash when the name is only spaces.
    // The lead in brackets needs a second row: 1250 − 1000 gives +250.00, a lone leader gets none.
    // An unknown period is worded as today.
    const struct {
        Records rows;
        std::string period, user, text, color;
    } cases[] = {
        {{}, "day", "me", "Yarış: bu gün hələ satış yoxdur — birinci siz olun!", "muted"},
        {{}, "week", "me", "Yarış: bu həftə hələ satış yoxdur — birinci siz olun!", "muted"},
        {three, "month", "stranger", "Yarış bu ay: lider Leyla — 1,250.50 ₼", "muted"},
        {{row("k1", "   ", 5)}, "day", "me", "Yarış bu gün: lider — — 5.00 ₼", "muted"},
        {{row("me", "Mən", 40)}, "day", "me", "Yarış bu gün: 1-ci yerdəsiniz!", "amber"},
        {{row("me", "Mən", 1250), row("k2", "O", 1000)}, "day", "me",
         "Yarış bu gün: 1-ci yerdəsiniz!  (+250.00 ₼)", "amber"},
        {three, "day", "me", "Yarış bu gün: 3-cü yer · liderə 450.50 ₼ qalıb", "text"},
        {{row("k1", "A", 10), row("me", "Mən", 10)}, "day", "me",
         "Yarış bu gün: 2-ci yer · liderə 0.00 ₼ qalıb", "text"},
        {{row("me", "Mən", 10), row("k1", "A", 10)}, "day", "me",
         "Yarış bu gün: 1-ci yerdəsiniz!  (+0.00 ₼)", "amber"},
        {{row("me", "Mən", 10)}, "year", "me", "Yarış bu gün: 1-ci yerdəsiniz!", "amber"},
    };
    for (const auto& c : cases) {
        const app::RaceLine line = app::race_line(c.rows, c.period, c.user, colors);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.color, c.color) << c.text;
    }
}

}  // namespace
}  // namespace varokan::testing
