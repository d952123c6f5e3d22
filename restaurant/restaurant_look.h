// The restaurant look as the whole restaurant window takes it: the start-up step that
// turns the retail colours, the role table and the widget set's green theme into the
// restaurant's copper, the colour rules of that recolouring, Azerbaijani upper-casing for
// captions, and `RestaurantLook`, the window's look answering from the warm palette.
//
// The palette, the fixed colours and the font makers are app/look/restaurant_palette.h (the
// first-run form shares them). Window thread only.
#pragma once

#include <array>
#include <string>

#include "app/look/restaurant_palette.h"
#include "app/look/window_look.h"
#include "store/record.h"

namespace varokan::restaurant {

using app::restaurant::ACCENT;
using app::restaurant::ACCENT_HOVER;
using app::restaurant::BRICK;
using app::restaurant::DUSK;
using app::restaurant::F;
using app::restaurant::N;
using app::restaurant::NUM_FONT;
using app::restaurant::OCHRE;
using app::restaurant::S;
using app::restaurant::SAGE;
using app::restaurant::SERIF;
using app::restaurant::UI_FONT;

// "#" and six lower-case hex digits of three fractions 0..1: each times 255, halves to
// the even neighbour, held to 0..255.
std::string _hex(const std::array<double, 3>& rgb);

// One value of the theme: a "#rrggbb" green or blue-green (hue 0.22 to 0.5, saturation
// above 0.3) becomes the accent's hue and saturation at its own lightness held to
// 0.18..0.8; anything else comes back unchanged, also a "#" text of seven characters
// that is no colour. It never throws.
Record conv(const Record& c);
// Whether the rule takes a colour of hue `h` and saturation `s`.
bool conv_takes(double h, double s);

// Recolours the widget set's live theme in place by `conv` (lists are replaced by new
// lists of their converted members) and sets the family of its "Windows" and "Linux"
// default fonts to the UI font. A failure part-way leaves what was done and is swallowed.
void _recolor_theme();

// The restaurant look for the process, before the window builds anything: the retail
// accent, signal and dark-mode colours take the restaurant values, then the theme is
// recoloured. Running it again changes nothing. (The role table is the restaurant
// edition's value.)
void _apply_restoran_look();

// The restaurant window's look: the palette pairs of the warm palette for the present
// appearance, the copper accent in both. Tints, canvas colours and fonts are the window
// look's own.
class RestaurantLook : public app::WindowLook {
  public:
    using app::WindowLook::WindowLook;
    // The member of the palette pair `key` for the appearance in force.
    std::string _p(const std::string& key) const;
    std::string _bg() const override { return _p("bg"); }
    std::string _card() const override { return _p("surface"); }
    std::string _sidebar_bg() const override { return _p("bar"); }
    std::string _text() const override { return _p("text"); }
    std::string _muted() const override { return _p("muted"); }
    std::string _border() const override { return _p("line"); }
    std::string _raise() const { return _p("raise"); }
    std::string _accent() const override { return ACCENT; }
};

// The raised colour for any look: the palette's "raise" of the look's appearance.
std::string raise_of(const app::Look& look);

}  // namespace varokan::restaurant
