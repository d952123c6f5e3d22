// One home chip: a small rounded, bordered box with an optional colour icon and a row of
// coloured texts, that runs a command when it is pressed anywhere (frame, icon or text).
// The chips row of the blank start screen draws its weather and currency chips with it.
// A chip keeps nothing but its command; its colours are those of the look when it is drawn.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/images.h"

namespace varokan::ui {
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

// One text of a chip: bold parts are drawn in bold 15, the others in normal 13; no colour
// gives the widget set's own text colour.
struct ChipPart {
    std::string text;
    std::optional<std::string> color;
    bool bold = false;
};

// Draws a chip into `parent`, packed at the left after the chips already there, and returns
// its frame. `image` (shown 24 px wide before the texts) may be empty; an empty or missing
// `border` or `fill` takes the look's border or card colour. The command runs on the press
// of the left button, with nothing handed to it.
ui::Frame* _home_chip(Look& look, ui::Widget* parent, const std::vector<ChipPart>& parts,
                      std::function<void()> command, const ui::ThemedImage& image = {},
                      const std::optional<std::string>& border = std::nullopt,
                      const std::optional<std::string>& fill = std::nullopt);

}  // namespace varokan::app
