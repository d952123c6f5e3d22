// Sending the receipt being entered into another shop through a real connection: the other
// shop's LAN server on 127.0.0.1 over its own database, reached by the client store the
// window opens from the shop list, the user signing in there with the password typed for
// it. The other store's database is read afterwards; this store keeps only an audit line.
#include "tests/app/screens/receiving/receipt_life_fixture.h"

#include "tests/app/loopback_shop.h"

namespace varokan::app::receiving_test {
namespace {

class ReceiptPeerTest : public ReceiptLifeTest {
  protected:
    void SetUp() override {
        ReceiptLifeTest::SetUp();
        window->servers.set_links(std::make_unique<ServerLinks>());  // real connections
        filial = std::make_unique<varokan::testing::LoopbackShop>(dir.path() / "filial");
        Record stores = Record::array(
            {Record{{"name", "Bərəkət Market"}, {"host", "10.0.0.1"}, {"port", 8765}, {"token", "t"}},
             Record{{"name", "Filial Sumqayıt"}, {"host", "127.0.0.1"}, {"port", filial->port()},
                    {"token", varokan::testing::LoopbackShop::JOIN}}});
        net::save_config(Record{{"role", "client"}, {"stores", stores}});
    }
    void TearDown() override {
        filial.reset();
        ReceiptLifeTest::TearDown();
    }
    Records filial_rows(const std::string& sql) { return filial->rows(sql); }
    // `picture`: the name of a screenshot of the form just before it is confirmed.
    void send(const std::optional<std::string>& password, const std::string& picture = "") {
        type_receipt_for("Filial Sumqayıt");
        dialogs().answers = {true};
        dialogs().values = {password};
        if (!picture.empty()) {
            loop::wait(200);
            loop::screenshot(picture, window->path());
        }
        screen()._recv_confirm();
        ASSERT_TRUE(run_until([&] { return !recv().posting.running; }, 20000));
        loop::settle();
    }
    bool nothing_there() { return filial_rows("SELECT id FROM receipts").empty(); }

    std::unique_ptr<varokan::testing::LoopbackShop> filial;
};

TEST_F(ReceiptPeerTest, TheReceiptIsWrittenInTheOtherShopsDatabaseByItsOwnLogin) {
    send("123", "receipt_to_other_shop_form");
    ASSERT_EQ(dialogs().prompts.size(), 1u);
    EXPECT_EQ(dialogs().prompts[0], "Mal qəbulu|\"Filial Sumqayıt\" mağazasında admin1 istifadəçisinin parolu:|");
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("info|Mal qəbulu|✓ Qaimə \"Filial Sumqayıt\" mağazasının bazasına yazıldı:\n2 mal, ", 0),
              0u)
        << dialogs().messages[0];

    const Records receipts = filial_rows("SELECT * FROM receipts");
    ASSERT_EQ(receipts.size(), 1u);
    const Record& r = receipts[0];
    EXPECT_DOUBLE_EQ(number_of(r["total"]), 37040.63);
    EXPECT_EQ(text_of(r["supplier"]), "Azərsun MMC");
    EXPECT_EQ(text_of(r["username"]), "admin1");
    EXPECT_EQ(text_of(r["user"]), "Administrator");
    const Records items = filial_rows("SELECT i.quantity, i.cost, i.gift, p.name, p.stock FROM receipt_items i "
                                      "JOIN products p ON p.id = i.product_id ORDER BY i.rowid");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(text_of(items[0]["name"]), "Süd Atena 1L");
    EXPECT_DOUBLE_EQ(number_of(items[0]["cost"]), 12345.678);
    EXPECT_DOUBLE_EQ(number_of(items[0]["stock"]), 3);
    EXPECT_EQ(text_of(items[1]["name"]), "Çörək Bakı");
    EXPECT_DOUBLE_EQ(number_of(items[1]["gift"]), 2);
    EXPECT_DOUBLE_EQ(number_of(items[1]["stock"]), 10) << "the free part is in the quantity";
    const Records debt = filial_rows("SELECT s.name FROM suppliers s");
    ASSERT_EQ(debt.size(), 1u);

    // Here: nothing but the audit line; the form is empty and on the list.
    EXPECT_TRUE(store().list_receipts().empty());
    EXPECT_DOUBLE_EQ(product_field(milk, "stock"), 0);
    EXPECT_EQ(db().conn().query("SELECT 1 FROM audit_log WHERE action = ?", {"Başqa mağazaya mal qəbulu"}).size(), 1u);
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_EQ(recv().recv_tab, "Qaimələr");
}

// The window stops waiting before the other store's answer comes, though the receipt is
// written there: sent again, it is answered with that receipt, never written twice; the
// next receipt is a new one.
TEST_F(ReceiptPeerTest, AReceiptSentAgainAfterAnAnswerThatNeverCameIsWrittenOnce) {
    recv().posting.limit_ms = 0;
    send("123");
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("error|Mal qəbulu|\"Filial Sumqayıt\" mağazasından vaxtında cavab gəlmədi", 0), 0u)
        << dialogs().messages[0];
    ASSERT_TRUE(run_until([&] { return !nothing_there(); }, 20000));
    EXPECT_EQ(recv().recv_lines.size(), 2u) << "the form keeps its lines";

    recv().posting.limit_ms = 60000;
    dialogs().messages.clear();
    dialogs().answers = {true};
    dialogs().values = {std::optional<std::string>("123")};
    screen()._recv_confirm();
    ASSERT_TRUE(run_until([&] { return !recv().posting.running; }, 20000));
    loop::settle();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("info|Mal qəbulu|✓ Qaimə", 0), 0u) << dialogs().messages[0];
    EXPECT_EQ(filial_rows("SELECT id FROM receipts").size(), 1u);

    send("123");
    EXPECT_EQ(filial_rows("SELECT id FROM receipts").size(), 2u) << "another receipt, another reference";
}

// A wrong password there, or none typed: nothing is written in either store and the form
// keeps its lines for another try.
TEST_F(ReceiptPeerTest, AWrongOrNoPasswordLeavesBothStoresAndTheForm) {
    const struct {
        std::optional<std::string> password;
        std::string message;
    } cases[] = {
        {"yanlış", "warning|Mal qəbulu|\"Filial Sumqayıt\": istifadəçi adı və ya parol o mağazada səhvdir"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        dialogs().messages.clear();
        send(c.password);
        EXPECT_EQ(dialogs().messages.empty() ? "" : dialogs().messages[0], c.message);
        EXPECT_TRUE(nothing_there());
        EXPECT_EQ(recv().recv_lines.size(), 2u);
        EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
        EXPECT_TRUE(db().conn().query("SELECT 1 FROM audit_log WHERE action = ?", {"Başqa mağazaya mal qəbulu"}).empty());
        recv().recv_lines.clear();
    }
}

}  // namespace
}  // namespace varokan::app::receiving_test
