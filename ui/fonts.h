// Fonts of the widget set: one named Tk font per family, size, weight, slant and window
// scaling, made once and shared by every widget that asks for the same.
//
// Sizes are in points; the window's scaling factor multiplies them. Family names that the
// screens give for Windows ("Segoe UI", "Consolas"...) map to families this machine has.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::ui {

struct FontSpec {
    std::string family;  // empty: the theme's default family
    double size = 13;
    bool bold = false;
    bool italic = false;
    bool overstrike = false;  // struck through (a done note)
};

// Reads a font option: a number (size), [family, size, "bold", "overstrike"...] or
// {"family":..., "size":..., "weight": "bold", "slant": "italic", "overstrike": true}.
FontSpec font_spec(const Record& value, double default_size = 13);

// The family used when none is named: the theme's "Font"/"Linux" family.
std::string default_family();
// The family this machine draws for a family name the screens use.
std::string machine_family(const std::string& family);

// The name of the shared Tk font for `want` at `scaling` (made on first use).
std::string tk_font(const FontSpec& want, double scaling = 1.0);
// The plain-Tk form the tables and menus use: the default family at `size` points,
// scaled and rounded, never below 8.
std::string plain_font(double size, bool bold, double scaling);
// The width of `text` in the Tk font `font`, in screen pixels.
int text_px(const std::string& font, const std::string& text);
// The height of one line of the Tk font `font`, in screen pixels.
int line_px(const std::string& font);

// How many fonts were made so far (the cache test reads it).
size_t fonts_made();

}  // namespace varokan::ui
