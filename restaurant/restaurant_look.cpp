// The restaurant look: the retail colours it replaces, the recolouring of the widget
// set's green theme to the copper accent, upper-case captions and the warm palette.
#include "restaurant/restaurant_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "ui/theme.h"

namespace varokan::restaurant {

namespace {

struct Hls {
    double h, l, s;
};

// The value of one hexadecimal digit, or -1 for any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The three channels of "#rrggbb" as fractions of 255; none when a digit is no hex digit.
std::optional<std::array<double, 3>> fractions(const std::string& color) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const int hi = hex_digit(color[1 + 2 * i]), lo = hex_digit(color[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = (hi * 16 + lo) / 255.0;
    }
    return out;
}

// RGB to hue, lightness and saturation, each 0..1 (hue 0 is red, a full turn 1).
Hls to_hls(const std::array<double, 3>& c) {
    const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    const double l = (hi + lo) / 2;
    if (hi == lo) return {0, l, 0};
    const double span = hi - lo;
    const double s = l <= 0.5 ? span / (hi + lo) : span / (2 - hi - lo);
    const double rc = (hi - c[0]) / span, gc = (hi - c[1]) / span, bc = (hi - c[2]) / span;
    double h = c[0] == hi ? bc - gc : c[1] == hi ? 2 + rc - bc : 4 + gc - rc;
    h = std::fmod(h / 6, 1.0);
    if (h < 0) h += 1;
    return {h, l, s};
}

double channel(double m1, double m2, double hue) {
    hue = std::fmod(hue, 1.0);
    if (hue < 0) hue += 1;
    if (hue < 1.0 / 6) return m1 + (m2 - m1) * hue * 6;
    if (hue < 0.5) return m2;
    if (hue < 2.0 / 3) return m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
    return m1;
}

std::array<double, 3> to_rgb(const Hls& c) {
    if (c.s == 0) return {c.l, c.l, c.l};
    const double m2 = c.l <= 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    const double m1 = 2 * c.l - m2;
    return {channel(m1, m2, c.h + 1.0 / 3), channel(m1, m2, c.h), channel(m1, m2, c.h - 1.0 / 3)};
}

const Hls& target() {
    static const Hls accent = to_hls(*fractions(ACCENT));
    return accent;
}

// Walks one theme value: records in place, lists into new lists, leaves by `conv`.
void walk(Record& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) walk(member);
    } else if (value.is_array()) {
        Record list = Record::array();
        for (Record& item : value) {
            walk(item);
            list.push_back(item);
        }
        value = std::move(list);
    } else {
        value = conv(value);
    }
}

void set_default_font(Record& theme) {
    auto fonts = theme.find("Font");
    if (fonts == theme.end() || !fonts->is_object()) return;
    for (const char* platform : {"Windows", "Linux"}) {
        auto entry = fonts->find(platform);
        if (entry != fonts->end() && entry->is_object()) (*entry)["family"] = UI_FONT;
    }
}

}  // namespace

std::string _hex(const std::array<double, 3>& rgb) {
    int v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<int>(std::clamp(std::nearbyint(rgb[i] * 255), 0.0, 255.0));
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", v[0], v[1], v[2]);
    return out;
}

bool conv_takes(double h, double s) { return h >= 0.22 && h <= 0.5 && s > 0.3; }

Record conv(const Record& c) {
    if (!c.is_string()) return c;
    const std::string& text = c.get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#') return c;
    const std::optional<std::array<double, 3>> rgb = fractions(text);
    if (!rgb) return c;
    const Hls hls = to_hls(*rgb);
    if (!conv_takes(hls.h, hls.s)) return c;
    return _hex(to_rgb({target().h, std::clamp(hls.l, 0.18, 0.8), target().s}));
}

void _recolor_theme() {
    (void)target();  // the accent is read outside the guard
    try {
        Record& theme = ui::theme();
        for (auto& [kind, settings] : theme.items()) walk(settings);
        set_default_font(theme);
    } catch (const std::exception&) {
        // A theme value the rules cannot read ends the recolouring where it stands.
    }
}

void _apply_restoran_look() {
    const std::string dark_bg = app::restaurant::pal("bg", true);
    app::COLOR_EMERALD = ACCENT;
    app::COLOR_EMERALD_HOVER = ACCENT_HOVER;
    app::COLOR_BRAND = ACCENT;
    app::COLOR_BRAND_LIGHT = ACCENT;
    app::COLOR_BLUE = DUSK;
    app::COLOR_TEAL = SAGE;
    app::COLOR_RED = BRICK;
    app::COLOR_AMBER = OCHRE;
    app::COLOR_BG_DARK = dark_bg;
    app::COLOR_TEXT_DARK = app::restaurant::pal("text", true);
    app::COLOR_TEXT_MUTED_DARK = app::restaurant::pal("muted", true);
    _recolor_theme();
}

std::string RestaurantLook::_p(const std::string& key) const {
    return app::restaurant::pal(key, _is_dark());
}

std::string raise_of(const app::Look& look) {
    return app::restaurant::pal("raise", look._is_dark());
}

}  // namespace varokan::restaurant
