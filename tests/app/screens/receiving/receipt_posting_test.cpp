// Sending the receipt being entered into another shop's store on the window: the other
// store's database gets the goods with their free part (so its total and supplier debt are
// right), the connection carries the shop's token and the signed-in user, this store only
// an audit line; an unreachable store or its refusal leaves the form as it was.
#include "tests/app/screens/receiving/receipt_life_fixture.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/app/fake_client.h"

namespace varokan::app::receiving_test {
namespace {

// The other shops: the one at `up` opens on its own database file, the others do not answer.
class PeerLinks : public ServerLinks {
  public:
    std::unique_ptr<StoreInterface> _plain_remote_open(const net::RemoteTarget& t) override {
        {
            std::lock_guard<std::mutex> lock(mu);
            tokens.push_back(t.token);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag = true; }
        } done{answered};
        if (t.host != up) throw net::ServerUnavailable("cavab yoxdur");
        return std::make_unique<PeerClient>(t, *this);
    }
    // The peer store tells which user the link named.
    class PeerClient : public testing::FakeClient {
      public:
        PeerClient(const net::RemoteTarget& t, PeerLinks& links) : FakeClient(t, false, links.db), links_(links) {}
        void set_user_name(const std::string& name) override {
            std::lock_guard<std::mutex> lock(links_.mu);
            links_.users.push_back(name);
        }

      private:
        PeerLinks& links_;
    };
    std::string up, db;
    int delay_ms = 0;                  // the answer comes this late
    std::atomic<bool> answered{false};  // the connection has answered, either way
    std::mutex mu;
    Texts tokens, users;
};

class ReceiptPostingTest : public ReceiptLifeTest {
  protected:
    void SetUp() override {
        ReceiptLifeTest::SetUp();
        auto links = std::make_unique<PeerLinks>();
        peers = links.get();
        peers->up = "10.0.0.2";
        peers->db = (dir.path() / "filial.db").string();
        window->servers.set_links(std::move(links));
        network_of({"Bərəkət Market", "Filial Sumqayıt", "Filial Gəncə"});
    }
    // The receipt typed for the chosen other store, confirmed and answered Yes.
    void send_to(const std::string& shop) {
        type_receipt_for(shop);
        dialogs().answers = {true};
        dialogs().values = {"123"};  // the user's password in the other store
        screen()._recv_confirm();
    }
    bool sent() {
        return run_until([&] { return !recv().posting.running; }, 10000);
    }

    PeerLinks* peers = nullptr;
};

TEST_F(ReceiptPostingTest, TheOtherStoreGetsTheGoodsWithTheirFreePartAndThisStoreAnAuditLine) {
    send_to("Filial Sumqayıt");
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0], "Qəbulu təsdiqlə|Qaimə \"Filial Sumqayıt\" mağazasının bazasına yazılsın?\n\n"
                                      "2 mal, cəmi " + fmt_money(37040.63) +
                                          ".\nO mağazada olmayan mallar və firma avtomatik yaradılacaq.");
    EXPECT_TRUE(recv().posting.running) << "sent in the background";
    ASSERT_TRUE(sent());
    loop::settle();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0], "info|Mal qəbulu|✓ Qaimə \"Filial Sumqayıt\" mağazasının bazasına yazıldı:\n2 mal, " +
                                         fmt_money(37040.63) +
                                         ".\n\nQaiməyə o mağazada (Mal qəbulu → Tarixçə) baxmaq və ləğv etmək olar.");
    EXPECT_EQ(peers->tokens, (Texts{"t"}));
    EXPECT_EQ(peers->users, (Texts{"admin1"}));
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_EQ(recv().recv_tab, "Qaimələr");
    EXPECT_EQ(stored_draft(), "");

    // Here: no receipt, no stock, one audit line.
    EXPECT_TRUE(store().list_receipts().empty());
    EXPECT_DOUBLE_EQ(product_field(milk, "stock"), 0);
    const Records journal = db().conn().query("SELECT details FROM audit_log WHERE action = ?",
                                              {"Başqa mağazaya mal qəbulu"});
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(text_of(journal[0]["details"]), "Filial Sumqayıt: qaimə № 1, 2 mal, " + fmt_money(37040.63));

    // There: the goods, the supplier and its debt, the free part not paid for.
    DataStore filial("market", peers->db);
    const Records there = filial.list_receipts();
    ASSERT_EQ(there.size(), 1u);
    const Record r = filial.get_receipt(there[0]["id"]);
    EXPECT_DOUBLE_EQ(number_of(r["total"]), 37040.63);
    EXPECT_DOUBLE_EQ(number_of(r["items"][1]["gift"]), 2);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["cost"]), 12345.678);
    EXPECT_EQ(text_of(r["supplier"]), "Azərsun MMC");
    EXPECT_DOUBLE_EQ(number_of(filial.supplier_balance(r["supplier_id"])["debt"]), money(37040.63 - 100));
    EXPECT_EQ(filial.products()->size(), 2u) << "made there from the lines";
}

TEST_F(ReceiptPostingTest, AnUnreachableStoreOrNoLeavesTheFormAndWritesNothing) {
    send_to("Filial Gəncə");
    ASSERT_TRUE(sent());
    loop::settle();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("warning|Mal qəbulu|\"Filial Gəncə\" (10.0.0.3) mağazasına qoşulmaq alınmadı:", 0),
              0u)
        << dialogs().messages[0];
    EXPECT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    // No to the question: nothing is sent.
    dialogs().messages.clear();
    dialogs().answers = {false};
    screen()._recv_confirm();
    loop::settle();
    EXPECT_FALSE(recv().posting.running);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(peers->tokens.size(), 1u);
    EXPECT_TRUE(db().conn().query("SELECT 1 FROM audit_log WHERE action = ?", {"Başqa mağazaya mal qəbulu"}).empty());
}

TEST_F(ReceiptPostingTest, NoAnswerInTimeIsToldAndTheFormKept) {
    peers->delay_ms = 1500;
    peers->up = "nobody";  // the late answer is a refusal: nothing is written there either
    recv().posting.limit_ms = 300;
    send_to("Filial Sumqayıt");
    ASSERT_TRUE(sent());
    loop::settle();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("error|Mal qəbulu|\"Filial Sumqayıt\" mağazasından vaxtında cavab gəlmədi.", 0),
              0u)
        << dialogs().messages[0];
    EXPECT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    // The window did not wait for the call: it ends later, off the window thread.
    EXPECT_FALSE(peers->answered);
    EXPECT_TRUE(run_until([&] { return peers->answered.load(); }, 5000));
    loop::wait(100);
}

TEST_F(ReceiptPostingTest, TheLinesSentCarryTheProductsFieldsAndTheItemsFigures) {
    const Record items = Record::array({Record{{"product_id", id_of(milk)}, {"quantity", 10}, {"cost", 1.5},
                                               {"sale_price", nullptr}, {"gift", 2}},
                                        Record{{"product_id", id_of(bread)}, {"quantity", 1}, {"cost", 0.4},
                                               {"sale_price", 0.8}}});
    const Record lines = ReceiptPosting::posted_lines(items, store().products());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["barcode"], "4760001000011");
    EXPECT_EQ(lines[0]["name"], "Süd Atena 1L");
    EXPECT_DOUBLE_EQ(number_of(lines[0]["gift"]), 2);
    EXPECT_TRUE(lines[0]["sale_price"].is_null());
    EXPECT_FALSE(lines[1].contains("gift"));
    EXPECT_DOUBLE_EQ(number_of(lines[1]["sale_price"]), 0.8);
    EXPECT_THROW(ReceiptPosting::posted_lines(Record::array({Record{{"product_id", "yox"}}}), store().products()),
                 std::invalid_argument);
}

}  // namespace
}  // namespace varokan::app::receiving_test
