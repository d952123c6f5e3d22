/*
 * Checks how several version sources become one update target, and how the notice acts on that
 * target. The first test is a table that gives upd_target its sources and compares the record that
 * comes back. The others put such a record into RecordedNotice, a host that logs the notice's
 * calls in order, and compare the log after each update_notice. The shown mark lives in the host
 * between calls, so repeated calls on one host play out successive starts. Date and running
 * version are fixed strings, so no result depends on the clock.
 */
#include "update/update_target.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace varokan::update {
namespace {

// The table expects this whole record under "release", its notes as the message, and "" as the url
// because it has none. "Yeni hesabat" is also written out in the expected rows, so change both
// together.
const std::string REL_396 = R"({"id":7,"version":"3.96","notes":"Yeni hesabat","size":100,"date":"2026-12-01"})";

// An expected null means no target. Where release and server disagree, the release's version
// stays: release 3.96 with server 3.97 gives version 3.96 plus server_newer.
TEST(UpdateTarget, SourcesMeetInTheirOrder) {
    struct Case {
        const char* name;
        // Filled by position: running version, announcement text, release text, then the server's
        // version if known.
        TargetSources in;
        Record want;  // null: no target
    } cases[] = {
        {"nothing stored", {"3.95", "", "", std::nullopt}, nullptr},
        {"unreadable texts", {"3.95", "{oops", "[1,2]", std::nullopt}, nullptr},
        {"release without id", {"3.95", "", R"({"version":"3.96"})", std::nullopt}, nullptr},
        {"release with id 0", {"3.95", "", R"({"id":0,"version":"3.96"})", std::nullopt}, nullptr},
        {"release not newer", {"3.95", "", R"({"id":3,"version":"3.95"})", std::nullopt}, nullptr},
        {"announcement not newer", {"3.95", R"({"version":"3.95","message":"m"})", "", std::nullopt},
         nullptr},
        {"announcement with letters", {"3.95", R"({"version":"3.x"})", "", std::nullopt}, nullptr},
        {"announcement alone",
         {"3.95", R"({"version":"3.96","message":"Yeni","url":"https://x/y","extra":1})", "",
          std::nullopt},
         Record{{"version", "3.96"}, {"message", "Yeni"}, {"url", "https://x/y"}, {"extra", 1},
                {"release", nullptr}}},
        {"equal versions: the release wins",
         {"3.95", R"({"version":"3.96","message":"Elan","url":"https://x"})", REL_396, std::nullopt},
         Record{{"version", "3.96"}, {"message", "Yeni hesabat"}, {"url", ""},
                {"release", Record::parse(REL_396)}}},
        {"announcement newer than the release keeps its text and the release",
         {"3.95", R"({"version":"3.97","message":"Elan","url":"u"})", REL_396, std::nullopt},
         Record{{"version", "3.97"}, {"message", "Elan"}, {"url", "u"},
                {"release", Record::parse(REL_396)}}},
        {"numeric parts: 3.10 is newer than 3.9",
         {"3.9", "", R"({"id":"r1","version":"3.10"})", std::nullopt},
         Record{{"version", "3.10"}, {"message", ""}, {"url", ""},
                {"release", Record{{"id", "r1"}, {"version", "3.10"}}}}},
        {"server newer, nothing announced", {"3.95", "", "", std::string("3.96")},
         Record{{"version", "3.96"}, {"message", ""}, {"url", ""}, {"server_newer", true},
                {"release", nullptr}}},
        {"server as old as this computer", {"3.95", "", "", std::string("3.95")}, nullptr},
        {"server newer keeps the site's version",
         {"3.95", "", REL_396, std::string("3.97")},
         Record{{"version", "3.96"}, {"message", "Yeni hesabat"}, {"url", ""}, {"server_newer", true},
                {"release", Record::parse(REL_396)}}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share one EXPECT line.
        SCOPED_TRACE(c.name);
        // Whole records are compared, so a missing or extra key, such as a stray server_newer,
        // fails the row too.
        EXPECT_EQ(upd_target(c.in), c.want);
    }
}

// A host that records what the notice did.
class RecordedNotice : public NoticeHost {
  public:
    bool is_admin() override { return admin; }
    Record target() override { return tgt; }
    // Must equal the first field the notice tests give upd_target, or host and record would
    // disagree about what is installed.
    std::string running() override { return "3.95"; }
    std::string today() override { return day; }
    std::string shown() override { return shown_value; }
    void set_shown(const std::string& v) override {
        // Throws before the assignment, so a refused store leaves the old mark in place.
        if (refuse_store) throw std::runtime_error("disk");
        shown_value = v;
    }
    void news_popup() override { calls.push_back("popup"); }
    void news_mark_popped() override { calls.push_back("mark"); }
    void news_prefetch_then_panel() override { calls.push_back("panel"); }
    std::string contact_text() override { return "Əlaqə: 012"; }
    void info(const std::string& title, const std::string& text) override {
        // Only the title enters the log; the long text goes to box, where the next box overwrites
        // it.
        calls.push_back("box " + title);
        box = text;
    }
    bool admin = true, refuse_store = false;
    // Left unset it is null, the "no target" case that the first notice test relies on.
    Record tgt;
    // An empty shown_value means no notice has been marked yet.
    std::string day = "2026-12-30", shown_value, box;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(UpdateNotice, NothingDueGivesTheNewsPopupOnly) {
    RecordedNotice n;
    update_notice(n);
    EXPECT_EQ(n.calls, Calls{"popup"});
    EXPECT_EQ(n.shown_value, "");
}

// The target here is due, so only the admin flag can explain the empty log; even the news popup
// must be absent.
TEST(UpdateNotice, NotAnAdminGetsNothingAtAll) {
    RecordedNotice n;
    n.admin = false;
    n.tgt = upd_target({"3.95", R"({"version":"3.96"})", "", std::nullopt});
    update_notice(n);
    EXPECT_TRUE(n.calls.empty());
}

// One host goes through three calls. The first shows the box and stores "3.96|2026-12-30"; the
// second finds that mark and gives the popup instead; the third has a new day, so the mark no
// longer matches and the box returns.
TEST(UpdateNotice, AnnouncementIsShownOnceADayPerVersion) {
    RecordedNotice n;
    n.tgt = upd_target({"3.95", R"({"version":"3.96","message":"Tez gəlir","url":"https://v/d"})",
                        "", std::nullopt});
    update_notice(n);
    EXPECT_EQ(n.calls, Calls{"box Yeni versiya"});
    EXPECT_EQ(n.box,
              "Varokan-nun yeni versiyası var: 3.96 (sizdə 3.95).\n\nTez gəlir\n\n"
              "Yükləmək üçün: https://v/d\n\nƏlaqə: 012");
    EXPECT_EQ(n.shown_value, "3.96|2026-12-30");

    update_notice(n);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(n.calls, (Calls{"box Yeni versiya", "popup"}));

    n.day = "2026-12-31";
    update_notice(n);
    EXPECT_EQ(n.calls, (Calls{"box Yeni versiya", "popup", "box Yeni versiya"}));
}

// The second source has no release, yet the mark still starts with 3.96, because the target then
// takes the server's version.
TEST(UpdateNotice, DownloadOrNewerServerOpensThePanelWithoutABox) {
    for (const TargetSources& s : {TargetSources{"3.95", "", REL_396, std::nullopt},
                                   TargetSources{"3.95", "", "", std::string("3.96")}}) {
        RecordedNotice n;
        n.tgt = upd_target(s);
        update_notice(n);
        EXPECT_EQ(n.calls, (Calls{"mark", "panel"}));
        EXPECT_EQ(n.shown_value, "3.96|2026-12-30");
    }
}

// With no mark kept, the second call on the same day shows the box again: a repeated notice is
// preferred to a lost one.
TEST(UpdateNotice, AFailedStoreOfTheMarkStillGivesTheNotice) {
    RecordedNotice n;
    n.refuse_store = true;
    n.tgt = upd_target({"3.95", R"({"version":"3.96"})", "", std::nullopt});
    update_notice(n);
    update_notice(n);
    EXPECT_EQ(n.calls, (Calls{"box Yeni versiya", "box Yeni versiya"}));
    // Without message and url their paragraphs vanish, blank lines included.
    EXPECT_EQ(n.box, "Varokan-nun yeni versiyası var: 3.96 (sizdə 3.95).\n\nƏlaqə: 012");
}

}  // namespace
}  // namespace varokan::update
