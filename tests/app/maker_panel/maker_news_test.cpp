// The maker's news as a computer sees it: the stored list read without failing, what counts
// as new for whom, the shop's popped mark that never goes down, and the blink's colours.
#include "app/screens/maker_panel/maker_news.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace varokan::app {
namespace {

// The marks in memory; `broken` makes every read of that key fail.
struct Marks {
    // Stands for the shop's stored settings; a key that is absent here gets the caller's fallback.
    std::map<std::string, Record> meta;
    std::string broken;
    bool admin = true;
    Record offer;
    int64_t unread = 0;
    bool offer_fails = false;
    // The functions hold `this` and read the fields when called, so the marks must outlive the
    // context, and what is written through it shows up in `meta`.
    NewsContext context() {
        return NewsContext{[this](const std::string& k, const Record& fallback) {
                               if (k == broken) throw std::runtime_error("oxunmadı");
                               const auto it = meta.find(k);
                               return it == meta.end() ? fallback : it->second;
                           },
                           [this](const std::string& k, const Record& v) { meta[k] = v; },
                           [this] { return admin; },
                           [this] {
                               // A failing offer has to be told apart from a null one: both must
                               // end as "no offer", but only this one tests the catching.
                               if (offer_fails) throw std::runtime_error("yoxdur");
                               return offer;
                           },
                           [this] { return unread; }};
    }
};

// The list and the seen mark are read independently: an object in place of the list gives no
// items, yet its mark "3" still counts. In [5, {...}, "x"] only the object is kept, and the marks
// "abc" and "-1" both read as 0.
TEST(MakerNews, TheStoredListIsReadWithoutFailing) {
    struct Case {
        Record stored, seen;
        size_t items;
        int64_t want_seen;
    } cases[] = {
        {Record(), Record(), 0, 0},
        {"", "", 0, 0},
        {"[not json", "abc", 0, 0},
        {R"({"id": 1})", "3", 0, 3},
        {R"([5, {"id": 2, "title": "a"}, "x"])", "2", 1, 2},
        {R"([{"id": "4", "title": "a"}, {"title": "b"}])", "-1", 2, 0},
    };
    for (const Case& c : cases) {
        Marks m;
        // Null leaves the key unwritten, which is a different case from a stored empty text.
        if (!c.stored.is_null()) m.meta[NEWS_KEY] = c.stored;
        if (!c.seen.is_null()) m.meta[NEWS_SEEN_KEY] = c.seen;
        const NewsList list = vr_news(m.context());
        EXPECT_EQ(list.news.size(), c.items) << c.stored;
        EXPECT_EQ(list.seen, c.want_seen) << c.seen;
    }
}

TEST(MakerNews, ItemNumbers) {
    struct Case {
        Record item;
        int64_t id;
    } cases[] = {{Record{{"id", 7}}, 7}, {Record{{"id", "12"}}, 12}, {Record{{"id", "1a"}}, 0},
                 {Record{{"id", ""}}, 0}, {Record{{"title", "x"}}, 0},  {Record{{"id", -3}}, 0},
                 {Record{{"id", 2.5}}, 0}};
    for (const Case& c : cases) EXPECT_EQ(news_id(c.item), c.id) << c.item;
}

TEST(MakerNews, WhatCountsAsNewDependsOnTheUser) {
    // With the seen mark at "3" neither item is new, so the cases that use it show the effect of
    // the offer and the chat alone.
    const std::string news = R"([{"id": 3, "title": "a"}, {"id": 0, "title": "b"}])";
    struct Case {
        std::string name;
        bool admin;
        std::string seen;
        Record offer;
        std::string upd_seen;
        int64_t unread;
        bool offer_fails;
        bool is_new;
    } cases[] = {
        {"an unseen item", false, "2", Record(), "", 0, false, true},
        {"all seen; id 0 never counts", false, "3", Record(), "", 0, false, false},
        {"a cashier's offer and chat do not count", false, "3", Record{{"version", "9.0"}}, "", 4,
         false, false},
        {"an offer never shown here", true, "3", Record{{"version", "9.0"}}, "", 0, false, true},
        {"the offer shown already", true, "3", Record{{"version", "9.0"}}, "9.0", 0, false, false},
        {"a failing offer is no offer", true, "3", Record(), "", 0, true, false},
        {"unread chat replies", true, "3", Record(), "", 1, false, true},
    };
    for (const Case& c : cases) {
        Marks m;
        m.meta[NEWS_KEY] = news;
        m.meta[NEWS_SEEN_KEY] = c.seen;
        // The offer is new while its version differs from this mark: "9.0" against an empty mark
        // is new, against "9.0" it is not.
        m.meta[UPDATE_SEEN_KEY] = c.upd_seen;
        m.admin = c.admin;
        m.offer = c.offer;
        m.unread = c.unread;
        m.offer_fails = c.offer_fails;
        EXPECT_EQ(vr_has_new(m.context()), c.is_new) << c.name;
    }
}

// The mark becomes the larger of its old value and the newest id that has a picture. Here that id
// is 7, since 9 has no image: "5" rises to "7", "9" stays, and an unreadable or missing mark
// counts as 0 and becomes "7".
TEST(MakerNews, ThePoppedMarkRisesToTheNewestPictureAndNeverFalls) {
    const std::string pictures =
        R"([{"id": 3, "title": "a", "image": "https://x/a.png"}, {"id": 7, "title": "b", "image": "https://x/b.png"},)"
        R"( {"id": 9, "title": "c", "image": ""}])";
    struct Case {
        std::string news;
        Record before;
        // Null means the key must not be written at all, as when no item has both a picture and an
        // id above 0.
        Record after;
    } cases[] = {
        {pictures, "5", "7"},
        {pictures, "9", "9"},
        {pictures, "bad", "7"},
        {pictures, Record(), "7"},
        {R"([{"id": 4, "title": "no picture"}])", Record(), Record()},
        {R"([{"id": 0, "title": "a", "image": "https://x/a.png"}])", Record(), Record()},
    };
    for (const Case& c : cases) {
        Marks m;
        m.meta[NEWS_KEY] = c.news;
        if (!c.before.is_null()) m.meta[NEWS_POPPED_KEY] = c.before;
        news_mark_popped(m.context());
        const auto it = m.meta.find(NEWS_POPPED_KEY);
        // A missing key is turned into null so that "not written" can be compared with the
        // expected value.
        EXPECT_EQ(it == m.meta.end() ? Record() : it->second, c.after) << c.news << " " << c.before;
    }
    Marks failing;
    failing.meta[NEWS_KEY] = pictures;
    // Reading the old mark throws. The error must stay inside, and nothing may be written, because
    // without the old value the mark could fall.
    failing.broken = NEWS_POPPED_KEY;
    news_mark_popped(failing.context());  // never fails
    EXPECT_EQ(failing.meta.count(NEWS_POPPED_KEY), 0u);
}

// The newest picture is 6 and has to be above both marks: seen "5" with popped "0" pops, while a
// "6" in either place stops it.
TEST(MakerNews, OnlyAPictureNewerThanBothMarksPopsUp) {
    const std::string news =
        R"([{"id": 6, "title": "a", "image": "https://x/a.png"}, {"id": 9, "title": "b", "image": ""}])";
    struct Case {
        Record seen, popped;
        bool pops;
    } cases[] = {
        {"0", "0", true}, {"5", "0", true}, {"6", "0", false}, {"0", "6", false},
        {"3", "bad", true}, {Record(), Record(), true}, {"8", "0", false},  // 9 has no picture
    };
    for (const Case& c : cases) {
        Marks m;
        // Written as text, the way the shop keeps it.
        m.meta[NEWS_KEY] = news;
        if (!c.seen.is_null()) m.meta[NEWS_SEEN_KEY] = c.seen;
        if (!c.popped.is_null()) m.meta[NEWS_POPPED_KEY] = c.popped;
        EXPECT_EQ(news_to_pop(m.context()), c.pops) << c.seen << " " << c.popped;
    }
}

// The colours repeat every four phases while the phase itself keeps counting: 6 looks like 2 and
// is followed by 7. With nothing new the step shows the base colour, waits 60000 ms instead of 600
// and goes back to phase 0, so the next blink starts from the beginning.
TEST(MakerNews, BlinkStepsCycleThroughFourColoursAndRestWhenNothingIsNew) {
    const BlinkPalette& p = GREEN_PALETTE;
    const std::string tint = "#tint";
    struct Case {
        bool is_new;
        int phase;
        BlinkStep step;
    } cases[] = {
        {true, 0, {p.base, p.edge, 600, 1}},   {true, 1, {tint, p.edge, 600, 2}},
        {true, 2, {p.edge, "#ffffff", 600, 3}}, {true, 3, {tint, p.edge, 600, 4}},
        {true, 6, {p.edge, "#ffffff", 600, 7}}, {false, 5, {p.base, p.edge, 60000, 0}},
    };
    for (const Case& c : cases) {
        const BlinkStep s = blink_step(c.is_new, c.phase, p, tint);
        EXPECT_EQ(s.fill, c.step.fill) << c.phase;
        EXPECT_EQ(s.border, c.step.border) << c.phase;
        EXPECT_EQ(s.next_ms, c.step.next_ms) << c.phase;
        EXPECT_EQ(s.next_phase, c.step.next_phase) << c.phase;
    }
    // The third step is filled with the palette's edge colour, so another palette changes it
    // without touching the cycle.
    EXPECT_EQ(blink_step(true, 2, RED_PALETTE, tint).fill, "#ef4444");
}

}  // namespace
}  // namespace varokan::app
