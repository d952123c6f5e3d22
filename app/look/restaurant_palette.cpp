/*
 * Keeps the light and dark colours in one table that both the single-colour lookup and the splash
 * palette read, and builds font options as fresh records.
 */
#include "app/look/restaurant_palette.h"

#include <map>
#include <stdexcept>

namespace varokan::app::restaurant {

namespace {

Record font(const char* family, double size, const std::string& weight) {
    return Record{{"family", family}, {"size", size}, {"weight", weight}};
}

}  // namespace

const ColorPair& PAL(const std::string& key) {
    // Built on the first call and kept until exit, so returned references stay valid.
    static const std::map<std::string, ColorPair> table = {
        {"bg", {"#F6F1E9", "#141210"}},    {"surface", {"#FFFDF8", "#1C1915"}},
        {"raise", {"#EFE7DA", "#27221C"}}, {"line", {"#E3D8C8", "#342E26"}},
        {"text", {"#2B241C", "#F1E9DC"}},  {"muted", {"#8C7E6C", "#9C8F7D"}},
        {"bar", {"#FFFDF8", "#191613"}},
    };
    auto hit = table.find(key);
    if (hit == table.end()) throw std::out_of_range("Palitrada belə rəng yoxdur: " + key);
    return hit->second;
}

std::string pal(const std::string& key, bool dark) {
    const ColorPair& pair = PAL(key);
    return dark ? pair.dark : pair.light;
}

Record F(double size, const std::string& weight) { return font(UI_FONT, size, weight); }

Record S(double size, const std::string& weight) { return font(SERIF, size, weight); }

Record N(double size) { return Record{{"family", NUM_FONT}, {"size", size}}; }

splash::Palette splash_palette(const std::string& mode) {
    if (mode != "restoran") return splash::palette_of(mode);
    // The splash stays dark in either appearance: "bg" gives "#141210" even when the window is
    // light.
    const auto dark = [](const char* key) { return pal(key, true); };
    // Fields are filled by position, so this order must match splash::Palette; the text colour
    // serves twice, fourth and last.
    return {dark("bg"),    dark("surface"), dark("line"),  dark("text"),
            dark("muted"), ACCENT,          dark("raise"), dark("text")};
}

}  // namespace varokan::app::restaurant
