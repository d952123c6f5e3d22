// The audit journal: writing, reading with filters and search, the list of actions, the
// purge to the last days; and the technician's switches of sections and features.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/errors.h"
#include "store/meta_table.h"
#include "store/store_opening.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

// Gives each test a store with a fixed clock and an empty journal, so that whole lists of rows can
// be compared exactly.
class AuditJournal : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Set before the store opens, so the opening runs at this time too. Rows written by audit
        // carry it, and the purge counts back from it.
        set_fake_now(local_time(2024, 5, 10, 14, 0, 0));
        open("market");
        // Rows written while opening would otherwise appear in the exact lists below.
        sql("DELETE FROM audit_log");
    }

    // Inserts past store->audit, because the tests need to choose the time and the login
    // themselves.
    void row(const std::string& at, const std::string& action, const std::string& details,
             const std::string& username = "admin1", const std::string& user = "Administrator") {
        sql("INSERT INTO audit_log(created_at, username, user, action, details) "
            "VALUES (?, ?, ?, ?, ?)",
            {at, username, user, action, details});
    }
    // Details of the listed rows, in the order given.
    static std::vector<std::string> details(const Record& rows) {
        std::vector<std::string> out;
        for (const Record& r : rows) out.push_back(r["details"].get<std::string>());
        return out;
    }
    Record search(const std::string& q) { return store->list_audit(nullptr, nullptr, q); }
    Record meta(const std::string& key) { return store->get_meta(key); }
};

TEST_F(AuditJournal, RowNamesTheActorAndCutsLongDetails) {
    store->audit("Sistemə giriş");
    // The actor applies to rows written from here on; the first row keeps an empty login and name.
    store->set_actor("kassir1", "Kassir Bir");
    store->audit("Uzun", std::string(600, 'x'));
    const Record rows = store->list_audit();
    ASSERT_EQ(rows.size(), 2u);
    // The newest row comes first, so the earlier call is at index 1. Its id is copied from the row
    // itself, as the test sets no rule for it.
    EXPECT_EQ(rows[1], Record({{"id", rows[1]["id"]},
                               {"created_at", "2024-05-10T14:00:00"},
                               {"username", ""},
                               {"user", ""},
                               {"action", "Sistemə giriş"},
                               {"details", ""}}));
    EXPECT_EQ(rows[0]["username"], "kassir1");
    EXPECT_EQ(rows[0]["user"], "Kassir Bir");
    EXPECT_EQ(rows[0]["details"], std::string(500, 'x'));
}

// Today, 10 May, counts as one of the seven days, so 4 May is the first one kept. The two rows lie
// a second apart around that midnight; a cut of seven times 24 hours from 14:00 would fall on 3
// May at 14:00 and keep both.
TEST_F(AuditJournal, PurgeKeepsSevenCalendarDays) {
    row("2024-05-03T23:59:59", "A", "old");
    row("2024-05-04T00:00:00", "A", "kept");
    StoreOpening(*store).purge_audit();
    EXPECT_EQ(details(store->list_audit()), Texts{"kept"});
}

TEST_F(AuditJournal, FiltersOfPeriodActionAndLogin) {
    row("2024-04-30T23:59:59", "Satış", "before");
    row("2024-05-01T00:00:00", "Satış", "first", "kassir1");
    row("2024-05-01T18:00:00", "Giriş", "second");
    row("2024-05-02T00:00:00", "Satış", "after");
    // The start of the period is included and its end is not: the row at midnight of 1 May is
    // listed, the one at midnight of 2 May is left out.
    EXPECT_EQ(details(store->list_audit("2024-05-01T00:00:00", "2024-05-02T00:00:00")),
              (Texts{"second", "first"}));
    EXPECT_EQ(details(store->list_audit(nullptr, nullptr, nullptr, "Satış")),
              (Texts{"after", "first", "before"}));
    // Empty text means no filter, just as null does, and the action and login have to match
    // together.
    EXPECT_EQ(details(store->list_audit("", "", "", "Satış", "kassir1")), Texts{"first"});
    // The action is compared exactly, with its case, unlike the search text.
    EXPECT_EQ(details(store->list_audit(nullptr, nullptr, nullptr, "satış")), Texts{});
}

TEST_F(AuditJournal, SearchLowersBothSidesAndKeepsWildcards) {
    row("2024-05-09T10:00:00", "Qaimə", "Qəbul edildi");
    row("2024-05-09T10:00:01", "Qaimə", "QƏBUL 2");
    row("2024-05-09T10:00:02", "Satış qaytarıldı", "Çek 1");
    row("2024-05-09T10:00:03", "SATIŞ", "Çek 2");
    row("2024-05-09T10:00:04", "Xərc", "510 ₼", "kassir1", "Leyla");
    row("2024-05-09T10:00:05", "Xərc", "5 ₼ 0", "kassir1", "Leyla");
    struct Case {
        std::string q;
        Texts found;
    };
    // Action, details and user name are searched, newest row first. The wildcards work as in LIKE:
    // "5_0" allows one character between and finds 510, while "5%0" also finds "5 ₼ 0" with three
    // characters between.
    const std::vector<Case> cases = {
        {"qəbul", {"QƏBUL 2", "Qəbul edildi"}},
        {"satış", {"Çek 1"}},  // the capital I of SATIŞ lowers to a dotted i
        {"kassir1", {}},       // the login name is not searched
        {"leyla", {"5 ₼ 0", "510 ₼"}},
        {"5_0", {"510 ₼"}},
        {"5%0", {"5 ₼ 0", "510 ₼"}},
    };
    for (const Case& c : cases) EXPECT_EQ(details(search(c.q)), c.found) << c.q;
}

// The rows share one time, so the order falls to the later insert. A fraction is cut, not rounded:
// 2.9 lists two rows. Null means no filter in the other positions, but as a limit it is refused.
TEST_F(AuditJournal, LimitIsAWholeNumber) {
    row("2024-05-09T10:00:00", "A", "1");
    row("2024-05-09T10:00:00", "A", "2");
    row("2024-05-09T10:00:00", "A", "3");
    const Record all = nullptr;
    EXPECT_EQ(details(store->list_audit(all, all, all, all, all, 1)), Texts{"3"});
    EXPECT_EQ(details(store->list_audit(all, all, all, all, all, 2.9)), (Texts{"3", "2"}));
    EXPECT_EQ(details(store->list_audit(all, all, all, all, all, "2")), (Texts{"3", "2"}));
    EXPECT_THROW(store->list_audit(all, all, all, all, all, nullptr), ValidationError);
    EXPECT_THROW(store->list_audit(all, all, all, all, all, "many"), ValidationError);
}

TEST_F(AuditJournal, ActionsInPlainTextOrder) {
    EXPECT_EQ(store->audit_actions(), Record::array());
    for (const char* action : {"abc", "Ödəniş", "Satış", "Zakaz", "Satış"})
        row("2024-05-09T10:00:00", action, "");
    // The order follows character codes: capitals before small letters, and "Ödəniş" after all the
    // Latin ASCII names. "Satış" was written twice and is listed once.
    EXPECT_EQ(store->audit_actions(), Record::array({"Satış", "Zakaz", "abc", "Ödəniş"}));
}

TEST_F(AuditJournal, ServiceTogglesAreStoredSortedAndAudited) {
    EXPECT_EQ(store->service_toggles(),
              Record({{"views", Record::array()}, {"features", Record::array()}}));
    EXPECT_TRUE(store->feature("credit"));

    // Each call replaces both lists. Names are stored sorted and without repeats, so three given
    // here become two.
    store->set_service_toggles(Record::array({"safe", "audit", "safe"}), Record::array());
    EXPECT_EQ(meta("service_off"), R"({"views": ["audit", "safe"], "features": []})");
    store->set_service_toggles(Record::array(), Record::array({"credit", "Zebra", "credit"}));
    EXPECT_EQ(store->service_toggles()["features"], Record::array({"Zebra", "credit"}));
    EXPECT_FALSE(store->feature("credit"));
    EXPECT_TRUE(store->feature("safe"));
    store->set_service_toggles(Record::array(), Record::array());
    EXPECT_TRUE(store->feature("credit"));
    // The counts are of the names as given, repeats included: "safe", "audit", "safe" reads as 3
    // although two are stored.
    EXPECT_EQ(details(store->list_audit(nullptr, nullptr, nullptr, "Servis: menyu / funksiyalar")),
              (Texts{"söndürülüb: 0 bölmə, 0 imkan", "söndürülüb: 0 bölmə, 3 imkan",
                     "söndürülüb: 3 bölmə, 0 imkan"}));
}

TEST_F(AuditJournal, UnreadableTogglesSwitchNothingOff) {
    // The text is not JSON, so it reads as two empty lists and features stay on instead of the
    // call failing.
    write_meta(store->conn(), "service_off", "abc");
    EXPECT_EQ(store->service_toggles(),
              Record({{"views", Record::array()}, {"features", Record::array()}}));
    EXPECT_TRUE(store->feature("credit"));
}

TEST_F(AuditJournal, ClearingTheLogoWritesEmptyTextAndOneRow) {
    store->clear_logo();
    // The key holds empty text after the clearing, and logo_png turns that into empty bytes.
    EXPECT_EQ(meta("logo_png"), "");
    EXPECT_TRUE(store->logo_png() == Bytes{});
    EXPECT_EQ(details(store->list_audit(nullptr, nullptr, nullptr, "Loqo silindi")), Texts{""});
}

}  // namespace
