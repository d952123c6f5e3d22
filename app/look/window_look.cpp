// The window's look: surface, text and accent colours for the present design and
// appearance, the palette override of the cart panel and product grid, tints, canvas
// colours and fonts for plain Tk widgets; configuring live widgets only where a value
// really changes; the names of days and months.
#include "app/look/window_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/look/colors.h"
#include "ui/fonts.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/themed.h"

namespace varokan::app {

namespace {

const Record* override_of(const std::optional<Record>& pal) {
    return pal && pal->is_object() && !pal->empty() ? &*pal : nullptr;
}

// The override's colour under `key`; a map without the key is an error of its builder.
std::string from_pal(const Record& pal, const char* key) { return pal.at(key).get<std::string>(); }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Red, green and blue of a colour written with six hex digits after any number of "#";
// further characters are ignored.
std::array<int, 3> channels(const std::string& color) {
    size_t at = color.find_first_not_of('#');
    if (at == std::string::npos) at = color.size();
    if (color.size() - at < 6) throw std::invalid_argument("Rəng deyil: " + color);
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const int hi = hex_value(color[at + 2 * i]), lo = hex_value(color[at + 2 * i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("Rəng deyil: " + color);
        out[i] = hi * 16 + lo;
    }
    return out;
}

}  // namespace

bool WindowLook::_is_dark() const { return ui::is_dark(); }

std::string WindowLook::_bg() const {
    if (const Record* p = override_of(source_.palette_override())) return from_pal(*p, "bg");
    return _is_dark() ? COLOR_BG_DARK : COLOR_BG_LIGHT;
}

std::string WindowLook::_card() const {
    if (const Record* p = override_of(source_.palette_override())) return from_pal(*p, "card");
    return _is_dark() ? COLOR_CARD_DARK : COLOR_CARD_LIGHT;
}

std::string WindowLook::_sidebar_bg() const {
    return _is_dark() ? COLOR_SIDEBAR_DARK : COLOR_SIDEBAR_LIGHT;
}

std::string WindowLook::_text() const {
    if (const Record* p = override_of(source_.palette_override())) return from_pal(*p, "text");
    return _is_dark() ? COLOR_TEXT_DARK : COLOR_TEXT_LIGHT;
}

std::string WindowLook::_muted() const {
    if (const Record* p = override_of(source_.palette_override())) return from_pal(*p, "muted");
    return _is_dark() ? COLOR_TEXT_MUTED_DARK : COLOR_TEXT_MUTED_LIGHT;
}

std::string WindowLook::_border() const {
    if (const Record* p = override_of(source_.palette_override())) return from_pal(*p, "border");
    return _is_dark() ? COLOR_BORDER_DARK : COLOR_BORDER_LIGHT;
}

std::string WindowLook::_accent() const {
    if (const Record* p = override_of(source_.palette_override())) return from_pal(*p, "acc");
    return _is_dark() ? COLOR_BRAND_LIGHT : COLOR_BRAND;
}

std::string WindowLook::_tint(const std::string& color, double t) const {
    const auto card = channels(_card());
    const auto c = channels(color);
    char out[8];
    int mixed[3];
    for (int i = 0; i < 3; ++i) {
        // Halves go to the even neighbour (the default rounding mode). A share outside
        // 0..1 could leave the channel range; it is held at its ends.
        const double v = std::nearbyint(card[i] + (c[i] - card[i]) * t);
        mixed[i] = static_cast<int>(std::clamp(v, 0.0, 255.0));
    }
    std::snprintf(out, sizeof out, "#%02x%02x%02x", mixed[0], mixed[1], mixed[2]);
    return out;
}

std::string WindowLook::_bg_hex(const Record& color) const {
    const Record* value = &color;
    if (color.is_array()) {
        if (color.empty()) return "#1f2937";
        // A one-colour list serves both appearances.
        value = &color[_is_dark() && color.size() > 1 ? 1 : 0];
    }
    if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        if (!s.empty() && s[0] == '#') return s;
    }
    return "#1f2937";
}

const Record& CART_THEMES() {
    static const Record themes = [] {
        Record t = Record::object();
        t[""] = "Hazırkı";
        t["A"] = "A · Gecə mavisi";
        t["B"] = "B · İsti qrafit";
        t["C"] = "C · Çek kağızı (açıq)";
        t["D"] = "D · Yumşaq yaşıl";
        t["E"] = "E · Bənövşəyi axşam";
        t["F"] = "F · Dəniz firuzəyi";
        return t;
    }();
    return themes;
}

const Record& CART_PAL() {
    static const Record pal = [] {
        Record p = Record::object();
        p["A"] = Record::array(
            {Record::array({"#141C26", "#0F151D", "#24303E", "#E6EDF5", "#8A9AAD", "#34d17a"}),
             Record::array({"#EEF3F9", "#E3EAF3", "#D3DDE9", "#142233", "#5B6B7E", "#16a34a"})});
        p["B"] = Record::array(
            {Record::array({"#1D1B18", "#171512", "#33302A", "#EFE8DC", "#A39A8C", "#34d17a"}),
             Record::array({"#F6F1E8", "#ECE5D8", "#E0D7C6", "#2A251D", "#7A705F", "#16a34a"})});
        p["C"] = Record::array(
            {Record::array({"#F7F4EC", "#EFEBE0", "#E4DED0", "#2B2A26", "#7C776B", "#15803d"}),
             Record::array({"#FFFDF6", "#F3EEDF", "#E6DFCB", "#2B2A26", "#7C776B", "#15803d"})});
        p["D"] = Record::array(
            {Record::array({"#13201B", "#0E1814", "#22352D", "#E3F1EA", "#8FAA9D", "#34d17a"}),
             Record::array({"#EEF7F2", "#E2F0E8", "#D0E4D8", "#14261D", "#5B7266", "#15803d"})});
        p["E"] = Record::array(
            {Record::array({"#1B1828", "#15121F", "#2E2944", "#ECE8F7", "#9C95B5", "#a78bfa"}),
             Record::array({"#F4F1FB", "#E9E4F5", "#DAD3EC", "#221C33", "#6B6485", "#7c3aed"})});
        p["F"] = Record::array(
            {Record::array({"#0F1F24", "#0B171B", "#1F3940", "#E1F1F3", "#8AA9AE", "#2dd4bf"}),
             Record::array({"#EDF6F7", "#E0EEF0", "#CCE1E4", "#12292D", "#577276", "#0f766e"})});
        return p;
    }();
    return pal;
}

Record cart_pal_map(const std::string& key, bool dark) {
    const Record& table = CART_PAL();
    auto row = table.find(key);
    if (row == table.end()) return nullptr;
    static const char* const names[] = {"card", "bg", "border", "text", "muted", "acc"};
    const Record& colors = (*row)[dark ? 0 : 1];
    Record map = Record::object();
    for (size_t i = 0; i < 6; ++i) map[names[i]] = colors[i];
    return map;
}

namespace {

// The theme key kept by the look, read from the meta store on first use; a missing or
// empty value is "".
std::string theme_key(LookSource& source, std::optional<std::string>& kept,
                      const std::string& meta_key) {
    if (!kept) {
        const Record v = source._get_meta(meta_key, "");
        kept = v.is_string() ? v.get<std::string>() : std::string();
    }
    return *kept;
}

}  // namespace

std::optional<Record> WindowLook::_cart_palette() {
    Record map = cart_pal_map(theme_key(source_, cart_theme_key, "cart_theme"), _is_dark());
    if (map.is_null()) return std::nullopt;
    return map;
}

std::optional<Record> WindowLook::_grid_palette() {
    Record map = cart_pal_map(theme_key(source_, grid_theme_key, "grid_theme"), _is_dark());
    if (map.is_null()) return std::nullopt;
    return map;
}

Record tkfont_description(double size, bool bold, const std::optional<std::string>& family,
                          std::optional<double> scaling) {
    std::string fam;
    double f = 1.0;
    if (family && !family->empty() && scaling && std::isfinite(*scaling) && *scaling > 0) {
        fam = *family;
        f = *scaling;
    } else {
        fam = ui::machine_family("Segoe UI");
    }
    // Halves go to the even neighbour (the default rounding mode); a negative size
    // counts pixels in Tk.
    const long pixels = std::max(8L, std::lround(std::nearbyint(size * f)));
    Record d = Record::array({fam, -pixels});
    if (bold) d.push_back("bold");
    return d;
}

Record WindowLook::_tkfont(double size, bool bold) {
    const auto key = std::make_pair(size, bold);
    if (auto hit = _tkfont_cache.find(key); hit != _tkfont_cache.end()) return hit->second;
    std::optional<std::string> family;
    std::optional<double> scaling;
    try {
        // The family of the themed font of this size, as the shared font cache made it.
        ui::FontSpec themed;
        themed.size = size;
        family = ui::Tk::get().call({"font", "configure", ui::tk_font(themed, 1.0), "-family"});
        scaling = source_.font_scaling();
    } catch (const std::exception&) {
        family.reset();
    }
    Record d = tkfont_description(size, bold, family, scaling);
    _tkfont_cache.emplace(key, d);
    return d;
}

namespace {

// Whether the widget already holds `want`. Plain Tk widgets answer cget with Tk's text,
// so a number or a truth value is compared in the form Tk gives back.
bool holds(const Record& now, const Record& want, bool themed) {
    if (now == want) return true;
    if (themed || !now.is_string()) return false;
    const std::string& text = now.get_ref<const std::string&>();
    if (want.is_boolean()) return text == (want.get<bool>() ? "1" : "0");
    if (want.is_number_integer()) return text == std::to_string(want.get<long long>());
    return false;
}

}  // namespace

void _cset(ui::Widget* w, const Record& options) {
    if (w == nullptr) return;
    const bool themed = dynamic_cast<ui::Themed*>(w) != nullptr;
    Record changed = Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) {
        bool same = false;
        try {
            same = holds(w->cget(it.key()), it.value(), themed);
        } catch (const std::exception&) {
            // An option the widget cannot report is set; configure tells what is wrong.
        }
        if (!same) changed[it.key()] = it.value();
    }
    if (!changed.empty()) w->configure(changed);
}

const std::vector<std::string>& AZ_DAYS() {
    static const std::vector<std::string> days = {
        "Bazar ertəsi", "Çərşənbə axşamı", "Çərşənbə", "Cümə axşamı", "Cümə", "Şənbə", "Bazar"};
    return days;
}

const std::vector<std::string>& AZ_MONTHS() {
    static const std::vector<std::string> months = {"yanvar",   "fevral",  "mart",   "aprel",
                                                    "may",      "iyun",    "iyul",   "avqust",
                                                    "sentyabr", "oktyabr", "noyabr", "dekabr"};
    return months;
}

}  // namespace varokan::app
