// The label and scale settings page on the real window: the label printer keys saved as
// typed (defaults for empty sizes), a test label read back from a private print server, the
// scale format's sample, its save stored and audited only when it changed, and the scan
// check in the format on the card, leaving the program's format alone.
#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/screens/settings/label/label_page.h"
#include "app/screens/settings/label/scale_sample.h"
#include "store/data_store.h"
#include "store/scale_barcodes.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/settings/own_store_page_test.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"

namespace varokan::app {
namespace {

// Checks how a 13-digit scale barcode is split, shown and read, and how the label page stores its
// printer and scale settings. The sample functions are tested first, without a window; the page
// tests then type into the fields, call the page's methods and compare status texts, stored keys
// and audit lines. The scale format in force is shared by the whole program, so the fixture puts
// it back to prefix 22 with a 5-digit PLU around each page test. A format typed on the card
// reaches the program only through save().
TEST(ScaleSample, TheFieldsAndTheShortWeightWarning) {
    // The parts add up to 13 digits: prefix 2, PLU 5, weight 5, check digit 1. The check digit of
    // 220001201250 is 5, since 10 + 3 × 5 = 25 and 5 more make 30.
    const std::vector<SampleField> d = scale_sample(normalize_scale_format("22", 5));
    EXPECT_EQ(d, (std::vector<SampleField>{{"22", "prefiks"}, {"00012", "PLU (5 rəqəm)"},
                                           {"01250", "çəki qramla → 1.250 kq"}, {"5", "yoxlama rəqəmi"}}));
    EXPECT_EQ(scale_sample_warning(normalize_scale_format("22", 5)), "");
    // A sixth PLU digit is taken from the weight: 2 + 6 + 4 + 1 = 13. Four digits of grams end at
    // 9999, hence the warning about 9.999 kg.
    const ScaleFormat six = normalize_scale_format("22", 6);
    EXPECT_EQ(scale_sample(six)[1].digits, "000012");
    EXPECT_EQ(scale_sample(six)[2].digits, "1250");
    EXPECT_EQ(scale_sample(six)[3].digits, "3");
    EXPECT_EQ(scale_sample_warning(six), "Çəki 4 rəqəmdir — ən çox 9.999 kq");
    // Semicolons and spaces both separate prefixes; the sample uses the first and names the rest
    // in brackets.
    EXPECT_EQ(scale_sample(normalize_scale_format("21;22 23", 5))[0].caption, "prefiks (+22, 23)");
    EXPECT_EQ(scale_format_details(normalize_scale_format("21,22", 5)), "prefiks 21, 22 · PLU 5 rəqəm");
}

class LabelPageTest : public testing_pages::OwnStorePageTest {
  protected:
    void SetUp() override {
        OwnStorePageTest::SetUp();
        // Set before each test, so that a format saved by an earlier one cannot change the result.
        set_scale_format("22", 5);
    }
    void TearDown() override {
        // The print queue was built on the window, so it goes before the window is torn down.
        queue.reset();
        set_scale_format("22", 5);
        OwnStorePageTest::TearDown();
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    // "∅" stands for a key that was never stored.
    std::string meta(const std::string& key) { return text_of(db().get_meta(key, "∅")); }
    int64_t audits(const std::string& action) {
        return db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action}).get<int64_t>();
    }
    LabelPage& open_page() { return open_on<LabelPage>(*window, "label"); }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }

    std::unique_ptr<varokan::testing::CupsReceiptQueue> queue;
};

TEST_F(LabelPageTest, TheLabelPrinterKeysAreSavedAsTyped) {
    db().set_meta("label_printer", "Köhnə Zebra");
    db().set_meta("label_lang", "zpl");
    LabelPage& p = open_page();
    loop::screenshot("label_page");
    EXPECT_EQ(p.printer->get(), "Köhnə Zebra");
    EXPECT_EQ(p.lang->get(), "zpl");
    // No width is stored yet, so the field shows the default.
    EXPECT_EQ(p.sizes.at("label_w")->get(), "30");
    // An empty size is stored as its default, 30 for the width.
    type(p.sizes.at("label_w"), "");
    type(p.sizes.at("label_h"), "  40 ");
    // Unlike the bonus percentages, a size keeps its decimal comma when stored.
    type(p.sizes.at("label_gap"), "57,5");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(meta("label_printer"), "Köhnə Zebra");
    EXPECT_EQ(meta("label_lang"), "zpl");
    EXPECT_EQ(meta("label_w"), "30");
    EXPECT_EQ(meta("label_h"), "40");
    EXPECT_EQ(meta("label_gap"), "57,5");
    // The designer closed after a size change: width and height follow, the gap stays.
    db().set_meta("label_w", "58");
    db().set_meta("label_h", "40");
    // Typed but not saved: the store still holds "57,5", so rereading the gap would show up in the
    // check below.
    type(p.sizes.at("label_gap"), "3");
    p.designer_closed();
    EXPECT_EQ(p.sizes.at("label_w")->get(), "58");
    EXPECT_EQ(p.sizes.at("label_gap")->get(), "3");
}

TEST_F(LabelPageTest, ATestLabelGoesToThePrinter) {
    queue = std::make_unique<varokan::testing::CupsReceiptQueue>(*window);
    // The queue gives its reason when it cannot run here, and the test is skipped instead of
    // failing.
    if (!queue->skip.empty()) GTEST_SKIP() << queue->skip;
    ASSERT_TRUE(queue->added);
    LabelPage& p = open_page();
    p.printer->set("Cek");
    p.lang->set("TSPL");
    p.test();
    EXPECT_EQ(text_of(p.status->cget("text")), "✓ Test etiketi çapa göndərildi");
    const std::string job = queue->printed();
    // Nothing was saved in this test, so the label has the default size of 30 by 20 mm.
    EXPECT_NE(job.find("SIZE 30 mm,20 mm"), std::string::npos) << job.substr(0, 200);
    EXPECT_NE(job.find("TEST ETIKET"), std::string::npos);
    EXPECT_NE(job.find("4760000000016"), std::string::npos);
    // The same label in the Zebra language.
    std::filesystem::remove(queue->cups->file("cek.bin"));
    p.lang->set("ZPL");
    p.test();
    EXPECT_EQ(text_of(p.status->cget("text")), "✓ Test etiketi çapa göndərildi");
    // The first job's file was removed before this print, so the text read here cannot be the TSPL
    // job.
    const std::string zpl = queue->printed();
    // A ZPL label starts with ^XA and ends with ^XZ; rfind at position 0 tests the start only.
    EXPECT_EQ(zpl.rfind("^XA", 0), 0u) << zpl.substr(0, 200);
    EXPECT_NE(zpl.find("4760000000016"), std::string::npos);
    EXPECT_NE(zpl.find("^XZ"), std::string::npos);
    p.printer->set("");
    p.test();
    EXPECT_EQ(text_of(p.status->cget("text")), "Etiket printeri seçilməyib (Parametrlər → Etiket çapı).");
}

TEST_F(LabelPageTest, TheScaleFormatSampleSaveAndScanCheck) {
    // The PLU is stored as "12" while the barcode carries 00012, so the lookup has to bridge the
    // leading zeros.
    const std::string pid = db().add_product(Record{{"name", "Pendir ağ"}, {"price", 8.0}, {"plu", "12"}, {"unit", "kq"}});
    LabelPage& p = open_page();
    EXPECT_EQ(p.pre_e->get(), "22");
    EXPECT_EQ(p.len_seg->get(), "5");
    // The default format: a product with PLU 12 and price 8.00 weighed at 1.250 kg.
    type(p.test_e, "2200012012505");
    p.run_test();
    // 1.250 kg at 8.00 comes to 10.00.
    EXPECT_EQ(text_of(p.test_msg->cget("text")), "✓ Pendir ağ  ·  PLU 00012  ·  1.250 kq  ·  " + fmt_money(10.0));
    // The last digit should be 5. The product is still found, and the wrong check digit only adds
    // a remark.
    type(p.test_e, "2200012012507");
    p.run_test();
    EXPECT_EQ(text_of(p.test_msg->cget("text")),
              "✓ Pendir ağ  ·  PLU 00012  ·  1.250 kq  ·  " + fmt_money(10.0) + "  (yoxlama rəqəmi səhvdir)");
    type(p.test_e, "2300012012504");
    p.run_test();
    EXPECT_EQ(text_of(p.test_msg->cget("text")),
              "Tərəzi barkodu kimi tanınmadı — prefiksi yoxlayın (barkod 23 ilə başlayır)");
    // Eleven digits: the length is refused although the prefix is right.
    type(p.test_e, "22000120125");
    p.run_test();
    EXPECT_EQ(text_of(p.test_msg->cget("text")), "13 rəqəmli barkod oxudun");
    // Prefix 23 typed, not saved: read with it, the program's format untouched.
    type(p.pre_e, "23");
    p.draw();
    type(p.test_e, "2300012012504");
    p.run_test();
    // Only the start is compared, because the check digit for prefix 23 would be 2, not 4, and a
    // remark about it can follow.
    EXPECT_EQ(text_of(p.test_msg->cget("text")).rfind("✓ Pendir ağ", 0), 0u);
    EXPECT_EQ(current_scale_format().prefixes, Texts{"22"});
    // Saving with no change writes nothing; a change is stored and audited once.
    type(p.pre_e, "22");
    // The typed prefix equals the stored format again, so the change in between leaves no trace in
    // the audit log.
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(audits("Tərəzi barkodu formatı"), 0);
    type(p.pre_e, "21;22 23");
    p.draw();
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    // Whatever separators were typed, the stored list uses plain commas; the reopened field shows
    // it with a space after each.
    EXPECT_EQ(meta("scale_prefixes"), "21,22,23");
    EXPECT_EQ(audits("Tərəzi barkodu formatı"), 1);
    EXPECT_EQ(current_scale_format().prefixes, (Texts{"21", "22", "23"}));
    LabelPage& again = open_page();
    EXPECT_EQ(again.pre_e->get(), "21, 22, 23");
    (void)pid;
}

}  // namespace
}  // namespace varokan::app
