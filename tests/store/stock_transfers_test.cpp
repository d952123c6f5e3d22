// Goods moved between two shops: the sender's transfer-out, the receiver's transfer-in with
// averaged costs, a reference booked once, and a whole transfer between two store files
// whose replies are lost on the way.
#include <gtest/gtest.h>

#include <stdexcept>

#include "store/data_store.h"
#include "store/dispatch.h"
#include "store/money.h"
#include "store/stock_transfers.h"
#include "store/transfer_delivery.h"
#include "tests/store/callers.h"
#include "tests/store/stock_fixture.h"

namespace varokan::testing {
namespace {

// Moves goods between shops with transfer_out, transfer_in and deliver_transfer, first inside a
// single store and then between two store files. The reference ties the two halves together: it is
// written into the note as a [#ref] marker, and transfer_in looks for it before booking, so a
// repeated delivery answers with the same document. LossyPeer stands between the shops and drops
// calls or replies on request. TwoShops::send follows the order the code needs: the sender posts
// first, then delivers, and takes its document back only when the receiver definitely has not
// booked it.
Record sent_item(const std::string& pid, const Record& quantity) {
    return Record{{"product_id", pid}, {"quantity", quantity}};
}

// Describes goods by name and barcode and carries no product id, because the ids of one shop mean
// nothing in the other.
Record received_line(const std::string& name, const Record& quantity, const Record& cost,
                  const std::string& barcode = "") {
    return Record{{"name", name}, {"barcode", barcode}, {"quantity", quantity}, {"cost", cost}};
}

class TransferTest : public StockFixture {
  protected:
    // Counts completed documents only, so a cancelled transfer does not hide a missing or doubled
    // one.
    int64_t docs(const std::string& kind) {
        return count("stock_docs WHERE kind = ? AND status = 'completed'", {kind});
    }
    Records lines_of(const std::string& id) { return store->get_stock_doc(id)["items"]; }
};

TEST_F(TransferTest, GoodsLeaveAtTheirCostWithSnapshotsForTheOtherShop) {
    const std::string milk = goods("Süd", 5, 1.23456);
    const std::string salt = goods("Duz", 12.5, 0.4);
    // Milk goes out to the last unit. The salt quantity is text with a fourth decimal and is taken
    // as 2.
    const Record sent = store->transfer_out(Record::array({sent_item(milk, 5), sent_item(salt, "2.0004")}),
                                            "Filial 2", "a1b2c3d4e5f6");
    const Record doc = store->get_stock_doc(sent["id"]);
    EXPECT_EQ(doc["kind"], "transfer_out");
    EXPECT_EQ(doc["supplier"], "→ Filial 2");
    EXPECT_EQ(doc["note"], "[#a1b2c3d4e5f6]") << "an empty note is the marker alone";
    EXPECT_EQ(sent["doc_no"], doc["doc_no"]);
    EXPECT_DOUBLE_EQ(number_of(sent["total"]), 6.97) << "5 × 1.2346 + 2 × 0.4";
    const Record& lines = sent["lines"];
    ASSERT_EQ(lines.size(), 2u);
    // The sender's id must not travel; the receiver finds the product by what the line says about
    // it.
    EXPECT_FALSE(lines[0].contains("product_id"));
    EXPECT_EQ(lines[0]["name"], "Süd");
    // The unit cost is rounded to four decimals before it is sent, so both shops can reckon with
    // the same figure.
    EXPECT_DOUBLE_EQ(number_of(lines[0]["cost"]), 1.2346);
    EXPECT_DOUBLE_EQ(number_of(lines[1]["quantity"]), 2);
    EXPECT_DOUBLE_EQ(column(milk), 0);
    EXPECT_DOUBLE_EQ(column(salt), 10.5);
    // The stock before the transfer, 12.5, while the product itself now shows 10.5.
    EXPECT_DOUBLE_EQ(number_of(lines_of(sent["id"])[1]["old_stock"]), 12.5);

    // The typed number and the note are trimmed, and the marker is put after the note's text.
    const Record noted = store->transfer_out(Record::array({sent_item(salt, 1)}), "Filial 2", "ref2", " 77 ",
                                             "  Təcili ");
    EXPECT_EQ(store->get_stock_doc(noted["id"])["note"], "Təcili [#ref2]");
    EXPECT_EQ(noted["doc_no"], "77");
}

TEST_F(TransferTest, ARefusedTransferOutWritesNothing) {
    const std::string milk = goods("Süd", 5, 1);
    // A negative stock together with the setting below shows that a transfer does not follow it:
    // even 1 is refused, with -2 given as the stock.
    const std::string owed = goods("Çörək", -2, 1);
    const std::string old = goods("Köhnə", 4, 1);
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old});
    store->set_meta("allow_negative_stock", "1");
    // The archived flag was written straight to the database, so the products are loaded again
    // before the cases run.
    store->reload_products();
    struct Case {
        Record items;
        Record ref;
        std::string refusal;
    };
    // The last reference would close the marker's bracket and open a second one, so the note would
    // answer to two references; hence the limited set of characters. 0.0004 rounds to 0, and 5.001
    // is just above the stock.
    const Case cases[] = {
        {Record::array(), "r1", "Sənəd boşdur"},
        {Record::array({sent_item(milk, 5.001)}), "r1", "Süd: stokda cəmi 5 ədəd var"},
        {Record::array({sent_item(milk, 0.0004)}), "r1", "Süd: say 0-dan böyük olmalıdır"},
        {Record::array({sent_item(milk, 1), sent_item(milk, 1)}), "r1", "Süd: sənəddə iki dəfə var"},
        {Record::array({sent_item(old, 1)}), "r1", "Məhsul tapılmadı: " + old},
        {Record::array({sent_item(owed, 1)}), "r1", "Çörək: stokda cəmi -2 ədəd var"},
        {Record::array({sent_item(milk, "4760001000011")}), "r1",
         "Süd: say çox böyükdür (ən çoxu 1000000000)"},
        {Record::array({sent_item(milk, "beş")}), "r1", "Süd: say rəqəmlə yazılmalıdır"},
        {Record::array({sent_item(milk, 1)}), "", "Köçürmənin istinad kodu boşdur"},
        {Record::array({sent_item(milk, 1)}), "ab] [#cd",
         "Köçürmənin istinad kodu yanlışdır: yalnız hərf, rəqəm, «-» və «_» ola bilər"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(refusal_of([&] { store->transfer_out(c.items, "Filial", c.ref); }), c.refusal);
    }
    EXPECT_EQ(count("stock_docs"), 0);
    EXPECT_DOUBLE_EQ(column(milk), 5);
}

TEST_F(TransferTest, InWarehouseModeTheShopFloorGivesFirst) {
    store->set_warehouse(true);
    // 10 in stock with 8 in the warehouse leaves 2 on the floor. A transfer of 5 takes those 2 and
    // then 3 from the warehouse, which ends at 5.
    const std::string milk = goods("Süd", 10, 1, 8);
    store->transfer_out(Record::array({sent_item(milk, 5)}), "Filial", "wh1");
    EXPECT_DOUBLE_EQ(column(milk), 5);
    EXPECT_DOUBLE_EQ(column(milk, "wh_stock"), 5);
}

TEST_F(TransferTest, ReceivedGoodsAverageTheirCostLineByLine) {
    const std::string milk = goods("Süd", 10, 2);
    const std::string owed = goods("Çörək", -3, 2);
    const std::string cheap = goods("Duz", 10, 1);
    // "süd" finds the product "Süd" whatever the case. Unlike a transfer out, the list may name
    // the same product twice, and a name the shop does not have creates a product.
    const std::string id = store->transfer_in(
        Record::array({received_line("süd", 5, 3), received_line("Süd", 5, 4), received_line("Çörək", 5, 4),
                       received_line("Duz", 10, nullptr), received_line("Yeni pendir", 2.5, 6.5, "8801")}),
        "Mərkəz", "in1", "", "Qəbul", "Anar", "anar");
    const Records lines = lines_of(id);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_DOUBLE_EQ(number_of(lines[0]["old_stock"]), 10);
    // The second milk line starts from what the first one left, 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(number_of(lines[1]["old_stock"]), 15);
    EXPECT_DOUBLE_EQ(column(milk), 20);
    // First (10 × 2 + 5 × 3) / 15 = 2.3333, then (15 × 2.3333 + 5 × 4) / 20 = 2.75.
    EXPECT_DOUBLE_EQ(column(milk, "cost"), 2.75) << "2.3333 after the first line";
    // The quantity itself is added to the true stock: -3 + 5 = 2.
    EXPECT_DOUBLE_EQ(column(owed), 2);
    // Averaging with -3 would give (-3 × 2 + 5 × 4) / 2 = 7, more than either cost, so the
    // incoming cost is taken as it is.
    EXPECT_DOUBLE_EQ(column(owed, "cost"), 4) << "a negative stock counts as none";
    // (10 × 1 + 10 × 0) / 20 = 0.5: a null cost is averaged in as 0 and does not fall back to the
    // product's own.
    EXPECT_DOUBLE_EQ(column(cheap, "cost"), 0.5) << "a line without a cost comes at 0";
    const std::string made = text_of(lines[4]["product_id"]);
    EXPECT_EQ(lines[4]["name"], "Yeni pendir");
    EXPECT_DOUBLE_EQ(column(made), 2.5);
    EXPECT_DOUBLE_EQ(column(made, "cost"), 6.5);
    const Record doc = store->get_stock_doc(id);
    EXPECT_EQ(doc["supplier"], "← Mərkəz");
    EXPECT_EQ(doc["note"], "Qəbul [#in1]");
    // Milk brings 5 × 3 + 5 × 4 = 35, bread 5 × 4 = 20, the new product 2.5 × 6.5 = 16.25, and the
    // salt without a cost adds nothing.
    EXPECT_DOUBLE_EQ(number_of(doc["total"]), money(35 + 20 + 16.25));
    // The new product must also be found through the store at once, not just in its table.
    EXPECT_TRUE(store->product_by_id(made));
}

TEST_F(TransferTest, ARefusedTransferInMakesNoProductAndMovesNoStock) {
    const std::string milk = goods("Süd", 10, 2);
    const int64_t products = count("products");
    struct Case {
        Record lines;
        std::string refusal;
    };
    // The first cases put a good line for an unknown product ahead of the bad one. If products
    // were created while the lines were still being checked, "Yeni" would stay behind after the
    // refusal. 1e400 is beyond a double's range and counts as unreadable.
    const Case cases[] = {
        {Record::array({received_line("Yeni", 1, 1), received_line("Süd", 0, 1)}),
         "Süd: say 0-dan böyük olmalıdır"},
        {Record::array({received_line("Yeni", 1, 1), received_line("Süd", 1, -2)}),
         "Süd: qiymət mənfi ola bilməz"},
        {Record::array({received_line("Yeni", 1, 1), received_line("", 1, 1, "404")}), "Malın adı yoxdur"},
        {Record::array({received_line("Yeni", 1, "1e400")}), "Yeni: «cost» rəqəmlə yazılmalıdır"},
        {Record::array(), "Sənəd boşdur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(refusal_of([&] { store->transfer_in(c.lines, "Mərkəz", "bad1"); }), c.refusal);
    }
    EXPECT_EQ(count("products"), products);
    EXPECT_EQ(count("stock_docs"), 0);
    EXPECT_DOUBLE_EQ(column(milk), 10);
    // The refused calls must leave this flag off, or the store would stay in that state for
    // whatever is called next.
    EXPECT_FALSE(store->_bulk);
}

TEST_F(TransferTest, AReferenceIsBookedOnceUntilItsDocumentIsCancelled) {
    const std::string milk = goods("Süd", 10, 2);
    const Record lines = Record::array({received_line("Süd", 5, 4), received_line("Təzə", 1, 1)});
    const std::string first = store->transfer_in(lines, "Mərkəz", "Ref-42");
    // The second call returns the first document's id and adds nothing, so a sender that got no
    // reply can simply repeat it.
    EXPECT_EQ(store->transfer_in(lines, "Mərkəz", "Ref-42"), first);
    // An empty list is otherwise refused, so this answer shows that the reference is looked up
    // before the lines are checked.
    EXPECT_EQ(store->transfer_in(Record::array(), "Mərkəz", "ref-42"), first)
        << "a booked reference is answered whatever the lines hold";
    EXPECT_DOUBLE_EQ(column(milk), 15);
    // (10 × 2 + 5 × 4) / 15 = 2.6667: the goods were averaged in once.
    EXPECT_DOUBLE_EQ(column(milk, "cost"), 2.6667);
    EXPECT_EQ(count("products WHERE name = 'Təzə'"), 1);

    // The look-up compares the marker literally, ASCII letters in any case.
    EXPECT_EQ(text_of(store->_transfer_exists("REF-42")), first);
    // Part of a reference must not match, nor may % and _ act as the wildcards they are in SQL
    // LIKE. An empty reference finds nothing.
    for (const char* other : {"Ref-4", "ef-42", "%", "Ref_42", ""})
        EXPECT_TRUE(store->_transfer_exists(other).is_null()) << other;
    EXPECT_EQ(text_of(store->transfer_booked("Ref-42")), first);
    EXPECT_TRUE(store->transfer_booked("Ref-43").is_null());

    ASSERT_TRUE(store->cancel_stock_doc(first).is_null());
    // Cancelling frees the reference, so the same goods can be booked again under a new id.
    const std::string again = store->transfer_in(lines, "Mərkəz", "Ref-42");
    EXPECT_NE(again, first);
    // Two documents now carry the reference, but only the new one is completed.
    EXPECT_EQ(docs("transfer_in"), 1);
}

TEST_F(TransferTest, OnlyAnAdministratorMovesGoodsBetweenShops) {
    const std::string milk = goods("Süd", 10, 2);
    ASSERT_TRUE(store->add_user("kassir1", "pass11", "Kassir", "Leyla").is_null());
    ASSERT_TRUE(store->add_user("mudir", "pass22", "Admin", "Kamran").is_null());
    // From here the store acts for a cashier, and the calls below must be refused by the store
    // itself, without the help of the dispatch layer.
    store->set_actor("kassir1", "Leyla");
    const Record lines = Record::array({received_line("Süd", 1, 1)});
    EXPECT_THROW(store->transfer_out(Record::array({sent_item(milk, 1)}), "Filial", "p1"), PermissionError);
    EXPECT_THROW(store->transfer_in(lines, "Mərkəz", "p1"), PermissionError);
    // Even the question whether a reference is booked is closed to a cashier.
    EXPECT_THROW(store->transfer_booked("p1"), PermissionError);
    EXPECT_THROW(store->receipt_external(lines), PermissionError);
    EXPECT_EQ(count("stock_docs"), 0);

    store->set_actor("mudir", "Kamran");
    const Record sent = store->transfer_out(Record::array({sent_item(milk, 1)}), "Filial", "p1", "", "",
                                            "Başqası", "basqasi");
    const Record doc = store->get_stock_doc(sent["id"]);
    EXPECT_EQ(doc["user"], "Kamran") << "the session's user, not a name the caller passes";
    EXPECT_EQ(doc["username"], "mudir");
}

TEST_F(TransferTest, OverTheLanOnlyAnAdministratorCallsThem) {
    for (const char* op : {"transfer_out", "transfer_in", "transfer_booked"}) {
        ASSERT_NE(find_operation(op), nullptr) << op;
        EXPECT_EQ(find_operation(op)->access, Access::Admin) << op;
    }
    // The internal look-up is not registered as an operation, so it cannot be reached over the
    // network.
    EXPECT_EQ(find_operation("_transfer_exists"), nullptr);
    const std::string milk = goods("Süd", 10, 2);
    const Record kwargs{{"lines", Record::array({received_line("Süd", 2, 3)})},
                        {"from_store", "Mərkəz"},
                        {"ref", "lan1"}};
    // No actor is set on the store yet; the refusal rests on the caller's own flag.
    EXPECT_THROW(call_operation(*store, Caller{"kassir1", false}, "transfer_in", nullptr, kwargs),
                 PermissionError);
    // Administrator rights do not open a name that is not an operation.
    EXPECT_THROW(call_operation(*store, ADMIN, "_transfer_exists", Record::array({"lan1"}), nullptr),
                 PermissionError);
    store->set_actor("admin1", "Admin");
    const Record first = call_operation(*store, ADMIN, "transfer_in", nullptr, kwargs);
    // A request repeated over the network gets the same id, and the stock below rises by 2 just
    // once.
    EXPECT_EQ(call_operation(*store, ADMIN, "transfer_in", nullptr, kwargs), first);
    EXPECT_EQ(call_operation(*store, ADMIN, "transfer_booked", nullptr, Record{{"ref", "lan1"}}), first);
    EXPECT_DOUBLE_EQ(column(milk), 12);
}

// ---- a whole transfer between two shops ----

// The receiving shop reached over a line that may lose what it carries.
class LossyPeer : public TransferPeer {
  public:
    // Wraps a StorePeer on the receiving store, so a call that gets through does real booking
    // there.
    explicit LossyPeer(DataStore& there) : peer_(there) {}
    int lose_replies = 0;     // calls that run there but whose answer is lost
    int fail_calls = 0;       // calls that never get there
    bool no_answers = false;  // the question whether it was booked gets no answer either
    int calls = 0;

    std::string transfer_in(const Record& lines, const Record& from, const Record& ref,
                            const Record& doc_no, const Record& note, const Record& user,
                            const Record& username) override {
        // Counted before a possible failure, so calls that get lost are included in the number of
        // attempts.
        ++calls;
        // With fail_calls at 2 the first two calls throw and the third would pass. A runtime_error
        // stands for a broken line, as opposed to a ValidationError, which is an answer.
        if (fail_calls-- > 0) throw std::runtime_error("Serverə qoşulmaq olmadı");
        const std::string id = peer_.transfer_in(lines, from, ref, doc_no, note, user, username);
        // Thrown after the booking is done: the goods are in the receiver's stock, but the sender
        // cannot know it. Moving this above the call would turn a lost reply into a lost request.
        if (lose_replies-- > 0) throw std::runtime_error("Cavab gəlmədi");
        return id;
    }
    Record transfer_booked(const Record& ref) override {
        if (no_answers) throw std::runtime_error("Serverə qoşulmaq olmadı");
        return peer_.transfer_booked(ref);
    }

  private:
    StorePeer peer_;
};

// Two shops, each with its own store file, milk 10 at cost 2 in the sender and milk 0 in
// the receiver.
struct TwoShops {
    TwoShops() {
        // Each shop has its own directory and file, so nothing passes between them except through
        // the peer.
        here = open_store("market", dir_here.file("varokan_market.db"));
        there = open_store("market", dir_there.file("varokan_market.db"));
        // Both shops get the same product record, which lets the receiver match the line to its
        // own milk and not create a second product.
        Record p = product("Süd");
        milk = here->add_product(p);
        here->conn().run("UPDATE products SET stock = 10, cost = 2 WHERE id = ?", {milk});
        here->reload_products();
        there->add_product(p);
    }
    // Both stores are closed while their directories still exist.
    ~TwoShops() {
        here->close();
        there->close();
    }
    // Sums by name, so a second "Süd" created by mistake in the receiver would be counted too.
    static double milk_stock(DataStore& s) {
        return s.conn().scalar("SELECT SUM(stock) FROM products WHERE name = 'Süd'");
    }
    int64_t booked() {
        return there->conn().scalar(
            "SELECT COUNT(*) FROM stock_docs WHERE kind = 'transfer_in' AND status = 'completed'");
    }
    // Sends 4 milk through `peer` as the stock documents editor does: post, deliver, and
    // cancel the own document only on a definite no.
    DeliveryResult send(TransferPeer& peer, const std::string& ref = "c0ffee123456") {
        // The goods leave the sender before anything is sent, so its stock already shows 6
        // whatever becomes of the delivery.
        const Record sent = here->transfer_out(Record::array({sent_item(milk, 4)}), "Filial", ref);
        const DeliveryResult r = deliver_transfer(peer, {sent, "Mərkəz", ref, "", "Anar", "anar"});
        // On Unknown the document stays. The receiver may have booked the goods, and cancelling
        // would put the same 4 in both shops.
        if (r.state == DeliveryState::NotBooked) {
            EXPECT_TRUE(here->cancel_stock_doc(sent["id"]).is_null());
        }
        // A delivery repeated later is still booked once.
        if (r.state == DeliveryState::Booked) {
            // Goes around the lossy line, so this repeat is sure to arrive and does not add to the
            // attempts counted by the peer.
            StorePeer direct(*there);
            EXPECT_EQ(deliver_transfer(direct, {sent, "Mərkəz", ref}).doc_id, r.doc_id);
        }
        return r;
    }
    // Members are destroyed in reverse order, so the stores declared after the directories go
    // first.
    TempDir dir_here, dir_there;
    std::unique_ptr<DataStore> here, there;
    std::string milk;
};

class TwoShopsTest : public StoreTest {};

TEST_F(TwoShopsTest, LostRepliesNeverDoubleTheGoods) {
    struct Case {
        const char* what;
        int lose_replies, fail_calls;
        bool no_answers;
        DeliveryState state;
        double here, there;  // milk stock in the two shops afterwards
        int64_t booked;      // transfer-in documents of the receiver
    };
    // When both replies are lost, both calls reached the receiver: the first booked 4, the second
    // found the reference, so its stock is 4 and not 8. The two Unknown cases look the same to the
    // sender, 6 left and no answer, although the receiver holds 4 in one and 0 in the other.
    const Case cases[] = {
        {"every reply arrives", 0, 0, false, DeliveryState::Booked, 6, 4, 1},
        {"the first reply is lost, the call is repeated", 1, 0, false, DeliveryState::Booked, 6, 4, 1},
        {"both replies are lost: the question finds it booked", 2, 0, false, DeliveryState::Booked, 6,
         4, 1},
        {"both replies are lost and the question gets no answer", 2, 0, true, DeliveryState::Unknown,
         6, 4, 1},
        {"no call gets there: a definite no cancels the sender's document", 0, 2, false,
         DeliveryState::NotBooked, 10, 0, 0},
        {"no call gets there and no answer: the document stays", 0, 2, true, DeliveryState::Unknown, 6,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh stores for each case, since send uses the same reference every time and an earlier
        // booking would answer for it.
        TwoShops shops;
        LossyPeer peer(*shops.there);
        peer.lose_replies = c.lose_replies;
        peer.fail_calls = c.fail_calls;
        peer.no_answers = c.no_answers;
        const DeliveryResult r = shops.send(peer);
        EXPECT_EQ(r.state, c.state);
        // One repeat at most; after that the question about the reference decides.
        EXPECT_LE(peer.calls, 2);
        EXPECT_DOUBLE_EQ(TwoShops::milk_stock(*shops.here), c.here);
        EXPECT_DOUBLE_EQ(TwoShops::milk_stock(*shops.there), c.there);
        EXPECT_EQ(shops.booked(), c.booked);
    }
}

TEST_F(TwoShopsTest, ARefusalOfTheReceiverIsNotRepeated) {
    TwoShops shops;
    LossyPeer peer(*shops.there);
    const Record sent = shops.here->transfer_out(Record::array({sent_item(shops.milk, 4)}), "Filial", "refused1");
    // The copy is spoiled after posting: with no name and an unknown barcode, the receiver can
    // neither find nor create the product.
    Record bad = sent;
    bad["lines"][0]["name"] = "";
    bad["lines"][0]["barcode"] = "nothing-here";
    const DeliveryResult r = deliver_transfer(peer, {bad, "Mərkəz", "refused1"});
    // A refusal is a definite no, unlike silence, so the state is NotBooked and the receiver's own
    // message is handed on.
    EXPECT_EQ(r.state, DeliveryState::NotBooked);
    EXPECT_EQ(r.error, "Malın adı yoxdur");
    // Asking again with the same lines would get the same refusal, so a single call is enough.
    EXPECT_EQ(peer.calls, 1);
}

}  // namespace
}  // namespace varokan::testing
