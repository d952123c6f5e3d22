// The maker panel's reply beyond the update notice: the news, the release on offer, the
// maker's debt notice and the support chat's unread count, each kept on its own, and a
// malformed release stopping the step it is in without undoing the earlier ones.
#include <gtest/gtest.h>

#include "store/installation.h"
#include "store/panel_reply.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

class PanelReplyParts : public StoreTest {
  protected:
    // The "?" fallback tells a key that was never written from one stored as empty text.
    std::string meta(const std::string& key) { return text_of(store->get_meta(key, "?")); }
    Record meta_json(const std::string& key) { return Record::parse(meta(key)); }
};

TEST_F(PanelReplyParts, NewsAreCheckedCutAndLimited) {
    open("market");
    const std::string site = MAKER_SITE() + "/";
    Record news = Record::array();
    // 130 letters against a limit of 120. The eight entries pushed here leave five: the zero id,
    // the empty title and the plain text are dropped.
    news.push_back({{"id", 42}, {"title", std::string(130, 'a') + ""}, {"image", site + "p.jpg"}});
    news.push_back({{"id", "0042"}, {"title", "Ə"}, {"image", "https://evil.example/p.jpg"}});
    // Swaps the leading "https" for "http" and keeps the host, so the scheme alone decides. The id
    // "42a" is not a number and is kept as 0, whereas an id given as 0 drops the entry.
    news.push_back({{"id", "42a"}, {"title", "b"}, {"image", "http" + site.substr(5) + "p.jpg"}});
    news.push_back({{"id", 0}, {"title", "skipped: empty id"}});
    // A fractional id becomes 0 instead of being cut to 4, and the entry still stays. The kind is
    // cut to 20 letters.
    news.push_back({{"id", 4.5}, {"title", "c"}, {"kind", "aksiya-uzun-bir-ad-budur"}});
    news.push_back({{"id", 7}, {"title", ""}});
    news.push_back("not a record");
    std::string letters;
    for (int i = 0; i < 130; ++i) letters += "ə";
    news.push_back({{"id", -3}, {"title", letters}, {"image", site + std::string(400, 'x')}});
    store->panel_apply_response({{"news", news}});
    const Record kept = meta_json("vr_news");
    // ASSERT, since the checks below index into the five entries.
    ASSERT_EQ(kept.size(), 5u) << kept.dump();
    EXPECT_EQ(kept[0]["id"], 42);
    EXPECT_EQ(kept[0]["title"].get<std::string>().size(), 120u);
    EXPECT_EQ(kept[0]["image"], site + "p.jpg");
    EXPECT_EQ(kept[1]["id"], 42);
    EXPECT_EQ(kept[1]["image"], "");
    EXPECT_EQ(kept[2]["id"], 0);
    EXPECT_EQ(kept[2]["image"], "");  // plain http on the maker's host
    EXPECT_EQ(kept[3]["id"], 0);
    EXPECT_EQ(kept[3]["kind"], "aksiya-uzun-bir-ad-b");
    // The limit counts letters, not bytes; cutting by bytes would leave 60 of these letters.
    EXPECT_EQ(kept[4]["title"], letters.substr(0, 240));  // 120 letters of two bytes
    EXPECT_EQ(kept[4]["image"].get<std::string>().size(), 300u);
    // The stored record has all seven fields in this order, though the entry sent had just id,
    // title and image.
    std::vector<std::string> keys;
    for (auto it = kept[0].begin(); it != kept[0].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "body", "url", "kind", "date", "image"}));

    Record many = Record::array();
    // The limit of 20 is applied before entries with an empty title are dropped: 20 taken less 3
    // untitled leaves 17. Dropping first would leave 22 and then 20.
    for (int i = 1; i <= 25; ++i) many.push_back({{"id", i}, {"title", i <= 3 ? "" : "t"}});
    store->panel_apply_response({{"news", many}});
    EXPECT_EQ(meta_json("vr_news").size(), 17u);
    store->panel_apply_response({{"latest", nullptr}});  // no news key: the list stays
    EXPECT_EQ(meta_json("vr_news").size(), 17u);
    // A news key that is present but empty clears the list, unlike a missing key.
    for (const Record& empty : {Record(), Record::object(), Record::array()}) {
        store->panel_apply_response({{"news", empty}});
        EXPECT_EQ(meta("vr_news"), "[]");
    }
}

TEST_F(PanelReplyParts, ReleaseDebtAndChatCount) {
    open("market");
    // Each field is brought to its stored form: the text id becomes a number, the size loses its
    // fraction and the date is cut to ten characters.
    store->panel_apply_response({{"release", {{"id", "7"}, {"version", "3.1"}, {"notes", "a\nb"},
                                              {"size", 1048576.9}, {"date", "2026-12-30T10"}}}});
    EXPECT_EQ(meta("update_release"),
              R"({"id":7,"version":"3.1","notes":"a\nb","size":1048576,"date":"2026-12-30"})");
    // A release that is null, empty or no record takes the earlier offer away.
    for (const Record& none : {Record(), Record::object(), Record("x")}) {
        store->panel_apply_response({{"release", none}});
        EXPECT_EQ(meta("update_release"), "{}");
    }
    struct Debt {
        Record amount;
        std::string kept;  // "" : no notice
    } debts[] = {{0.004, ""}, {0.006, "0.01"}, {"40", "40.0"}, {" 12.5 ", "12.5"}, {"25,50", ""},
                 {-5, ""}, {Record::array(), ""}, {"abc", ""}};
    // The amount is rounded to cents before it is judged: 0.004 becomes 0 and gives no notice,
    // 0.006 becomes 0.01 and does. Negative amounts and text with a decimal comma give none
    // either.
    for (const Debt& d : debts) {
        store->panel_apply_response({{"debt", {{"amount", d.amount}, {"note", "Ödəniş"}}}});
        if (d.kept.empty()) {
            EXPECT_EQ(meta("vr_debt"), "") << d.amount;
            EXPECT_TRUE(debt_notice_of(meta("vr_debt")).is_null());
        } else {
            const Record notice = debt_notice_of(meta("vr_debt"));
            ASSERT_TRUE(notice.is_object()) << d.amount;
            // Compared as numbers, so the way the amount is spelled in the stored text does not
            // matter.
            EXPECT_DOUBLE_EQ(notice["amount"].get<double>(), std::stod(d.kept));
            EXPECT_EQ(notice["note"], "Ödəniş");
        }
    }
    // A notice is stored first so that the null after it has something to clear.
    store->panel_apply_response({{"debt", {{"amount", 9}}}});
    store->panel_apply_response({{"debt", nullptr}});
    EXPECT_EQ(meta("vr_debt"), "");
    EXPECT_TRUE(debt_notice_of(Record("not json")).is_null());
    EXPECT_TRUE(debt_notice_of(Record(R"({"amount":"x"})")).is_null());

    // The chat count is taken only once the chat has a token here.
    store->panel_apply_response({{"chat_unread", 4}});
    EXPECT_EQ(meta("chat_unread"), "?");
    store->set_meta("chat_token", "t0k");
    struct Count {
        Record value;
        std::string kept;
    } counts[] = {{-3, "0"}, {2.9, "2"}, {"5", "5"}, {"abc", "5"}, {Record::array({1}), "5"}};
    // The order of the cases matters: "abc" and the array are unreadable and leave the 5 stored by
    // the case before them. A negative count becomes 0 and a fraction is cut off.
    for (const Count& c : counts) {
        store->panel_apply_response({{"chat_unread", c.value}});
        EXPECT_EQ(meta("chat_unread"), c.kept) << c.value;
    }
}

TEST_F(PanelReplyParts, AMalformedReleaseStopsAfterTheEarlierSteps) {
    open("market");
    store->set_meta("chat_token", "t0k");
    // Values the later steps would change: had they run below, the debt would be cleared and the
    // count would be 8.
    store->panel_apply_response({{"debt", {{"amount", 5}}}, {"chat_unread", 1}});
    // A fractional size is cut when it comes as a number, but the same kind of value as text
    // throws.
    for (const Record& size : {Record("1.5"), Record("12 MB"), Record::array({1})}) {
        EXPECT_ANY_THROW(store->panel_apply_response(
            {{"latest", {{"version", "9.9"}}},
             {"news", Record::array({{{"id", 1}, {"title", "Yeni"}}})},
             {"release", {{"id", 1}, {"size", size}}},
             {"debt", nullptr},
             {"chat_unread", 8}}));
        EXPECT_EQ(meta_json("update_info")["version"], "9.9");
        EXPECT_EQ(meta_json("vr_news").size(), 1u);
        EXPECT_NE(meta("vr_debt"), "");  // the later steps did not run
        EXPECT_EQ(meta("chat_unread"), "1");
    }
}

// Version pieces may carry blanks and a sign; an empty or lettered piece never counts as newer.
TEST_F(PanelReplyParts, OfferedVersionsReadPieceByPiece) {
    open("market");
    struct Case {
        std::string version;
        // "0.1" is well formed and simply not newer; the other refused versions have an empty,
        // lettered or negative piece.
        bool newer;
    } cases[] = {{" 99 .0", true}, {"+99.1", true}, {"99..1", false}, {"99.1a", false},
                 {"99.", false},   {"0.1", false},  {"", false},      {"-99", false}};
    for (const Case& c : cases) {
        store->panel_apply_response({{"latest", {{"version", c.version}}}});
        // `update_available` gives a record when the offered version is newer than the running
        // one. Each reply replaces the notice of the case before.
        EXPECT_EQ(store->update_available().is_object(), c.newer) << c.version;
    }
}

}  // namespace
}  // namespace varokan::testing
