// The offline box of a LAN client: its file per server, the outbox's order and its failed
// rows, values kept exactly, the four-day journal, a guarded block that fails writing
// nothing, and a damaged file copied aside rather than emptied.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "net/offline_box.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;
using net::OfflineBox;

// Puts calls, values and journal records into boxes backed by real SQLite files, then checks what
// a later read, a second box on the same file, another thread or an opening after a kill finds. A
// call enters the outbox through put, is listed by pending, leaves through done, and stays queued
// when fail marks it. Values and journal records share the file with the outbox, which is what
// lets together commit or undo them as one. Calling box_of again with the same host opens the same
// file, so a test can close and reopen a box. TearDown restores the real clock, since a faked one
// would carry over into the next test.
class OfflineBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module();
        set_data_dir(dir.path().string());
    }
    void TearDown() override { set_fake_now(std::nullopt); }

    OfflineBox box_of(const std::string& host = "192.168.1.20") { return OfflineBox(host, 8765, "market"); }

    TempDir dir;
};

TEST_F(OfflineBoxTest, OneFilePerServerNamedByItsKey) {
    // Dots and hyphens of the host become underscores, and the port and the last argument follow,
    // so two boxes on one host and port still get separate files.
    EXPECT_EQ(net::offline_box_path("192.168.1.20", 8765, "market"),
              dir.file("net_cache/offline_192_168_1_20_8765_market.db"));
    EXPECT_EQ(fs::path(net::offline_box_path("kassa-1", 8765, "market")).filename(),
              "offline_kassa_1_8765_market.db");
    OfflineBox box("192.168.1.20", 8765, "restoran");
    EXPECT_TRUE(fs::exists(dir.file("net_cache/offline_192_168_1_20_8765_restoran.db")));
}

TEST_F(OfflineBoxTest, TheOutboxKeepsTheOrderAndOneRowPerId) {
    OfflineBox box = box_of();
    EXPECT_EQ(box.put("open_shift", Record::array({"Admin"}), Record::object(), "a"), "a");
    box.put("add_sale", Record::array({Record::array(), 12.5, "Nəğd"}), {{"offline", true}}, "b");
    box.put("audit", Record::array({"x"}), Record::object(), "c");
    // A row queued again under its id stays as it was, in its place.
    box.put("add_sale", Record::array({Record::array(), 99, "Kart"}), Record::object(), "b");
    box.done("a");
    // With no id given, put makes one of 12 characters and returns it, the only way for the caller
    // to name the row later.
    const std::string fresh = box.put("close_shift", Record::array(), Record::object());
    EXPECT_EQ(fresh.size(), 12u);

    const auto calls = box.pending();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].id, "b");
    // Still 12.5 and not 99: the second put under "b" changed neither the payload nor the place of
    // the row.
    EXPECT_EQ(calls[0].payload["args"][1], 12.5);
    EXPECT_EQ(calls[0].payload["kwargs"]["offline"], true);
    EXPECT_EQ(calls[1].id, "c");
    EXPECT_EQ(calls[2].id, fresh);

    // Numbering starts again once the outbox is empty.
    for (const auto& call : calls) box.done(call.id);
    box.put("audit", Record::array(), Record::object(), "d");
    // One row is left in the table, so the query needs no filter.
    const Record seq = box.with_db([](Database& db) { return db.scalar("SELECT seq FROM outbox"); });
    EXPECT_EQ(seq, 1);
}

TEST_F(OfflineBoxTest, FailedRowsStayQueuedWithTheirReasonAndTotal) {
    OfflineBox box = box_of();
    box.put("add_sale", Record::array({Record::array(), 7.25, "Nəğd"}), Record::object(), "s1");
    // This sale has a single argument and so no amount at index 1, where s1 holds 7.25; its total
    // must come back as null, not fail the listing. The refund has no total either.
    box.put("add_sale", Record::array({Record::array()}), Record::object(), "s2");
    box.put("refund_sale", Record::array({"s0"}), Record::object(), "r1");
    box.put("add_sale", Record::array({Record::array(), 1, "Nəğd"}), Record::object(), "ok");
    // The letter takes two bytes in UTF-8, so the reason is 1000 bytes long. The cut has to count
    // letters: one at 300 bytes would keep only 150 of them.
    std::string long_reason;
    for (int i = 0; i < 500; ++i) long_reason += "ə";
    for (int i = 0; i < 3; ++i) box.fail("s1", long_reason);
    box.fail("s2", "Satış rədd edildi");
    box.fail("r1", "Satış tapılmadı");
    // No row has this id, and the call must neither throw nor add one: pending still returns four
    // rows below.
    box.fail("nobody", "x");

    EXPECT_EQ(box.counts(), std::make_pair(3, 2));
    const auto failed = box.failed();
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].tries, 3);
    EXPECT_EQ(failed[0].error, long_reason.substr(0, 600));  // 300 letters of two bytes
    EXPECT_EQ(failed[0].total, 7.25);
    EXPECT_TRUE(failed[1].total.is_null());
    EXPECT_TRUE(failed[2].total.is_null());
    EXPECT_EQ(failed[2].error, "Satış tapılmadı");
    EXPECT_EQ(box.pending().size(), 4u);  // failing never removes a row
}

TEST_F(OfflineBoxTest, ValuesComeBackAsTheyWereStored) {
    OfflineBox box = box_of();
    // Most of these are empty or false in some sense, and a lookup that tested the value instead
    // of the row's presence would wrongly return the fallback. A stored null also comes back as
    // null, so a caller tells it from a missing key only by passing a fallback of its own.
    const Record cases[] = {0, "", Record::array(), false, nullptr, "Şəki çörəyi", 12.345};
    for (const Record& value : cases) {
        box.kv_set("k", value);
        EXPECT_EQ(box.kv_get("k", "fallback"), value) << value.dump();
    }
    EXPECT_TRUE(box.kv_get("missing").is_null());
    EXPECT_EQ(box.kv_get("missing", 5), 5);
    box.kv_set("counts", {{"7", 1}});
    EXPECT_EQ(box.kv_get("counts")["7"], 1);
}

TEST_F(OfflineBoxTest, TheJournalKeepsFourDays) {
    const TimePoint today = local_time(2026, 12, 10, 12);
    set_fake_now(today);
    {
        OfflineBox box = box_of();
        // Against the bound of 96 hours, this record is 120 hours old and must go, while those of
        // 72 and 80 hours stay.
        box.j_put({{"id", "old"}, {"shift_id", "sh"}, {"created_at", iso_micro(today - std::chrono::hours(120))}});
        box.j_put({{"id", "s2"}, {"shift_id", "sh"}, {"created_at", iso_micro(today - std::chrono::hours(72))}});
        box.j_put({{"id", "s1"}, {"shift_id", "sh"}, {"created_at", iso_micro(today - std::chrono::hours(80))}});
        // A record without created_at is accepted here but is gone after the reopening.
        box.j_put({{"id", "none"}});
        // A second put under the same id replaces the record, unlike the outbox, where the first
        // row stays. The shift below therefore lists s1 once.
        box.j_put({{"id", "s1"}, {"shift_id", "sh"}, {"created_at", iso_micro(today - std::chrono::hours(80))},
                   {"status", "refunded"}});
        // The id is the one field a journal record cannot do without.
        EXPECT_THROW(box.j_put({{"total", 1}}), ValidationError);
        EXPECT_EQ(box.j_get("s1")["status"], "refunded");
        EXPECT_TRUE(box.j_get("nothing").is_null());
    }
    OfflineBox box = box_of();
    EXPECT_TRUE(box.j_get("old").is_null());
    EXPECT_TRUE(box.j_get("none").is_null());
    const Records shift = box.j_shift("sh");
    ASSERT_EQ(shift.size(), 2u);
    // The list does not follow the order of writing: s2 was put first, but s1 is eight hours older
    // and comes before it.
    EXPECT_EQ(shift[0]["id"], "s1");
    EXPECT_EQ(shift[1]["id"], "s2");
    EXPECT_TRUE(box.j_shift("other").empty());
}

TEST_F(OfflineBoxTest, AFailingBlockWritesNothingAndFreesTheBox) {
    OfflineBox box = box_of();
    EXPECT_THROW(box.with_db([](Database& db) {
        db.run("INSERT INTO outbox(id, seq, name, payload) VALUES ('x', 1, 'audit', '{}')");
        throw std::runtime_error("cut off");
    }),
                 std::runtime_error);
    // A second thread is needed to prove the box is free: if the failed block kept a lock that its
    // own thread may take again, a put from this thread would still succeed. A lock left held
    // would show as a hang in join.
    std::thread other([&] { box.put("audit", Record::array(), Record::object(), "y"); });
    other.join();
    const auto calls = box.pending();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "y");
}

// Writes that belong together (a sale queued and journalled) land together: a failure after
// the first undoes it, a failure caught inside undoes only its own part, and another thread
// waits for the whole block.
TEST_F(OfflineBoxTest, WritesOfOneBlockLandTogether) {
    OfflineBox box = box_of();
    EXPECT_THROW(box.together([&] {
        box.put("add_sale", Record::array(), Record::object(), "s1");
        box.j_put({{"id", "s1"}, {"shift_id", "sh"}, {"created_at", iso_micro(now())}});
        throw std::runtime_error("cut off");
    }),
                 std::runtime_error);
    EXPECT_TRUE(box.pending().empty());
    EXPECT_TRUE(box.j_get("s1").is_null());

    std::thread other;
    box.together([&] {
        box.put("add_sale", Record::array(), Record::object(), "s2");
        // Started inside the block so that its write competes with it. It must be joined only
        // after the block ends; joining it here would wait forever for a thread that is itself
        // waiting for the block.
        other = std::thread([&] { box.kv_set("after", "2"); });
        try {
            // The inner block runs on the thread that already holds the box, so it must enter
            // without waiting. Its exception is caught before it reaches the outer block, which
            // then goes on to commit s2 while "inner" is undone.
            box.together([&] {
                box.kv_set("inner", "1");
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(box.kv_get("after"), Record()) << "the other thread waits for the block";
        box.j_put({{"id", "s2"}, {"shift_id", "sh"}, {"created_at", iso_micro(now())}});
    });
    other.join();
    ASSERT_EQ(box.pending().size(), 1u);
    EXPECT_EQ(box.j_get("s2")["id"], "s2");
    EXPECT_EQ(box.kv_get("inner"), Record());
    EXPECT_EQ(box.kv_get("after"), "2");
}

// A box moved to its server's new address keeps every row: renamed when the new name is
// free, added to the box already there otherwise (its own queued rows first).
TEST_F(OfflineBoxTest, AMovedBoxTakesEveryRowToItsNewName) {
    for (const bool known_before : {false, true}) {
        SCOPED_TRACE(known_before ? "a box of the new name was there" : "the new name was free");
        const std::string to = net::offline_box_path("10.0.0.7", 8765, "market");
        // Both passes share one folder, so the second would otherwise find the file that the first
        // one moved here.
        std::filesystem::remove(to);
        if (known_before) {
            OfflineBox old(to);
            old.put("audit", Record::array({"old"}), Record::object(), "o1");
            // The key "attrs" is in both boxes and "theirs" only in this one. After the move the
            // arriving box's value wins for the first, and the second is kept.
            old.kv_set("attrs", "old");
            old.kv_set("theirs", "1");
        }
        OfflineBox box = box_of();
        const std::string from = box.path();
        box.put("add_sale", Record::array({Record::array(), 4.0, "Nəğd"}), Record::object(), "s1");
        box.fail("s1", "ValueError: refused");
        box.put("add_sale", Record::array({Record::array(), 2.0, "Nəğd"}), Record::object(), "s2");
        box.kv_set("attrs", "new");
        box.j_put({{"id", "s1"}, {"shift_id", "sh"}, {"created_at", iso_micro(now())}});

        box.move_to(to);
        EXPECT_EQ(box.path(), to);
        EXPECT_FALSE(fs::exists(from));
        // A second box on the new path reads what is in the file itself, not what the moved object
        // may still hold in memory.
        OfflineBox reopened(to);
        Texts ids;
        for (const auto& call : reopened.pending()) ids.push_back(call.id);
        EXPECT_EQ(ids, known_before ? Texts({"o1", "s1", "s2"}) : Texts({"s1", "s2"}));
        ASSERT_EQ(reopened.failed().size(), 1u);
        EXPECT_EQ(reopened.failed()[0].error, "ValueError: refused");
        EXPECT_EQ(reopened.kv_get("attrs"), "new");
        EXPECT_EQ(reopened.kv_get("theirs"), known_before ? Record("1") : Record());
        EXPECT_EQ(reopened.j_get("s1")["shift_id"], "sh");
        // Later operations of the moved box reach the new file.
        box.done("s2");
        // Without s2, the rows left are o1 and s1, or s1 alone when the name was free.
        EXPECT_EQ(reopened.pending().size(), known_before ? 2u : 1u);
    }
}

// A program killed in the middle of a write leaves the write's journal beside the box: the
// next opening undoes the half-made write and the box works on with what was whole.
TEST_F(OfflineBoxTest, AWriteCutOffByAKillIsUndoneAtTheNextOpening) {
    std::string path;
    {
        // The box is closed before the fork, because an SQLite connection must not be carried into
        // a child process. The child opens its own.
        OfflineBox box = box_of();
        box.put("add_sale", Record::array(), Record::object(), "whole");
        path = box.path();
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto db = net::open_box_connection(path);
        // A small page cache makes the write reach the file itself before the kill.
        db->exec("PRAGMA cache_size = 1");
        // The transaction is never committed. It deletes the whole row and adds 200 rows of 2000
        // letters, about 400000 bytes, far more than the tiny cache holds, so changed pages spill
        // into the database file while the journal keeps their old content.
        db->exec("BEGIN IMMEDIATE");
        db->exec("DELETE FROM outbox");
        for (int i = 0; i < 200; ++i)
            db->run("INSERT INTO outbox(id, seq, name, payload) VALUES (?, ?, 'add_sale', ?)",
                    {"half" + std::to_string(i), i + 10, std::string(2000, 'x')});
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died by the signal. A normal exit could have closed the connection and
    // rolled the write back, leaving nothing for the next opening to undo.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(path + "-journal")) << "the kill left the write's journal";

    OfflineBox box(path);
    EXPECT_FALSE(box.set_aside()) << "no damage: a write to undo";
    const auto calls = box.pending();
    ASSERT_EQ(calls.size(), 1u);
    // The deleted row is back and none of the "half" rows remain, so the undo covered the delete
    // as well as the inserts.
    EXPECT_EQ(calls[0].id, "whole");
    box.put("add_sale", Record::array(), Record::object(), "next");
    EXPECT_EQ(box.pending().size(), 2u);
}

TEST_F(OfflineBoxTest, ADamagedBoxIsCopiedAsideNotEmptied) {
    const std::string path = net::offline_box_path("192.168.1.20", 8765, "market");
    {
        // No box has been opened yet, so the folder must exist once the path has been asked for.
        // Otherwise this stream would write nothing and the box would find no damage.
        std::ofstream out(path, std::ios::binary);
        // A run of the letter x lacks the header SQLite expects, so the file cannot be opened as a
        // database.
        out << std::string(8192, 'x');
    }
    OfflineBox box = box_of();
    ASSERT_TRUE(box.set_aside().has_value());
    std::ifstream kept(*box.set_aside(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(8192, 'x'));
    // With the old bytes copied aside, the box must work at once on a usable file that holds only
    // this new row.
    box.put("audit", Record::array(), Record::object(), "z");
    EXPECT_EQ(box.pending().size(), 1u);
}

}  // namespace
}  // namespace varokan::testing
