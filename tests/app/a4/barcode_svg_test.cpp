/*
 * Checks the SVG text that barcode_svg returns, from the exact markup up to what a scanner reads
 * off the drawn bars. The early tests parse the markup back into a string of modules, 1 for bar
 * and 0 for gap, and compare it with what the devices encoders give for the same code. The last
 * two go further: one paints the rects into a picture, the other lets Chromium draw them, and both
 * pass the result to zbarimg. These two skip themselves where the tools they need are not
 * installed, so the parsing tests are the ones that run everywhere.
 */
#include "app/a4/barcode_svg.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "devices/barcode_modules.h"
#include "devices/label_picture.h"
#include "tests/devices/barcode_reader.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::app {
namespace {

// What a browser would draw of the markup: the viewBox, the bars as a module string, and
// the text under them.
struct ParsedSvg {
    // Kept as text, so a change in the number format (115.0 against 115) fails the comparison too.
    std::string view_box;
    // Gaps are known only between two bars, so the quiet zones on either side never appear here.
    std::string modules;  // from the first bar to the last
    int rects = 0;
    // Stays -1 when the drawing has no bar.
    double first_x = -1;
    std::string text;
    std::string text_x, text_y;
};

// Rebuilds the modules from the positions of the rects. `mod` must be the module width given to
// barcode_svg, since all distances are divided by it: with mod 2, a bar at 20 of width 4 gives
// "11", and a next bar at 26 adds one "0" for the gap from 24 to 26.
ParsedSvg parse(const std::string& svg, double mod = 1.0) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(svg.c_str())) << svg;
    const pugi::xml_node root = doc.child("svg");
    EXPECT_STREQ(root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
    // With no fixed width the drawing scales to its box through the viewBox; a width here would
    // stop the page's style from deciding the size.
    EXPECT_TRUE(root.attribute("width").empty());
    ParsedSvg out;
    out.view_box = root.attribute("viewBox").value();
    // Right edge of the previous bar; negative until there is one, so no gap is written before the
    // first bar.
    double end = -1;
    for (pugi::xml_node r : root.children("rect")) {
        const double x = r.attribute("x").as_double(), w = r.attribute("width").as_double();
        if (out.first_x < 0) out.first_x = x;
        // Adding 0.5 before the cast rounds to the nearest module; a plain cast would turn a gap
        // of 0.99 into no module at all.
        if (end >= 0) out.modules.append(static_cast<size_t>((x - end) / mod + 0.5), '0');
        out.modules.append(static_cast<size_t>(w / mod + 0.5), '1');
        end = x + w;
        ++out.rects;
    }
    const pugi::xml_node text = root.child("text");
    out.text = text.text().get();
    out.text_x = text.attribute("x").value();
    out.text_y = text.attribute("y").value();
    return out;
}

// Brings an encoder's string to the form parse() can give, which ends at the last bar. A string
// without a 1 becomes empty, because npos + 1 wraps to 0.
std::string trailing_zeros_cut(std::string bits) { return bits.substr(0, bits.find_last_of('1') + 1); }

TEST(BarcodeSvg, SymbolsParsedBackToTheirModules) {
    // The widths follow from the symbols plus 10 modules of quiet zone on each side. EAN-13 has 95
    // modules, so 115. Code 128 has 11 for each symbol and 13 for the stop: "ABC" is start, three
    // letters, check and stop, 11 + 33 + 11 + 13 = 68, so 88. "1234" is as wide as "12" because
    // its digits are packed in pairs. The height 51 is 40 for the bars and 11 for the text.
    const struct {
        const char* code;
        std::string modules;
        const char* view_box;
        int rects;
    } cases[] = {
        {"4760000000016", devices::ean13_modules("4760000000016"), "0 0 115.0 51", 30},
        {"  4006381333931 ", devices::ean13_modules("4006381333931"), "0 0 115.0 51", 30},
        // A wrong check digit would scan as another code: Code 128 carries it as written.
        {"4760000000017", devices::code128_modules("4760000000017"), "0 0 198.0 51", 49},
        {"476000000001", devices::code128_modules("476000000001"), "0 0 121.0 51", 28},
        {"1234", devices::code128_modules("1234"), "0 0 77.0 51", 16},
        {"12", devices::code128_modules("12"), "0 0 77.0 51", 16},
        {"12345", devices::code128_modules("12345"), "0 0 110.0 51", 25},
        {"ABC", devices::code128_modules("ABC"), "0 0 88.0 51", 19},
    };
    for (const auto& c : cases) {
        const ParsedSvg svg = parse(barcode_svg(c.code));
        EXPECT_EQ(svg.view_box, c.view_box) << c.code;
        EXPECT_EQ(svg.modules, trailing_zeros_cut(c.modules)) << c.code;
        EXPECT_EQ(svg.rects, c.rects) << c.code;
        // The first bar starts right after the quiet zone of 10 modules.
        EXPECT_EQ(svg.first_x, 10.0) << c.code;
    }
}

TEST(BarcodeSvg, TheWorkedExampleAndTheNumberForms) {
    const std::string svg = barcode_svg("4760000000016", 34);
    // rfind with position 0 matches only at the very start, so this pins the opening of the
    // markup, not just its presence.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 115.0 45\" "
                        "preserveAspectRatio=\"xMidYMid meet\"><rect x=\"10.00\" y=\"0\" width=\"1.00\" "
                        "height=\"34\"/>",
                        0),
              0u)
        << svg;
    // The last bar of the 95 modules stands at 10 + 94 = 104, and the text is centred at 115 / 2 =
    // 57.5. Its baseline is 10 below the bars, 34 + 10 = 44.
    EXPECT_NE(svg.find("<rect x=\"104.00\" y=\"0\" width=\"1.00\" height=\"34\"/><text x=\"57.5\" y=\"44\" "
                       "text-anchor=\"middle\" font-family=\"Arial\" font-size=\"10\">4760000000016</text></svg>"),
              std::string::npos)
        << svg;
    EXPECT_EQ(svg.find('\n'), std::string::npos);
    const ParsedSvg no_text = parse(barcode_svg("ABC", 40, 1.0, false));
    // Without text the 11 units under the bars go too, leaving the bar height alone.
    EXPECT_EQ(no_text.view_box, "0 0 88.0 40");
    EXPECT_EQ(barcode_svg("ABC", 40, 1.0, false).find("<text"), std::string::npos);
    // Doubling the module doubles the quiet zone as well: 68 * 2 + 2 * 20 = 176, with the text at
    // 88. The height does not follow the module.
    const ParsedSvg wide = parse(barcode_svg("ABC", 40, 2.0), 2.0);
    EXPECT_EQ(wide.view_box, "0 0 176.0 51");
    EXPECT_EQ(wide.first_x, 20.0);
    EXPECT_EQ(wide.text_x, "88.0");
    EXPECT_EQ(parse(barcode_svg("ABC")).text_y, "50");
}

TEST(BarcodeSvg, EmptyCodesEscapedTextAndCodesNoSymbolCarries) {
    // A code of blanks only counts as no code: the result is an empty string, not an empty
    // drawing.
    for (const char* code : {"", "   ", "\t"}) EXPECT_EQ(barcode_svg(code), "") << code;
    const std::string amp = barcode_svg("A&B");
    EXPECT_NE(amp.find(">A&amp;B</text>"), std::string::npos);
    // The escaping concerns the text only; the bars must carry the plain "A&B", not "A&amp;B".
    EXPECT_EQ(parse(amp).modules, trailing_zeros_cut(devices::code128_modules("A&B")));
    EXPECT_NE(barcode_svg("<\"'>").find("&lt;&quot;&#x27;&gt;</text>"), std::string::npos);
    // "Çay" would be drawn as "?ay"-like bars that scan as another text: its text only.
    const ParsedSvg cay = parse(barcode_svg("Çay"));
    EXPECT_EQ(cay.rects, 0);
    EXPECT_EQ(cay.text, "Çay");
}

// The bars drawn as a browser would, at 3 pixels a module, read back by a scanner.
TEST(BarcodeSvg, DrawnBarsScanAsTheCode) {
    if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    const struct {
        const char* code;
        const char* scanned;
    } cases[] = {{"4760000000016", "EAN-13:4760000000016"},
                 {"4760000000017", "CODE-128:4760000000017"},
                 {"476000000001", "CODE-128:476000000001"},
                 {"AB-12 x", "CODE-128:AB-12 x"}};
    for (const auto& c : cases) {
        // load_string keeps its own copy of the markup, so the temporary string may end with the
        // statement.
        pugi::xml_document doc;
        doc.load_string(barcode_svg(c.code).c_str());
        const pugi::xml_node root = doc.child("svg");
        double w = 0;
        sscanf(root.attribute("viewBox").value(), "0 0 %lf", &w);
        devices::Picture picture(static_cast<int>(w * 3), 150);
        for (pugi::xml_node r : root.children("rect")) {
            const double x = r.attribute("x").as_double() * 3;
            // The end is one less than the next module's start, so a bar at 10 of width 1 fills
            // columns 30 to 32, three pixels. Without the -1 the bars would grow at the cost of
            // the gaps.
            picture.canvas().fill(x, 10, x + r.attribute("width").as_double() * 3 - 1, 130, devices::RGB_BLACK);
        }
        // Compared as a whole list, so a second, false reading of the same bars fails as well.
        EXPECT_EQ(testing::read_barcodes(picture.png()), std::vector<std::string>{c.scanned}) << c.code;
    }
}

// A page of SVG barcodes drawn by headless Chromium, as the browser prints the HTML tag
// sheet, and read back from its screenshot.
TEST(BarcodeSvg, ChromiumDrawsScannableBarcodes) {
    if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    if (std::system("command -v chromium >/dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
    const std::vector<std::string> codes = {"4760000000016", "4760000000017", "476000000001", "AB-12 x"};
    std::string html = "<!doctype html><html><body style=\"margin:20px;background:#fff\">";
    for (const std::string& code : codes)
        html += "<div style=\"height:110px;margin:30px 0\">" + barcode_svg(code, 34) + "</div>";
    html += "</body></html>";
    // Each drawing takes the 110-pixel height of its cell, its width following.
    html.insert(html.find("<body"), "<head><style>svg{height:100%}</style></head>");
    testing::TempFolder folder;
    testing::write_bytes(folder.path() / "tags.html", html);
    const std::string shot = (folder.path() / "tags.png").string();
    // Chromium will not start as root with its sandbox on, hence the switch for that user alone.
    // The profile lies in the temporary folder, apart from any browser profile of the user, and
    // the timeout turns a hanging browser into a failed status.
    const std::string command =
        "timeout 60 chromium --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync --hide-scrollbars " +
        std::string(geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
        (folder.path() / "profile").string() + "' --window-size=900,800 --screenshot='" + shot + "' 'file://" +
        (folder.path() / "tags.html").string() + "' >/dev/null 2>&1";
    // Stops the test here, since the copy below would throw if no screenshot was written.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::copy_file(shot, testing::screenshot_folder() / "barcode_svg_chromium.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> found = testing::read_barcodes_in(shot);
    // The order in which the scanner reports the symbols is not part of the test, so both sides
    // are sorted. "476000000001" is the beginning of "4760000000017" and therefore comes first.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"CODE-128:476000000001", "CODE-128:4760000000017",
                                               "CODE-128:AB-12 x", "EAN-13:4760000000016"}));
}

}  // namespace
}  // namespace varokan::app
