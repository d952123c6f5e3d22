// Plain text on the receipt printer: raw ESC/POS text in the "escpos" mode (also when the
// mode is not set), a font in the "gdi" mode, else the text file in the temporary folder,
// handed to the print service when there is one; every failure a box titled "Çap".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "devices/escpos.h"
#include "devices/printing.h"
#include "devices/text_pdf.h"
#include "tests/app/receipt_printing_fixture.h"

namespace varokan::app {
namespace {

using varokan::testing::BOM;
using varokan::testing::error_log_text;
using varokan::testing::NO_CUPS;
using varokan::testing::printer_failed;
using varokan::testing::unprinted_box;

const std::string TEXT = "ÇİNAR\nPlov x1        8.50\nCəmi: 8.50 AZN";

class PrintText : public testing::ReceiptPrinterTest {
  protected:
    std::string raw_text(const std::string& text, int cols, const std::string& charset) {
        devices::EscposOptions options;
        options.cols = cols;
        options.charset = charset;
        return devices::build_escpos_styled(devices::plain_lines(text), options);
    }
    std::string read(const std::string& file) {
        std::ifstream in(print_folder() / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void need_font() {
        if (!devices::text_font_available()) GTEST_SKIP() << "fonts-noto-mono is not installed";
    }
};

TEST_F(PrintText, EscposModeSendsTheTextRawInTheTemplateWidthAndCharset) {
    struct Case {
        const char* what;
        Record mode, printer, charset;  // null: the setting is missing
        std::string receipt_template;
        std::string sent_to;
        int cols;
        std::string charset_used;
    } cases[] = {
        {"mode not set", nullptr, nullptr, nullptr, "standart", "Xprinter", 40, "ascii"},
        {"empty mode", "", "", "", "58mm", "Xprinter", 32, "ascii"},
        {"escpos", "escpos", "Zebra", "cp857", "80mm", "Zebra", 48, "cp857"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spooler.jobs.clear();
        use_template(c.receipt_template);
        window->settings = Record::object();
        if (!c.mode.is_null()) window->settings["receipt_print_mode"] = c.mode;
        if (!c.printer.is_null()) window->settings["receipt_printer"] = c.printer;
        if (!c.charset.is_null()) window->settings["receipt_charset"] = c.charset;
        EXPECT_TRUE(window->cash_desk()._print_text(TEXT, "seyf"));
        ASSERT_EQ(spooler.jobs.size(), 1u);
        EXPECT_EQ(spooler.jobs[0].printer, c.sent_to);
        EXPECT_EQ(spooler.jobs[0].format, "raw");
        EXPECT_EQ(spooler.jobs[0].bytes, raw_text(TEXT, c.cols + 1, c.charset_used));
    }
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(PrintText, AFullLineOfTheTemplateArrivesWhole) {
    for (const auto& [key, cols] : {std::pair{"58mm", 32}, {"standart", 40}, {"80mm", 48}}) {
        SCOPED_TRACE(key);
        spooler.jobs.clear();
        use_template(key);
        const std::string rule(static_cast<size_t>(cols), '-');
        const std::string gap(static_cast<size_t>(cols) - 9, ' ');
        const std::string pair = "Cəmi:" + gap + "8.50";  // label left, amount at the edge
        const std::string longer = rule + "=";
        EXPECT_TRUE(window->cash_desk()._print_text(rule + "\n" + longer + "\n" + pair, "seyf"));
        ASSERT_EQ(spooler.jobs.size(), 1u);
        const std::string& job = spooler.jobs[0].bytes;
        // Every line as the printer gets it: styles reset, the line's bytes, a line feed.
        const std::string line_start = "\x1b" "a" + std::string(1, '\0') + "\x1b" "E" +
                                       std::string(1, '\0') + "\x1b" "M" + std::string(1, '\0') +
                                       "\x1d!" + std::string(1, '\0');
        EXPECT_NE(job.find(line_start + rule + "\n"), std::string::npos);
        EXPECT_NE(job.find(line_start + "Cemi:" + gap + "8.50\n"), std::string::npos);
        // A line beyond the paper's width is cut at it, never wrapped onto a line of its own.
        EXPECT_EQ(job.find(rule + "="), std::string::npos);
        EXPECT_NE(job.find(line_start + rule + "\n" + line_start + rule + "\n"), std::string::npos);
    }
}

TEST_F(PrintText, GdiModeSetsTheTextInAFontAsAJobNamedForTheCaller) {
    need_font();
    set("receipt_print_mode", "gdi");
    set("receipt_printer", "Zebra");
    EXPECT_TRUE(window->cash_desk()._print_text(TEXT, "X_hesabat_20261227_1830"));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Zebra");
    EXPECT_EQ(spooler.jobs[0].title, "Varokan X_hesabat_20261227_1830");
    EXPECT_EQ(spooler.jobs[0].format, "pdf");
    EXPECT_EQ(spooler.jobs[0].bytes.substr(0, 5), "%PDF-");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(PrintText, AFailedDirectPrintIsOneBoxWithNoFallback) {
    need_font();
    struct Case {
        const char* what;
        std::string mode, printer, default_name, refused_reason;
        std::string message;
    } cases[] = {
        {"escpos, printer refuses", "escpos", "Zebra", "Xprinter", "qapalıdır",
         "error|Çap|" + printer_failed("Zebra")},
        {"escpos, no printer at all", "", "", "", "",
         "error|Çap|Çek printeri seçilməyib (Parametrlər → Çek printeri)."},
        {"gdi, no printer at all", "gdi", "", "", "",
         std::string("error|Çap|") + devices::NO_PRINTER},
        {"gdi, printer refuses", "gdi", "", "Xprinter", "qapalıdır",
         "error|Çap|" + printer_failed("Xprinter")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->messages.clear();
        spooler.default_name = c.default_name;
        spooler.refused_reason = c.refused_reason;
        set("receipt_print_mode", c.mode);
        set("receipt_printer", c.printer);
        EXPECT_FALSE(window->cash_desk()._print_text(TEXT, "cek_a1b2"));
        EXPECT_EQ(dialogs->messages, std::vector<std::string>{c.message});
        // The printer's own words are for the log.
        if (!c.refused_reason.empty())
            EXPECT_NE(error_log_text().find("cek_a1b2\n" + c.refused_reason), std::string::npos);
    }
    EXPECT_TRUE(spooler.jobs.empty());
    EXPECT_TRUE(temp_files().empty());
}

// One box, every time: the printer the text missed (the receipt printer, else the
// system's default one), to check it, and the file the text waits in; why the print
// service is missing and what installs it are for the technician, in the error log.
TEST_F(PrintText, WithoutAPrintServiceTheFileStaysAndOneBoxSaysWhy) {
    spooler.missing_reason = "cupsd işləmir";
    struct Case {
        const char* mode;
        const char* receipt_printer;
        const char* named;
    } cases[] = {{"", "", "standart printer"},
                 {"escpos", "Zebra", "Zebra"},
                 {"gdi", "", "standart printer"},
                 {"lazer", "Xprinter", "Xprinter"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dialogs->messages.clear();
        set("receipt_print_mode", c.mode);
        set("receipt_printer", c.receipt_printer);
        EXPECT_FALSE(window->cash_desk()._print_text(TEXT, "cek_a1b2"));
        EXPECT_EQ(dialogs->messages,
                  std::vector<std::string>{unprinted_box(c.named, print_folder() / "varokan_cek_a1b2.txt")});
        for (const char* technical : {"Windows", "apt-get", "CUPS", "cupsd"})
            EXPECT_EQ(dialogs->messages[0].find(technical), std::string::npos) << technical;
    }
    EXPECT_NE(error_log_text().find("çap olunmadı: cek_a1b2\n" + NO_CUPS), std::string::npos)
        << error_log_text();
    EXPECT_EQ(temp_files(), std::vector<std::string>{"varokan_cek_a1b2.txt"});
    EXPECT_EQ(read("varokan_cek_a1b2.txt"), BOM + TEXT);
    EXPECT_TRUE(spooler.jobs.empty());
}

TEST_F(PrintText, AnotherModeHandsTheFileToTheDefaultPrinterWithoutWarning) {
    need_font();
    set("receipt_print_mode", "lazer");
    set("receipt_printer", "Zebra");  // a printed file goes to the default printer
    EXPECT_TRUE(window->cash_desk()._print_text("köhnə\n", "sifaris"));
    EXPECT_TRUE(window->cash_desk()._print_text(TEXT, "sifaris"));  // the file is replaced
    ASSERT_EQ(spooler.jobs.size(), 2u);
    EXPECT_EQ(spooler.jobs[1].printer, "Xprinter");
    EXPECT_EQ(spooler.jobs[1].title, "Varokan sifaris");
    EXPECT_EQ(spooler.jobs[1].format, "pdf");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(temp_files(), std::vector<std::string>{"varokan_sifaris.txt"});
    EXPECT_EQ(read("varokan_sifaris.txt"), BOM + TEXT);
}

TEST_F(PrintText, AFileThatCannotBePrintedOrWrittenIsOneBoxWithTheSystemsReason) {
    need_font();
    set("receipt_print_mode", "lazer");
    spooler.default_name = "";  // nowhere to print the file
    EXPECT_FALSE(window->cash_desk()._print_text(TEXT, "borc_17"));
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{"error|Çap|Çapa göndərmək alınmadı:\n" + std::string(devices::NO_PRINTER)});
    EXPECT_EQ(temp_files(), std::vector<std::string>{"varokan_borc_17.txt"});

    dialogs->messages.clear();
    spooler.default_name = "Xprinter";
    set_tmpdir((tmp / "yoxdur").string());  // the temporary folder is gone
    EXPECT_FALSE(window->cash_desk()._print_text(TEXT, "borc_17"));
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{"error|Çap|Çapa göndərmək alınmadı:\nSənəd çap faylına yazılmadı."});
    EXPECT_TRUE(spooler.jobs.empty());
}

TEST_F(PrintText, TheCallersNameNeverLeadsOutOfTheTemporaryFolder) {
    spooler.missing_reason = "cupsd işləmir";
    struct Case {
        std::string name, file;
    } cases[] = {
        {"uzlesme_Əli/Vəli MMC", "varokan_uzlesme_Əli_Vəli MMC.txt"},
        {"../../etc/passwd", "varokan_______etc_passwd.txt"},
        {"..\\..\\boot", "varokan_______boot.txt"},
        {"a:b*c?d\"e<f>g|h", "varokan_a_b_c_d_e_f_g_h.txt"},
        {"satır\nikinci\t", "varokan_satır_ikinci_.txt"},
        {"qaime_A.5", "varokan_qaime_A.5.txt"},
        {"..", "varokan___.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
        window->cash_desk()._print_text(TEXT, c.name);
        EXPECT_EQ(temp_files(), std::vector<std::string>{c.file});
        EXPECT_EQ(read(c.file), BOM + TEXT);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "etc"));
}

// Another user of the computer may put anything into the shared temporary folder: a link in
// place of this user's print folder, or of the file itself, is never written through.
TEST_F(PrintText, APlantedLinkInTheTemporaryFolderIsNeverWrittenThrough) {
    spooler.missing_reason = "cupsd işləmir";
    const std::filesystem::path elsewhere = dir.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, print_folder());
    EXPECT_FALSE(window->cash_desk()._print_text(TEXT, "seyf"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_NE(dialogs->messages[0].find("Sənədi fayla yazmaq da alınmadı"), std::string::npos) << dialogs->messages[0];
    // Its own folder, made private, takes the file in place of a link planted under its name.
    std::filesystem::remove(print_folder());
    std::filesystem::create_directory(print_folder());
    std::filesystem::permissions(print_folder(), std::filesystem::perms::all);
    std::filesystem::create_symlink(elsewhere / "taken.txt", print_folder() / "varokan_seyf.txt");
    window->cash_desk()._print_text(TEXT, "seyf");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "taken.txt"));
    EXPECT_EQ(temp_files(), std::vector<std::string>{"varokan_seyf.txt"});
    EXPECT_EQ(read("varokan_seyf.txt"), BOM + TEXT);
}

}  // namespace
}  // namespace varokan::app
