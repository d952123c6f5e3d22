// A retail sale on its way to the fiscal register: the sale recorded at the till reaching a
// fake API v2 register and the fiscal journal, the receipt window after the register's
// answer, the till staying live while the register is slow, the failure dialog with the
// badge's count when the register cannot be reached, the resend of every unsent receipt
// registering each once, and the fiscal notices on the message line.
#include <cctype>
#include <filesystem>

#include "app/look/colors.h"
#include "app/screens/pos/pos_notice_texts.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/ui/message_box_answer.h"

namespace varokan::app::pos_test {
namespace {

class FiscalSale : public PosTest {
  protected:
    void SetUp() override {
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        store().set_meta("fiscal_on", "1");
        store().set_meta("fiscal_ip", "127.0.0.1");
        store().set_meta("fiscal_pass", "kassa-sirri");
        register_at(reg.port());
        open_shift();
        open_pos();
    }
    void TearDown() override {
        PosTest::TearDown();
        pos_test_till = nullptr;
    }
    void register_at(int port) { store().set_meta("fiscal_port", std::to_string(port)); }
    // The cart's goods paid in cash through the till's own checkout.
    Record sell(const std::vector<std::string>& goods) {
        for (const std::string& pid : goods) EXPECT_TRUE(till()._add_to_cart(pid));
        const size_t before = store().query_sales().size();
        till()._checkout();
        const Records sales = store().query_sales();
        EXPECT_EQ(sales.size(), before + 1);
        return sales.empty() ? Record() : sales.front();
    }
    fiscal::FiscalJournal journal() { return fiscal::FiscalJournal(data_dir()); }
    // The sale's journal record once it has one of `status`, within `ms`.
    bool journalled(const Record& sale, const std::string& status, int ms = 5000) {
        return run_until(
            [&] {
                for (const Record& r : journal().recent(100))
                    if (r["sale_id"] == sale["id"] && r["status"] == status) return true;
                return false;
            },
            ms, 5);
    }
    std::string line_text() { return text_of(page()->scan_msg); }
    std::string line_color() { return page()->scan_msg->cget("text_color").get<std::string>(); }
    std::string badge_text() { return text_of(page()->_fiscal_badge); }
    Record registered_data(size_t i) {
        std::lock_guard<std::mutex> hold(reg.lock());
        return i < reg.documents.size() ? reg.documents[i]["data"] : Record();
    }

    fiscal::testing::FakeV2Register reg;
};

TEST_F(FiscalSale, ARetailSaleReachesTheRegisterAndTheJournalWithItsVatAndParts) {
    store().set_vat_eligible(Record::array({plov}), 0);  // bread is free of VAT
    const Record sale = sell({milk, plov});
    // The checkout is back at once: the register's answer comes later.
    EXPECT_EQ(line_text(), "🗎 Vergi kassasına göndərilir…");
    ASSERT_TRUE(journalled(sale, "ok"));
    ASSERT_TRUE(run_until([&] { return line_text() == "✓ Vergi çeki vuruldu — fiskal ID S1"; }));
    EXPECT_EQ(line_color(), COLOR_EMERALD);
    EXPECT_EQ(reg.faults_seen(), std::vector<std::string>{});
    ASSERT_EQ(reg.documents_held(), 1u);
    const Record data = registered_data(0);
    ASSERT_EQ(data["items"].size(), 2u);
    EXPECT_EQ(data["items"][0]["itemName"], "Süd 1 L");
    EXPECT_DOUBLE_EQ(data["items"][0]["itemVatPercent"].get<double>(), 18.0);
    EXPECT_EQ(data["items"][1]["itemName"], "Çörək");
    EXPECT_DOUBLE_EQ(data["items"][1]["itemVatPercent"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(data["sum"].get<double>(), 3.15);
    EXPECT_DOUBLE_EQ(data["cashSum"].get<double>(), 3.15);
    EXPECT_DOUBLE_EQ(data["cashlessSum"].get<double>(), 0.0);
    EXPECT_EQ(data["cashier"], "Aysel Quliyeva");
    // The register's receipt is the customer's: no receipt window of the program's own.
    EXPECT_TRUE(window->receipts.empty());
    EXPECT_EQ(badge_text(), "🗎  Vergi ✓");
    loop::screenshot("fiscal_sale_registered");
}

TEST_F(FiscalSale, WithItsOwnReceiptTheWindowOpensAfterTheRegistersAnswer) {
    store().set_meta("fiscal_own_receipt", "1");
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.answer_delay_s = 0.6;
    }
    const Record sale = sell({tea});
    loop::wait(200);
    EXPECT_TRUE(window->receipts.empty());  // the register has not answered yet
    // A change of the setting meanwhile does not decide for this sale.
    store().set_meta("fiscal_own_receipt", "");
    ASSERT_TRUE(run_until([&] { return !window->receipts.empty(); }, 5000, 5));
    EXPECT_EQ(window->receipts[0]["id"], sale["id"]);
}

TEST_F(FiscalSale, WithSendingOffTheReceiptOpensAtOnceAndTheLineStaysQuiet) {
    store().set_meta("fiscal_on", "");
    const Record sale = sell({tea});
    ASSERT_EQ(window->receipts.size(), 1u);
    EXPECT_EQ(window->receipts[0]["id"], sale["id"]);
    EXPECT_EQ(line_text(), "");
    EXPECT_TRUE(journal().recent().empty());
}

// The register takes five seconds to answer: the till goes on scanning meanwhile.
TEST_F(FiscalSale, TheTillScansWhileTheRegisterIsSlow) {
    {
        // A token the register knows: the document is the one exchange that waits.
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.valid_tokens.insert("T-slow");
        reg.answer_delay_s = 5.0;
    }
    store().set_meta("fiscal_token", "T-slow");
    const Record sale = sell({tea});
    const auto started = std::chrono::steady_clock::now();
    scan("4760001000028");
    ASSERT_TRUE(run_until([&] { return till().cart().size() == 1; }, 1000, 5));
    EXPECT_EQ(till().cart().lines[0].product.record["id"], milk);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Registered, its answer still on its way (the worker may reach the register only now).
    ASSERT_TRUE(run_until([&] { return reg.documents_held() == 1u; }, 4000, 5));
    EXPECT_TRUE(journal().doc_of(varokan::text_of(sale["id"]), "sale") == std::nullopt);
    ASSERT_TRUE(journalled(sale, "ok", 9000));
    EXPECT_EQ(till().cart().size(), 1u);
}

TEST_F(FiscalSale, AnUnreachableRegisterAsksToRetryCountsTheReceiptsAndResendAllSendsEachOnce) {
    register_at(1);  // nothing listens there
    const Record first = sell({milk});
    ASSERT_TRUE(run_until([&] { return dialogs->questions.size() == 1; }, 5000, 5));
    std::string head = varokan::text_of(first["id"]).substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(dialogs->questions[0].rfind("Vergi kassası|⚠ Çek " + head + " — 2.35 ₼\n"
                                     "vergi kassasına GÖNDƏRİLMƏDİ.\n\nVergi kassasına qoşulmaq olmadı",
                                 0),
              0u)
        << dialogs->questions[0];
    // The receipt window follows the answered dialog.
    ASSERT_TRUE(run_until([&] { return window->receipts.size() == 1; }, 2000, 5));
    const Record second = sell({tea});
    ASSERT_TRUE(run_until([&] { return dialogs->questions.size() == 2 && window->receipts.size() == 2; },
                          5000, 5));
    EXPECT_EQ(badge_text(), "🗎  Göndərilməyən: 2");
    EXPECT_EQ(page()->_fiscal_badge->cget("fg_color"), COLOR_RED);
    loop::screenshot("fiscal_badge_unsent");

    // The register is back; the panel's send-all and another press come together.
    register_at(reg.port());
    int done = 0;
    window->cash_desk().fiscal()._fiscal_retry_all([&] { ++done; });
    window->cash_desk().fiscal()._fiscal_retry_all([&] { ++done; });
    ASSERT_TRUE(run_until([&] { return done == 2; }, 8000, 5));
    EXPECT_EQ(reg.documents_held(), 2u);
    EXPECT_TRUE(journal().pending().empty());
    for (const Record& sale : {first, second})
        EXPECT_TRUE(journal().doc_of(varokan::text_of(sale["id"]), "sale").has_value());
    EXPECT_EQ(line_text(), "✓ Vergi kassası: 2 çek göndərildi");
    EXPECT_EQ(badge_text(), "🗎  Vergi ✓");
    // Nothing left: said so, and the action still runs.
    window->cash_desk().fiscal()._fiscal_retry_all([&] { ++done; });
    ASSERT_TRUE(run_until([&] { return done == 3; }, 3000, 5));
    EXPECT_EQ(line_text(), "✓ Vurulmamış çek yoxdur");
    EXPECT_EQ(reg.documents_held(), 2u);
}

TEST_F(FiscalSale, TheDialogsRetryResendsAndAFailedResendTellsTheCountsAndTheFirstError) {
    register_at(1);
    dialogs->retry = true;  // the retry goes to the same unreachable register
    sell({milk});
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 6000, 5));
    EXPECT_EQ(dialogs->messages[0].rfind("warning|Vergi kassası|Göndərildi: 0\nQaldı: 1\n\n"
                                         "Vergi kassasına qoşulmaq olmadı",
                                         0),
              0u)
        << dialogs->messages[0];
    EXPECT_EQ(line_text(), "✗ Vergi kassası cavab vermir");
    EXPECT_EQ(line_color(), COLOR_RED);
    EXPECT_EQ(window->receipts.size(), 1u);
}

// The failure dialog as the cashier meets it: the system's retry/cancel box over the till.
TEST_F(FiscalSale, TheFailureDialogIsTheRetryBoxOverTheTill) {
    register_at(1);
    window->set_dialogs(nullptr);  // the window's own boxes
    ui::testing::Seen seen;
    ui::testing::answer_box(".__tk__messagebox", "cancel", &seen, [](const ui::testing::Seen&) {
        loop::screenshot("fiscal_fail_dialog", "");
    });
    sell({milk});
    ASSERT_TRUE(run_until([&] { return window->receipts.size() == 1; }, 8000, 5));
    EXPECT_EQ(seen.title, "Vergi kassası");
    EXPECT_NE(seen.message.find("vergi kassasına GÖNDƏRİLMƏDİ."), std::string::npos) << seen.message;
    EXPECT_EQ(seen.buttons.size(), 2u);
    EXPECT_EQ(badge_text(), "🗎  Göndərilməyən: 1");
    window->cash_desk().fiscal()._fiscal_msg(false, "Vergi kassasına qoşulmaq olmadı (http://127.0.0.1:1/v2): aparat "
                               "qoşulmanı rədd etdi");
    loop::screenshot("fiscal_red_notice");
}

TEST_F(FiscalSale, ARedNoticeIsCutToTheLineAndKeptSixSeconds) {
    const std::string exact(48, 'x');
    window->cash_desk().fiscal()._fiscal_msg(false, exact);
    EXPECT_EQ(line_text(), exact);
    EXPECT_EQ(line_color(), COLOR_RED);
    window->scheduled.clear();
    window->cash_desk().fiscal()._fiscal_msg(false, std::string(45, 'y') + "  " + std::string(2, 'z'));
    EXPECT_EQ(line_text(), std::string(45, 'y') + "…");
    EXPECT_EQ(window->scheduled.back(), (std::pair<std::string, int>{"_flash_clear", 6000}));
    // A green one is whole, however long, and goes after the usual while.
    const std::string long_green(80, 'g');
    window->cash_desk().fiscal()._fiscal_msg(true, long_green);
    EXPECT_EQ(line_text(), long_green);
    EXPECT_EQ(window->scheduled.back(), (std::pair<std::string, int>{"_flash_clear", 2500}));
}

TEST_F(FiscalSale, ANoticeLeavesAWaitingScanErrorAloneAndStillRefreshesTheBadge) {
    scan("0000000000000");  // not found: the scan error waits for Enter
    ASSERT_TRUE(till().scan()._scan_error_on);
    const std::string error_line = line_text();
    journal().begin_send("s-old", "sale", Record::object());
    window->cash_desk().fiscal()._fiscal_msg(false, "Vergi kassasına qoşulmaq olmadı");
    window->cash_desk().fiscal()._fiscal_msg(true, "✓ Vergi çeki vuruldu — fiskal ID S1");
    EXPECT_EQ(line_text(), error_line);
    EXPECT_EQ(badge_text(), "🗎  Göndərilməyən: 1");
}

TEST(FiscalNoticeText, ALongFailureIsCutToFortySixLettersAndAnEllipsis) {
    struct Case {
        std::string text, shown;
    };
    const std::string az48 = "Vergi kassasına qoşulmaq olmadı: əlaqə yoxdur!!!";  // 48 letters
    const Case cases[] = {
        {"", ""},
        {az48, az48},
        {az48 + "?", "Vergi kassasına qoşulmaq olmadı: əlaqə yoxdur!…"},
        {std::string(44, 'a') + "   bbb", std::string(44, 'a') + "…"},
    };
    for (const Case& c : cases) EXPECT_EQ(fiscal_notice_text(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace varokan::app::pos_test
