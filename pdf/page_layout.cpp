#include "pdf/page_layout.h"

#include <algorithm>
#include <cmath>

#include "pdf/text_units.h"

namespace varokan::pdf {

namespace {

// A gap between two characters wider than this share of the line's height starts a new word;
// letter spacing stays well below it, the narrowest blank of common fonts lies above it.
constexpr double WORD_GAP = 0.18;

double mid_y(const Box& b) { return (b.y0 + b.y1) / 2; }

struct PendingLine {
    std::vector<Glyph> glyphs;
    double mid = 0, height = 0;
};

// Characters whose vertical middles lie within half a line height of a line join it.
std::vector<PendingLine> group_rows(std::vector<Glyph>& glyphs) {
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return mid_y(a.box) < mid_y(b.box); });
    std::vector<PendingLine> rows;
    for (Glyph& g : glyphs) {
        const double m = mid_y(g.box), h = g.box.height();
        if (!rows.empty() && std::fabs(m - rows.back().mid) < 0.5 * std::min(h, rows.back().height)) {
            PendingLine& r = rows.back();
            const auto n = static_cast<double>(r.glyphs.size());
            r.mid = (r.mid * n + m) / (n + 1);
            r.height = std::max(r.height, h);
            r.glyphs.push_back(g);
        } else {
            rows.push_back({{g}, m, h});
        }
    }
    return rows;
}

Line words_of(PendingLine& row) {
    std::stable_sort(row.glyphs.begin(), row.glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return a.box.x0 < b.box.x0; });
    Line line;
    line.box = row.glyphs.front().box;
    Word* word = nullptr;
    bool blank_before = false;
    for (const Glyph& g : row.glyphs) {
        line.box = {std::min(line.box.x0, g.box.x0), std::min(line.box.y0, g.box.y0),
                    std::max(line.box.x1, g.box.x1), std::max(line.box.y1, g.box.y1)};
        if (is_blank(g.cp)) {
            blank_before = true;
            continue;
        }
        const bool gap = word && g.box.x0 - word->box.x1 > WORD_GAP * row.height;
        if (!word || gap || blank_before) {
            line.words.push_back({"", g.box});
            word = &line.words.back();
        }
        append_utf8(word->text, g.cp);
        word->box = {std::min(word->box.x0, g.box.x0), std::min(word->box.y0, g.box.y0),
                     std::max(word->box.x1, g.box.x1), std::max(word->box.y1, g.box.y1)};
        blank_before = false;
    }
    return line;
}

}  // namespace

std::string Line::text() const {
    std::string out;
    for (const Word& w : words) {
        if (!out.empty()) out += ' ';
        out += w.text;
    }
    return out;
}

std::vector<Line> build_lines(std::vector<Glyph> glyphs) {
    // Characters of no size, or placed nowhere (an odd file's matrix may give infinities).
    std::erase_if(glyphs, [](const Glyph& g) {
        const Box& b = g.box;
        const bool placed = std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
        return !placed || !(b.height() > 0) || g.cp == 0;
    });
    std::vector<Line> lines;
    for (PendingLine& row : group_rows(glyphs)) {
        Line line = words_of(row);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace varokan::pdf
