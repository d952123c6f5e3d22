// ESC/POS, the command language of receipt printers: styled receipt lines, barcodes and QR
// codes drawn by the printer, the logo as a raster picture, and the cash drawer pulse.
//
// Threads: any thread; pure functions, no shared state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varokan::devices {

// One styled receipt line. The style is a text of letters, combined freely: "C" centred,
// "R" right-aligned, "B" bold, "H" double height, "W" double width, "S" the small font B;
// the empty style is plain and left-aligned. Three whole-line styles draw the text
// instead: "BAR" a Code 128 barcode, "QR" a QR code and "QRS" a small QR code.
struct EscposLine {
    std::string text;
    std::string style;
};

// How a receipt job is made.
struct EscposOptions {
    int cols = 48;                  // characters per line of the layout
    std::string charset = "ascii";  // a code of CHARSETS
    bool cut = true;                // feed and cut the paper at the end
    bool drawer = false;            // open the cash drawer
    std::string logo{};             // ESC/POS bytes printed at the top (logo_escpos)
};

// The drawer pulse as a job of its own: initialise the printer, then pulse pin 2 (m = 0)
// for 25 × 2 ms on and 250 × 2 ms off.
inline constexpr std::string_view DRAWER_JOB{"\x1b\x40\x1b\x70\x00\x19\xfa", 7};

// The receipt as printer bytes: initialise, the logo, code page 857 for "cp857", the drawer
// pulse when asked, each line in order, then every attribute reset, four lines fed and
// the paper cut when asked.
std::string build_escpos_styled(const std::vector<EscposLine>& lines,
                                const EscposOptions& options = {});

// The printer bytes of one text line held to `limit` bytes. A line that its character set
// made longer than the layout counted ("No" for "№") gives up the spaces of its widest gap
// first, down to one, so a value set flush right is kept whole; what is still too long is
// cut at the end.
std::string fitted_line(std::string bytes, size_t limit);

// A plain text as plain receipt lines: carriage returns dropped, split at line feeds (a
// final line feed opens no extra line).
std::vector<EscposLine> plain_lines(std::string_view text);

// The centred QR code of `data` (its UTF-8 bytes) with modules `module` dots wide, drawn
// by the printer itself. Data beyond what a QR code holds gives an empty line instead.
std::string escpos_qr(std::string_view data, int module);

// The centred Code 128 barcode (code set B) of `text`, 80 dots high with modules 2 dots
// wide and the text printed under it by the printer. Characters outside printable ASCII
// are written as "?"; an empty text gives an empty line.
std::string escpos_code128(std::string_view text);

// The printable receipt width in dots for `cols` characters a line: 384 up to 34 columns
// (58 mm paper), 576 above (80 mm paper).
int receipt_dots(int cols);

// A picture in black and white, one entry per dot (true = black), row by row.
struct MonoImage {
    int width = 0;
    int height = 0;
    std::vector<bool> black;
};

// The logo as a 1-bit picture `width_dots` wide (8 to 576): laid over white, grey, scaled
// keeping its proportions, grey values of 180 and above white and the rest black. Throws
// std::runtime_error when the bytes are no PNG picture or the picture is too large.
MonoImage logo_image(const std::string& png, int width_dots);

// The ESC/POS bytes that print the picture as logo_image makes it, centred: ESC a 1, GS v 0
// raster images of at most 128 rows each, LF and ESC a 0. Empty bytes when `png` is empty
// or anything fails; never throws.
std::string logo_escpos(const std::string& png, int width_dots);

// The raster commands alone for a 1-bit picture.
std::string escpos_raster(const MonoImage& image);

}  // namespace varokan::devices
