// The front office's print path: the width of the receipt template, label–value lines,
// the one ESC/POS job on the right printer with the template's width and the computer's
// character set, the plain-text road when raw printing is not the way, and a printer that
// fails reported once in a box titled "Çap".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/receipts/print_file.h"
#include "app/fixed_tables/tables.h"
#include "app/receipts/receipt_layout.h"
#include "app/receipts/receipt_printer.h"
#include "devices/charsets.h"
#include "devices/printing.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "tests/restaurant/printed_lines.h"

namespace varokan::restaurant {
namespace {

using devices::EscposLine;
using Lines = std::vector<EscposLine>;

class RsPrintPath : public FoTest {
  protected:
    // Label, `spaces` blanks, value: a pair line written out.
    static std::string lr(const std::string& label, int spaces, const std::string& value) {
        return label + std::string(spaces, ' ') + value;
    }
    void template_is(const std::string& key) { window->_set_meta("receipt_template", key); }
    // The end of the box of a document that reached no printer: where its text waits.
    std::string kept_in(const std::string& name) const {
        return "\n\nSənəd bu faylda saxlanıldı:\n" +
               (varokan::app::print_folder() / ("varokan_" + name + ".txt")).string();
    }
    // The ESC/POS job that the lines make with the given layout.
    static std::string job_of(const Lines& lines, int cols, const std::string& charset = "ascii",
                              const std::string& logo = "") {
        devices::EscposOptions options;
        options.cols = cols;
        options.charset = charset;
        options.logo = logo;
        return devices::build_escpos_styled(lines, options);
    }
    const Lines document = {{"ÇİNAR", "CBHW"}, {"", ""},          {"ÇEK", "CBH"},
                            {"Plov", "B"},     {"CƏMİ  8.50", "BH"}, {"https://x.az", "QR"}};
};

TEST_F(RsPrintPath, ColumnsFollowTheReceiptTemplate) {
    const std::vector<std::tuple<std::string, int>> cases = {
        {"58mm", 32}, {"80mm", 48}, {"standart", 40}, {"ensiz", 40}, {"", 40}};
    for (const auto& [key, cols] : cases) {
        template_is(key);
        EXPECT_EQ(window->receipt_printer()._receipt_cols(), cols) << key;
    }
}

TEST_F(RsPrintPath, APairEndsTheValueAtTheRightEdge) {
    // width, label, value, the line
    const std::vector<std::tuple<int, std::string, std::string, std::string>> cases = {
        {39, "Stol", "5 (Zal 1)", lr("Stol", 26, "5 (Zal 1)")},
        {39, "CƏMİ", "25.00 AZN", lr("CƏMİ", 26, "25.00 AZN")},
        {39, "Ara cəm", "25.00", lr("Ara cəm", 27, "25.00")},
        // Letters of two bytes count as one character each.
        {12, "Çəkilmiş şüşə", "9.00", lr("Çəkilmi", 1, "9.00")},
        {10, "Abcdefghij", "1.00", lr("Abcde", 1, "1.00")},
        {10, "Abcde", "1.00", lr("Abcde", 1, "1.00")},
        // A value that leaves no room keeps the label's first character and runs over.
        {5, "Lab", "1234", "L1234"},
        {5, "Label", "123456", "L123456"},
        {10, "", "1.00", lr("", 6, "1.00")},
        {10, "Qeyd", "", lr("Qeyd", 6, "")},
    };
    for (const auto& [w, label, value, line] : cases) {
        Lines out = {{"əvvəlki", "C"}};
        app::pair_line(out, w, label, value);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1].text, line) << label << " / " << value;
        EXPECT_EQ(out[1].style, "");
        EXPECT_EQ(out[0].text, "əvvəlki") << "what was there stays";
    }
    Lines out;
    app::pair_line(out, 39, "CƏMİ", "25.00 AZN", "BH");
    EXPECT_EQ(out.back().style, "BH");
}

TEST_F(RsPrintPath, TheDirectPathSendsOneJobToTheRightPrinter) {
    // mode, receipt printer, the caller's printer, job name, the printer the job reaches
    const std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>
        cases = {
            {"", "", "", "cek_5", "Xprinter"},
            {"escpos", "Zebra", "", "hesab_5", "Zebra"},
            {"escpos", "Zebra", "", "x_hesabat", "Zebra"},
            {"escpos", "Xprinter", "Zebra", "metbex_5", "Zebra"},
            {"", "", "Zebra", "test", "Zebra"},
        };
    for (const auto& [mode, receipt_printer, printer, name, reached] : cases) {
        spooler.jobs.clear();
        window->settings["receipt_print_mode"] = mode;
        window->settings["receipt_printer"] = receipt_printer;
        EXPECT_TRUE(window->_rs_print(document, name, printer)) << name;
        ASSERT_EQ(spooler.jobs.size(), 1u) << name;
        EXPECT_EQ(spooler.jobs[0].printer, reached) << name;
        EXPECT_EQ(spooler.jobs[0].format, "raw");
        const bool logo = name.rfind("cek_", 0) == 0 || name.rfind("hesab_", 0) == 0;
        EXPECT_EQ(spooler.jobs[0].bytes, job_of(document, 40, "ascii",
                                                logo ? window->receipt_printer()._receipt_logo(40) : ""))
            << name;
    }
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(RsPrintPath, TheJobTakesTheTemplatesWidthAndTheCharacterSet) {
    const std::vector<std::tuple<std::string, int, std::string, std::string>> cases = {
        {"58mm", 32, "", "ascii"}, {"80mm", 48, "cp857", "cp857"}, {"standart", 40, "ascii", "ascii"}};
    for (const auto& [key, cols, charset, used] : cases) {
        spooler.jobs.clear();
        template_is(key);
        window->settings["receipt_charset"] = charset;
        const Lines wide = {{std::string(60, 'x'), ""}, {"Şəki", "C"}};
        window->_rs_print(wide, "x_hesabat");
        ASSERT_EQ(spooler.jobs.size(), 1u);
        EXPECT_EQ(spooler.jobs[0].bytes, job_of(wide, cols, used)) << key;
        const auto texts = printed::printed_texts(spooler.jobs[0].bytes);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], std::string(cols - 1, 'x')) << "cut by the printer's width";
        EXPECT_EQ(texts[1], devices::encode_receipt("Şəki", used));
    }
}

// Not printed another way: the text waits in its file, which the one box names.
TEST_F(RsPrintPath, AFailedPrinterIsToldOnceAndNothingElseIsTried) {
    window->catch_receipt_printer = true;
    // what goes wrong, the message under "Çapa göndərmək alınmadı:"
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"refused", devices::open_failed("Xprinter")},
        {"no printer", devices::NO_RECEIPT_PRINTER},
    };
    for (const auto& [fault, message] : cases) {
        dialogs().messages.clear();
        spooler.refused_reason = fault == "refused" ? "kağız bitib" : "";
        spooler.default_name = fault == "refused" ? "Xprinter" : "";
        window->settings["receipt_printer"] = "";
        EXPECT_FALSE(window->_rs_print(document, "cek_9")) << fault;
        EXPECT_EQ(dialogs().messages, Texts{"error|Çap|Çapa göndərmək alınmadı:\n" + message +
                                            kept_in("cek_9")})
            << fault;
        EXPECT_TRUE(std::filesystem::exists(varokan::app::print_folder() / "varokan_cek_9.txt"));
        EXPECT_TRUE(spooler.jobs.empty());
        EXPECT_TRUE(window->texts.empty()) << "the text path is not tried";
    }
}

TEST_F(RsPrintPath, TheTextPathFlattensTheLines) {
    window->catch_receipt_printer = true;
    const Lines lines = {
        {"Çinar 24", "CBHW"},         {"Plov", "BH"},       {"https://x.az", "QR"},
        {"0123456789", "BAR"},        {"kiçik kod", "QRS"}, {std::string(45, '-'), ""},
        {"sağda", "R"},               {"", ""},             {"  Nuş olsun!  ", "CB"},
    };
    const std::string expected = std::string(16, ' ') + "Çinar 24" + std::string(16, ' ') +
                                 "\nPlov\nkiçik kod\n" + std::string(45, '-') + "\nsağda\n\n" +
                                 std::string(13, ' ') + "  Nuş olsun!  " + std::string(13, ' ');
    // "gdi" goes to text even with raw printing at hand; "escpos" without raw printing too.
    const std::vector<std::tuple<std::string, std::string>> cases = {{"gdi", ""},
                                                                     {"escpos", "yoxdur"}};
    for (const auto& [mode, missing] : cases) {
        window->texts.clear();
        window->settings["receipt_print_mode"] = mode;
        spooler.missing_reason = missing;
        EXPECT_TRUE(window->_rs_print(lines, "x_hesabat")) << mode;
        ASSERT_EQ(window->texts.size(), 1u) << mode;
        EXPECT_EQ(window->texts[0].first, expected) << mode;
        EXPECT_EQ(window->texts[0].second, "x_hesabat");
        EXPECT_TRUE(spooler.jobs.empty());
    }
    // What the text printing answers is the answer.
    window->print_result = false;
    EXPECT_FALSE(window->_rs_print(lines, "cek_1"));
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(RsPrintPath, AStationsDocumentReachesItsOwnPrinterOnTheTextPathToo) {
    window->catch_receipt_printer = true;
    window->settings["receipt_print_mode"] = "gdi";
    const Lines ticket = {{"MƏTBƏX", "CBH"}, {"2 x Plov", "B"}};
    EXPECT_TRUE(window->_rs_print(ticket, "metbex_4", "Zebra"));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Zebra");
    EXPECT_EQ(spooler.jobs[0].title, "Varokan metbex_4");
    EXPECT_EQ(spooler.jobs[0].format, "pdf");
    EXPECT_TRUE(window->texts.empty()) << "not on the receipt printer";

    // A printer out of reach is told, and the caller learns that the ticket is not out.
    spooler.jobs.clear();
    spooler.refused_reason = "qapaq açıqdır";
    EXPECT_FALSE(window->_rs_print(ticket, "metbex_4", "Zebra"));
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0], "error|Çap|Çapa göndərmək alınmadı:\n" +
                                         devices::open_failed("Zebra") +
                                         kept_in("metbex_4"));
    EXPECT_TRUE(window->texts.empty());
}

TEST_F(RsPrintPath, CentringOnTheTextPathFollowsTheTemplate) {
    window->catch_receipt_printer = true;
    window->settings["receipt_print_mode"] = "gdi";
    template_is("58mm");
    window->_rs_print({{"ab", "C"}, {std::string(32, 'z'), "C"}, {std::string(33, 'y'), "C"}},
                      "test");
    ASSERT_EQ(window->texts.size(), 1u);
    EXPECT_EQ(window->texts[0].first, std::string(15, ' ') + "ab" + std::string(15, ' ') + "\n" +
                                          std::string(32, 'z') + "\n" + std::string(33, 'y'));
}

}  // namespace
}  // namespace varokan::restaurant
