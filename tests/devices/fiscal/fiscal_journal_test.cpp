/*
 * Exercises the journal that records what happened to each document meant for the fiscal register.
 * begin_send writes a record with status "unknown" before the document goes, log completes it as
 * "ok" or "fail", and later calls update that open record until it is closed by "ok", "skip" or
 * "del". link passes an accepted receipt's ids on to the sale left after a partial return, and
 * hold_refund parks a refund until its sale is accepted. The tests work on a real database in a
 * temporary folder under a fake clock, and mostly check the result through a second connection to
 * the same file.
 */
#include "devices/fiscal/fiscal_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "store/clock.h"
#include "store/database.h"
#include "tests/devices/fiscal/temp_folder.h"

namespace varokan::fiscal {
namespace {

// These two only need to come back unchanged; the keys of ACCEPTED are the ones that an accepted
// record also shows in its own id columns.
const Record SALE_DOC = {{"cashier", "Gülnarə"}, {"sum", 12.5}};
const Record ACCEPTED = {{"long_id", "LNG-1"}, {"short_id", "SH1"}, {"doc_number", "77"}};

// Gives each test an empty journal and a stopped clock, so record ids start at 1 and timestamps
// can be compared as exact text.
class Journal : public ::testing::Test {
  protected:
    void SetUp() override { at(10, 0, 0); }
    // The fake time is global, so leaving it set would freeze the clock for tests that run
    // afterwards.
    void TearDown() override { set_fake_now(std::nullopt); }
    // Time stands still between calls; a test that needs a later updated_at must move the clock
    // itself.
    void at(int h, int m, int s) { set_fake_now(local_time(2026, 3, 14, h, m, s)); }

    // Every record of the journal, oldest first.
    Records rows() const {
        // Opens its own connection, so it sees what was really written to the file and not what
        // the journal object may hold in memory.
        return Database(journal.path()).query("SELECT * FROM docs ORDER BY id");
    }
    // With no record at all it fails the test but still returns an empty Record instead of
    // indexing past the end.
    Record only_row() const {
        Records all = rows();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? Record() : all[0];
    }
    static std::vector<std::string> sale_ids(const Records& rs) {
        std::vector<std::string> out;
        for (const Record& r : rs) out.push_back(r["sale_id"]);
        return out;
    }

    // Must stay declared before the journal, which takes its path when constructed and is
    // destroyed first.
    testing::TempFolder dir;
    FiscalJournal journal{dir.path()};
};

// The order matters because an older journal gains refund_basis behind its fifteen columns, and a
// new file has the same layout.
TEST_F(Journal, RecordsHoldTheFifteenColumnsInTheirOrderAndTheRefundBasisAfterThem) {
    journal.log("s1", "sale", "ok", SALE_DOC, ACCEPTED, "", "", 12.5);
    const Record row = only_row();
    std::vector<std::string> names;
    for (auto& [key, value] : row.items()) names.push_back(key);
    EXPECT_EQ(names, (std::vector<std::string>{"id", "sale_id", "kind", "status", "long_id",
                                               "short_id", "doc_number", "parent_sale_id", "params",
                                               "response", "error", "tries", "total", "created_at",
                                               "updated_at", "refund_basis"}));
    EXPECT_EQ(row["created_at"], "2026-03-14T10:00:00");
    EXPECT_TRUE(row["refund_basis"].is_null());
}

// Follows one sale through two failures and an acceptance. Each log call finds the open record,
// raises tries from 1 to 2 to 3 and replaces the error, so the operator sees one waiting receipt
// and not one for each attempt.
TEST_F(Journal, FailedSaleStaysOneRecordUntilItIsAccepted) {
    journal.log("s1", "sale", "fail", SALE_DOC, nullptr, "Şəbəkə yoxdur", "", 12.5);
    Record first = only_row();
    EXPECT_EQ(first["status"], "fail");
    EXPECT_EQ(first["tries"], 1);
    EXPECT_EQ(first["error"], "Şəbəkə yoxdur");
    EXPECT_TRUE(first["response"].is_null());
    EXPECT_EQ(sale_ids(journal.pending()), std::vector<std::string>{"s1"});

    at(10, 5, 0);
    journal.log("s1", "sale", "fail", SALE_DOC, nullptr, "Növbə bağlıdır", "", 12.5);
    Record second = only_row();
    // The same id proves that the record was updated and not deleted and written anew.
    EXPECT_EQ(second["id"], first["id"]);
    EXPECT_EQ(second["tries"], 2);
    EXPECT_EQ(second["error"], "Növbə bağlıdır");
    EXPECT_EQ(second["created_at"], "2026-03-14T10:00:00");
    EXPECT_EQ(second["updated_at"], "2026-03-14T10:05:00");

    journal.log("s1", "sale", "ok", SALE_DOC, ACCEPTED, "", "", 12.5);
    Record done = only_row();
    EXPECT_EQ(done["status"], "ok");
    EXPECT_EQ(done["tries"], 3);
    EXPECT_EQ(done["long_id"], "LNG-1");
    EXPECT_EQ(done["short_id"], "SH1");
    EXPECT_EQ(done["doc_number"], "77");
    // Acceptance clears the last failure's message, and the empty error text is stored as null.
    EXPECT_TRUE(done["error"].is_null());
    EXPECT_EQ(Record::parse(done["response"].get<std::string>()), ACCEPTED);
    EXPECT_TRUE(journal.pending().empty());
    // Checked first, because the next line dereferences the optional.
    ASSERT_TRUE(journal.doc_of("s1", "sale"));
    EXPECT_EQ((*journal.doc_of("s1", "sale"))["id"], done["id"]);
}

TEST_F(Journal, ParamsOfAFailedRecordAreKeptUnlessNewOnesAreGiven) {
    journal.log("s1", "sale", "fail", SALE_DOC, nullptr, "x");
    // Null params mean "keep what is stored"; without that rule a retry that passes no document
    // would wipe the one needed for sending again.
    journal.log("s1", "sale", "fail", nullptr, nullptr, "y");
    EXPECT_EQ(Record::parse(only_row()["params"].get<std::string>()), SALE_DOC);
    const Record changed = {{"sum", 3}};
    journal.log("s1", "sale", "fail", changed, nullptr, "z");
    EXPECT_EQ(Record::parse(only_row()["params"].get<std::string>()), changed);
}

TEST_F(Journal, FinalRecordsAreNeverRewritten) {
    journal.log("s1", "sale", "ok", SALE_DOC, ACCEPTED);
    EXPECT_EQ(only_row()["tries"], 1);
    // The accepted record is closed, so this failure gets a record of its own instead of turning
    // "ok" back into "fail".
    journal.log("s1", "sale", "fail", SALE_DOC, nullptr, "later");
    Records all = rows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["status"], "ok");
    EXPECT_EQ(all[1]["status"], "fail");
    // A failure of a sale that the register already holds is not an unsent receipt.
    EXPECT_TRUE(journal.pending().empty());
    // Kinds are separate: the refund of the same id waits on its own.
    journal.log("s1", "refund", "fail", SALE_DOC, nullptr, "x");
    ASSERT_EQ(journal.pending().size(), 1u);
    EXPECT_EQ(journal.pending()[0]["kind"], "refund");
}

TEST_F(Journal, DiscardRemovesOnlyUnsentRecordsAndKeepsThemAsTraces) {
    journal.log("a", "sale", "fail", SALE_DOC, nullptr, "x");
    journal.log("b", "sale", "fail", SALE_DOC, nullptr, "x");
    journal.log("c", "sale", "ok", SALE_DOC, ACCEPTED);
    at(11, 0, 0);
    // Ids follow the order of the log calls: 1 and 2 are unsent, 3 is accepted and 99 does not
    // exist. The result counts the records actually changed, which is 2.
    EXPECT_EQ(journal.discard({1, 2, 3, 99}, "silindi — admin"), 2);
    Records all = rows();
    ASSERT_EQ(all.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(all[i]["status"], "del");
        EXPECT_EQ(all[i]["error"], "silindi — admin");
        EXPECT_EQ(all[i]["updated_at"], "2026-03-14T11:00:00");
    }
    EXPECT_EQ(all[2]["status"], "ok");
    EXPECT_TRUE(journal.pending().empty());
    // A removed record is no longer unsent, so removing it twice changes nothing.
    EXPECT_EQ(journal.discard({1}), 0);

    // "del" closes a record just as "ok" does: the new failure gets id 4 and starts again at one
    // try.
    journal.log("a", "sale", "fail", SALE_DOC, nullptr, "again");
    EXPECT_EQ(rows().size(), 4u);
    ASSERT_EQ(journal.pending().size(), 1u);
    EXPECT_EQ(journal.pending()[0]["id"], 4);
    EXPECT_EQ(journal.pending()[0]["tries"], 1);
}

// A gift must never reach the register, and neither must the sale that remains after part of it is
// returned.
TEST_F(Journal, GiftSaleAndTheGoodsLeftFromItStayOffTheRegister) {
    journal.log("g", "sale", "fail", SALE_DOC, nullptr, "x", "", 5);
    // Takes over the open failed record instead of adding one, which is why tries becomes 2 and
    // nothing is left pending.
    journal.mark_skip("g", 5);
    Record gift = only_row();
    EXPECT_EQ(gift["status"], "skip");
    EXPECT_EQ(gift["tries"], 2);
    EXPECT_TRUE(journal.pending().empty());
    EXPECT_TRUE(journal.skipped("g"));
    EXPECT_FALSE(journal.skipped("other"));

    // The link inherits "skip" from its parent. parent_of still finds nothing for it, because
    // there is no accepted receipt that a refund could refer to.
    journal.link("g2", "g");
    ASSERT_EQ(rows().size(), 2u);
    Record link = rows()[1];
    EXPECT_EQ(link["kind"], "link");
    EXPECT_EQ(link["status"], "skip");
    EXPECT_EQ(link["parent_sale_id"], "g");
    EXPECT_TRUE(journal.skipped("g2"));
    EXPECT_FALSE(journal.parent_of("g2"));
}

TEST_F(Journal, LinksAlongPartialReturnsCarryTheFirstReceiptsIds) {
    journal.log("s1", "sale", "ok", SALE_DOC, ACCEPTED, "", "", 12.5);
    journal.link("s2", "s1");
    // The parent s2 has no receipt of its own, only a link, so the ids must be copied from that
    // link. However long the chain, the first receipt is then found in one step.
    journal.link("s3", "s2");
    for (const char* id : {"s2", "s3"}) {
        auto p = journal.parent_of(id);
        ASSERT_TRUE(p) << id;
        EXPECT_EQ((*p)["kind"], "link");
        EXPECT_EQ((*p)["status"], "ok");
        EXPECT_EQ((*p)["long_id"], "LNG-1");
        EXPECT_EQ((*p)["short_id"], "SH1");
        EXPECT_EQ((*p)["doc_number"], "77");
        // The link carries no amount; the 12.50 stays on the sale's own record.
        EXPECT_EQ((*p)["total"], 0.0);
    }
    // The parent is the sale directly before it, not the start of the chain.
    EXPECT_EQ((*journal.parent_of("s3"))["parent_sale_id"], "s2");
    // Without a kind a link counts as the sale's document; as a "sale" it does not.
    EXPECT_TRUE(journal.doc_of("s2"));
    EXPECT_FALSE(journal.doc_of("s2", "sale"));
}

// A link without receipt ids would make a later refund refer to nothing. Failed, removed and
// unknown parents are all tried, and the two records at the end are the parents themselves.
TEST_F(Journal, LinkFromAParentWithoutAcceptedDocumentWritesNothing) {
    journal.log("failed", "sale", "fail", SALE_DOC, nullptr, "x");
    journal.log("removed", "sale", "fail", SALE_DOC, nullptr, "x");
    // Id 2 is the "removed" sale, the second one logged.
    journal.discard({2});
    for (const char* parent : {"failed", "removed", "never-sent"}) {
        journal.link(std::string("n-") + parent, parent);
        EXPECT_FALSE(journal.parent_of(std::string("n-") + parent)) << parent;
    }
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(Journal, RecentGivesTheNewestFirstUpToItsLimit) {
    EXPECT_TRUE(journal.recent().empty());
    // 35 records exceed the default limit of 30, so the last check can tell a limit from a full
    // listing.
    for (int i = 1; i <= 35; ++i) journal.log("s" + std::to_string(i), "sale", "ok");
    struct Case {
        int limit;
        size_t count;
    };
    for (Case c : {Case{30, 30}, Case{25, 25}, Case{50, 35}, Case{1, 1}}) {
        Records r = journal.recent(c.limit);
        ASSERT_EQ(r.size(), c.count) << c.limit;
        EXPECT_EQ(r.front()["sale_id"], "s35");
        // The oldest record returned follows from the count: 30 records end at s6, and a limit of
        // 50 returns all 35 and ends at s1.
        EXPECT_EQ(r.back()["sale_id"], "s" + std::to_string(35 - c.count + 1));
    }
    EXPECT_EQ(journal.recent().size(), 30u);
}

TEST_F(Journal, AzerbaijaniLettersAreStoredAsThemselves) {
    journal.log("s1", "sale", "fail", {{"itemName", "Çörək \"ağ\""}}, nullptr, "x");
    const std::string stored = only_row()["params"];
    EXPECT_NE(stored.find("Çörək"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("\\u"), std::string::npos) << stored;
}

// Opening the folder a second time must find the existing table and not recreate it, or a restart
// would lose the unsent receipts.
TEST_F(Journal, MakingItAgainKeepsTheRecords) {
    journal.log("s1", "sale", "fail", SALE_DOC, nullptr, "x");
    FiscalJournal again(dir.path());
    EXPECT_EQ(again.pending().size(), 1u);
}

TEST_F(Journal, AFolderThatCannotHoldTheFileIsRefused) {
    // A path below a plain file can't be created whatever rights the user has, so the failure does
    // not depend on permissions.
    const std::string file = dir.path() + "/plain-file";
    std::ofstream(file) << "x";
    EXPECT_ANY_THROW(FiscalJournal(file + "/inside"));
}

// A document handed to the register is on record before it goes, so that an accepted one
// is never without its record, and one whose answer was lost is not sent again blindly.
TEST_F(Journal, DocumentIsOnRecordBeforeItGoesToTheRegister) {
    journal.begin_send("s1", "sale", SALE_DOC, "", 12.5);
    Record handed = only_row();
    EXPECT_EQ(handed["status"], "unknown");
    EXPECT_EQ(handed["tries"], 1);
    EXPECT_EQ(Record::parse(handed["params"].get<std::string>()), SALE_DOC);
    EXPECT_EQ(journal.pending().size(), 1u) << "a lost answer waits for the operator";

    // begin_send already counted this attempt, so the answer leaves tries at 1. A log call with no
    // begin_send before it counts the attempt itself, as the failed sale above shows.
    journal.log("s1", "sale", "ok", SALE_DOC, ACCEPTED, "", "", 12.5);
    EXPECT_EQ(only_row()["status"], "ok");
    EXPECT_EQ(only_row()["tries"], 1) << "the answer completes the attempt it belongs to";
    EXPECT_TRUE(journal.pending().empty());
}

// Walks one record through three attempts. Sending raises tries and sets "unknown"; the answer
// changes only the status, even when the answer is itself "unknown".
TEST_F(Journal, AttemptsAreCountedOnceEachWithTheAnswerWrittenAhead) {
    struct Step {
        const char* what;  // "send": handed over; else the status of the answer
        int tries;
        const char* status;
    };
    const Step steps[] = {{"send", 1, "unknown"},    {"fail", 1, "fail"},    {"send", 2, "unknown"},
                          {"unknown", 2, "unknown"}, {"send", 3, "unknown"}, {"ok", 3, "ok"}};
    for (const Step& s : steps) {
        // The text serves two purposes: "send" selects begin_send, and any other value is passed
        // on as the status to log.
        if (std::string(s.what) == "send")
            journal.begin_send("s1", "sale", SALE_DOC);
        else
            journal.log("s1", "sale", s.what, nullptr,
                        std::string(s.what) == "ok" ? ACCEPTED : Record(), "e");
        Record r = only_row();
        EXPECT_EQ(r["tries"], s.tries) << s.what;
        EXPECT_EQ(r["status"], s.status) << s.what;
    }
}

// A document whose answer was lost counts as unsent here, otherwise the operator could never clear
// it from the list.
TEST_F(Journal, UnknownRecordsCanBeRemovedByTheOperator) {
    journal.begin_send("s1", "sale", SALE_DOC);
    EXPECT_EQ(journal.discard({1}, "silindi — admin"), 1);
    EXPECT_EQ(only_row()["status"], "del");
    EXPECT_TRUE(journal.pending().empty());
}

// Four threads with 20 calls each must give exactly 80 tries. An update lost between reading and
// writing would give fewer, and two threads both finding no open record would leave a second one.
TEST_F(Journal, WritesFromSeveralThreadsKeepOneOpenRecord) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) journal.log("s1", "sale", "fail", SALE_DOC, nullptr, "x");
        });
    // Waits for the workers before reading, and before the vector of threads is destroyed.
    for (auto& w : workers) w.join();
    EXPECT_EQ(only_row()["tries"], 80);
}

TEST_F(Journal, AJournalMadeBeforeWaitingRefundsKeepsItsRecordsAndGainsTheBasisColumn) {
    testing::TempFolder old_dir;
    {
        // The block closes this connection before the journal opens the same file.
        Database db((std::filesystem::path(old_dir.path()) / "fiscal.db").string());
        // The older table with its fifteen columns, lacking only refund_basis.
        db.exec(
            "CREATE TABLE docs (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id TEXT NOT NULL, "
            "kind TEXT NOT NULL, status TEXT NOT NULL, long_id TEXT, short_id TEXT, "
            "doc_number TEXT, parent_sale_id TEXT, params TEXT, response TEXT, error TEXT, "
            "tries INTEGER DEFAULT 1, total REAL DEFAULT 0, created_at TEXT, updated_at TEXT)");
        db.run(
            "INSERT INTO docs (sale_id, kind, status, params, error, tries, total) VALUES "
            "('s1', 'sale', 'fail', '{\"sum\":12.5}', 'Şəbəkə yoxdur', 3, 12.5)");
    }
    // The first opening adds the column. The second must notice that it is there, since adding the
    // same column twice is an SQL error.
    FiscalJournal opened(old_dir.path());
    FiscalJournal again(old_dir.path());  // the column is added once
    const Records unsent = again.pending();
    ASSERT_EQ(unsent.size(), 1u);
    // Compared as text: the upgrade may not rewrite the stored document.
    EXPECT_EQ(unsent[0]["params"], "{\"sum\":12.5}");
    EXPECT_EQ(unsent[0]["tries"], 3);
    EXPECT_EQ(unsent[0]["error"], "Şəbəkə yoxdur");
    EXPECT_TRUE(unsent[0].contains("refund_basis"));
    EXPECT_TRUE(unsent[0]["refund_basis"].is_null());
}

// hold_refund reports the state of the sale and writes a record only for Unsent. With None there
// is no receipt to refund, and with Accepted the refund can be sent at once, so neither has
// anything to wait for.
TEST_F(Journal, ARefundWaitsOnlyForASaleWhoseDocumentIsUnsent) {
    const Record basis = {{"items", Record::array()}, {"cashier", "Gülnarə"}};
    const char* note = "satış gözlənilir";
    EXPECT_EQ(journal.hold_refund("none-r", "none", basis, note, 5), ParentState::None);
    journal.mark_skip("gift");
    EXPECT_EQ(journal.hold_refund("gift-r", "gift", basis, note, 5), ParentState::None);
    journal.log("gone", "sale", "fail", SALE_DOC);
    // The gift took id 1, so this removes the sale "gone".
    ASSERT_EQ(journal.discard({2}), 1);
    EXPECT_EQ(journal.hold_refund("gone-r", "gone", basis, note, 5), ParentState::None);
    journal.log("done", "sale", "ok", SALE_DOC, ACCEPTED);
    EXPECT_EQ(journal.hold_refund("done-r", "done", basis, note, 5), ParentState::Accepted);
    EXPECT_EQ(rows().size(), 3u) << "none of these refunds is journalled";

    journal.begin_send("lost", "sale", SALE_DOC);  // its fate unknown
    EXPECT_EQ(journal.hold_refund("lost-r", "lost", basis, note, 7.5), ParentState::Unsent);
    // A repeated request finds the waiting refund and adds no second one, which would otherwise
    // refund the goods twice.
    EXPECT_EQ(journal.hold_refund("lost-r", "lost", basis, note, 7.5), ParentState::Unsent);
    const Records unsent = journal.pending();
    ASSERT_EQ(unsent.size(), 2u) << "the refund waits once";
    const Record& waiting = unsent[1];
    EXPECT_EQ(waiting["sale_id"], "lost-r");
    EXPECT_EQ(waiting["kind"], "refund");
    EXPECT_EQ(waiting["status"], "fail");
    EXPECT_EQ(waiting["parent_sale_id"], "lost");
    // No register document exists yet, so params stay null and tries is 0. What the refund will be
    // built from is kept in refund_basis.
    EXPECT_TRUE(waiting["params"].is_null());
    EXPECT_EQ(waiting["tries"], 0);
    EXPECT_EQ(waiting["total"], 7.5);
    EXPECT_EQ(waiting["error"], note);
    EXPECT_EQ(Record::parse(text_of(waiting["refund_basis"])), basis);
    EXPECT_TRUE(journal.unsent("lost-r", "refund"));
    EXPECT_TRUE(journal.unsent("lost", "sale"));
    EXPECT_FALSE(journal.unsent("done", "sale"));
}

// A refund sent before its sale would find no accepted receipt to refer to. Ids alone can't give
// the right order, because a sale journalled again may be younger than its refund.
TEST_F(Journal, AResendOfAllTakesEverySaleBeforeTheRefunds) {
    journal.log("s1", "sale", "fail", SALE_DOC);
    ASSERT_EQ(journal.hold_refund("s1-r", "s1", Record::object(), "gözləyir", 1),
              ParentState::Unsent);
    // The sale's record removed and its document written again: now younger than its refund.
    journal.discard({1});
    journal.log("s1", "sale", "fail", SALE_DOC);
    journal.log("r0", "refund", "fail", SALE_DOC);
    journal.log("s2", "sale", "fail", SALE_DOC);
    // The ids are 2, 3, 4 and 5, as the removed record had 1. pending keeps that order, while
    // resend_order puts the sales 3 and 5 ahead of the refunds 2 and 4.
    EXPECT_EQ(sale_ids(journal.pending()), (std::vector<std::string>{"s1-r", "s1", "r0", "s2"}));
    EXPECT_EQ(sale_ids(journal.resend_order()),
              (std::vector<std::string>{"s1", "s2", "s1-r", "r0"}));
}

}  // namespace
}  // namespace varokan::fiscal
