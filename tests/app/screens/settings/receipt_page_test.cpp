// The receipt settings page on the real window: the choices read from the store, a printer
// no longer installed kept, the save writing every key, the test receipt's lines, the logo
// chosen, previewed and deleted, and both test prints on a private print server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gd.h>

#include "app/main_window.h"
#include "app/screens/settings/receipt/receipt_page.h"
#include "app/screens/settings/receipt/receipt_test_text.h"
#include "store/data_store.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/settings/own_store_page_test.h"
#include "tests/app/window_fixture.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"

namespace varokan::app {
namespace {

// Checks the test receipt's text by itself first, then the page that chooses the printer, template
// and logo. The page tests change its controls, call its handlers directly and compare the stored
// settings, the messages and the preview size. File choices are answered by fake dialogs, and
// print jobs are read back from a queue that one test sets up for itself. Saved values are read
// from the database on each check, not from the page.
TEST(TestReceiptText, EachWidthItsRulerAndWidthSentence) {
    const auto lines = [](int cols) {
        std::vector<std::string> out;
        std::string text = test_receipt_text(cols), line;
        // The added line break closes the last line, which would otherwise be lost. Splitting by
        // bytes is sound because no multi-byte UTF-8 character contains a line break.
        for (char c : text + "\n") {
            if (c == '\n') {
                out.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return out;
    };
    const auto l40 = lines(40);
    ASSERT_EQ(l40.size(), 6u);
    // Centring counts characters, not bytes: the title has 9, which leaves 31 spaces, and the odd
    // one goes to the right (15 and 16).
    EXPECT_EQ(l40[0], std::string(15, ' ') + "TEST ÇEKİ" + std::string(16, ' '));
    EXPECT_EQ(l40[1], std::string(40, '-'));
    EXPECT_EQ(l40[2], "Ə ə Ğ ğ Ş ş Ç ç Ö ö Ü ü İ ı");
    EXPECT_EQ(l40[3], "1234567890123456789012345678901234567890");
    EXPECT_EQ(l40[5], "En: 40 simvol — sətir kağıza tam sığmalı");  // 40 of its 43 characters
    const auto l32 = lines(32);
    EXPECT_EQ(l32[3], "12345678901234567890123456789012");
    // The sentence is 43 characters long, so 32 columns cut it right after "tam".
    EXPECT_EQ(l32[5], "En: 32 simvol — sətir kağıza tam");
    const auto l48 = lines(48);
    // The ruler starts again at 1 after each 0, so columns 41 to 48 read 1 to 8.
    EXPECT_EQ(l48[3].substr(40), "12345678");
    // Here the 43 characters fit, and the 5 spare columns are split 2 and 3.
    EXPECT_EQ(l48[5], "  En: 48 simvol — sətir kağıza tam sığmalıdır   ");
}

// A small black square on white as PNG bytes.
std::string square_png(int w, int h) {
    gdImagePtr im = gdImageCreateTrueColor(w, h);
    // A new true colour image is black in gd, so the white has to be painted before the square.
    gdImageFilledRectangle(im, 0, 0, w - 1, h - 1, gdTrueColor(255, 255, 255));
    gdImageFilledRectangle(im, w / 4, h / 4, 3 * w / 4, 3 * h / 4, gdTrueColor(0, 0, 0));
    int size = 0;
    void* data = gdImagePngPtr(im, &size);
    // The length is given because PNG data contains zero bytes. The string takes its own copy, and
    // gd's buffer is then released with gdFree.
    std::string out(static_cast<char*>(data), static_cast<size_t>(size));
    gdFree(data);
    gdImageDestroy(im);
    return out;
}

class ReceiptPageTest : public testing_pages::OwnStorePageTest {
  protected:
    void SetUp() override {
        OwnStorePageTest::SetUp();
        files = &varokan::testing::install_fake_table_dialogs(window->tables());
        // The store wants a business name with the shop settings, and without one the page's own
        // saves would be refused.
        ASSERT_EQ(db().save_settings(Record{{"business_name", "Günəş Market"}}), std::nullopt);
    }
    void TearDown() override {
        // The print queue was built on the window, so it goes before the base class takes the
        // window down.
        queue.reset();
        OwnStorePageTest::TearDown();
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    std::string setting(const std::string& key) { return text_of(member(db().get_settings(), key)); }
    ReceiptPage& open_page() { return open_on<ReceiptPage>(*window, "receipt"); }

    varokan::testing::FakeTableDialogs* files = nullptr;
    std::unique_ptr<varokan::testing::CupsReceiptQueue> queue;
};

TEST_F(ReceiptPageTest, ChoicesReadAndEveryKeySaved) {
    // "yox" is no known template and "XL" no known logo size. The page falls back to the standard
    // template and the medium size, and the save then writes those valid values over the unknown
    // ones.
    db().save_settings(Record{{"business_name", "Günəş Market"}, {"receipt_template", "yox"},
                              {"receipt_printer", "Köhnə printer"}, {"cash_drawer", "0"}, {"a4_sales", "1"}});
    db().set_meta("logo_size", "XL");
    ReceiptPage& p = open_page();
    loop::screenshot("receipt_page");
    EXPECT_EQ(p.tpl_menu->get(), "Standart (40 simvol)");
    // A printer no longer installed is listed last and stays chosen.
    EXPECT_EQ(p.pr_menu->get(), "Köhnə printer");
    EXPECT_EQ(p.pr_menu->values().back(), "Köhnə printer");
    EXPECT_EQ(p.pr_menu->values().front(), ReceiptPage::DEFAULT_PR);
    EXPECT_EQ(p.mode_seg->get(), "Birbaşa (termal çek printeri)");
    EXPECT_FALSE(p.drawer_var.on());
    EXPECT_TRUE(p.a4s_var.on());
    EXPECT_EQ(p.size_seg->get(), "Orta");
    EXPECT_EQ(text_of(p.preview->cget("text")), "loqo yoxdur");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(setting("receipt_template"), "standart");
    EXPECT_EQ(setting("receipt_printer"), "Köhnə printer");
    EXPECT_EQ(setting("receipt_print_mode"), "escpos");
    EXPECT_EQ(setting("receipt_charset"), "ascii");
    // The drawer was stored as "0" and is read as off, but the page writes off as empty text.
    EXPECT_EQ(setting("cash_drawer"), "");
    EXPECT_EQ(setting("a4_sales"), "1");
    EXPECT_EQ(text_of(db().get_meta("logo_size", "")), "M");
    // The save also refreshes the settings the window keeps in memory.
    EXPECT_EQ(text_of(window->settings["receipt_printer"]), "Köhnə printer");
    // The default printer stores an empty name; a name changed meanwhile is not put back.
    p.pr_menu->set(ReceiptPage::DEFAULT_PR);
    p.tpl_menu->set("Kompakt — 58 mm printer (32 simvol)");
    p.drawer_var.set_on(true);
    // The page was opened under the old name. Saving must take the name from the store at that
    // moment, or it would undo this change.
    ASSERT_EQ(db().save_settings(Record{{"business_name", "Yeni Ad"}}), std::nullopt);
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(setting("receipt_printer"), "");
    EXPECT_EQ(setting("receipt_template"), "58mm");
    EXPECT_EQ(setting("cash_drawer"), "1");
    EXPECT_EQ(setting("business_name"), "Yeni Ad");
}

TEST_F(ReceiptPageTest, ALogoChosenPreviewedAndDeleted) {
    ReceiptPage& p = open_page();
    const std::filesystem::path png = dir.path() / "loqo.png";
    std::ofstream(png, std::ios::binary) << square_png(400, 100);
    const std::filesystem::path bad = dir.path() / "yox.png";
    // Only the name says PNG; the content is plain text, so the choice must be refused and no logo
    // kept.
    std::ofstream(bad) << "şəkil deyil";
    files->open_answer = bad.string();
    p.pick_logo();
    EXPECT_EQ(text_of(p.logo_msg->cget("text")).rfind("✗ ", 0), 0u);
    EXPECT_TRUE(p.logo_png.empty());
    // Switched off beforehand to show that choosing a valid logo turns it on again.
    p.lr_var.set_on(false);
    files->open_answer = png.string();
    p.pick_logo();
    EXPECT_EQ(text_of(p.logo_msg->cget("text")), "✓ Loqo yükləndi — \"Yadda saxla\" ilə təsdiqləyin");
    EXPECT_FALSE(p.logo_png.empty());
    EXPECT_TRUE(p.lr_var.on());
    EXPECT_EQ(text_of(p.preview->cget("text")), "");
    // "Böyük" on the 58 mm template: 384 dots wide, shown within 280 × 100.
    p.tpl_menu->set("Kompakt — 58 mm printer (32 simvol)");
    p.size_seg->set("Böyük (tam en)");
    p.show_prev();
    // The picture is 400 × 100, a ratio of 4 to 1. Limited to a width of 280 it becomes 70 high,
    // which is within the 100 allowed.
    EXPECT_EQ(p.preview_image.width(), 280);
    EXPECT_EQ(p.preview_image.height(), 70);
    loop::screenshot("receipt_page_logo");
    p.del_logo();
    EXPECT_EQ(text_of(p.logo_msg->cget("text")), "Loqo silindi");
    EXPECT_EQ(text_of(p.preview->cget("text")), "loqo yoxdur");
    EXPECT_TRUE(db().logo_png().empty());
}

TEST_F(ReceiptPageTest, BothTestPrintsReachThePrinter) {
    queue = std::make_unique<varokan::testing::CupsReceiptQueue>(*window);
    // Where the private print server cannot be used, the reason is reported and the test skipped
    // instead of failed.
    if (!queue->skip.empty()) GTEST_SKIP() << queue->skip;
    ASSERT_TRUE(queue->added);
    ReceiptPage& p = open_page();
    p.pr_menu->set("Cek");
    p.tpl_menu->set("Kompakt — 58 mm printer (32 simvol)");
    // The test never calls save() before this, so the printer and the template have to come from
    // the page's controls.
    p.test_receipt();
    EXPECT_EQ(text_of(p.status->cget("text")), "✓ Test çeki göndərildi");
    const std::string job = queue->printed();
    ASSERT_FALSE(job.empty()) << text_of(p.status->cget("text"));
    // Direct printing keeps each line one column short of the width, as every receipt.
    EXPECT_NE(job.find("1234567890123456789012345678901\n"), std::string::npos) << ::testing::PrintToString(job);
    EXPECT_NE(job.find("TEST CEKI"), std::string::npos);  // the ASCII letters of direct printing
    // The logo test saves the page first, then prints the stored logo with the shop name.
    std::filesystem::remove(queue->cups->file("cek.bin"));
    const std::filesystem::path png = dir.path() / "loqo.png";
    std::ofstream(png, std::ios::binary) << square_png(200, 80);
    files->open_answer = png.string();
    p.pick_logo();
    p.test_logo();
    EXPECT_EQ(text_of(p.logo_msg->cget("text")), "✓ Sınaq çeki göndərildi");
    // The printer was chosen on the page but not saved by the test, so finding it stored shows
    // that test_logo saved the page.
    EXPECT_EQ(setting("receipt_printer"), "Cek");
    // The output file was removed above, so this text cannot be left over from the first job.
    const std::string logo_job = queue->printed();
    EXPECT_NE(logo_job.find("Gunes Market"), std::string::npos);
    EXPECT_NE(logo_job.find("Loqo sinaq ceki"), std::string::npos);
    EXPECT_NE(logo_job.find(std::string("\x1dv0", 3)), std::string::npos);  // the logo raster
}

}  // namespace
}  // namespace varokan::app
