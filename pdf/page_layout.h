// Lines and words of a page rebuilt from the positions of its characters, the way a person
// reads a printed table: characters that share a baseline form a line, a gap wider than a
// letter's spacing ends a word. Pure geometry: no PDF library behind it.
#pragma once

#include <string>
#include <vector>

namespace varokan::pdf {

// A box in page points, y growing downwards from the top of the page.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// One character as the text extractor placed it.
struct Glyph {
    char32_t cp = 0;
    Box box;
};

struct Word {
    std::string text;  // as printed
    Box box;
};

struct Line {
    std::vector<Word> words;  // left to right
    Box box;                  // around every glyph of the line
    std::string text() const;  // the words joined by one blank
};

// The lines of one page, top to bottom. Blank characters only separate words; characters
// of no size or of no finite place are dropped.
std::vector<Line> build_lines(std::vector<Glyph> glyphs);

}  // namespace varokan::pdf
