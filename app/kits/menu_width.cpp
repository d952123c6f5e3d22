/*
 * Measures each choice in the scaled font and turns the widest into a logical menu width.
 */
#include "app/kits/menu_width.h"

#include <algorithm>

#include "ui/fonts.h"

namespace varokan::app {

namespace {

constexpr int MENU_ARROW = 56;  // the menu's arrow part and its margins

}  // namespace

int menu_width(const Texts& values, const Record& font_option, double scaling, int least) {
    if (!(scaling > 0)) scaling = 1.0;
    const std::string tk_font = ui::tk_font(ui::font_spec(font_option), scaling);
    int widest = 0;
    for (const std::string& v : values) widest = std::max(widest, ui::text_px(tk_font, v));
    // text_px measures at screen scale, so 300 at scaling 1.5 gives 200 + 56 = 256.
    return std::max(least, static_cast<int>(widest / scaling) + MENU_ARROW);
}

}  // namespace varokan::app
