// The Admin card through the real print layer: a print server of the test's own with a label
// queue that refuses jobs and a raw receipt queue whose device writes each job into a file.
// The card goes to the receipt printer as a Code 128 barcode of its 12 digits, and only then
// does the store keep its digest. Skipped where no print server can run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/kits/settings_kit.h"
#include "app/main_window.h"
#include "app/screens/settings/sale_rules/admin_card.h"
#include "app/screens/settings/sale_rules/codes_page.h"
#include "devices/printing.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

class AdminCardOnCups : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->geometry("1280x900");
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        varokan::testing::install_fake_dialogs(*window);
        queue = std::make_unique<varokan::testing::CupsReceiptQueue>(*window);
        if (!queue->skip.empty()) GTEST_SKIP() << queue->skip;
        ASSERT_TRUE(queue->added) << queue->cups->log();
        // A label queue that takes no jobs.
        ASSERT_EQ(queue->cups->lpadmin({"-p", "Etiket", "-v",
                                        "capture:" + queue->cups->file("etiket.bin").string(), "-E"}),
                  0);
        ASSERT_EQ(varokan::testing::run({varokan::testing::find_program("cupsreject"), "-h",
                                         queue->cups->socket(), "Etiket"},
                                        queue->cups->file("reject.log")),
                  0);
    }
    void TearDown() override {
        page.reset();
        kit.reset();
        queue.reset();
        WindowFixture::TearDown();
    }
    std::unique_ptr<varokan::testing::CupsReceiptQueue> queue;
    std::unique_ptr<SettingsPageKit> kit;
    std::unique_ptr<CodesPage> page;
};

TEST_F(AdminCardOnCups, TheRefusingLabelQueueSendsTheCardToTheReceiptPrinterAsCode128) {
    platform::Spooler& spooler = *queue->spooler;
    int label_tries = 0;
    kit = std::make_unique<SettingsPageKit>(*window, window->look(), window->dialogs());
    auto* body = window->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->pack(Record{{"fill", "both"}, {"expand", true}});
    page = std::make_unique<CodesPage>(SettingsPage::Env{*window, *kit, "codes", [](const std::string&) {}});
    page->printers = [&] {
        return window_card_printers(*window, [&](const Record& item) {
            ++label_tries;
            devices::send_raw("Etiket", "SIZE 30 mm,20 mm\r\nBARCODE 10,10,\"128\",40,1,0,2,2,\"" +
                                            text_of(item["barcode"]) + "\"\r\nPRINT 1\r\n",
                              spooler);
        });
    };
    page->build(body);
    loop::settle();
    DataStore& db = *dynamic_cast<DataStore*>(window->shop_store());
    ASSERT_EQ(db.save_settings(Record{{"business_name", "Günəş Market"}}), std::nullopt);

    page->make_card();
    EXPECT_EQ(label_tries, 1);
    EXPECT_EQ(text_of(page->card_row->_vr_sub->cget("text")), "çap olundu ✓");
    EXPECT_FALSE(loop::screenshot("codes_admin_card_printed").empty());
    const std::string bytes = queue->printed();
    const size_t at = bytes.find("\x1dk\x49");
    ASSERT_NE(at, std::string::npos);
    const size_t n = static_cast<unsigned char>(bytes[at + 3]);
    const std::string data = bytes.substr(at + 4, n);
    ASSERT_EQ(data.size(), 14u);
    EXPECT_EQ(data.substr(0, 2), "{B");
    const std::string number = data.substr(2);
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(bytes.find("ADMIN KARTI"), std::string::npos);
    EXPECT_EQ(db.check_return_code(number), true);
    EXPECT_FALSE(std::filesystem::exists(queue->cups->file("etiket.bin")));
}

}  // namespace
}  // namespace varokan::app
