// A look for kits built without the main window: the light or dark palette of the
// appearance in force, and plain Tk fonts of the asked size.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/theme.h"

namespace varokan::testing {

// Answers colour and font requests without keeping any state: each palette getter asks the ui
// theme anew whether it is dark, so a switch of appearance shows at the next call. Tints are mixed
// from the current card colour, so they follow the appearance too.
class FakeLook final : public app::Look {
  public:
    bool _is_dark() const override { return ui::is_dark(); }
    std::string _bg() const override { return pick(app::COLOR_BG_LIGHT, app::COLOR_BG_DARK); }
    std::string _card() const override { return pick(app::COLOR_CARD_LIGHT, app::COLOR_CARD_DARK); }
    std::string _sidebar_bg() const override {
        return pick(app::COLOR_SIDEBAR_LIGHT, app::COLOR_SIDEBAR_DARK);
    }
    std::string _text() const override { return pick(app::COLOR_TEXT_LIGHT, app::COLOR_TEXT_DARK); }
    std::string _muted() const override {
        return pick(app::COLOR_TEXT_MUTED_LIGHT, app::COLOR_TEXT_MUTED_DARK);
    }
    std::string _border() const override {
        return pick(app::COLOR_BORDER_LIGHT, app::COLOR_BORDER_DARK);
    }
    std::string _accent() const override { return pick(app::COLOR_BRAND, app::COLOR_BRAND_LIGHT); }
    // Moves each channel from the card's value towards `color` by the share `t`: 0 gives the card,
    // 1 the colour itself. With a card channel of 255, a colour channel of 16 and `t` 0.1, 231.1
    // rounds to 231, written e7.
    std::string _tint(const std::string& color, double t) const override {
        const std::string card = _card();
        char out[8];
        int mixed[3];
        for (int i = 0; i < 3; ++i) {
            const double a = channel(card, i), b = channel(color, i);
            // The clamp holds a `t` outside 0 to 1 to two hex digits a channel, so the text and
            // its end mark fit the 8 bytes of `out`.
            mixed[i] = static_cast<int>(std::clamp(std::nearbyint(a + (b - a) * t), 0.0, 255.0));
        }
        std::snprintf(out, sizeof out, "#%02x%02x%02x", mixed[0], mixed[1], mixed[2]);
        return out;
    }
    std::string _bg_hex(const Record& color) const override {
        // A pair is light first, dark second; a one-entry array serves both appearances.
        const Record& value = color.is_array() && !color.empty()
                                  ? color[_is_dark() && color.size() > 1 ? 1 : 0]
                                  : color;
        if (value.is_string() && !value.get<std::string>().empty() &&
            value.get<std::string>()[0] == '#')
            return value.get<std::string>();
        // Null, an empty array or string, and colour names without a leading # all end here, in
        // either appearance.
        return "#1f2937";
    }
    Record _tkfont(double size, bool bold = false) override {
        // Tk reads a negative size as pixels, not points: 12.5 becomes -13.
        Record d = Record::array({"DejaVu Sans", -static_cast<int>(std::lround(size))});
        if (bold) d.push_back("bold");
        return d;
    }

  private:
    std::string pick(const std::string& light, const std::string& dark) const {
        return _is_dark() ? dark : light;
    }
    static int channel(const std::string& color, int i) {
        // Short forms such as #fff are refused, since the digits are cut at fixed places: channel
        // 1 of #10b981 is b9, 185.
        if (color.size() != 7 || color[0] != '#')
            throw std::invalid_argument("Rəng deyil: " + color);
        return std::stoi(color.substr(1 + 2 * i, 2), nullptr, 16);
    }
};

}  // namespace varokan::testing
