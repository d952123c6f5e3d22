// How the label layouts measure and place: the shop-name font, the word wrap of label texts,
// the texts reduced to the printer's ASCII with a note of what was lost, and the element
// builders. The TSPL font cells are `tspl_font` (devices/label_jobs.h), the width of a
// barcode in modules `bar_modules` (devices/barcode_modules.h).
//
// Threads: any thread; pure functions of their arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devices/barcode_modules.h"
#include "devices/label_jobs.h"

namespace varokan::devices {

// The font of the shop line: the first font of the level's row (1: "2","1"; 2: "3","2","1";
// 3: "4".."1"; 4: "5".."1") in which `shop` fits W − 16 dots, else "1" (the caller shortens
// the name). A level without a row (0, 5 and above, negative) takes the row of level 1.
std::string shop_font(std::string_view shop, int W, int level);

// `text` broken into label lines of at most `n` characters, at most `lines` of them (one
// when `lines` is below 2): the lines before the last break between words, greedily; the
// last one carries on with the rest of the text from its position, cut hard at `n`
// characters. The rest is dropped. Always at least one line (maybe empty).
std::vector<std::string> wrap_label_text(std::string_view text, int n, int lines);

// A label text as the printer gets it: Azerbaijani letters in Latin, every other character
// outside ASCII left out, control characters as spaces; `lost` tells whether some character was
// left out (a Russian name comes out empty), which the layouts report as text that did not fit.
struct LabelText {
    std::string text;
    bool lost = false;
};
LabelText label_text(std::string_view text);

// `text` with every occurrence of `what` removed.
std::string without(std::string text, std::string_view what);

// A TSPL font and its magnification.
struct FontSize {
    const char* font;
    int mul;
};

// Element builders, fields as LabelElement describes them.
LabelElement text_element(int x, int y, const std::string& font, int mul, std::string text,
                          const char* kind = "text");
LabelElement bar_element(const char* kind, int x, int y, int w);  // "strike" or "line"
LabelElement box_element(int x, int y, int w, int h);
// Bars `h` high of `mod`-dot modules; the digits under them are a text of the layout's own.
LabelElement barcode_element(int x, int y, int h, int mod, std::string code);

// Width in dots of `text` in TSPL font `font` at `mul` (one character one cell).
int text_width(std::string_view text, const std::string& font, int mul = 1);
int cell_height(const std::string& font);

// The advance of one character by the clothing and gift-card labels' own measure, wider
// than the TSPL cells of "1" to "3": "1" 10, "2" 14, "3" 18, "4" 24, "5" 32 dots.
int wide_advance(const std::string& font);
int wide_width(std::string_view text, const std::string& font, int mul = 1);

// `text` cut to its first `n` characters (label texts are ASCII).
void cut_to(std::string& text, int n);

// Places the bars and, when given, the code line under them. A code the bars cannot carry
// unchanged (barcode_printable) gets neither, and the answer is false: the layout then
// reports the label as not fitting, so that the preview names it.
bool place_barcode(std::vector<LabelElement>& elements, LabelElement bars,
                   const LabelElement* code_line);

// Integer division rounding towards minus infinity, as the layouts divide.
constexpr int floor_div(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace varokan::devices
