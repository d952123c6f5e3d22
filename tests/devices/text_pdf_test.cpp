/*
 * Renders text to PDF and has the poppler command-line programs read the result back, while the
 * font size calculation is tested directly by comparing sizes. Tests that use the programs write
 * the PDF into a temporary folder, run a shell command on it and inspect the file the program
 * leaves there. Where the font or a program is not installed, a test is skipped at that point, and
 * checks made before it still count.
 */
#include "devices/text_pdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace varokan::devices {
namespace {

namespace fs = std::filesystem;

const char* const SAMPLE = "Şəkər, çörək, ğ ı ö ü — 12,50 ₼";

// A temporary folder, removed at the end unless VAROKAN_KEEP_TEST_FILES is set (to look
// at what was drawn).
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "varokan-text-XXXXXX").string();
        // mkdtemp replaces the X letters in the string itself, so it needs a writable buffer, and
        // the real name is known only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
    }
    ~TempFolder() {
        if (std::getenv("VAROKAN_KEEP_TEST_FILES"))
            std::fprintf(stderr, "kept %s\n", path.c_str());
        else
            fs::remove_all(path);
    }
};

// The name goes into the shell command unquoted, so it must be a plain program name.
bool have_program(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened reads as "", so a missing result shows up in the comparison and not
// as an exception.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// 80 by 120 mm in points, at 72 points to 25.4 mm: about 226.8 by 340.2.
const TextPage RECEIPT{80 * 72 / 25.4, 120 * 72 / 25.4};

TEST(TextPdf, AzerbaijaniLettersAndTheManatSignComeOutAsText) {
    if (!text_font_available()) GTEST_SKIP() << "fonts-noto-mono is not installed";
    const std::vector<std::string> lines = {"VAROKAN MARKET", "", SAMPLE,
                                            "Cəmi:        12,50 ₼"};
    const std::string pdf = render_text_pdf(lines, RECEIPT, {32, "Consolas", 1.5, "Çek"});
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    TempFolder dir;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a program opens it.
    std::ofstream(dir.path / "text.pdf", std::ios::binary) << pdf;
    if (!have_program("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string folder = dir.path.string();
    ASSERT_EQ(
        std::system(
            ("pdftotext -layout '" + folder + "/text.pdf' '" + folder + "/text.txt'").c_str()),
        0);
    EXPECT_NE(read_file(dir.path / "text.txt").find(SAMPLE), std::string::npos)
        << read_file(dir.path / "text.txt");
    // With -singlefile the picture is named text.png, without a page number, which is the name
    // checked below.
    ASSERT_EQ(std::system(("pdftoppm -png -r 120 -singlefile '" + folder + "/text.pdf' '" + folder +
                           "/text'")
                              .c_str()),
              0);
    EXPECT_GT(fs::file_size(dir.path / "text.png"), 1000u);
}

TEST(TextPdf, FontSizeFillsTheWidthWithTheWiderOfColumnsAndLongestLine) {
    if (!text_font_available()) GTEST_SKIP() << "fonts-noto-mono is not installed";
    const TextLayout by_cols{40, "Consolas", 1.5, ""};
    const TextLayout no_cols{0, "Consolas", 1.5, ""};
    // "short" has fewer characters than the 40 columns, so the columns set this size, the
    // reference for the checks that follow.
    const double forty = text_font_size({"short"}, RECEIPT, by_cols);
    EXPECT_NEAR(text_font_size({std::string(40, 'x')}, RECEIPT, no_cols), forty, 1e-6);
    // The longest line counts characters, not bytes.
    EXPECT_NEAR(text_font_size({"ə" + std::string(39, 'x')}, RECEIPT, no_cols), forty, 1e-6);
    // 80 characters outdo the 40 columns and must fit the same width, which halves the size.
    EXPECT_NEAR(text_font_size({std::string(80, 'x')}, RECEIPT, by_cols), forty / 2, 1e-6);
    // With neither lines nor columns the width is taken as 32 columns.
    EXPECT_NEAR(text_font_size({}, RECEIPT, no_cols),
                text_font_size({}, RECEIPT, {32, "Consolas", 1.5, ""}), 1e-6);
    // Wider margins, and edges the printer cannot print on, leave less room.
    EXPECT_LT(text_font_size({}, RECEIPT, {40, "Consolas", 10, ""}), forty);
    const TextPage edged{RECEIPT.width, RECEIPT.height, 10, 10};
    EXPECT_LT(text_font_size({}, edged, by_cols), forty);
}

TEST(TextPdf, LongTextRunsOverSeveralPages) {
    if (!text_font_available()) GTEST_SKIP() << "fonts-noto-mono is not installed";
    if (!have_program("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::vector<std::string> lines(200, "sətir");
    TempFolder dir;
    std::ofstream(dir.path / "long.pdf", std::ios::binary)
        << render_text_pdf(lines, RECEIPT, {32, "", 1.5, ""});
    const std::string folder = dir.path.string();
    ASSERT_EQ(
        std::system(("pdfinfo '" + folder + "/long.pdf' > '" + folder + "/info.txt'").c_str()), 0);
    const std::string info = read_file(dir.path / "info.txt");
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the six characters of "Pages:"; stoi passes over the spaces before the number.
    EXPECT_GT(std::stoi(info.substr(at + 6)), 1) << info;
}

}  // namespace
}  // namespace varokan::devices
