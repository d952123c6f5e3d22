// The transfer to another shop between two store files, the other one served by a real LAN
// server on 127.0.0.1: the goods booked there once whatever replies are lost, the goods
// back here only when that shop definitely holds nothing, the sending kept when nobody can
// tell, and nothing written anywhere when that shop is down or refuses the user.
#include <gtest/gtest.h>

#include "app/screens/stock_doc_view/peer_job.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/stock_doc_view/transfer_sending.h"
#include "tests/app/screens/stockdocs/other_shop.h"
#include "tests/app/screens/stockdocs/stockdocs_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app::stockdocs_test {
namespace {

using varokan::testing::OTHER_PASSWORD;
using varokan::testing::OTHER_SHOP;

class SdTransferTest : public StockDocsTest {
  protected:
    void SetUp() override {
        StockDocsTest::SetUp();
        PeerJob::limit_ms = 15000;
        other = std::make_unique<varokan::testing::OtherShop>();
        other->list_in_network_file();
        window->servers.set_links(std::make_unique<varokan::testing::FaultyLinks>(faults));
    }
    void TearDown() override {
        if (StockDocWindow* v = StockDocWindow::open_now()) v->close();
        other.reset();
        StockDocsTest::TearDown();
    }
    // Three milk and two bread in the editor, sent with the password given.
    void send(const std::string& password = OTHER_PASSWORD) { send_transfer(password); }
    // The transfer documents of the other shop / of this one.
    Records there(const std::string& kind = "transfer_in") {
        const Record docs = other->on_window([&] { return Record(other->store->list_stock_docs(nullptr, nullptr, kind)); });
        return docs.is_array() ? Records(docs.begin(), docs.end()) : Records{};
    }
    Records here() { return store().list_stock_docs(nullptr, nullptr, "transfer_out"); }
    double stock_there(const std::string& barcode) {
        return number_of(other->on_window([&] {
            for (const Record& p : *other->store->products())
                if (text_of(p["barcode"]) == barcode) return p["stock"];
            return Record(0);
        }));
    }

    std::unique_ptr<varokan::testing::OtherShop> other;
    std::shared_ptr<varokan::testing::LinkFaults> faults = std::make_shared<varokan::testing::LinkFaults>();
};

TEST_F(SdTransferTest, TheGoodsLeaveHereAndAreBookedThere) {
    send();
    ASSERT_EQ(here().size(), 1u);
    ASSERT_EQ(there().size(), 1u);
    EXPECT_EQ(text_of(there()[0]["doc_no"]), text_of(here()[0]["doc_no"])) << "one number on both";
    EXPECT_EQ(ref_in_note(text_of(there()[0]["note"])), ref_in_note(text_of(here()[0]["note"])));
    EXPECT_DOUBLE_EQ(stock_of(milk), 7);
    EXPECT_DOUBLE_EQ(stock_of(bread), 18);
    EXPECT_DOUBLE_EQ(stock_there("4760001000011"), 3);
    EXPECT_DOUBLE_EQ(stock_there("4760001000028"), 2);
    EXPECT_TRUE(sd().sd_lines.empty());
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back().rfind("info|Mağazaya göndərmə|✓ 2 mal \"Gənclik\" mağazasına göndərildi", 0), 0u)
        << dialogs->messages.back();
    EXPECT_EQ(dialogs->questions.back().find("2 mal \""), dialogs->questions.back().find('|') + 1);
    ASSERT_NE(StockDocWindow::open_now(), nullptr) << "the sent document opens";
    EXPECT_EQ(text_of(StockDocWindow::open_now()->doc()["id"]), text_of(here()[0]["id"]));
    EXPECT_EQ(varokan::testing::audit_details(db(), "Mağazaya göndərmə").size(), 1u);
}

// Replies lost after the other shop booked the goods: the repeated call is answered with the
// booked document; when even the question gets no answer, the sending stays here and,
// sent again from its document, is still booked once.
TEST_F(SdTransferTest, LostRepliesNeverDoubleTheGoods) {
    faults->lose_replies = 1;
    send();
    EXPECT_EQ(faults->deliveries, 2);
    EXPECT_EQ(there().size(), 1u);
    EXPECT_EQ(text_of(here()[0]["status"]), "completed");
    EXPECT_TRUE(sd().sd_lines.empty());

    dialogs->messages.clear();
    faults->lose_replies = 2;
    faults->lose_late_questions = true;
    send();
    ASSERT_EQ(here().size(), 2u);
    EXPECT_EQ(there().size(), 2u) << "booked by the first try";
    EXPECT_EQ(text_of(here()[0]["status"]), "completed") << "kept: nobody could tell";
    EXPECT_DOUBLE_EQ(stock_of(milk), 4);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_NE(dialogs->messages.back().find("saxlanıldı"), std::string::npos) << dialogs->messages.back();
    EXPECT_TRUE(sd().sd_lines.empty()) << "posting the editor again would send the goods twice";

    faults->lose_late_questions = false;
    StockDocWindow* viewer = StockDocWindow::open_now();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->buttons.count(StockDocWindow::RESEND), 1u);
    loop::wait(150);
    loop::screenshot("stock_doc_transfer_kept", viewer->path());
    dialogs->values.push_back(OTHER_PASSWORD);
    bool ended = false;
    viewer->resend([&](DeliveryState) { ended = true; });
    ASSERT_TRUE(run_until([&] { return ended; }, 30000, 5));
    EXPECT_EQ(there().size(), 2u) << "sent again under its reference: booked once";
    EXPECT_EQ(dialogs->messages.back().rfind("info|", 0), 0u) << dialogs->messages.back();
    EXPECT_DOUBLE_EQ(stock_there("4760001000011"), 6);
}

// The other shop refused twice and holds nothing: the goods come back here.
TEST_F(SdTransferTest, NotBookedThereTheSendingIsUndone) {
    faults->refuse = 2;
    send();
    ASSERT_EQ(here().size(), 1u);
    EXPECT_EQ(text_of(here()[0]["status"]), "cancelled");
    EXPECT_TRUE(there().empty());
    EXPECT_DOUBLE_EQ(stock_of(milk), 10);
    ASSERT_FALSE(dialogs->messages.empty());
    const std::string& shown = dialogs->messages.back();
    EXPECT_EQ(shown.rfind("error|Mağazaya göndərmə|\"Gənclik\" mağazasına yazılmadı:\nbağlantı qırıldı", 0), 0u) << shown;
    EXPECT_NE(shown.find("Bu mağazadakı çıxış ləğv edildi — stok əvvəlki kimidir."), std::string::npos);
    EXPECT_EQ(sd().sd_lines.size(), 2u) << "the document stays in the editor";
}

// Endings where nothing is written anywhere: the other shop down, its refusal of the user,
// no answer to the check before the sending, and this shop's refusal of a quantity above
// stock.
TEST_F(SdTransferTest, NothingWrittenWhenItCannotStart) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string password;
        std::string says;
    };
    const Case cases[] = {
        {"wrong password", [] {}, "səhv", "mağazasında giriş alınmadı"},
        {"too many", [&] { sd().sd_lines.clear(); }, OTHER_PASSWORD, ""},
        {"no answer before the sending", [&] { faults->lose_questions = true; }, OTHER_PASSWORD,
         "\"Gənclik\" mağazasından cavab gəlmədi: cavab yoxdur\n\nHeç nə yazılmadı."},
        {"shop down", [&] { other->stop(); }, OTHER_PASSWORD, "mağazasına qoşulmaq alınmadı"},
    };
    for (const Case& c : cases) {
        c.prepare();
        dialogs->messages.clear();
        if (std::string(c.what) == "too many") {
            open_kind("transfer");
            for (int i = 0; i < 11; ++i) scan_into_search("4760001000011");
            dialogs->values.push_back(c.password);
            screen()._sd_confirm();
            ASSERT_TRUE(run_until([&] { return !sd().transfer_running; }, 30000, 5));
            ASSERT_FALSE(dialogs->messages.empty());
            EXPECT_NE(dialogs->messages.back().find("Süd Atena 1L: stokda cəmi"), std::string::npos)
                << dialogs->messages.back();
        } else {
            send(c.password);
            ASSERT_FALSE(dialogs->messages.empty()) << c.what;
            EXPECT_NE(dialogs->messages.back().find(c.says), std::string::npos) << dialogs->messages.back();
        }
        EXPECT_TRUE(here().empty()) << c.what;
        EXPECT_TRUE(there().empty()) << c.what;
        EXPECT_DOUBLE_EQ(stock_of(milk), 10) << c.what;
    }
}

// Cancelling a sent transfer asks the other shop first: refused while it holds the goods,
// done once its receipt there is cancelled, and while it cannot be asked only after a warning.
TEST_F(SdTransferTest, ACancelAsksTheOtherShopFirst) {
    send();
    StockDocWindow* viewer = StockDocWindow::open_now();
    ASSERT_NE(viewer, nullptr);
    auto cancel = [&] {
        dialogs->messages.clear();
        dialogs->questions.clear();
        dialogs->values.push_back(OTHER_PASSWORD);
        viewer->cancel_doc();
        ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty() || !dialogs->questions.empty(); }, 30000, 5));
        loop::settle();
    };
    cancel();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "warning|Sənəd|O mağazada əvvəlcə «Mağazadan qəbul» sənədini ləğv edin.");
    EXPECT_EQ(text_of(here()[0]["status"]), "completed");

    // No answer: the warning asks, and "no" keeps the sending.
    faults->lose_questions = true;
    dialogs->answers = {false};
    cancel();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("soruşula bilmədi: cavab yoxdur"), std::string::npos) << dialogs->questions[0];
    EXPECT_NE(dialogs->questions[0].find("iki mağazada birdən sayılacaq"), std::string::npos);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(text_of(here()[0]["status"]), "completed");

    faults->lose_questions = false;
    const Record booked = there()[0];
    other->on_window([&] { return other->store->cancel_stock_doc(booked["id"], "Aysel Quliyeva"); });
    cancel();
    ASSERT_EQ(dialogs->questions.size(), 1u) << "the plain question of any cancel";
    EXPECT_EQ(text_of(here()[0]["status"]), "cancelled");
    EXPECT_DOUBLE_EQ(stock_of(milk), 10);
    EXPECT_DOUBLE_EQ(stock_there("4760001000011"), 0);
}

}  // namespace
}  // namespace varokan::app::stockdocs_test
