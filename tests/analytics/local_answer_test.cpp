// The store's local question answering: the engine's records as they come, refusals
// included, follow-ups read in the previous answer's context, and an engine that fails
// turned into a record the window can show.
#include <gtest/gtest.h>

#include <stdexcept>

#include "analytics/question_entry.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/question_engine.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::analytics {
namespace {

using testing::insert_row;

// Runs ai_local on a store with two known sales and checks the whole record it hands back. SetUp
// fixes the clock, opens the store, installs the question engine and adds one sale for yesterday
// and one for today, so relative day words have known figures. The last test swaps the engine
// through set_question_engine, so TearDown must install the usual one again and release the clock.
class LocalAnswer : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2025, 3, 12, 15, 0, 0));
        open("market");
        use_question_engine();
        for (const auto& [id, at, total] :
             {std::tuple{"a1", "2025-03-11T10:00:00", 12.0}, {"a2", "2025-03-12T11:00:00", 7.5}})
            insert_row(*store, "sales",
                       {{"id", id}, {"created_at", at}, {"total", total}, {"subtotal", total},
                        {"status", "completed"}, {"cash_part", total}, {"card_part", 0}});
    }
    void TearDown() override {
        use_question_engine();
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
};

TEST_F(LocalAnswer, TheEnginesRefusalKeepsItsOwnText) {
    for (const Record& q : {Record(""), Record("   \t "), Record()}) {
        const Record r = store->ai_local(q);
        // Exact equality also shows that a refusal carries no ctx and no "Hesabat alınmadı: "
        // prefix, which belongs to engines that fail.
        EXPECT_EQ(r, (Record{{"ok", false}, {"error", "Sualı yazın."}})) << q;
    }
}

TEST_F(LocalAnswer, AFollowUpIsReadInThePreviousContext) {
    const Record first = store->ai_local("bu gün satış nə qədər");
    ASSERT_EQ(first["ok"], true) << first.dump();
    ASSERT_TRUE(first["ctx"].is_object());
    // The follow-up has no subject of its own; only ctx from the first answer tells the engine
    // that sales are meant.
    const Record follow = store->ai_local("bəs dünən?", first["ctx"]);
    ASSERT_EQ(follow["ok"], true) << follow.dump();
    EXPECT_EQ(follow["intent"], first["intent"]);
    EXPECT_NE(follow.dump().find("12"), std::string::npos);  // yesterday's 12 ₼
    const Record fresh = store->ai_local("bəs dünən?");
    EXPECT_NE(fresh.dump(), follow.dump());  // without the context it is another question
}

TEST_F(LocalAnswer, AnEngineThatFailsGivesTheFailureRecord) {
    // Only the first case knows its whole message; the other two leave open what the query error
    // or the empty std::function reports after the prefix.
    struct Case {
        std::function<Record(DataStore&, const Record&, Record&)> engine;
        std::string error;
    } cases[] = {
        {[](DataStore&, const Record&, Record&) -> Record { throw std::runtime_error("m"); },
         "Hesabat alınmadı: m"},
        {[](DataStore& st, const Record&, Record&) -> Record {
             return Record(st.conn().query("SELECT * FROM no_such_table"));
         },
         "Hesabat alınmadı: "},
        {nullptr, "Hesabat alınmadı: "},
    };
    for (Case& c : cases) {
        set_question_engine(c.engine);
        const Record r = store->ai_local("bu gün satış", Record{{"q", "x"}, {"intent", "summary"}});
        EXPECT_EQ(r["ok"], false);
        EXPECT_TRUE(text_of(r["error"]).starts_with(c.error)) << r.dump();
        // Two keys mean just ok and error: the context passed in is not handed back after a
        // failure.
        EXPECT_EQ(r.size(), 2u);
    }
}

}  // namespace
}  // namespace varokan::analytics
