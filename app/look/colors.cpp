/*
 * Holds the colour variables, the table of designs and the switch from one design to another.
 * `apply_design` first saves the classic colours and theme tree, then on each call puts them back
 * and, for a design with palettes, writes sixteen variables and sends the theme tree through
 * `recolor_greens`. That walk hands single values to `recolor_green`, which decides with integer
 * arithmetic whether a colour is a green and which accent replaces it. The variables, the saved
 * look and the live theme are shared global state without locks.
 */
#include "app/look/colors.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui/theme.h"

namespace varokan::app {

std::string COLOR_BG_LIGHT = "#f3f6f4";
std::string COLOR_BG_DARK = "#0b0f0d";
std::string COLOR_CARD_LIGHT = "#ffffff";
std::string COLOR_CARD_DARK = "#151c18";
std::string COLOR_SIDEBAR_LIGHT = "#ffffff";
std::string COLOR_SIDEBAR_DARK = "#0f1512";
std::string COLOR_TEXT_LIGHT = "#122019";
std::string COLOR_TEXT_DARK = "#e9f0ec";
std::string COLOR_TEXT_MUTED_LIGHT = "#6b7c73";
std::string COLOR_TEXT_MUTED_DARK = "#8da096";
std::string COLOR_BORDER_LIGHT = "#e3e9e5";
std::string COLOR_BORDER_DARK = "#26322b";
std::string COLOR_EMERALD = "#16a34a";
std::string COLOR_EMERALD_HOVER = "#15803d";
std::string COLOR_BRAND = "#16a34a";
std::string COLOR_BRAND_LIGHT = "#34d17a";
std::string COLOR_BLUE = "#3b82f6";
std::string COLOR_AMBER = "#f59e0b";
std::string COLOR_RED = "#ef4444";
std::string COLOR_TEAL = "#14b8a6";

namespace {

Record palette(const char* bg, const char* card, const char* side, const char* text,
               const char* muted, const char* border) {
    return Record{{"bg", bg},     {"card", card},   {"side", side},
                  {"text", text}, {"muted", muted}, {"border", border}};
}

Record design(const char* title, const char* desc, Record light, Record dark, const char* acc,
              const char* acc_h, const char* acc_d, const char* acc_dh) {
    return Record{{"title", title},          {"desc", desc},    {"light", std::move(light)},
                  {"dark", std::move(dark)}, {"acc", acc},      {"acc_h", acc_h},
                  {"acc_d", acc_d},          {"acc_dh", acc_dh}};
}

// The sixteen names with their variables, in the order a design writes them.
const std::array<std::pair<const char*, std::string*>, 20>& constants() {
    // The table holds addresses, so a lookup through it meets the current colour and can also
    // write it. The order of the first sixteen rows must match the order of `values` in
    // `apply_design`, which writes by position; the four signal colours have to stay behind them.
    static const std::array<std::pair<const char*, std::string*>, 20> all = {{
        {"COLOR_BG_LIGHT", &COLOR_BG_LIGHT},
        {"COLOR_BG_DARK", &COLOR_BG_DARK},
        {"COLOR_CARD_LIGHT", &COLOR_CARD_LIGHT},
        {"COLOR_CARD_DARK", &COLOR_CARD_DARK},
        {"COLOR_SIDEBAR_LIGHT", &COLOR_SIDEBAR_LIGHT},
        {"COLOR_SIDEBAR_DARK", &COLOR_SIDEBAR_DARK},
        {"COLOR_TEXT_LIGHT", &COLOR_TEXT_LIGHT},
        {"COLOR_TEXT_DARK", &COLOR_TEXT_DARK},
        {"COLOR_TEXT_MUTED_LIGHT", &COLOR_TEXT_MUTED_LIGHT},
        {"COLOR_TEXT_MUTED_DARK", &COLOR_TEXT_MUTED_DARK},
        {"COLOR_BORDER_LIGHT", &COLOR_BORDER_LIGHT},
        {"COLOR_BORDER_DARK", &COLOR_BORDER_DARK},
        {"COLOR_EMERALD", &COLOR_EMERALD},
        {"COLOR_EMERALD_HOVER", &COLOR_EMERALD_HOVER},
        {"COLOR_BRAND", &COLOR_BRAND},
        {"COLOR_BRAND_LIGHT", &COLOR_BRAND_LIGHT},
        {"COLOR_BLUE", &COLOR_BLUE},
        {"COLOR_AMBER", &COLOR_AMBER},
        {"COLOR_RED", &COLOR_RED},
        {"COLOR_TEAL", &COLOR_TEAL},
    }};
    return all;
}

constexpr size_t kDesignColors = 16;  // the first sixteen of constants()

// The one writable way to the saved look: `apply_design` fills it through this reference, while
// `DESIGN_BASE` hands it out as const.
std::optional<DesignBase>& base() {
    static std::optional<DesignBase> b;
    return b;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const Record& DESIGNS() {
    static const Record designs = [] {
        Record d = Record::object();
        // The classic entry has no "light" palette, and that is how `apply_design` knows to stop
        // once the classic look is back.
        d[""] = Record{{"title", "Klassik"}, {"desc", "Varokan yaşılı"}};
        d["okean"] =
            design("Okean", "tünd göy, mavi düymələr",
                   palette("#F1F5FB", "#FFFFFF", "#F8FAFE", "#0F1E33", "#5F6F86", "#DCE4F0"),
                   palette("#0A1220", "#111C2E", "#0D1626", "#E6EEF8", "#8C9DB5", "#1F2E45"),
                   "#2563EB", "#1D4ED8", "#60A5FA", "#3B82F6");
        d["lavanda"] =
            design("Lavanda", "yumşaq bənövşəyi",
                   palette("#F6F3FC", "#FFFFFF", "#FBF9FE", "#221A35", "#6E6688", "#E4DDF2"),
                   palette("#110E1A", "#1A1626", "#141120", "#EEEAF8", "#A098B8", "#2D2742"),
                   "#7C3AED", "#6D28D9", "#A78BFA", "#8B5CF6");
        d["sehra"] =
            design("Səhra", "isti qum, mis düymələr",
                   palette("#F8F4EE", "#FFFFFF", "#FCF9F5", "#2B2118", "#7C6E60", "#E8DFD3"),
                   palette("#15110D", "#1F1914", "#181310", "#F2EAE0", "#A89A8A", "#352B22"),
                   "#C2410C", "#9A3412", "#FB923C", "#F97316");
        return d;
    }();
    return designs;
}

const std::vector<std::string>& DESIGN_NAMES() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (size_t i = 0; i < kDesignColors; ++i) n.emplace_back(constants()[i].first);
        return n;
    }();
    return names;
}

// Searches all twenty rows, so the signal colours are found here although `DESIGN_NAMES` leaves
// them out.
std::string* color_constant(const std::string& name) {
    for (const auto& [n, var] : constants())
        if (name == n) return var;
    return nullptr;
}

const std::optional<DesignBase>& DESIGN_BASE() { return base(); }

Record recolor_green(const Record& value, bool dark_role, const Record& design) {
    if (!value.is_string()) return value;
    const std::string& s = value.get_ref<const std::string&>();
    // Only the seven-character form is read. Colour names, "#rgb" texts and other strings in the
    // theme go back as they came.
    if (s.size() != 7 || s[0] != '#') return value;
    int ch[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return value;
        ch[i] = hi * 16 + lo;
    }
    const int r = ch[0], g = ch[1], b = ch[2];
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int range = mx - mn, sum = mx + mn;
    if (range == 0) return value;  // a grey has no hue
    // Hue, saturation and lightness are compared as exact fractions of the 0-255
    // components, so that a colour whose hue is exactly 0.22 or 0.5 counts as inside.
    // Saturation: range / sum up to half lightness, range / (510 - sum) above it.
    const int sat_den = sum <= 255 ? sum : 510 - sum;
    if (10 * range <= 3 * sat_den) return value;  // saturation 0.3 or less
    // The hue lies in 0.22..0.5 only where green is the largest component (red ties go
    // to red, whose hue is at most 1/6): hue = (2 * range + b - r) / (6 * range).
    if (g != mx || r == mx) return value;
    // For "#16a34a" this is 282 + 74 - 22 = 334, a hue of 334 / 846 or about 0.39. The test below
    // compares 33400 with the limits 18612 and 42300, so the colour counts as a green.
    const long h6 = 2L * range + b - r;
    if (100 * h6 < 132L * range || 100 * h6 > 300L * range) return value;
    // With sum = 185 the test is 18500 < 21420, so "#16a34a" is a dark shade and takes "acc_h" or
    // "acc_dh". "#34d17a" has sum 261, and 26100 is above the limit, so it takes "acc" or "acc_d".
    const bool dark_shade = 100L * sum < 42L * 510;  // lightness below 0.42
    const char* field =
        dark_role ? (dark_shade ? "acc_dh" : "acc_d") : (dark_shade ? "acc_h" : "acc");
    return design.at(field);
}

void recolor_greens(Record& node, const Record& design) {
    if (node.is_object()) {
        for (auto& member : node.items()) recolor_greens(member.value(), design);
    } else if (node.is_array()) {
        // Two strings are taken as a [light, dark] pair. Under "okean", ["#16a34a", "#34d17a"]
        // becomes ["#1D4ED8", "#60A5FA"]. A pair of texts that are not greens passes through
        // unchanged, so a list of two other strings does no harm here.
        if (node.size() == 2 && node[0].is_string() && node[1].is_string()) {
            node = Record::array(
                {recolor_green(node[0], false, design), recolor_green(node[1], true, design)});
        } else {
            for (auto& element : node) recolor_greens(element, design);
        }
    } else {
        node = recolor_green(node, false, design);
    }
}

void apply_design(const std::string& key) {
    auto& snapshot = base();
    // The snapshot has to be taken before the first write below, while the variables and the theme
    // still hold the classic look.
    if (!snapshot) {
        DesignBase b;
        b.colors = Record::object();
        for (const auto& name : DESIGN_NAMES()) b.colors[name] = *color_constant(name);
        b.theme = ui::theme();
        // Stored only when complete: if a step above throws, the snapshot stays empty and the next
        // call takes it again.
        snapshot = std::move(b);
    }
    // Back to the classic look; the snapshot's theme is copied, never handed out.
    for (const auto& name : DESIGN_NAMES())
        *color_constant(name) = snapshot->colors.at(name).get<std::string>();
    // The whole tree is put back, because recolouring cannot be undone: after "okean" the accents
    // are blue, and `recolor_green` would no longer find them as greens for the next design.
    ui::theme() = snapshot->theme;

    const Record& designs = DESIGNS();
    auto entry = designs.find(key);
    if (entry == designs.end() || !entry->contains("light")) return;
    const Record& e = *entry;
    const Record& L = e.at("light");
    const Record& D = e.at("dark");
    // All sixteen are read before any is written: a missing value leaves the classic look.
    auto text = [](const Record& v) { return v.get<std::string>(); };
    // Same order as the first sixteen rows of `constants()`, light before dark for each surface.
    // "acc" stands twice, since COLOR_EMERALD and COLOR_BRAND both take the main accent;
    // COLOR_BRAND_LIGHT takes "acc_d".
    const std::array<std::string, kDesignColors> values = {
        text(L.at("bg")),    text(D.at("bg")),    text(L.at("card")),   text(D.at("card")),
        text(L.at("side")),  text(D.at("side")),  text(L.at("text")),   text(D.at("text")),
        text(L.at("muted")), text(D.at("muted")), text(L.at("border")), text(D.at("border")),
        text(e.at("acc")),   text(e.at("acc_h")), text(e.at("acc")),    text(e.at("acc_d")),
    };
    for (size_t i = 0; i < kDesignColors; ++i) *constants()[i].second = values[i];
    // Runs on the classic tree restored above, so the greens it looks for are there again.
    recolor_greens(ui::theme(), e);
}

}  // namespace varokan::app
