/*
 * Checks the price sync and the goods transfers between a centre and a branch that are linked
 * through a live relay. A sync publishes the centre's changes and brings the branch its prices and
 * incoming transfers; the sender learns of a rejection at its own next sync. Messages that got no
 * answer wait in a queue in the store's metadata until a later sync. Control requests make the
 * relay alter, refuse or swallow messages, and the stages of a sync are also called one by one to
 * change the store between them.
 */
#include <gtest/gtest.h>

#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "net/filial/sync_cycle.h"
#include "net/filial/transfers.h"
#include "tests/filial/relay_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

using namespace filial;

// Gives a null record when no product has the name, so comparing with Record() proves that nothing
// was created.
Record product_named(DataStore& st, const std::string& name) {
    for (const Record& p : *st.products())
        if (p["name"] == name) return p;
    return nullptr;
}

class SyncTest : public RelayTest {
  protected:
    void SetUp() override {
        RelayTest::SetUp();
        link_both();
    }
    // EXPECT rather than ASSERT, since the function must return the report; a failed sync is still
    // recorded with its full text.
    Record sync_of(Shop& s) {
        const Record r = sync(*s.store, "Admin");
        EXPECT_EQ(r["ok"], true) << r.dump();
        return r;
    }
};

TEST_F(SyncTest, CentrePriceReachesTheBranch) {
    const std::string tea = centre->add("Çay", 3, 50, "111");
    sync_of(*centre);
    const Record first = sync_of(*branch);
    // The pair counts changed products first and new ones second: the new tea gives 0, 1 and its
    // later price change gives 1, 0.
    EXPECT_EQ(first["applied"], Record::array({0, 1}));
    EXPECT_EQ(product_named(*branch->store, "Çay")["price"], 3.0);
    EXPECT_EQ(product_named(*branch->store, "Çay")["stock"], 0.0);  // stock stays each shop's own
    centre->store->update_product(tea, Record{{"price", 4.5}});
    sync_of(*centre);
    EXPECT_EQ(sync_of(*branch)["applied"], Record::array({1, 0}));
    EXPECT_EQ(product_named(*branch->store, "Çay")["price"], 4.5);
    const Record b = cfg(*branch->store), c = cfg(*centre->store);
    // The centre has published twice, first the product and then the price, so both shops stand at
    // 2.
    EXPECT_EQ(b["cat_seq"], 2);
    EXPECT_EQ(c["cat_seq"], 2);  // not receiving: moved to the newest position
    EXPECT_EQ(b["names"].size(), 2u);
    EXPECT_FALSE(text_of(b["last_sync"]).empty());
    // Nothing new: the centre publishes nothing again.
    sync_of(*centre);
    EXPECT_EQ(sync_of(*branch)["applied"], Record::array({0, 0}));
}

TEST_F(SyncTest, PricesChangedOnTheRelayAreNotTaken) {
    centre->add("Çay", 3, 50, "111");
    sync_of(*centre);
    relay->control(Record{{"action", "tamper_cat"}});
    const Record r = sync_of(*branch);
    EXPECT_EQ(r["applied"], Record::array({0, 0}));
    // The altered change is dropped and counted, but does not fail the sync: sync_of still expects
    // ok.
    EXPECT_EQ(r["dropped"], 1);
    EXPECT_EQ(product_named(*branch->store, "Çay"), Record());
}

// With batches of 500, 1001 is the smallest number that needs a third batch, so this covers both
// full batches and a last one of a single product.
TEST_F(SyncTest, ThousandAndOneChangesArriveWhole) {
    centre->store->_bulk = true;
    centre->store->conn().transaction([&] {
        for (int i = 0; i < 1001; ++i) centre->add("Mal " + std::to_string(i), i + 1, 1, "B" + std::to_string(i));
    });
    centre->store->_bulk = false;
    centre->store->reload_products();
    sync_of(*centre);
    EXPECT_EQ(relay->control(Record{{"action", "counts"}})["counts"]["br_cat_put"], 3);  // 500, 500, 1
    EXPECT_EQ(sync_of(*branch)["applied"], Record::array({0, 1001}));
    EXPECT_EQ(branch->store->products()->size(), 1001u);
}

TEST_F(SyncTest, RefusedBatchKeepsTheSnapshotAndIsPublishedAgain) {
    centre->store->_bulk = true;
    centre->store->conn().transaction([&] {
        for (int i = 0; i < 1001; ++i) centre->add("Mal " + std::to_string(i), i + 1, 1, "B" + std::to_string(i));
    });
    centre->store->_bulk = false;
    centre->store->reload_products();
    // Only the second batch is refused: the first has already reached the relay when publishing
    // stops.
    relay->control(Record{{"action", "refuse"}, {"of", "br_cat_put"}, {"nth", 2}});
    // Counted just before the sync, so the difference in br_pull belongs to this sync alone.
    const Record before = relay->control(Record{{"action", "counts"}})["counts"];
    sync_of(*centre);
    const Record after = relay->control(Record{{"action", "counts"}})["counts"];
    EXPECT_EQ(after["br_cat_put"], 2);  // the third batch was not sent
    EXPECT_EQ(number_of(after["br_pull"]) - number_of(before["br_pull"]), 1);  // the pull still ran
    // The snapshot is still empty after a partly published list; storing it here would make the
    // next sync skip the 501 products that never arrived.
    EXPECT_EQ(text_of(centre->store->get_meta(CAT_SNAP_KEY, "")), "");
    sync_of(*centre);  // all 1001 again, against the old snapshot
    // Two attempts in the first sync and three in the second make 5.
    EXPECT_EQ(relay->control(Record{{"action", "counts"}})["counts"]["br_cat_put"], 5);
    EXPECT_FALSE(text_of(centre->store->get_meta(CAT_SNAP_KEY, "")).empty());
    // The relay now holds 500 + 1001 = 1501 entries, yet the branch counts 1001 new products and
    // no changed ones.
    EXPECT_EQ(sync_of(*branch)["applied"], Record::array({0, 1001}));  // the repeats write nothing
}

TEST_F(SyncTest, UnreadableQueueCountsAsEmptyAndTheQueueKeepsItsNewest) {
    branch->store->set_meta(QUEUE_KEY, "{not json");
    sync_of(*branch);
    EXPECT_EQ(text_of(branch->store->get_meta(QUEUE_KEY, "")), "[]");
    // Refs 0 to 200 are one more than the queue keeps, so the oldest, 0, is pushed out and 1 is at
    // the front.
    for (int i = 0; i < 201; ++i) _queue(*branch->store, "tr_ack", Record{{"ref", std::to_string(i)}});
    const Records q = read_queue(*branch->store);
    ASSERT_EQ(q.size(), QUEUE_KEEP);
    EXPECT_EQ(q.front()["d"]["ref"], "1");
}

// sync_net gets the prepared record and not the store, so the shop can leave the network while it
// runs. sync_finish has to look at the membership again and must not bring back anything of the
// network that was left.
TEST_F(SyncTest, NetworkLeftDuringTheNetworkStage) {
    const std::optional<Record> prep = sync_prepare(*branch->store);
    ASSERT_TRUE(prep);
    const Record p = sync_net(*prep);
    leave(*branch->store);
    EXPECT_EQ(sync_finish(*branch->store, *prep, p, "Admin")["error"], "off");
    EXPECT_EQ(text_of(branch->store->get_meta(QUEUE_KEY, "")), "[]");
}

// sync_finish may take out of the queue only what sync_prepare saw. Writing back the earlier,
// empty queue would lose the answer given in the meantime.
TEST_F(SyncTest, EntryQueuedDuringTheNetworkStageIsKept) {
    const std::optional<Record> prep = sync_prepare(*branch->store);
    ASSERT_TRUE(prep);
    const Record p = sync_net(*prep);
    _queue(*branch->store, "tr_ack", Record{{"ref", "0123456789ab"}, {"status", "accepted"}, {"user", "Kassir"}});
    ASSERT_EQ(sync_finish(*branch->store, *prep, p, "Admin")["ok"], true);
    const Records q = read_queue(*branch->store);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["d"]["ref"], "0123456789ab");
}

TEST_F(SyncTest, FlushKeepsOnlyWhatTheRelayDidNotReceive) {
    const Record c = cfg(*branch->store);
    _queue(*branch->store, "tr_ack", Record{{"ref", "0123456789ab"}, {"status", "accepted"}});
    _queue(*branch->store, "other", Record{{"ref", "x"}});
    relay->stop();
    _flush_queue(*branch->store, c);
    Records q = read_queue(*branch->store);
    ASSERT_EQ(q.size(), 1u);  // unreachable: kept; an unknown kind: dropped
    EXPECT_EQ(q[0]["k"], "tr_ack");
    // start() also writes the new port into the relay settings, so the same c serves for both
    // flushes.
    relay->start();  // a relay that answers, with a refusal: nothing is owed any more
    _flush_queue(*branch->store, c);
    EXPECT_TRUE(read_queue(*branch->store).empty());
}

// The centre holds 10 of the tea and has not published it, so the branch has no such product until
// it accepts a transfer.
class TransferTest : public SyncTest {
  protected:
    void SetUp() override {
        SyncTest::SetUp();
        tea = centre->add("Çay", 3, 10, "111");
        to = text_of(cfg(*branch->store)["bid"]);
    }
    Record items(double q) const { return Record::array({Record{{"product_id", tea}, {"quantity", q}}}); }
    double centre_stock() { return stock_of(*centre->store, tea); }
    // Each call runs a whole sync of the branch, so it shows what is still waiting at that moment.
    Record incoming() {
        const Record r = sync_of(*branch);
        return r["incoming"];
    }
    // The condition goes into the SQL text as it stands, so string values in it need their own
    // quotes.
    int64_t docs(Shop& s, const std::string& cond) { return count_rows(*s.store, "stock_docs WHERE " + cond); }
    std::string tea, to;
};

// Stock leaves the centre on sending, 10 - 4 = 6, and reaches the branch only on acceptance. A
// repeated accept returns the first document's id, so the branch has 4 and not 8.
TEST_F(TransferTest, SentAndAcceptedMovesTheGoodsOnce) {
    const Record doc = transfer_send(*centre->store, to, "Nərimanov", items(4), "Rəf üçün", "Admin");
    EXPECT_FALSE(doc.contains("queued"));
    EXPECT_EQ(centre_stock(), 6.0);
    const Record in = incoming();
    ASSERT_EQ(in.size(), 1u);
    const Record t = in[0];
    const std::string id = transfer_accept(*branch->store, t, "Mərkəz", "Kassir");
    EXPECT_EQ(transfer_accept(*branch->store, t, "Mərkəz", "Kassir"), id);
    const Record got = product_named(*branch->store, "Çay");
    EXPECT_EQ(got["stock"], 4.0);
    // Both documents carry the ref at the end of the note, which ties the two shops' bookings to
    // one transfer.
    const std::string note = "Rəf üçün [#" + text_of(t["ref"]) + "]";
    EXPECT_EQ(docs(*centre, "kind = 'transfer_out' AND note = '" + note + "'"), 1);
    EXPECT_EQ(docs(*branch, "kind = 'transfer_in' AND note = '" + note + "'"), 1);
    EXPECT_EQ(incoming().size(), 0u);
    EXPECT_EQ(centre_stock(), 6.0);
    // Accepted goods cannot be rejected afterwards (another computer, a stale list).
    try {
        transfer_reject(*branch->store, t, "", "Kassir");
        ADD_FAILURE() << "rejected after booking";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bu köçürmə artıq qəbul edilib — rədd etmək olmaz");
    }
    // The acceptance must not be taken for a return: the centre stays at 6.
    sync_of(*centre);
    EXPECT_EQ(centre_stock(), 6.0);
}

TEST_F(TransferTest, RejectedGoodsReturnToTheSenderOnce) {
    transfer_send(*centre->store, to, "Nərimanov", items(4), "", "Admin");
    const Record t = incoming()[0];
    transfer_reject(*branch->store, t, "", "Kassir");
    EXPECT_EQ(product_named(*branch->store, "Çay"), Record());
    // The goods come back only when the centre syncs: 6 + 4 = 10. The second sync below must not
    // add them again and reach 14.
    sync_of(*centre);
    EXPECT_EQ(centre_stock(), 10.0);
    EXPECT_EQ(docs(*centre, "kind = 'transfer_out' AND status = 'cancelled' AND cancelled_by = 'Admin (filial rədd etdi)'"), 1);
    sync_of(*centre);
    EXPECT_EQ(centre_stock(), 10.0);
}

// The relay alone says "rejected", while the branch never answered. The centre has to keep 6 and
// leave its document completed, or the goods would be counted in both shops once the branch
// accepts.
TEST_F(TransferTest, ForgedRejectionReturnsNothing) {
    const Record doc = transfer_send(*centre->store, to, "Nərimanov", items(4), "", "Admin");
    relay->control(Record{{"action", "forge_status"}, {"ref", incoming()[0]["ref"]}, {"status", "rejected"}});
    sync_of(*centre);
    EXPECT_EQ(centre_stock(), 6.0);
    EXPECT_EQ(docs(*centre, "status = 'completed' AND kind = 'transfer_out'"), 1);
}

TEST_F(TransferTest, ChangedLinesAreNotBooked) {
    transfer_send(*centre->store, to, "Nərimanov", items(4), "", "Admin");
    Record t = incoming()[0];
    // The lines no longer match what the centre sent, so accept must throw before it creates the
    // product or books 40 in place of 4.
    t["lines"][0]["quantity"] = 40;
    EXPECT_THROW(transfer_accept(*branch->store, t, "Mərkəz"), std::runtime_error);
    EXPECT_EQ(product_named(*branch->store, "Çay"), Record());
}

// The relay receives the transfer but its answer is lost, so the centre cannot tell whether it
// arrived. It keeps the goods booked out and queues the message; the repeat carries the same ref,
// so the branch sees one transfer and not two.
TEST_F(TransferTest, AnswerLostAfterSendingIsResentUnderTheSameRef) {
    relay->control(Record{{"action", "swallow"}, {"of", "br_tr_new"}});
    const Record doc = transfer_send(*centre->store, to, "Nərimanov", items(4), "", "Admin");
    EXPECT_EQ(doc["queued"], true);
    EXPECT_EQ(centre_stock(), 6.0);
    EXPECT_EQ(docs(*centre, "status = 'completed' AND kind = 'transfer_out'"), 1);
    ASSERT_EQ(read_queue(*centre->store).size(), 1u);
    sync_of(*centre);
    EXPECT_TRUE(read_queue(*centre->store).empty());
    const Record in = incoming();
    ASSERT_EQ(in.size(), 1u);
    transfer_accept(*branch->store, in[0], "Mərkəz");
    EXPECT_EQ(product_named(*branch->store, "Çay")["stock"], 4.0);
    EXPECT_EQ(centre_stock(), 6.0);
}

// An unreachable relay is handled like a lost answer: the document stands, the stock stays at 6,
// and the queued entry already has the ref it will be sent under.
TEST_F(TransferTest, RelayGoneWhileSendingKeepsTheDocumentForTheQueue) {
    relay->stop();
    const Record doc = transfer_send(*centre->store, to, "Nərimanov", items(4), "", "Admin");
    EXPECT_EQ(doc["queued"], true);
    EXPECT_EQ(centre_stock(), 6.0);
    const Records q = read_queue(*centre->store);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["k"], "tr_new");
    EXPECT_TRUE(valid_ref(text_of(q[0]["d"]["ref"])));
}

// A clear refusal, unlike silence, means that the transfer does not exist on the relay, so the
// document is cancelled and the 4 return to stock.
TEST_F(TransferTest, DefiniteRefusalCancelsTheDocument) {
    try {
        transfer_send(*centre->store, "b999", "Yox", items(4), "", "Admin");
        ADD_FAILURE() << "sent to an unknown branch";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bu filial şəbəkədə tapılmadı — göndərmə ləğv edildi, stok əvvəlki kimidir.");
    }
    EXPECT_EQ(centre_stock(), 10.0);
    EXPECT_EQ(docs(*centre, "status = 'cancelled' AND cancelled_by = 'Admin'"), 1);
    // 15 is more than the 10 in stock, so this fails before a document is made; the one counted
    // below is the cancelled one.
    EXPECT_THROW(transfer_send(*centre->store, to, "Nərimanov", items(15), "", "Admin"), std::exception);
    EXPECT_EQ(docs(*centre, "kind = 'transfer_out'"), 1);
}

TEST_F(TransferTest, OutgoingDocumentLookupTakesOnlyTransferRefs) {
    const Record doc = transfer_send(*centre->store, to, "Nərimanov", items(1), "", "Admin");
    const std::string ref = text_of(incoming()[0]["ref"]);
    EXPECT_EQ(_out_doc(*centre->store, ref).first, doc["id"]);
    // "%" and "_" are wildcards in SQL LIKE and could match the real document made above. The
    // shortened ref and the one in capitals must find nothing either.
    for (const std::string bad : {std::string("%"), std::string("_"), ref.substr(0, 11) + "%", std::string(""),
                                  ref.substr(0, 6), std::string("ABCDEF123456")}) {
        EXPECT_TRUE(_out_doc(*centre->store, bad).first.is_null()) << bad;
    }
}

}  // namespace
}  // namespace varokan::testing
