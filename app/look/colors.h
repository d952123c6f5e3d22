// The program's colours and its colour designs.
//
// The COLOR_ values are the colours every screen reads by name when it builds a widget
// (mostly through the window's palette accessors). They are plain variables on purpose:
// a colour design rewrites sixteen of them and the restaurant look overwrites several,
// and every widget built afterwards takes the new values.
//
// A design also recolours the greens of the widget set's live theme tree to its own
// accents, so that widgets that take their colours from the theme follow it too. A
// design changes no existing widget: the caller rebuilds what is on screen.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// Surfaces and texts, light and dark appearance.
extern std::string COLOR_BG_LIGHT;
extern std::string COLOR_BG_DARK;
extern std::string COLOR_CARD_LIGHT;
extern std::string COLOR_CARD_DARK;
extern std::string COLOR_SIDEBAR_LIGHT;
extern std::string COLOR_SIDEBAR_DARK;
extern std::string COLOR_TEXT_LIGHT;
extern std::string COLOR_TEXT_DARK;
extern std::string COLOR_TEXT_MUTED_LIGHT;
extern std::string COLOR_TEXT_MUTED_DARK;
extern std::string COLOR_BORDER_LIGHT;
extern std::string COLOR_BORDER_DARK;
// Accents: the primary accent and its hover shade, the accent of the light appearance
// and the lighter one for dark backgrounds.
extern std::string COLOR_EMERALD;
extern std::string COLOR_EMERALD_HOVER;
extern std::string COLOR_BRAND;
extern std::string COLOR_BRAND_LIGHT;
// Signal colours; no design changes them.
extern std::string COLOR_BLUE;
extern std::string COLOR_AMBER;
extern std::string COLOR_RED;
extern std::string COLOR_TEAL;

// The designs in the order the design chooser lists them: key -> {title, desc} for the
// classic design (key ""), and for the others also the palettes "light" and "dark"
// (bg, card, side, text, muted, border) and the accents acc, acc_h, acc_d, acc_dh.
const Record& DESIGNS();

// The names of the sixteen colours a design rewrites, in order.
const std::vector<std::string>& DESIGN_NAMES();

// The colour variable of a COLOR_ name; null for a name that is not one.
std::string* color_constant(const std::string& name);

// The classic look, kept at the first `apply_design`: the sixteen colours by name and a
// copy of the theme tree as they were then. Empty until that first call, never changed
// after it.
struct DesignBase {
    Record colors;  // name -> "#rrggbb", in the order of DESIGN_NAMES
    Record theme;
};
const std::optional<DesignBase>& DESIGN_BASE();

// Brings the colours and the theme tree to the design `key`. Every call starts from the
// classic look, so the result depends on the key alone; "" and a key that DESIGNS lacks
// give the classic look.
void apply_design(const std::string& key = "");

// One theme colour for the design `design` (an entry of DESIGNS with accents): a green
// ("#rrggbb" with hue from 0.22 to 0.5 and saturation above 0.3) becomes the design's
// accent for its role and lightness; anything else comes back unchanged.
Record recolor_green(const Record& value, bool dark_role, const Record& design);
// Recolours every green of a theme tree in place: [light, dark] pairs of texts by role,
// single colours and the members of other lists in the light role.
void recolor_greens(Record& tree, const Record& design);

}  // namespace varokan::app
