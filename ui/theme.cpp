/*
 * Keeps the process-wide tree of widget defaults and the current appearance mode, and turns colour
 * values into text or numbers that drawing code can use. A value read from the tree goes through
 * mode_color, which picks the light or dark member; rgb_of then splits that text into channels and
 * hex_of joins channels again. Changing the mode redraws the live widgets, while loading a theme
 * only replaces the tree. The tree, the mode and the cache of named colours are shared statics
 * without a lock.
 */
#include "ui/theme.h"

#include <cstdio>
#include <map>

#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::ui {

namespace {

// The order matters: mode_color takes member 0 for light and member 1 for dark.
Record pair(const char* light, const char* dark) { return Record::array({light, dark}); }

// The built-in green theme: neutral greys for surfaces, green for what acts.
Record green_theme() {
    const Record text = pair("#1f2328", "#e3e5e8");
    const Record text_off = pair("#8c9196", "#6b7075");
    const Record accent = pair("#2cc985", "#2fa572");
    const Record accent_hover = pair("#0c955a", "#106a43");
    // Themed copies the object of its kind as a widget's starting options and lays the caller's
    // options over it. A key left out here is therefore simply absent from the widget:
    // Themed::color then answers with the colour behind the widget, and Themed::number with its
    // fallback.
    return Record{
        {"Window", {{"fg_color", pair("#ebebeb", "#242424")}}},
        {"Toplevel", {{"fg_color", pair("#ebebeb", "#242424")}}},
        {"Frame",
         {{"fg_color", pair("#dbdbdb", "#2b2b2b")},
          {"top_fg_color", pair("#cfcfcf", "#333333")},
          {"border_color", pair("#979da2", "#565b5e")},
          {"corner_radius", 6},
          {"border_width", 0}}},
        {"Button",
         {{"fg_color", accent},
          {"hover_color", accent_hover},
          {"border_color", pair("#3e454a", "#949a9f")},
          {"text_color", pair("#ffffff", "#ffffff")},
          {"text_color_disabled", pair("#dce4ee", "#9a9a9a")},
          {"corner_radius", 6},
          {"border_width", 0}}},
        {"Label", {{"fg_color", "transparent"}, {"text_color", text}, {"corner_radius", 0}}},
        {"Entry",
         {{"fg_color", pair("#f9f9fa", "#343638")},
          {"border_color", pair("#979da2", "#565b5e")},
          {"text_color", text},
          {"text_color_disabled", text_off},
          {"placeholder_text_color", pair("#858585", "#9e9e9e")},
          {"corner_radius", 6},
          {"border_width", 2}}},
        {"CheckBox",
         {{"fg_color", accent},
          {"hover_color", accent_hover},
          {"border_color", pair("#3e454a", "#949a9f")},
          {"checkmark_color", pair("#ffffff", "#e5e5e5")},
          {"text_color", text},
          {"text_color_disabled", text_off},
          {"corner_radius", 6},
          {"border_width", 3}}},
        {"Switch",
         {{"fg_color", pair("#939ba2", "#4a4d50")},
          {"progress_color", accent},
          {"button_color", pair("#ffffff", "#d5d9de")},
          {"button_hover_color", pair("#e8efe9", "#ffffff")},
          {"text_color", text},
          {"text_color_disabled", text_off}}},
        {"RadioButton",
         {{"fg_color", accent},
          {"hover_color", accent_hover},
          {"border_color", pair("#3e454a", "#949a9f")},
          {"text_color", text},
          {"text_color_disabled", text_off}}},
        {"ProgressBar",
         {{"fg_color", pair("#939ba2", "#4a4d50")},
          {"progress_color", accent},
          {"border_color", pair("#808080", "#808080")},
          {"corner_radius", 3}}},
        {"OptionMenu",
         {{"fg_color", accent},
          {"button_color", pair("#0c955a", "#106a43")},
          {"button_hover_color", pair("#0b6e3d", "#17472e")},
          {"text_color", pair("#ffffff", "#ffffff")},
          {"text_color_disabled", pair("#dce4ee", "#9a9a9a")},
          {"corner_radius", 6}}},
        {"ComboBox",
         {{"fg_color", pair("#f9f9fa", "#343638")},
          {"border_color", pair("#979da2", "#565b5e")},
          {"button_color", pair("#979da2", "#565b5e")},
          {"button_hover_color", pair("#6e7174", "#7a848d")},
          {"text_color", text},
          {"text_color_disabled", text_off},
          {"corner_radius", 6},
          {"border_width", 2}}},
        {"DropdownMenu",
         {{"fg_color", pair("#f2f2f2", "#2b2b2b")},
          {"hover_color", pair("#cfcfcf", "#404040")},
          {"text_color", text}}},
        {"SegmentedButton",
         {{"fg_color", pair("#979da2", "#4a4d50")},
          {"selected_color", accent},
          {"selected_hover_color", accent_hover},
          {"unselected_color", pair("#979da2", "#4a4d50")},
          {"unselected_hover_color", pair("#b0b3b6", "#696969")},
          {"text_color", pair("#ffffff", "#e3e5e8")},
          {"text_color_disabled", pair("#dce4ee", "#9a9a9a")},
          {"corner_radius", 6},
          {"border_width", 2}}},
        {"Scrollbar",
         {{"fg_color", "transparent"},
          {"button_color", pair("#9fa5ab", "#4a4d50")},
          {"button_hover_color", pair("#6e7174", "#696969")},
          {"corner_radius", 1000},
          {"border_spacing", 4}}},
        {"Textbox",
         {{"fg_color", pair("#f9f9fa", "#1d1e1e")},
          {"border_color", pair("#979da2", "#565b5e")},
          {"text_color", text},
          {"corner_radius", 6},
          {"border_width", 0}}},
        {"ScrollableFrame", {{"label_fg_color", pair("#cfcfcf", "#333333")}}},
        {"Font",
         {{"Windows", {{"family", "Segoe UI"}, {"size", 13}, {"weight", "normal"}}},
          {"Linux", {{"family", "Noto Sans"}, {"size", 13}, {"weight", "normal"}}}}},
    };
}

// Written only by set_appearance_mode, which stores one of the two exact words, so is_dark can
// compare with a single spelling.
std::string g_mode = "light";

}  // namespace

Record& theme() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static Record tree = green_theme();
    return tree;
}

void load_theme(const std::string& name) {
    // Checked before the tree is touched, so an unknown name throws and leaves the present theme
    // as it was.
    if (name != "green") throw std::invalid_argument("Naməlum tema: " + name);
    Record& tree = theme();
    // Edits made in place through theme() are lost here. Widgets already made keep the options
    // they copied.
    tree = green_theme();  // assigns into the same object: holders of the reference see it
}

// Missing values share one static null, so the returned reference is valid either way. A found
// value lies inside the tree, so copy it if it has to outlast a load_theme or another change to
// the tree.
const Record& theme_value(const std::string& kind, const std::string& key) {
    static const Record none;
    const Record& tree = theme();
    auto k = tree.find(kind);
    if (k == tree.end() || !k->is_object()) return none;
    auto v = k->find(key);
    return v == k->end() ? none : *v;
}

const std::string& appearance_mode() { return g_mode; }
bool is_dark() { return g_mode == "dark"; }

void set_appearance_mode(const std::string& mode) {
    // Only "dark" and "Dark" choose the dark mode; any other text, "DARK" included, means light.
    std::string m = mode == "dark" || mode == "Dark" ? "dark" : "light";
    if (m == g_mode) return;
    // Must be set before the redraw, since widgets resolve their colour pairs through is_dark
    // while they redraw. Without an interpreter the mode is just stored, and widgets made later
    // pick it up.
    g_mode = m;
    if (Tk::exists()) redraw_all_widgets();
}

std::string mode_color(const Record& color) {
    if (color.is_string()) return color.get<std::string>();
    if (color.is_array() && color.size() == 2 && color[0].is_string() && color[1].is_string())
        return color[is_dark() ? 1 : 0].get<std::string>();
    // Null, a number or a malformed pair ends as "", which is_transparent accepts, so
    // Themed::color shows the colour behind the widget instead.
    return "";
}

Rgb rgb_of(const std::string& color) {
    static std::map<std::string, Rgb> named;
    Rgb c;
    unsigned r = 0, g = 0, b = 0;
    // Both hex forms are parsed here without asking Tk, so they work before an interpreter exists.
    // "#2fa572" gives 47, 165, 114.
    if (color.size() == 7 && color[0] == '#' &&
        std::sscanf(color.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3)
        return {int(r), int(g), int(b)};
    // One hex digit stands for the same digit twice, which is a factor of 17: "#3af" gives 51,
    // 170, 255, the same as "#33aaff".
    if (color.size() == 4 && color[0] == '#' &&
        std::sscanf(color.c_str() + 1, "%1x%1x%1x", &r, &g, &b) == 3)
        return {int(r * 17), int(g * 17), int(b * 17)};
    // Text that matched neither hex form is looked up by its exact spelling, which saves a Tcl
    // command for a name seen before.
    auto hit = named.find(color);
    if (hit != named.end()) return hit->second;
    if (Tk::exists()) {
        try {
            // Tk answers with three channels from 0 to 65535. Dividing by 257 maps that range onto
            // 0 to 255, as 65535 / 257 = 255.
            auto parts = split_list(Tk::get().call({"winfo", "rgb", ".", color}));
            if (parts.size() == 3)
                c = {std::stoi(parts[0]) / 257, std::stoi(parts[1]) / 257,
                     std::stoi(parts[2]) / 257};
        } catch (const std::exception&) {
            // An unknown colour name draws as black rather than failing the widget.
        }
    }
    named[color] = c;
    return c;
}

std::string hex_of(const Rgb& c) {
    // Exactly "#", six digits and the closing zero.
    char buf[8];
    // The mask holds each channel to two digits so that the text fits the buffer. It wraps rather
    // than clamps: 256 prints as 00, so callers that compute shades need to keep channels within 0
    // to 255.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r & 255, c.g & 255, c.b & 255);
    return buf;
}

}  // namespace varokan::ui
