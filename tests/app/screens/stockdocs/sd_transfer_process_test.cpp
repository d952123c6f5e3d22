// The transfer to another shop whose server is a program of its own on this computer: the
// goods booked there by that shop's own user, a line it cannot book, that shop gone, a
// reply lost after it booked the goods, each ending checked in both databases; and that
// shop hanging while the window waits for it.
#include <gtest/gtest.h>

#include <memory>

#include "app/lifecycle/known_servers.h"
#include "app/screens/stock_doc_view/peer_busy.h"
#include "app/screens/stock_doc_view/peer_job.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/stock_doc_view/transfer_sending.h"
#include "tests/app/screens/stockdocs/other_shop.h"
#include "tests/app/screens/stockdocs/other_shop_process.h"
#include "tests/app/screens/stockdocs/stockdocs_fixture.h"

namespace varokan::app::stockdocs_test {
namespace {

using varokan::testing::OTHER_PASSWORD;
using varokan::testing::OtherShopProcess;

// The other shop's database as its server left it.
struct ThereBook {
    Records docs;      // its transfer-in documents
    Records products;  // its active products
    const Record* product(const std::string& barcode) const {
        for (const Record& p : products)
            if (text_of(p["barcode"]) == barcode) return &p;
        return nullptr;
    }
};

class SdTransferProcessTest : public StockDocsTest {
  protected:
    void SetUp() override {
        StockDocsTest::SetUp();
        PeerJob::limit_ms = 30000;
        window->servers.set_links(std::make_unique<varokan::testing::FaultyLinks>(faults));
    }
    void TearDown() override {
        if (StockDocWindow* v = StockDocWindow::open_now()) v->close();
        other.reset();
        StockDocsTest::TearDown();
    }
    // A new other shop holding milk under its own name (4 at 1.10), started.
    void start_other_shop() {
        other.reset();
        other = std::make_unique<OtherShopProcess>([](DataStore& s) {
            const std::string id = s.add_product(
                Record{{"name", "Süd Atena 1 litr"}, {"barcode", "4760001000011"}, {"cost", 1.1}, {"price", 2}});
            s.add_stock_doc("inventory", Record::array({Record{{"product_id", id}, {"counted", 4}}}));
        });
        other->start();
    }
    ThereBook there() {
        const Record book = other->read([](DataStore& s) {
            Record products = Record::array();
            for (const Record& p : *s.products()) products.push_back(p);
            return Record{{"docs", s.list_stock_docs(nullptr, nullptr, "transfer_in")}, {"products", products}};
        });
        return ThereBook{Records(book["docs"].begin(), book["docs"].end()),
                         Records(book["products"].begin(), book["products"].end())};
    }
    Records here() { return store().list_stock_docs(nullptr, nullptr, "transfer_out"); }
    std::string this_shop() { return KnownServers::_store_peers(&store()).first; }
    // The busy notices on the window `top` waiting for the other shop.
    Texts notices(const std::string& top) {
        ui::Tk& tk = ui::Tk::get();
        Texts shown;
        for (const std::string& child : ui::split_list(tk.call({"winfo", "children", top})))
            if (tk.call({"winfo", "class", child}) == "Label" &&
                tk.call({child, "cget", "-text"}) == PeerBusy::text("Gənclik"))
                shown.push_back(child);
        return shown;
    }

    std::unique_ptr<OtherShopProcess> other;
    std::shared_ptr<varokan::testing::LinkFaults> faults = std::make_shared<varokan::testing::LinkFaults>();
};

// Milk is found there by its barcode (its name there kept), bread is made there from what
// the line carries; the document there is written by that shop's user of the session, not
// by the name this till sends.
TEST_F(SdTransferProcessTest, TheGoodsAreBookedThereByThatShopsOwnUser) {
    start_other_shop();
    send_transfer(OTHER_PASSWORD);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back().rfind("info|Mağazaya göndərmə|✓ 2 mal \"Gənclik\" mağazasına göndərildi", 0),
              0u)
        << dialogs->messages.back();
    const Records out = here();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(text_of(out[0]["status"]), "completed");
    EXPECT_EQ(text_of(out[0]["user"]), "Administrator");
    EXPECT_DOUBLE_EQ(stock_of(milk), 7);
    EXPECT_DOUBLE_EQ(stock_of(bread), 18);

    const ThereBook book = there();
    ASSERT_EQ(book.docs.size(), 1u);
    const Record& in = book.docs[0];
    EXPECT_EQ(text_of(in["status"]), "completed");
    EXPECT_EQ(text_of(in["doc_no"]), text_of(out[0]["doc_no"]));
    EXPECT_EQ(ref_in_note(text_of(in["note"])), ref_in_note(text_of(out[0]["note"])));
    EXPECT_FALSE(ref_in_note(text_of(in["note"])).empty());
    EXPECT_EQ(text_of(in["supplier"]), "← " + this_shop());
    EXPECT_EQ(text_of(in["user"]), OtherShopProcess::ADMIN_NAME) << "the session's user, not the sender's claim";
    EXPECT_EQ(text_of(in["username"]), "admin1");
    ASSERT_EQ(book.products.size(), 2u);
    const Record* milk_there = book.product("4760001000011");
    ASSERT_NE(milk_there, nullptr);
    EXPECT_EQ(text_of((*milk_there)["name"]), "Süd Atena 1 litr");
    EXPECT_DOUBLE_EQ(number_of((*milk_there)["stock"]), 7);
    EXPECT_NEAR(number_of((*milk_there)["cost"]), (4 * 1.1 + 3 * 1.2345) / 7, 1e-4);
    const Record* bread_there = book.product("4760001000028");
    ASSERT_NE(bread_there, nullptr);
    EXPECT_EQ(text_of((*bread_there)["name"]), "Çörək Bakı");
    EXPECT_DOUBLE_EQ(number_of((*bread_there)["stock"]), 2);
    EXPECT_DOUBLE_EQ(number_of((*bread_there)["price"]), 0.7);
    EXPECT_DOUBLE_EQ(number_of((*bread_there)["cost"]), 0.45);
}

// Endings where the other shop holds nothing afterwards and this shop's stock is as before:
// a line it cannot book (an unknown product without a name cannot be made there, so bread
// made for the line before it is not made either), a user it lets book nothing, and that
// shop's computer gone.
TEST_F(SdTransferProcessTest, WhatTheOtherShopDoesNotBookIsWrittenNowhere) {
    const Record nameless = product("  ", "4760001000042", 0.3, 0.5, 6);
    // An administrator here, a cashier there.
    store().add_user(OtherShopProcess::CASHIER, "parol-456", "Admin", "Kamran Əliyev");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string says;      // the start of the message
        const char* this_doc;  // this shop's transfer-out afterwards: its status, "" none
        size_t lines_left;     // left in the editor
    };
    const Case cases[] = {
        {"a line it cannot book", [&] { scan_into_search("4760001000042"); },
         "error|Mağazaya göndərmə|\"Gənclik\" mağazasına yazılmadı:\nMalın adı yoxdur\n\nBu mağazadakı çıxış ləğv "
         "edildi — stok əvvəlki kimidir.",
         "cancelled", 3},
        {"a user who may book nothing there",
         [&] { sign_in(OtherShopProcess::CASHIER, "Admin", "Kamran Əliyev"); },
         "warning|Mağazaya göndərmə|\"Gənclik\" mağazası malı qəbul etmədi: İcazə yoxdur\n\nMalı qəbul etmək "
         "üçün bu istifadəçi o mağazada Admin olmalıdır. Heç nə yazılmadı.",
         "", 2},
        {"the shop's computer off", [&] { other->kill(); },
         "warning|Mağazaya göndərmə|\"Gənclik\" (127.0.0.1) mağazasına qoşulmaq alınmadı:", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_other_shop();
        sign_in("admin1", "Admin", "Administrator");
        sd().sd_lines.clear();
        dialogs->messages.clear();
        const size_t docs_before = here().size();
        open_kind("transfer");
        for (int i = 0; i < 3; ++i) scan_into_search("4760001000011");
        for (int i = 0; i < 2; ++i) scan_into_search("4760001000028");
        c.prepare();
        dialogs->values.push_back(OTHER_PASSWORD);
        screen()._sd_confirm();
        ASSERT_TRUE(run_until([&] { return !sd().transfer_running; }, 60000, 5));
        loop::settle();
        ASSERT_FALSE(dialogs->messages.empty());
        EXPECT_EQ(dialogs->messages.back().rfind(c.says, 0), 0u) << dialogs->messages.back();
        const Records out = here();
        const std::string status = out.size() > docs_before ? text_of(out[0]["status"]) : "";
        EXPECT_EQ(status, c.this_doc);
        EXPECT_LE(out.size(), docs_before + 1);
        EXPECT_DOUBLE_EQ(stock_of(milk), 10);
        EXPECT_DOUBLE_EQ(stock_of(bread), 20);
        EXPECT_DOUBLE_EQ(stock_of(nameless), 6);
        EXPECT_EQ(sd().sd_lines.size(), c.lines_left) << "the document stays in the editor";

        const ThereBook book = there();
        EXPECT_TRUE(book.docs.empty());
        EXPECT_EQ(book.products.size(), 1u) << "no product made there";
        ASSERT_NE(book.product("4760001000011"), nullptr);
        EXPECT_DOUBLE_EQ(number_of((*book.product("4760001000011"))["stock"]), 4);
    }
}

// Every reply of the first sending lost after the other shop booked the goods, and the
// question whether it did too: the sending stays here. Sent again from its document, whose
// first reply is lost as well, the goods are still booked there once.
TEST_F(SdTransferProcessTest, AReplyLostAfterBookingIsBookedOnceWhenSentAgain) {
    start_other_shop();
    faults->lose_replies = 2;
    faults->lose_late_questions = true;
    send_transfer(OTHER_PASSWORD);
    EXPECT_EQ(faults->deliveries, 2);
    ASSERT_EQ(here().size(), 1u);
    EXPECT_EQ(text_of(here()[0]["status"]), "completed") << "kept: nobody could tell";
    EXPECT_DOUBLE_EQ(stock_of(milk), 7);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_NE(dialogs->messages.back().find("saxlanıldı"), std::string::npos) << dialogs->messages.back();

    faults->lose_late_questions = false;
    faults->lose_replies = 1;
    StockDocWindow* viewer = StockDocWindow::open_now();
    ASSERT_NE(viewer, nullptr);
    dialogs->values.push_back(OTHER_PASSWORD);
    std::optional<DeliveryState> reached;
    viewer->resend([&](DeliveryState s) { reached = s; });
    EXPECT_EQ(notices(viewer->path()).size(), 1u) << "the notice over the viewer";
    ASSERT_TRUE(run_until([&] { return reached.has_value(); }, 60000, 5));
    EXPECT_EQ(*reached, DeliveryState::Booked);
    loop::settle();
    EXPECT_TRUE(notices(viewer->path()).empty());
    EXPECT_EQ(faults->deliveries, 4);
    EXPECT_EQ(dialogs->messages.back().rfind("info|Mağazaya göndərmə|✓ Sənəd № ", 0), 0u) << dialogs->messages.back();
    EXPECT_EQ(text_of(store().get_stock_doc(text_of(here()[0]["id"]))["status"]), "completed");
    EXPECT_DOUBLE_EQ(stock_of(milk), 7);

    const ThereBook book = there();
    ASSERT_EQ(book.docs.size(), 1u) << "four deliveries, one transfer-in";
    EXPECT_EQ(ref_in_note(text_of(book.docs[0]["note"])), ref_in_note(text_of(here()[0]["note"])));
    EXPECT_DOUBLE_EQ(number_of((*book.product("4760001000011"))["stock"]), 7);
    EXPECT_DOUBLE_EQ(number_of((*book.product("4760001000028"))["stock"]), 2);
}

// While the other shop hangs, the sending waits in the background: the window keeps running
// its events under a notice naming that shop, and the notice goes once the sending ended.
TEST_F(SdTransferProcessTest, AHangingShopIsWaitedForUnderANoticeWhileTheWindowRuns) {
    start_other_shop();
    other->pause();
    open_kind("transfer");
    for (int i = 0; i < 3; ++i) scan_into_search("4760001000011");
    dialogs->values.push_back(OTHER_PASSWORD);
    screen()._sd_confirm();
    ASSERT_TRUE(sd().transfer_running);
    ui::Tk& tk = ui::Tk::get();
    const std::string top = tk.call({"winfo", "toplevel", window->path()});
    ASSERT_EQ(notices(top).size(), 1u);
    EXPECT_EQ(tk.call({top, "cget", "-cursor"}), "watch");
    bool ticked = false;
    tk.after(20, [&] { ticked = true; });
    ASSERT_TRUE(run_until([&] { return ticked; }, 10000, 5)) << "the window runs its timers meanwhile";
    EXPECT_TRUE(sd().transfer_running) << "still waiting for the shop";
    // A code scanned meanwhile is refused, not added to the lines that go when it answers.
    scan_into_search("4760001000028");
    ASSERT_EQ(sd().sd_lines.size(), 1u);
    EXPECT_EQ(text_of(sd().sd_lines[0]["qty"]), "3");
    loop::wait(150);
    loop::screenshot("stock_docs_transfer_waiting", window->path());

    other->resume();
    ASSERT_TRUE(run_until([&] { return !sd().transfer_running; }, 60000, 5));
    loop::settle();
    EXPECT_TRUE(notices(top).empty());
    EXPECT_EQ(tk.call({top, "cget", "-cursor"}), "");
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back().rfind("info|Mağazaya göndərmə|✓ 1 mal", 0), 0u) << dialogs->messages.back();
    EXPECT_DOUBLE_EQ(stock_of(milk), 7);
    EXPECT_DOUBLE_EQ(stock_of(bread), 20);
}

}  // namespace
}  // namespace varokan::app::stockdocs_test
