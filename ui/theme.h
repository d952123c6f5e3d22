// The colour theme of the widget set, the appearance mode and colour values.
//
// The theme is one live tree of records: widget kind -> property -> value. A colour is a
// "#rrggbb" text, a Tk colour name, "transparent", or a [light, dark] pair. Widgets read
// their defaults from the tree when they are made; `theme()` may be changed in place
// (the design recolouring walks it) and shows on widgets made afterwards.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::ui {

// The live theme tree. Starts as the built-in "green" theme.
Record& theme();
// Replaces the tree's contents in place with a built-in theme ("green").
void load_theme(const std::string& name);
// A value of the tree; null when the kind or key is missing.
const Record& theme_value(const std::string& kind, const std::string& key);

// "light" or "dark", process wide. Starts "light".
const std::string& appearance_mode();
bool is_dark();
// Sets the mode and redraws every live themed widget (windows included).
void set_appearance_mode(const std::string& mode);

// The colour of a value for the present mode: a pair gives its light or dark member.
// "transparent" and "" come back unchanged.
std::string mode_color(const Record& color);
inline bool is_transparent(const std::string& c) { return c.empty() || c == "transparent"; }

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// The red, green and blue of a resolved colour ("#rgb", "#rrggbb" or a Tk colour name).
Rgb rgb_of(const std::string& color);
std::string hex_of(const Rgb& c);

}  // namespace varokan::ui
