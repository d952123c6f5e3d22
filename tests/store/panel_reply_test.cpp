// The maker panel's reply in the retail shop: its `latest` becomes the update notice of the
// login panel; a reply that is no record changes nothing.
#include "store/panel_reply.h"

#include <gtest/gtest.h>

#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

class PanelReply : public StoreTest {
  protected:
    Record notice() { return Record::parse(text_of(store->get_meta("update_info", ""))); }
};

TEST_F(PanelReply, TheRetailShopTakesLatestWhateverApplicationItNames) {
    open("market");
    for (const Record& app : {Record(), Record("market"), Record("restoran")}) {
        SCOPED_TRACE(app.dump());
        Record latest = {
            {"version", "99.2"}, {"message", "Sürətli kassa"}, {"url", "https://varokan.az/yukle"}};
        if (!app.is_null()) latest["app"] = app;
        store->panel_apply_response({{"latest", latest}, {"news", Record::array()}});
        EXPECT_EQ(notice(), Record({{"version", "99.2"},
                                    {"message", "Sürətli kassa"},
                                    {"url", "https://varokan.az/yukle"}}));
        EXPECT_EQ(store->update_available()["version"], "99.2");
    }
    // The stored text keeps its letters as they are.
    EXPECT_NE(text_of(store->get_meta("update_info", "")).find("Sürətli"), std::string::npos);
}

TEST_F(PanelReply, AReplyThatIsNoRecordIsIgnored) {
    open("market");
    store->panel_apply_response({{"latest", {{"version", "99.2"}}}});
    for (const Record& reply : {Record(), Record("99.9"), Record::array({{{"version", "99.9"}}})})
        store->panel_apply_response(reply);
    EXPECT_EQ(notice()["version"], "99.2");
    store->panel_apply_response({{"latest", "99.9"}});  // a record without a usable latest
    EXPECT_EQ(notice(), Record({{"version", ""}, {"message", ""}, {"url", ""}}));
    EXPECT_TRUE(store->update_available().is_null());
}

// How an edition among several applications of the maker reads a reply.
TEST(EditionReply, TheReleaseOnOfferIsTheEditionsOwn) {
    const Record mine = {{"app", "geyim"}, {"version", "2.0"}};
    const Record other = {{"app", "market"}, {"version", "4.0"}};
    struct Case {
        Record reply;
        Record latest;
        bool accepted;
    } cases[] = {
        {{{"latest", mine}}, mine, true},
        {{{"latest", other}}, Record::object(), false},
        {{{"latest", other}, {"latest_by_app", {{"geyim", mine}}}}, mine, true},
        {{{"latest", mine}, {"latest_by_app", Record::object()}}, Record::object(), false},
        {{{"latest_by_app", {{"geyim", Record::array()}}}}, Record::object(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        const EditionReply taken = reply_for_edition(c.reply, "geyim");
        EXPECT_EQ(taken.reply["latest"], c.latest);
        EXPECT_EQ(taken.accepted, c.accepted);
        Record rest = taken.reply;
        rest.erase("latest");
        Record rest_in = c.reply;
        rest_in.erase("latest");
        EXPECT_EQ(rest, rest_in);  // every other part of the reply is passed on
    }
    EXPECT_EQ(reply_for_edition("ok", "geyim").reply, "ok");
    EXPECT_FALSE(reply_for_edition(nullptr, "geyim").accepted);
}

}  // namespace
}  // namespace varokan::testing
