// The branches window's texts: a device's last contact and whether it is stale, the
// invitation countdown, the typed code, the devices' order and the cloud copies' cells.
#include <gtest/gtest.h>

#include "app/screens/branches/branches_window.h"
#include "store/clock.h"

namespace varokan::testing {
namespace {

using namespace app;

TEST(BranchTextsTest, AgeOfALastContact) {
    const TimePoint t0 = local_time(2025, 3, 1, 12, 0, 0);
    // The fake time holds for the whole process, so it is taken back at the end. The checks
    // between are EXPECTs, which do not leave the test early.
    set_fake_now(t0);
    struct Case {
        std::string stamp, text;
        bool stale;
    };
    // A contact turns stale between 25 and 26 minutes. Ages are rounded down: 23:59:59 gives 23
    // hours, and 3 days and 1 hour give 3 days. Text that is no time is shown as it stands and
    // counts as stale, as does an empty stamp; fractions of a second do no harm.
    const Case cases[] = {
        {"", "—", true},
        {"dünən", "dünən", true},
        {"2025-03-01T12:00:30", "indicə", false},  // in the future
        {"2025-03-01T11:59:10", "indicə", false},
        {"2025-03-01T11:35:00", "25 dəq əvvəl", false},
        {"2025-03-01T11:34:00", "26 dəq əvvəl", true},
        {"2025-03-01T11:00:00.123456", "1 saat əvvəl", true},
        {"2025-02-28T12:00:01", "23 saat əvvəl", true},
        {"2025-02-26T11:00:00", "3 gün əvvəl", true},
    };
    for (const Case& c : cases) {
        const auto [text, stale] = br_ago(c.stamp);
        EXPECT_EQ(text, c.text) << c.stamp;
        EXPECT_EQ(stale, c.stale) << c.stamp;
    }
    set_fake_now(std::nullopt);
}

TEST(BranchTextsTest, CountdownAndCode) {
    // 900 seconds are 15 × 60. Seconds are padded to two digits and minutes are not, so 9 gives
    // 0:09. Zero already counts as expired.
    EXPECT_EQ(invite_left_text(900), "⏱ 15:00 qalıb");
    EXPECT_EQ(invite_left_text(899), "⏱ 14:59 qalıb");
    EXPECT_EQ(invite_left_text(9), "⏱ 0:09 qalıb");
    EXPECT_EQ(invite_left_text(0), "Vaxtı keçdi — yeni kod yaradın");
    EXPECT_EQ(invite_left_text(-3), "Vaxtı keçdi — yeni kod yaradın");
    for (const char* typed : {"482 917", "482-917", "  482917 "}) EXPECT_EQ(code_digits(typed), "482917") << typed;
    // Codes of a wrong length are neither cut nor filled up, so a caller can still refuse them by
    // their length.
    EXPECT_EQ(code_digits("48291").size(), 5u);
    EXPECT_EQ(code_digits("4829170").size(), 7u);
    EXPECT_EQ(grouped_code("482917"), "482 917");
    EXPECT_EQ(invite_qr_text("482917"), "varokan-filial:482917");
}

TEST(BranchTextsTest, DevicesActiveFirstThenByBranchByCodePoint) {
    // A device without "revoked" counts as active, and one without "branch" sorts as an empty
    // name.
    const Record items = Record::array({
        Record{{"did", "1"}, {"branch", "Zəfər"}, {"revoked", true}},
        Record{{"did", "2"}, {"branch", "Əhmədli"}},
        Record{{"did", "3"}, {"branch", "Bakı"}},
        Record{{"did", "4"}},
        Record{{"did", "5"}, {"branch", "Abşeron"}, {"revoked", true}},
    });
    std::string order;
    for (const Record& d : sorted_devices(items)) order += field(d, "did");
    // "Ə" (U+018F) sorts after "B" by code point; the device without a branch comes first.
    EXPECT_EQ(order, "43251");
}

TEST(BranchTextsTest, CloudCopyCells) {
    // The seconds (05) are dropped, not rounded. A stamp too short to read gives an empty cell.
    EXPECT_EQ(copy_time_text("20250114_223105"), "14.01.2025 22:31");
    EXPECT_EQ(copy_time_text("2025"), "");
    // One MB is 1024 × 1024 = 1048576 bytes, so 1572864 gives 1.5; one decimal is kept even for
    // whole numbers.
    EXPECT_EQ(copy_size_text(1048576), "1.0 MB");
    EXPECT_EQ(copy_size_text(1572864), "1.5 MB");
    EXPECT_EQ(copy_size_text(12582912), "12.0 MB");
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

using namespace app;

// Which tabs a store gets and which one opens first for each opener's request.
TEST(BranchTextsTest, TabsAndTheFirstTabForEachMembership) {
    const Record outside = Record::object();
    // The centre is the member whose own "bid" equals "main"; the next record differs from it only
    // in "bid", which makes it a branch.
    const Record centre{{"gid", "1"}, {"key", "k"}, {"bid", "b1"}, {"main", "b1"}};
    const Record branch{{"gid", "1"}, {"key", "k"}, {"bid", "b2"}, {"main", "b1"}};
    const Record no_bid{{"gid", "1"}, {"key", "k"}, {"main", "b1"}};  // not a member
    using Tabs = std::vector<std::string>;
    EXPECT_EQ(BranchesWindow::tabs_for(outside), Tabs{"Ayarlar"});
    // Having "gid" and "key" is not enough: without "bid" the store gets the same single tab as
    // one outside.
    EXPECT_EQ(BranchesWindow::tabs_for(no_bid), Tabs{"Ayarlar"});
    EXPECT_EQ(BranchesWindow::tabs_for(centre), (Tabs{"Panel", "Köçürmələr", "Bulud nüsxəsi", "Cihazlar", "Ayarlar"}));
    // The branch lacks only "Cihazlar", the devices tab, which is kept for the centre.
    EXPECT_EQ(BranchesWindow::tabs_for(branch), (Tabs{"Panel", "Köçürmələr", "Bulud nüsxəsi", "Ayarlar"}));
    struct Case {
        Record cfg;
        std::string asked, first;
    };
    // A requested tab opens only if the store has it; otherwise its first tab does. So "Cihazlar"
    // opens for the centre but falls back to "Panel" for a branch, and "Ümumi hesabat", which is
    // in none of the lists, falls back for both kinds of store tried.
    const Case cases[] = {
        {outside, "", "Ayarlar"},          {centre, "", "Panel"},
        {branch, "Cihazlar", "Panel"},     {outside, "Köçürmələr", "Ayarlar"},
        {centre, "Ümumi hesabat", "Panel"}, {outside, "Ümumi hesabat", "Ayarlar"},
        {centre, "Cihazlar", "Cihazlar"},  {branch, "Bulud nüsxəsi", "Bulud nüsxəsi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BranchesWindow::first_tab(BranchesWindow::tabs_for(c.cfg), c.asked), c.first) << c.asked;
}

TEST(BranchTextsTest, HeaderAndLastContactLines) {
    EXPECT_EQ(BranchesWindow::header_text(Record::object()), "🏬  Filiallar");
    // An empty name is treated like a missing one, so no dash is left hanging after the title.
    EXPECT_EQ(BranchesWindow::header_text(Record{{"name", ""}}), "🏬  Filiallar");
    EXPECT_EQ(BranchesWindow::header_text(Record{{"name", "Bərəkət"}}), "🏬  Filiallar — Bərəkət");
    // Day and month come first, and the year and the seconds are left out.
    EXPECT_EQ(last_contact_text("2024-03-05T14:07:09"), "Son əlaqə: 05.03 14:07");
    EXPECT_EQ(last_contact_text(""), "Hələ əlaqə olmayıb");
    EXPECT_EQ(last_contact_text("2024-03"), "Hələ əlaqə olmayıb");  // unreadable: no cut-off text
}

}  // namespace
}  // namespace varokan::testing
