/*
 * Turns a font option into the name of a shared Tk font and measures text in such fonts. font_spec
 * reads the option into a FontSpec; tk_font maps its family to one for this machine, scales and
 * rounds the size, and looks the result up in a cache before creating anything. The cache belongs
 * to one Tk interpreter and starts empty again with the next.
 */
#include "ui/fonts.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::ui {

namespace {

using FontKey = std::tuple<std::string, int, bool, bool, bool>;
std::map<FontKey, std::string>& font_cache() {
    static std::map<FontKey, std::string> cache;
    static int generation = -1;
    if (generation != Tk::generation()) {  // fonts of an ended interpreter are gone
        cache.clear();
        generation = Tk::generation();
    }
    return cache;
}

// Tk's rounding of sizes (Python's round: halves to even) so that 12.5 and 13.5 agree
// with what the screens were laid out for.
int round_even(double v) {
    // nearbyint follows the current rounding mode, by default halves to even: 12.5 gives 12 and
    // 13.5 gives 14.
    double r = std::nearbyint(v);
    return static_cast<int>(r);
}

}  // namespace

// A value of another type, such as null, leaves the default size and an empty family, which
// tk_font later resolves to the default one.
FontSpec font_spec(const Record& value, double default_size) {
    FontSpec want;
    want.size = default_size;
    if (value.is_number()) {
        want.size = value.get<double>();
    } else if (value.is_string()) {
        want.family = value.get<std::string>();
    } else if (value.is_array()) {
        // Parts may come in any order. The first string that is not a style word becomes the
        // family and later ones are ignored, while a later number replaces an earlier one.
        for (const auto& part : value) {
            if (part.is_number())
                want.size = part.get<double>();
            else if (part.is_string()) {
                const std::string s = part.get<std::string>();
                if (s == "bold")
                    want.bold = true;
                else if (s == "italic")
                    want.italic = true;
                else if (s == "overstrike")
                    want.overstrike = true;
                else if (s != "normal" && s != "roman" && want.family.empty())
                    want.family = s;
            }
        }
    } else if (value.is_object()) {
        if (value.contains("family") && value["family"].is_string())
            want.family = value["family"].get<std::string>();
        if (value.contains("size") && value["size"].is_number())
            want.size = value["size"].get<double>();
        want.bold = value.value("weight", std::string()) == "bold";
        want.italic = value.value("slant", std::string()) == "italic";
        want.overstrike = value.contains("overstrike") && value["overstrike"] == true;
    }
    return want;
}

std::string default_family() {
    const Record& font = theme_value("Font", "Linux");
    // The theme's family goes through the same mapping as the screens' names, so "Segoe UI" in the
    // theme gives "Noto Sans".
    if (font.is_object() && font.contains("family") && font["family"].is_string())
        return machine_family(font["family"].get<std::string>());
    return "Noto Sans";
}

std::string machine_family(const std::string& family) {
    // Windows families are not on this machine; Noto carries the Azerbaijani letters
    // and the manat sign, which DejaVu lacks.
    static const std::map<std::string, std::string> windows = {
        {"Segoe UI", "Noto Sans"},
        {"Segoe UI Light", "Noto Sans"},
        {"Segoe UI Semibold", "Noto Sans"},
        {"Segoe UI Emoji", "Symbola"},
        {"Georgia", "Noto Serif"},
        {"Consolas", "Noto Sans Mono"},
        {"Arial", "Noto Sans"},
        {"Calibri", "Noto Sans"},
        {"Courier New", "Noto Sans Mono"},
        {"Roboto", "Noto Sans"},
    };
    if (family.empty()) return default_family();
    auto hit = windows.find(family);
    // The match is exact, including case; a name not in the table passes through unchanged.
    return hit == windows.end() ? family : hit->second;
}

std::string tk_font(const FontSpec& want, double scaling) {
    const std::string family = machine_family(want.family);
    // Kept at 1 or more because Tk reads a negative size as pixels and zero as a default size. A
    // scaling of zero or less counts as 1.
    const int points = std::max(1, round_even(want.size * (scaling > 0 ? scaling : 1.0)));
    // The key holds the mapped family and the final points, so different requests can share a
    // font: "Arial" 13 at 1.25 gives 16.25, rounded to 16, the same key as "Calibri" 16 at 1.0.
    FontKey key{family, points, want.bold, want.italic, want.overstrike};
    auto& cache = font_cache();
    auto hit = cache.find(key);
    if (hit != cache.end()) return hit->second;
    Tk& tk = Tk::get();
    // The number is unused because entries are never removed singly; the cache is only emptied
    // whole, when the interpreter changes.
    std::string name = "vrfont" + std::to_string(cache.size() + 1);
    tk.call({"font", "create", name, "-family", family, "-size", points, "-weight",
             want.bold ? "bold" : "normal", "-slant", want.italic ? "italic" : "roman",
             "-overstrike", want.overstrike ? 1 : 0});
    cache.emplace(key, name);
    return name;
}

std::string plain_font(double size, bool bold, double scaling) {
    FontSpec want;
    // The floor applies after scaling: 9 at 0.75 is 6.75, rounds to 7 and becomes 8. The size is
    // then final, so tk_font gets a scaling of 1.0 to avoid applying it twice.
    want.size = std::max(8, round_even(size * (scaling > 0 ? scaling : 1.0)));
    want.bold = bold;
    return tk_font(want, 1.0);
}

int text_px(const std::string& font, const std::string& text) {
    return std::atoi(Tk::get().call({"font", "measure", font, text}).c_str());
}

int line_px(const std::string& font) {
    return std::atoi(Tk::get().call({"font", "metrics", font, "-linespace"}).c_str());
}

size_t fonts_made() { return font_cache().size(); }

}  // namespace varokan::ui
