/*
 * Draws a code as SVG: the trimmed text becomes a string of modules, each unbroken run of '1'
 * becomes one rectangle, and the code may be written below. Positions are counted in modules and
 * scaled by `mod` only on output.
 */
#include "app/a4/barcode_svg.h"

#include <charconv>

#include "app/a4/a4_document.h"
#include "devices/barcode_modules.h"
#include "devices/label_jobs.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr int QUIET = 10;
// Added to the viewBox for the text, whose baseline lies 10 units under the bars.
constexpr int TEXT_BAND = 11;

// `v` in fixed point with `decimals` decimals, whatever the locale.
std::string fixed(double v, int decimals) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A number too long for the buffer is written as "0".
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// An empty result means no bars: the drawing is then 20 modules wide and holds at most the text.
std::string symbol_of(const std::string& code) {
    if (!devices::barcode_printable(code)) return "";
    return devices::is_ean13(code) ? devices::ean13_modules(code) : devices::code128_modules(code);
}

}  // namespace

std::string barcode_svg(std::string_view raw, int height, double mod, bool text) {
    const std::string code = trim_ascii(raw);
    if (code.empty()) return "";
    const std::string bits = symbol_of(code);
    // An EAN-13 symbol has 95 modules, so with `mod` 1 the width is 95 + 20 = 115.
    const double w = (static_cast<double>(bits.size()) + 2 * QUIET) * mod;
    const std::string h = std::to_string(height);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + fixed(w, 1) + " " +
                      std::to_string(height + (text ? TEXT_BAND : 0)) +
                      "\" preserveAspectRatio=\"xMidYMid meet\">";
    for (size_t i = 0; i < bits.size();) {
        if (bits[i] != '1') {
            ++i;
            continue;
        }
        // One rectangle per run leaves no seams between neighbouring dark modules. "1101" gives a
        // bar at 10 of width 2 and one at 13 of width 1.
        size_t j = i;
        while (j < bits.size() && bits[j] == '1') ++j;
        out += "<rect x=\"" + fixed((QUIET + static_cast<double>(i)) * mod, 2) + "\" y=\"0\" width=\"" +
               fixed(static_cast<double>(j - i) * mod, 2) + "\" height=\"" + h + "\"/>";
        i = j;
    }
    if (text)
        out += "<text x=\"" + fixed(w / 2, 1) + "\" y=\"" + std::to_string(height + 10) +
               "\" text-anchor=\"middle\" font-family=\"Arial\" font-size=\"10\">" + html_escape(code) +
               "</text>";
    return out + "</svg>";
}

}  // namespace varokan::app
