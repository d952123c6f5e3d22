// Text set in a fixed-pitch font on printer pages, as a PDF document for the spooler.
//
// Threads: any thread; each document is drawn on a surface of its own.
#pragma once

#include <string>
#include <vector>

namespace varokan::devices {

// The page the text is set on, in points (1/72 inch), with the edges on the left and the
// right that the printer cannot print on.
struct TextPage {
    double width = 0;
    double height = 0;
    double left = 0;
    double right = 0;
};

// The paper a text is set on when the printer does not say: an 80 mm receipt roll, cut
// into pages of 297 mm.
inline constexpr TextPage DEFAULT_TEXT_PAGE{80 * 72 / 25.4, 297 * 72 / 25.4};

struct TextLayout {
    int cols = 0;            // characters that must fit a line; 0 = only the longest
    std::string font;        // font family wanted; a fixed-pitch font stands in for it
    double margin_mm = 1.5;  // empty border on every side
    std::string title;       // the document's title
};

// The lines as a PDF: the font is sized so that the larger of `cols` and the longest
// line's length in characters (32 when both are 0) fills the printable width inside the
// margins;
// the lines run on over as many pages as they need. Throws std::runtime_error when the
// document cannot be made.
std::string render_text_pdf(const std::vector<std::string>& lines, const TextPage& page,
                            const TextLayout& layout);

// The font size in points that render_text_pdf chooses for these lines on this page.
double text_font_size(const std::vector<std::string>& lines, const TextPage& page,
                      const TextLayout& layout);

// Whether a fixed-pitch font with the Azerbaijani letters and the manat sign is installed.
bool text_font_available();

}  // namespace varokan::devices
