/*
 * Compares receipt jobs from the ESC/POS builder byte for byte with expected streams written in
 * hex. Single lines pass through line_bytes, which checks the fixed opening and closing of a job
 * and hands back what lies between, so a table row states just the bytes of its own line. Whole
 * jobs are checked for the order of their parts, and the helpers for the drawer pulse, paper width
 * and plain text are tested directly.
 */
#include "devices/escpos.h"

#include <gtest/gtest.h>

#include "tests/devices/bytes.h"

namespace varokan::devices {
namespace {

using testing::hex;
using testing::spaced_hex;

// Every job begins with ESC @ and ends with all attributes reset and four lines fed.
const std::string START = hex("1B 40");
const std::string END = hex("1B 61 00 1B 45 00 1B 4D 00 1D 21 00 1B 64 04");
const std::string CUT = hex("1D 56 42 00");

// Builds a job of one line with no logo, drawer pulse or cut, so the line's bytes stand directly
// between head and tail. With cp857 the code page command belongs to the head and is stripped with
// it.
std::string line_bytes(const EscposLine& line, int cols, const std::string& charset = "ascii") {
    std::string job = build_escpos_styled({line}, {cols, charset, false, false, ""});
    const std::string head = START + (charset == "cp857" ? hex("1B 74 0D") : "");
    EXPECT_EQ(job.substr(0, head.size()), head);
    EXPECT_EQ(job.substr(job.size() - END.size()), END);
    return job.substr(head.size(), job.size() - head.size() - END.size());
}

struct LineCase {
    const char* what;
    EscposLine line;
    int cols;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// dumping the struct.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class EscposTextLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(EscposTextLine, SetsStyleThenTextThenLineFeed) {
    const LineCase& c = GetParam();
    EXPECT_EQ(spaced_hex(line_bytes(c.line, c.cols)), spaced_hex(c.expected)) << c.what;
}

// The style part: alignment, bold, font, size.
std::string style(const char* align, const char* bold, const char* font, const char* size) {
    return hex(std::string("1B 61 ") + align + " 1B 45 " + bold + " 1B 4D " + font + " 1D 21 " +
               size);
}

// The usable width is one byte less than the columns, after scaling for the font: 10 columns give
// 10 / 2 - 1 = 4 bytes in double width and 10 * 4 / 3 - 1 = 12 in the small font. With 40 columns
// the limit is 39; "Çek №" grows from 5 to 6 characters, so 6 + 22 + 12 = 40 has to lose one
// space. With 19 columns the limit is 18, and the gap of six shrinks to five while the gap of two
// stays.
INSTANTIATE_TEST_SUITE_P(
    Styles, EscposTextLine,
    ::testing::Values(
        LineCase{"plain", {"Salam", ""}, 48, style("00", "00", "00", "00") + "Salam\n"},
        LineCase{"plain keeps leading space, drops trailing",
                 {"  sol  ", ""},
                 48,
                 style("00", "00", "00", "00") + "  sol\n"},
        LineCase{"centred bold is trimmed both sides and transliterated",
                 {"  Cəmi  ", "CB"},
                 48,
                 style("01", "01", "00", "00") + "Cemi\n"},
        LineCase{"right", {" 12.50 ", "R"}, 48, style("02", "00", "00", "00") + "12.50\n"},
        LineCase{"centre wins over right", {"x", "RC"}, 48, style("01", "00", "00", "00") + "x\n"},
        LineCase{"double height", {"x", "H"}, 48, style("00", "00", "00", "01") + "x\n"},
        LineCase{"double width", {"x", "W"}, 48, style("00", "00", "00", "10") + "x\n"},
        LineCase{"both sizes", {"x", "HW"}, 48, style("00", "00", "00", "11") + "x\n"},
        LineCase{"small font", {"x", "S"}, 48, style("00", "00", "01", "00") + "x\n"},
        LineCase{"cut to one less than the columns",
                 {std::string(60, 'a'), ""},
                 48,
                 style("00", "00", "00", "00") + std::string(47, 'a') + "\n"},
        LineCase{"double width holds half the columns",
                 {"ABCDEFGHIJ", "W"},
                 10,
                 style("00", "00", "00", "10") + "ABCD\n"},
        LineCase{"small font holds a third more",
                 {std::string(20, 'b'), "S"},
                 10,
                 style("00", "00", "01", "00") + std::string(12, 'b') + "\n"},
        LineCase{"at least one byte", {"abc", ""}, 1, style("00", "00", "00", "00") + "a\n"},
        LineCase{"cut after transliteration counts bytes of the printer",
                 {"şəkər", ""},
                 4,
                 style("00", "00", "00", "00") + "sek\n"},
        LineCase{"a sign printed wider gives up padding, so the value flush right stays whole",
                 {"Çek №" + std::string(22, ' ') + "3F9A0C1B2D4E", ""},
                 40,
                 style("00", "00", "00", "00") + "Cek No" + std::string(21, ' ') + "3F9A0C1B2D4E\n"},
        LineCase{"the widest gap gives way first and the indent stays",
                 {"   №1  —      5.00", ""},
                 19,
                 style("00", "00", "00", "00") + "   No1  -     5.00\n"},
        LineCase{"with no gap left to give, the end is cut",
                 {"№№ №", ""},
                 6,
                 style("00", "00", "00", "00") + "NoNo \n"},
        LineCase{"empty text is an empty line", {"", ""}, 48, style("00", "00", "00", "00") + "\n"},
        LineCase{"control bytes in a text print as spaces, not as commands",
                 {std::string("a\x1b\x69z\x1d") + "V", ""},
                 48,
                 style("00", "00", "00", "00") + "a iz V\n"}));

// The code page has no schwa, so both cases fall back to a plain E; the other seven letters become
// one byte each.
TEST(EscposCharset, Cp857SelectsTheCodePageAndWritesSchwaAsE) {
    // ç 87, ə → e, ş 9F, ğ A7, ı 8D, ö 94, ü 81, İ 98, Ə → E.
    EXPECT_EQ(spaced_hex(line_bytes({"çəşğıöüİƏ", ""}, 48, "cp857")),
              spaced_hex(style("00", "00", "00", "00") + hex("87 65 9F A7 8D 94 81 98 45 0A")));
}

TEST(EscposSpecialLines, BarcodeQrAndSmallQr) {
    const std::string qr_head = hex("1B 61 01 1D 28 6B 04 00 31 41 32 00");
    // The length is sent low byte first: 0F 00 is 15, the three bytes 31 50 30 plus 12 characters
    // of text. The closing 1B 61 00 undoes the centring set in qr_head.
    const std::string qr_tail = hex("1D 28 6B 0F 00 31 50 30") + "https://x.az" +
                                hex("1D 28 6B 03 00 31 51 30 0A 1B 61 00");
    const auto qr = [&](const char* module) {
        return qr_head + hex(std::string("1D 28 6B 03 00 31 43 ") + module) +
               hex("1D 28 6B 03 00 31 45 31") + qr_tail;
    };
    // The byte after 1D 6B 49 also counts the prefix 7B 42: "12345" gives 2 + 5 = 7, and "a{{?"
    // gives 2 + 4 = 6, as a doubled brace counts twice. An empty code yields a bare line feed,
    // without the style bytes that an empty text line gets.
    const struct {
        EscposLine line;
        int cols;
        std::string expected;
    } cases[] = {
        {{"12345", "BAR"},
         48,
         hex("1B 61 01 1D 68 50 1D 77 02 1D 48 02 1D 6B 49 07 7B 42") + "12345" +
             hex("0A 1B 61 00")},
        // A brace is doubled (it would switch the code set); a letter outside ASCII is one "?".
        {{"a{ə", "BAR"},
         48,
         hex("1B 61 01 1D 68 50 1D 77 02 1D 48 02 1D 6B 49 06 7B 42") + "a{{?" +
             hex("0A 1B 61 00")},
        {{"https://x.az", "QR"}, 48, qr("05")},
        {{"https://x.az", "QR"}, 40, qr("05")},
        {{"https://x.az", "QR"}, 32, qr("04")},
        {{"https://x.az", "QRS"}, 48, qr("03")},
        {{"", "BAR"}, 48, "\n"},
        {{"", "QR"}, 48, "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spaced_hex(line_bytes(c.line, c.cols)), spaced_hex(c.expected))
            << c.line.style << " " << c.line.text << " at " << c.cols;
}

// The length has a single byte, so the data must be cut to 255. Sent whole, 400 digits would wrap
// the count and the printer would take the rest as text.
TEST(EscposSpecialLines, LongBarcodeStaysWithinItsLengthByte) {
    const std::string bar = escpos_code128(std::string(400, '7'));
    const size_t at = bar.find(hex("1D 6B 49"));
    ASSERT_NE(at, std::string::npos);
    // Where char is signed, the byte FF would compare as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(bar[at + 3]), 255);
    EXPECT_EQ(bar.substr(at + 4 + 255), hex("0A 1B 61 00"));
}

TEST(EscposJob, OrderOfLogoCodePageDrawerLinesFeedAndCut) {
    const std::string logo = "<logo>";
    const std::string job =
        build_escpos_styled({{"a", ""}, {"b", "B"}}, {48, "cp857", true, true, logo});
    const std::string expected = START + logo + hex("1B 74 0D") + hex("1B 70 00 19 FA") +
                                 style("00", "00", "00", "00") + "a\n" +
                                 style("00", "01", "00", "00") + "b\n" + END + CUT;
    EXPECT_EQ(spaced_hex(job), spaced_hex(expected));
}

TEST(EscposJob, DefaultsCutWithoutDrawerOrCodePage) {
    EXPECT_EQ(spaced_hex(build_escpos_styled({})), spaced_hex(START + END + CUT));
}

TEST(EscposDrawer, PulseJobIsTheSevenBytes) {
    EXPECT_EQ(spaced_hex(DRAWER_JOB), "1B 40 1B 70 00 19 FA ");
}

TEST(ReceiptDots, PaperWidthByColumns) {
    // The step lies between 34 and 35 columns, and 0 columns counts as narrow paper.
    for (const auto& [cols, dots] :
         {std::pair{0, 384}, {32, 384}, {34, 384}, {35, 576}, {40, 576}, {48, 576}})
        EXPECT_EQ(receipt_dots(cols), dots) << cols;
}

TEST(PlainLines, SplitsAtLineFeedsAndDropsCarriageReturns) {
    // The last line feed closes "c" instead of opening a fifth, empty line; the double feed in the
    // middle does give an empty third one.
    const std::vector<EscposLine> lines = plain_lines("a\r\nb\n\nc\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "a");
    EXPECT_EQ(lines[1].text, "b");
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "c");
    EXPECT_TRUE(plain_lines("").empty());
}

}  // namespace
}  // namespace varokan::devices
