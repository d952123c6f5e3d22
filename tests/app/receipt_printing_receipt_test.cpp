// A sale's receipt on the receipt printer: in the ESC/POS mode (also when no mode is set)
// the styled receipt with the logo on top, in the template's width and the receipt
// character set, cut and without a drawer pulse; otherwise its plain text through the text
// printing, as "cek_" and the sale's id. A failed styled job is one box and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/escpos.h"
#include "devices/printing.h"
#include "devices/text_pdf.h"
#include "tests/app/receipt_layout_cases.h"
#include "tests/app/receipt_printing_fixture.h"

namespace varokan::app {
namespace {

using varokan::testing::BOM;
using varokan::testing::unprinted_box;


// Prints one cash sale through the cash desk's _print_receipt and checks what reaches the fake
// spooler, the dialog boxes and the print folder. The expected ESC/POS bytes come from the same
// receipt printer that does the printing, so these tests check how a job is put together and sent,
// and leave the layout's wording alone. Each test works through the window's settings, the store's
// template and logo values, and the spooler's failure fields. The logo cache has to be reset after
// a logo value changes in the store and before the next print.
class PrintReceipt : public varokan::testing::ReceiptPrinterTest {
  protected:
    // The base SetUp has to run first, because it opens the store and sets up the window that the
    // lines below write to.
    void SetUp() override {
        ReceiptPrinterTest::SetUp();
        sale = kit_testing::cash_sale();
        window->shop_store()->set_logo(std::nullopt, Bytes{varokan::testing::picture(300, 120, 10)});
        window->shop_store()->set_meta("logo_receipt", "1");
        window->shop_store()->set_meta("logo_size", "M");
        // Drops any logo kept from before the three store writes above, so the next print builds
        // it from them.
        window->receipt_printer()._logo_cache.reset();
    }
    // The job the styled receipt of `sale` makes at `cols` columns.
    std::string styled_job(int cols, const std::string& charset) {
        // The width is passed on as it is, while the plain-text tests expect one column more than
        // the template has. The logo is built for the same number of columns as the lines.
        devices::EscposOptions options;
        options.cols = cols;
        options.charset = charset;
        options.logo = window->receipt_printer()._receipt_logo(cols);
        return devices::build_escpos_styled(window->receipt_printer()._receipt_escpos(sale, cols), options);
    }
    // Reads in binary mode, so the byte order mark and the line ends are compared exactly as they
    // were written.
    std::string read(const std::string& file) {
        std::ifstream in(print_folder() / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Record sale;
};

TEST_F(PrintReceipt, EscposModePrintsTheStyledReceiptWithTheLogoInTheTemplateWidth) {
    // Each row gives the settings first and then the result. An empty printer falls back to the
    // spooler's default, "Xprinter", and an empty charset to "ascii". An unknown template such as
    // "genis" prints like "standart", at 40 columns. The logo is 288 dots wide at 32 columns and
    // 432 at both 40 and 48.
    struct Case {
        const char* what;
        Record mode;  // null: the setting is missing
        std::string printer, charset, receipt_template;
        std::string sent_to, charset_used;
        int cols, logo_dots;
    } cases[] = {
        {"mode not set", nullptr, "", "", "58mm", "Xprinter", "ascii", 32, 288},
        {"empty mode", "", "Zebra", "", "standart", "Zebra", "ascii", 40, 432},
        {"escpos", "escpos", "Zebra", "cp857", "80mm", "Zebra", "cp857", 48, 432},
        {"unknown template", "escpos", "", "", "genis", "Xprinter", "ascii", 40, 432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Jobs pile up in the spooler, so without this the count of one below would fail from the
        // second row on.
        spooler.jobs.clear();
        use_template(c.receipt_template);
        // Starts from an empty record so that no key is left from the row before. It holds no
        // template either, so the width can only come from what use_template saved in the store.
        window->settings = Record::object();
        if (!c.mode.is_null()) window->settings["receipt_print_mode"] = c.mode;
        window->settings["receipt_printer"] = c.printer;
        window->settings["receipt_charset"] = c.charset;
        EXPECT_TRUE(window->cash_desk()._print_receipt(sale));
        ASSERT_EQ(spooler.jobs.size(), 1u);
        EXPECT_EQ(spooler.jobs[0].printer, c.sent_to);
        EXPECT_EQ(spooler.jobs[0].format, "raw");
        const std::string& job = spooler.jobs[0].bytes;
        EXPECT_EQ(job, styled_job(c.cols, c.charset_used));
        // The logo right after the printer is initialised; no drawer pulse in the job.
        const std::string logo = devices::logo_escpos(window->receipt_printer()._logo_state().png, c.logo_dots);
        // An empty logo would be found at position 0 of any job, so this stops the row before the
        // position check can mislead.
        ASSERT_FALSE(logo.empty());
        // Initialising the printer takes two bytes, ESC and "@", so the picture begins at offset
        // 2.
        EXPECT_EQ(job.find(logo), 2u);
        EXPECT_EQ(job.find("\x1bp"), std::string::npos);
    }
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(PrintReceipt, WithTheReceiptLogoSwitchedOffTheReceiptHasNone) {
    window->shop_store()->set_meta("logo_receipt", "0");
    window->receipt_printer()._logo_cache.reset();
    EXPECT_TRUE(window->cash_desk()._print_receipt(sale));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    // The options carry no logo, and the whole job is compared, so a single leftover logo byte
    // would fail the test. The 40 columns are the width used when the test picks no template.
    devices::EscposOptions options;
    options.cols = 40;
    EXPECT_EQ(spooler.jobs[0].bytes,
              devices::build_escpos_styled(window->receipt_printer()._receipt_escpos(sale, 40), options));
}

TEST_F(PrintReceipt, AFailedStyledJobIsOneBoxAndNoTextFallback) {
    // The spooler's own reason, such as "qapalıdır", is missing from the expected box: the user
    // reads the printer's name and what to check. The last row gets past the refusal and fails
    // only once the job exists, yet ends in the same box.
    struct Case {
        const char* what;
        std::string default_name, refused_reason, failed_reason;
        std::string message;
    } cases[] = {
        {"no printer at all", "", "", "",
         "error|Çap|Çek printeri seçilməyib (Parametrlər → Çek printeri)."},
        {"printer refuses", "Xprinter", "qapalıdır", "",
         "error|Çap|" + varokan::testing::printer_failed("Xprinter")},
        {"job fails once made", "Xprinter", "", "kağız bitib",
         "error|Çap|" + varokan::testing::printer_failed("Xprinter")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->messages.clear();
        // All three fields are set for every row, so a refusal from one row cannot decide the
        // next.
        spooler.default_name = c.default_name;
        spooler.refused_reason = c.refused_reason;
        spooler.failed_reason = c.failed_reason;
        EXPECT_FALSE(window->cash_desk()._print_receipt(sale));
        // Comparing the whole list also proves that no second box followed.
        EXPECT_EQ(dialogs->messages, std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(PrintReceipt, ASaleTheLayoutRefusesIsOneBoxInEveryMode) {
    // Works on a copy without its items, which is enough to make both the styled and the text
    // layout fail.
    Record broken = sale;
    broken.erase("items");
    for (const char* mode : {"escpos", "gdi"}) {
        SCOPED_TRACE(mode);
        dialogs->messages.clear();
        set("receipt_print_mode", mode);
        EXPECT_FALSE(window->cash_desk()._print_receipt(broken));
        ASSERT_EQ(dialogs->messages.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test; the reason
        // after the line break is left open.
        EXPECT_EQ(dialogs->messages[0].rfind("error|Çap|Çapa göndərmək alınmadı:\n", 0), 0u)
            << dialogs->messages[0];
    }
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(PrintReceipt, GdiModeSetsTheTextReceiptInAFontAsTheSalesJob) {
    // The skip stands in the test body because GTEST_SKIP returns only from the function it is in.
    if (!devices::text_font_available()) GTEST_SKIP() << "fonts-noto-mono is not installed";
    set("receipt_print_mode", "gdi");
    set("receipt_printer", "Zebra");
    EXPECT_TRUE(window->cash_desk()._print_receipt(sale));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Zebra");
    // The title is the program's name, then "cek_" and the sale's id, which here is 3f9a0c1b2d4e.
    EXPECT_EQ(spooler.jobs[0].title, "Varokan cek_3f9a0c1b2d4e");
    EXPECT_EQ(spooler.jobs[0].format, "pdf");
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(PrintReceipt, WithoutAPrintServiceTheTextReceiptGoesToItsFileWithOneBoxEveryTime) {
    spooler.missing_reason = "cupsd işləmir";
    const std::string box =
        unprinted_box("standart printer", print_folder() / "varokan_cek_3f9a0c1b2d4e.txt");
    // The second round prints the same sale again: the box must come back, and the file, having
    // the same name, is replaced, so one file is left at the end.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialogs->messages.clear();
        EXPECT_FALSE(window->cash_desk()._print_receipt(sale));  // nothing was printed: the file waits
        EXPECT_EQ(dialogs->messages, std::vector<std::string>{box});
    }
    EXPECT_EQ(temp_files(), std::vector<std::string>{"varokan_cek_3f9a0c1b2d4e.txt"});
    EXPECT_EQ(read("varokan_cek_3f9a0c1b2d4e.txt"), BOM + window->receipt_printer()._receipt_text(sale));
    EXPECT_TRUE(spooler.jobs.empty());
}

}  // namespace
}  // namespace varokan::app
