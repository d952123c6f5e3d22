/*
 * Turns a layout key into a small schematic picture. The palette is parsed first, so a bad colour
 * throws before anything is drawn; then `picture_of` picks a drawing function, which works in
 * picture units through PreviewPainter, and the painter alone multiplies by K to reach canvas
 * pixels. The finished canvas is reduced and made opaque. Later shapes cover earlier ones, so each
 * drawing function puts panels down before their contents. Many offsets are fixed numbers while
 * the right and bottom edges follow w and h, so the proportions fit the default 156 × 96.
 */
#include "app/screens/settings/look/layout_preview.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

namespace varokan::app {

namespace {

constexpr double K = PREVIEW_SCALE;

// The marker colours of the buttons, in order.
const std::array<Rgba, 6>& markers() {
    // Built on the first call and shared afterwards; C++ makes the initialisation of a local
    // static thread-safe, so pictures can be drawn from several threads.
    static const std::array<Rgba, 6> m = {preview_color("#d97706"), preview_color("#2563eb"),
                                          preview_color("#7c3aed"), preview_color("#dc2626"),
                                          preview_color("#0d9488"), preview_color("#475569")};
    return m;
}

using Picture = std::function<void(PreviewPainter&, double w, double h)>;

void header_strip(PreviewPainter& d, double w) { d.box(2, 2, w - 2, 10); }

void pos_classic(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    header_strip(d, w);
    d.box(3, 13, 55, h - 10);                            // cart panel
    // Seven strokes at y 20, 27 and so on to 62, which ends them above the pay button, whose top
    // is at 74 when h is 96.
    d.lines(7, 20, 51, 7);                               // cart rows
    d.box(6, h - 22, 52, h - 13, P.acc, 5, P.acc);       // pay button
    d.tiles(58, 13, w - 3, h - 10, 4, 4);                // goods grid
    d.lines(4, h - 5, w - 4, 1);                         // button strip
}

void pos_column(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    header_strip(d, w);
    d.tiles(3, 13, 70, h - 3, 3, 4);  // goods grid
    d.box(73, 13, 118, h - 3);        // cart panel
    d.lines(77, 20, 114, 7);          // cart rows
    // A pitch of 11 with a height of 9 leaves gaps of 2: the first button spans y 13 to 22, the
    // fifth 57 to 66, clear of the pay button at 76. Five buttons use five of the six markers; a
    // seventh would run past the array.
    for (int i = 0; i < 5; ++i)       // payment buttons
        d.box(121, 13 + 11 * i, w - 3, 22 + 11 * i, markers()[i], 3, markers()[i]);
    d.box(121, h - 20, w - 3, h - 3, P.acc, 5, P.acc);  // pay button
}

void pos_dock(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    header_strip(d, w);
    d.tiles(3, 13, 96, 70, 3, 3);                  // goods grid
    d.box(99, 13, w - 3, 70);                      // cart panel
    d.box(101, 15, w - 5, 28, P.acc, 5, P.acc);    // total bar
    d.lines(104, 35, w - 9, 4);                    // cart rows
    // With w = 156 a button's share is 25 units, less one on each side: the first spans x 4 to 27,
    // the second 29 to 52, the last 129 to 152.
    const double b = (w - 6) / 6;
    for (int i = 0; i < 6; ++i) {  // touch buttons
        const double x = 3 + i * b;
        d.box(x + 1, 74, x + b - 1, h - 3, markers()[i], 3, markers()[i]);
    }
}

void pos_big(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    d.box(2, 2, 18, h - 2, P.side, 5, P.border);  // button column
    for (int i = 0; i < 6; ++i)                   // column buttons
        d.box(5, 8 + 13 * i, 15, 18 + 13 * i, markers()[i], 3, markers()[i]);
    d.box(21, 3, w - 3, 22, P.acc, 5, P.acc);  // total bar
    const Rgba white = preview_color("#ffffff");
    d.box(w - 34, 7, w - 7, 18, white, 3, white);  // amount chip
    d.box(21, 26, 95, h - 3);                      // cart panel
    d.lines(25, 33, 91, 8);                        // cart rows
    d.tiles(98, 26, w - 3, h - 3, 2, 3);           // goods grid
}

void admin_classic(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    d.box(0, 0, 36, h, P.side, 0, P.border);  // side menu
    d.lines(5, 10, 31, 11);                   // menu items
    for (int i = 0; i < 4; ++i) d.box(40 + 29 * i, 5, 40 + 29 * (i + 1) - 3, 20);  // summary cards
    d.box(40, 24, w - 4, h - 4);                                                   // content card
    // The bars share the baseline h - 10 and grow upwards by 6 each: with h = 96 the first spans y
    // 76 to 86 and the seventh 40 to 86, still below the card's top edge at 24.
    for (int i = 0; i < 7; ++i)                                                    // chart bars
        d.bar(47 + 15 * i, h - 10 - (10 + 6 * i), 57 + 15 * i, h - 10, P.acc);
}

void admin_top(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    d.box(0, 0, w, 11, P.side, 0, P.border);  // menu bar
    for (int i = 0; i < 5; ++i) {             // menu items
        const Rgba c = i == 0 ? P.acc : P.muted;
        d.box(24 + 18 * i, 3, 38 + 18 * i, 8, c, 2, c);
    }
    d.box(4, 15, w - 4, 22);  // toolbar strip
    // The pitch of 37.5 includes a gap of 3, so the cards span x 4 to 38.5, 41.5 to 76, and so on
    // to 151.
    for (int i = 0; i < 4; ++i) d.box(4 + 37.5 * i, 26, 4 + 37.5 * (i + 1) - 3, 40);  // summary cards
    d.box(4, 44, 90, h - 4);                                                         // chart card
    d.box(94, 44, w - 4, h - 4);                                                     // side card
    for (int i = 0; i < 6; ++i)                                                      // chart bars
        d.bar(10 + 13 * i, h - 8 - (8 + 4 * i), 18 + 13 * i, h - 8, P.acc);
}

void admin_rail(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    d.box(0, 0, 14, h, P.side, 0, P.border);  // icon rail
    for (int i = 0; i < 9; ++i) d.dot(4, 8 + 9 * i, 10, 14 + 9 * i, i == 0 ? P.acc : P.muted);
    // For w = 156 this is 22.5, of which 2 is the gap: the first button spans x 18 to 38.5, the
    // last 130.5 to 151.
    const double q = (w - 21) / 6;
    for (int i = 0; i < 6; ++i) {  // quick buttons
        const double x = 18 + i * q;
        d.box(x, 5, x + q - 2, 22, markers()[i], 3, markers()[i]);
    }
    for (int i = 0; i < 4; ++i) d.box(18 + 34.5 * i, 26, 18 + 34.5 * (i + 1) - 3, 40);  // summary cards
    d.box(18, 44, w - 3, h - 4);                                                       // content card
}

void admin_tiles(PreviewPainter& d, double w, double h) {
    const PreviewPalette& P = d.palette();
    d.box(0, 0, w, 10, P.side, 0, P.border);  // top bar
    const std::array<Rgba, 4> rows = {P.acc, preview_color("#2563eb"), preview_color("#d97706"),
                                      preview_color("#7c3aed")};
    // Two rows of four tiles, then two rows of three, each row in one colour. The fourth tile ends
    // at x 90, short of the cards that begin at 95; the last row ends at y 92.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < (j < 2 ? 4 : 3); ++i) {
            d.box(4 + 22 * i, 14 + 20 * j, 24 + 22 * i, 32 + 20 * j, P.card, 3, rows[j]);
            d.stripe(5 + 22 * i, 14.5 + 20 * j, 23 + 22 * i, 14.5 + 20 * j, 2, rows[j]);
        }
    d.box(95, 14, w - 4, 50);      // upper right card
    d.box(95, 54, w - 4, h - 4);   // lower right card
}

// The reference stays valid after the return because the maps and the two classic pictures are
// static and never change.
const Picture& picture_of(const std::string& kind, const std::string& key) {
    static const std::map<std::string, Picture> pos = {{"col", pos_column}, {"dock", pos_dock}, {"big", pos_big}};
    static const std::map<std::string, Picture> admin = {{"top", admin_top}, {"rail", admin_rail}, {"tiles", admin_tiles}};
    static const Picture pos_plain = pos_classic, admin_plain = admin_classic;
    const auto& table = kind == "pos" ? pos : admin;
    const auto hit = table.find(key);
    if (hit != table.end()) return hit->second;
    return kind == "pos" ? pos_plain : admin_plain;
}

}  // namespace

Rgba preview_color(const std::string& text) {
    unsigned r = 0, g = 0, b = 0;
    // The digits are checked before sscanf, which would also accept a sign or blanks within a
    // field. The size test comes first, so that an empty text is neither indexed nor iterated past
    // its end.
    const bool hex = text.size() > 1 && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (hex && text.size() == 7 && std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3)
        return {uint8_t(r), uint8_t(g), uint8_t(b), 255};
    // A short digit is doubled by the factor 17, since 0xf · 17 = 0xff: "#f80" gives 255, 136, 0.
    if (hex && text.size() == 4 && std::sscanf(text.c_str() + 1, "%1x%1x%1x", &r, &g, &b) == 3)
        return {uint8_t(r * 17), uint8_t(g * 17), uint8_t(b * 17), 255};
    throw std::invalid_argument("no colour: " + text);
}

PreviewPalette preview_palette(const Record& colors) {
    auto take = [&](const char* key) {
        // Checked before the value is read, so that a map that is no object, a missing key and a
        // value that is no text all end in the one exception callers expect.
        if (!colors.is_object() || !colors.contains(key) || !colors[key].is_string())
            throw std::invalid_argument(std::string("palette without ") + key);
        return preview_color(colors[key].get<std::string>());
    };
    PreviewPalette p;
    p.bg = take("bg");
    p.acc = take("acc");
    p.card = take("card");
    p.side = take("side");
    p.border = take("border");
    p.muted = take("muted");
    return p;
}

void PreviewPainter::box(double x0, double y0, double x1, double y1, Rgba fill, double r, Rgba out) {
    // The outline is not stroked: the whole shape is laid down in the outline colour, then a
    // smaller one in the fill covers all but a rim. Equal colours need the first shape only.
    c_.rounded_rect(K * x0, K * y0, K * x1, K * y1, K * r, out);
    if (fill == out) return;
    // One canvas pixel smaller on each side, with the radius reduced to match: radius 5 becomes 15
    // pixels outside and 14 inside. The floor at 0 keeps a square box from getting a radius of -1.
    c_.rounded_rect(K * x0 + 1, K * y0 + 1, K * x1 - 1, K * y1 - 1, std::max(0.0, K * r - 1), fill);
}

void PreviewPainter::tiles(double x0, double y0, double x1, double y1, int nx, int ny) {
    // Also keeps the divisions below from a zero count.
    if (nx < 1 || ny < 1) return;
    // The goods grid of `pos_classic`, x 58 to 153 in 4 columns, has cells 23.75 wide; after the
    // inset its first card spans x 59 to 80.75.
    const double gw = (x1 - x0) / nx, gh = (y1 - y0) / ny;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            box(x0 + i * gw + 1, y0 + j * gh + 1, x0 + (i + 1) * gw - 1, y0 + (j + 1) * gh - 1,
                p_.card, 3, p_.border);
}

void PreviewPainter::lines(double x0, double y0, double x1, int n, double gap) {
    for (int i = 0; i < n; ++i) stripe(x0, y0 + i * gap, x1, y0 + i * gap, 1, p_.muted);
}

void PreviewPainter::bar(double x0, double y0, double x1, double y1, Rgba fill) {
    c_.rounded_rect(K * x0, K * y0, K * x1, K * y1, 0, fill);
}

void PreviewPainter::dot(double x0, double y0, double x1, double y1, Rgba fill) {
    c_.ellipse(K * x0, K * y0, K * x1, K * y1, fill);
}

void PreviewPainter::stripe(double x0, double y0, double x1, double y1, double width, Rgba c) {
    c_.line({K * x0, K * y0}, {K * x1, K * y1}, K * width, c);
}

RgbaCanvas draw_layout_canvas(const std::string& kind, const std::string& key,
                              const Record& palette, int w, int h) {
    const PreviewPalette p = preview_palette(palette);
    RgbaCanvas canvas(PREVIEW_SCALE * w, PREVIEW_SCALE * h, p.bg);
    PreviewPainter painter(canvas, p);
    picture_of(kind, key)(painter, w, h);
    return canvas;
}

ui::Pixels draw_layout_preview(const std::string& kind, const std::string& key,
                               const Record& palette, int w, int h) {
    // At the default size the canvas of 468 × 288 pixels becomes 312 × 192.
    ui::Pixels out = draw_layout_canvas(kind, key, palette, w, h).scaled(2 * w, 2 * h);
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4; it replaces
    // whatever value the reduction gave.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // an opaque picture
    return out;
}

}  // namespace varokan::app
