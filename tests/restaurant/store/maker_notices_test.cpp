// The maker's update notice in the restaurant: only a release the panel marks as the
// restaurant's is kept and offered at the login; anything else clears the offer.
#include <gtest/gtest.h>

#include "restaurant/store/restoran_store.h"
#include "store/editions.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// What the store must hold after a reply that is a record but brings no release of this edition:
// the three keys are still written, with empty texts, so the notice kept before is overwritten.
const Record NO_NOTICE = {{"version", ""}, {"message", ""}, {"url", ""}};

class MakerNotices : public RestoranTest {
  protected:
    // The notice lies in meta as JSON text and is parsed back to be compared field by field.
    // Something must have written the key first; each test here applies a reply before calling
    // this.
    Record stored_notice() { return Record::parse(text_of(store->get_meta("update_info", ""))); }
    // Gives "" both when the mark was never written and when a reply cleared it, so a test of
    // clearing has to set the mark first.
    std::string notice_app() { return text_of(store->get_meta("update_info_app", "")); }
};

TEST_F(MakerNotices, OnlyTheRestaurantsOwnReleaseIsKept) {
    const Record own = {{"app", "restoran"},
                        {"version", "9.1"},
                        {"message", "Yeni"},
                        {"url", "https://varokan.az/r"}};
    const Record retail = {{"app", "market"},
                           {"version", "9.9"},
                           {"message", "Mağaza"},
                           {"url", "https://varokan.az/m"}};
    const Record own_notice = {
        {"version", "9.1"}, {"message", "Yeni"}, {"url", "https://varokan.az/r"}};
    // Where latest_by_app is a record it decides alone: without a usable entry for this edition
    // the reply is refused, even if latest would have been accepted. Only when latest_by_app is
    // absent or no record does latest count, and then its app must name this edition.
    struct Case {
        const char* what;
        Record reply;
        Record notice;
        bool accepted;
    } cases[] = {
        {"by app wins over latest",
         {{"latest", retail}, {"latest_by_app", {{"restoran", own}}}},
         own_notice,
         true},
        {"by app without this edition",
         {{"latest", own}, {"latest_by_app", {{"market", retail}}}},
         NO_NOTICE,
         false},
        {"by app with an empty entry",
         {{"latest", own}, {"latest_by_app", {{"restoran", Record::object()}}}},
         NO_NOTICE,
         false},
        {"by app entry that is no record",
         {{"latest_by_app", {{"restoran", "9.1"}}}},
         NO_NOTICE,
         false},
        {"latest of this edition", {{"latest", own}}, own_notice, true},
        {"latest of another application", {{"latest", retail}}, NO_NOTICE, false},
        {"latest without app", {{"latest", {{"version", "9.1"}}}}, NO_NOTICE, false},
        {"latest that is no record", {{"latest", "9.1"}}, NO_NOTICE, false},
        {"no latest at all", {{"news", Record::array()}}, NO_NOTICE, false},
        {"by app that is no record falls back to latest",
         {{"latest", own}, {"latest_by_app", "restoran"}},
         own_notice,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for every case, so that an empty mark afterwards proves the reply cleared it
        // and not that the case before had left it empty.
        store->set_meta("update_info_app", "restoran");  // an older accepted notice
        const Record before = c.reply;
        store->panel_apply_response(c.reply);
        EXPECT_EQ(c.reply, before);  // the caller's reply is not changed
        // A refused case also checks overwriting: the second case runs after the first has stored
        // 9.1, yet expects the empty notice.
        EXPECT_EQ(stored_notice(), c.notice);
        EXPECT_EQ(notice_app(), c.accepted ? "restoran" : "");
    }
}

// Unlike a record without a suitable release, which empties notice and mark alike, a reply that is
// null, text, a list or a number clears only the mark. The stored 9.1 stays readable but is no
// longer offered.
TEST_F(MakerNotices, AReplyThatIsNoRecordClearsTheOfferAndKeepsTheNotice) {
    store->panel_apply_response({{"latest", {{"app", "restoran"}, {"version", "9.1"}}}});
    ASSERT_EQ(notice_app(), "restoran");
    for (const Record& reply : {Record(nullptr), Record("ok"), Record::array({1, 2}), Record(7)}) {
        SCOPED_TRACE(reply.dump());
        store->set_meta("update_info_app", "restoran");
        store->panel_apply_response(reply);
        EXPECT_EQ(notice_app(), "");
        EXPECT_EQ(stored_notice()["version"], "9.1");
        EXPECT_TRUE(store->update_available().is_null());
    }
}

// The reply comes from outside: fields of the wrong kind count as absent, long texts are
// cut by characters (not bytes), and an address the browser should not open is dropped.
TEST_F(MakerNotices, MalformedFieldsOfTheReleaseAreLeftEmpty) {
    // The 30 letters take 60 bytes and are kept up to 20 letters, which is 40 bytes; the message
    // of 600 letters is kept up to 500, which is 1000 bytes. A cut at 20 bytes would leave only 10
    // letters.
    std::string letters, long_message;  // two bytes a letter
    for (int i = 0; i < 30; ++i) letters += "ş";
    for (int i = 0; i < 600; ++i) long_message += "ə";
    // Each bad field is emptied on its own and the good ones beside it stay: a file: or
    // javascript: address goes, its version 9.1 remains. The number 10 is taken as the text "10",
    // while 0 and false become empty. The scheme of an address is matched without regard to case
    // and stored as it came.
    struct Case {
        Record latest;
        Record notice;
    } cases[] = {
        {{{"version", {{"x", 1}}}, {"message", Record::array({"a"})}, {"url", true}}, NO_NOTICE},
        {{{"version", 10}, {"message", false}, {"url", nullptr}},
         {{"version", "10"}, {"message", ""}, {"url", ""}}},
        {{{"version", 0}, {"message", 0}, {"url", ""}}, NO_NOTICE},
        {{{"version", letters}, {"message", long_message}, {"url", "HTTP://a.az"}},
         {{"version", letters.substr(0, 40)},
          {"message", long_message.substr(0, 1000)},
          {"url", "HTTP://a.az"}}},
        {{{"version", "9.1"}, {"url", "file:///etc/passwd"}},
         {{"version", "9.1"}, {"message", ""}, {"url", ""}}},
        {{{"version", "9.1"}, {"url", "javascript:alert(1)"}},
         {{"version", "9.1"}, {"message", ""}, {"url", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest.dump());
        Record latest = c.latest;
        // Names this edition, so the release itself is accepted and an empty field can only come
        // from the check of that field.
        latest["app"] = "restoran";
        store->panel_apply_response({{"latest", latest}});
        EXPECT_EQ(stored_notice(), c.notice);
    }
}

// The notice and the mark of whose notice it is are written together: when the mark
// cannot be written, the old notice stays as it was.
TEST_F(MakerNotices, AFailedReplyChangesNothing) {
    store->panel_apply_response({{"latest", {{"app", "restoran"}, {"version", "9.1"}}}});
    // Only the insert of the mark fails; the notice could still be written. The mark's row exists
    // already from the first reply, so the test counts on it being rewritten through an INSERT,
    // which fires this trigger.
    sql("CREATE TRIGGER no_mark BEFORE INSERT ON meta WHEN NEW.key = 'update_info_app' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The refused market release would empty both values. Finding 9.1 and the old mark afterwards
    // shows that the notice was not changed without its mark.
    EXPECT_ANY_THROW(
        store->panel_apply_response({{"latest", {{"app", "market"}, {"version", "9.9"}}}}));
    EXPECT_EQ(stored_notice()["version"], "9.1");
    EXPECT_EQ(notice_app(), "restoran");
}

TEST_F(MakerNotices, TheLoginOffersOnlyANewerReleaseOfThisEdition) {
    const std::string running = restaurant::RS_VERSION;
    // The cases are built from the running version, so it must be the one registered for this
    // edition; otherwise the "same version" and "one step newer" cases would test something else.
    ASSERT_EQ(running, app_version("restoran"));
    struct Case {
        const char* app;
        std::string version;
        bool offered;
    } cases[] = {
        {"restoran", "99.0", true},   {"restoran", running + ".1", true},
        {"restoran", running, false}, {"restoran", "0.9", false},
        {"restoran", "x.1", false},   {"", "99.0", false},
        {"market", "99.0", false},    {"RESTORAN", "99.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " " + c.version);
        // Written past panel_apply_response, so the checks under test are those made when the
        // offer is read: the mark must match exactly, capitals included, and the version must be
        // readable and higher. An extra part counts as higher, an equal version does not.
        store->set_meta("update_info", Record({{"version", c.version}}).dump());
        store->set_meta("update_info_app", c.app);
        const Record offer = store->update_available();
        EXPECT_EQ(offer.is_object(), c.offered);
        if (c.offered) {
            EXPECT_EQ(offer["version"], c.version);
        }
    }
}

TEST_F(MakerNotices, AReplyNotAcceptedHidesAnOlderNewerNotice) {
    store->panel_apply_response({{"latest", {{"app", "restoran"}, {"version", "99.0"}}}});
    ASSERT_TRUE(store->update_available().is_object());
    store->panel_apply_response({{"latest", {{"app", "market"}, {"version", "99.5"}}}});
    EXPECT_TRUE(store->update_available().is_null());
    // An older accepted notice that someone left in place is not offered either.
    store->set_meta("update_info", R"({"version": "99.0"})");
    // The mark is still empty from the refused reply, so a notice of 99.0 without it gives no
    // offer.
    EXPECT_TRUE(store->update_available().is_null());
    // The entry has no app field: its key under latest_by_app already says whose it is. The
    // missing message is offered as an empty text.
    store->panel_apply_response(
        {{"latest_by_app", {{"restoran", {{"version", "99.1"}, {"url", "https://v.az"}}}}}});
    EXPECT_EQ(store->update_available(),
              Record({{"version", "99.1"}, {"message", ""}, {"url", "https://v.az"}}));
}

}  // namespace
