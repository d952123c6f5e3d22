// The restaurant edition's look: its warm palette of light and dark pairs, the fixed
// copper accent and status colours, and the font makers of its screens.
//
// The restaurant edition runs the main window in the mode "restoran"; its own screens
// take their colours and fonts from here rather than from the retail COLOR_ values.
#pragma once

#include <string>

#include "splash/splash.h"
#include "store/record.h"

namespace varokan::app::restaurant {

// Fixed colours, the same in the light and the dark appearance.
inline constexpr const char* ACCENT = "#C8743A";        // copper: filled buttons, highlights
inline constexpr const char* ACCENT_HOVER = "#A85F2E";  // filled accent buttons under the pointer
inline constexpr const char* BRICK = "#C4553F";         // errors
inline constexpr const char* OCHRE = "#C99A2E";         // warnings and notices
inline constexpr const char* SAGE = "#6E8B74";          // confirmations
inline constexpr const char* DUSK = "#5E7A8A";

// Font families: ordinary text, headings, large figures.
inline constexpr const char* UI_FONT = "Segoe UI";
inline constexpr const char* SERIF = "Georgia";
inline constexpr const char* NUM_FONT = "Segoe UI Light";

struct ColorPair {
    const char* light;
    const char* dark;
};

// The palette pair of `key`: bg, surface, raise, line, text, muted or bar. Any other key
// is a programming error and throws std::out_of_range.
const ColorPair& PAL(const std::string& key);
// The member of the pair of `key` for the dark (true) or the light appearance.
std::string pal(const std::string& key, bool dark);

// Font options of the themed widgets: the UI family (`F`) and the serif family (`S`) at a
// size in points, "normal" or "bold"; each call makes a new description.
Record F(double size = 13, const std::string& weight = "normal");
Record S(double size = 26, const std::string& weight = "normal");
// The light numerals of large figures, at the widget set's default weight.
Record N(double size = 34);

// The colours of the launch splash and the after-login curtain of `mode`: the dark
// palette with the copper accent for "restoran", the splash's own for any other mode.
splash::Palette splash_palette(const std::string& mode);

}  // namespace varokan::app::restaurant
