/*
 * Reads label settings, which may hold values of different kinds, into a style whose fields stay
 * within their allowed ranges. Values are first turned into text; choices are then matched against
 * the tables of the header, and millimetre values are parsed and clamped. Text that matches
 * nothing falls back to a default instead of raising an error, so the layouts can use the style
 * without checking it again.
 */
#include "devices/label_style.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "store/money.h"

namespace varokan::devices {

namespace {

// The setting's stored text; a missing value (null, or no such key) gives `missing`.
std::string stored(const Record& cfg, const std::string& key, std::string_view missing) {
    // Only a missing value is replaced. An empty stored text comes back empty, which matters to
    // callers that compare with "0": an empty label_bar_text leaves the digits on.
    const Record& v = member(cfg, key);
    return v.is_null() ? std::string(missing) : text_of(v);
}

// The setting's text, its default when missing or empty.
std::string stored_or_default(const Record& cfg, const std::string& key) {
    std::string text = stored(cfg, key, "");
    return text.empty() ? std::string(label_default(key)) : text;
}

// The setting when it is exactly one of the table's values, else its default.
template <size_t N>
std::string table_pick(const Record& cfg, const std::string& key,
                       const std::array<LabelChoice, N>& table) {
    // The match is on the exact text, so "02" or " 2" is not font "2" and gives the default.
    const std::string text = stored_or_default(cfg, key);
    for (const auto& [value, caption] : table)
        if (text == value) return text;
    return std::string(label_default(key));
}

// Whole number of a value text known to be digits.
int whole(const std::string& digits) { return std::stoi(digits); }

// The result is a view into the caller's characters, so the string behind it must outlive it. Text
// of nothing but white space gives an empty view.
std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

}  // namespace

std::string_view label_default(std::string_view key) {
    for (const auto& [k, v] : LABEL_DEFAULTS)
        if (k == key) return v;
    return {};
}

// Keys outside LABEL_DEFAULTS are dropped. A stored value keeps its type, and an empty text counts
// as stored, so it is not replaced by the default.
Record label_settings(const Record& stored) {
    Record cfg = Record::object();
    for (const auto& [key, fallback] : LABEL_DEFAULTS) {
        const Record& v = member(stored, std::string(key));
        cfg[std::string(key)] = v.is_null() ? Record(std::string(fallback)) : v;
    }
    return cfg;
}

double label_style_mm(const Record& v, double hi) {
    std::string text = v.is_null() ? "" : text_of(v);
    // "2,5" is read as 2.5. Thousands separators are not understood: "1,234.5" turns into
    // "1.234.5", which the full-length check below rejects, giving 0.
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view number = trimmed(text);
    if (number.empty()) return 0.0;
    // std::from_chars does not accept a leading plus, so it is removed by hand. The second sign
    // check keeps "+-5" from being read as -5.
    if (number.front() == '+') {
        number.remove_prefix(1);
        if (number.empty() || number.front() == '+' || number.front() == '-') return 0.0;
    }
    double read = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
    // The number must use up the whole text: "5mm" stops at the "m" and gives 0, and so does text
    // with no number in it.
    if (end != number.data() + number.size()) return 0.0;
    if (ec == std::errc::result_out_of_range)
        read = number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    else if (ec != std::errc())
        return 0.0;
    // The smaller of hi and the number (hi also for not-a-number), then at least 0.
    const double capped = read < hi ? read : hi;
    return capped > 0.0 ? capped : 0.0;
}

// At 8 dots per mm, 3.5 mm is 28 dots, and 0.3125 mm is 2.5 dots, which rounds to the even 2.
int style_dots(double mm) { return static_cast<int>(py_round(mm * 8, 0)); }

LabelStyle style_from_cfg(const Record& cfg) {
    LabelStyle s;
    s.name_font = table_pick(cfg, "label_name_font", NAME_FONTS);
    s.name_lines = stored(cfg, "label_name_lines", "") == "2" ? 2 : 1;
    s.price_font = table_pick(cfg, "label_price_font", PRICE_FONTS);
    s.bar_h_mm = label_style_mm(member(cfg, "label_bar_h"), 30.0);
    // std::stoi throws on text that is not a number. It can't here, because table_pick returns a
    // table value or the default "2".
    s.bar_w = whole(table_pick(cfg, "label_bar_w", BAR_WIDTHS));
    s.bar_text = stored(cfg, "label_bar_text", "1") != "0";
    const std::string align = stored(cfg, "label_align", "");
    s.center = align == "center";
    s.azn = stored(cfg, "label_azn", "1") != "0";
    s.line_gap_mm = label_style_mm(member(cfg, "label_line_gap"), 6.0);
    s.top_mm = label_style_mm(member(cfg, "label_top"), 15.0);
    s.vcenter = stored(cfg, "label_valign", "") == "center";
    const std::string shop = stored(cfg, "label_shop", "0");
    // Zero stands unless a table entry matches, so "7" prints no shop name. The conversion runs
    // only on matched text and therefore can't throw.
    s.shop = 0;
    for (const auto& [value, caption] : SHOP_SIZES)
        if (shop == value) s.shop = whole(shop);
    s.price_bg = stored(cfg, "label_price_bg", "") == "white" ? "white" : "black";
    const std::string scale = stored(cfg, "label_price_scale", "");
    // The same pattern with 100 as the fallback: "80" gives 80, "85" stays at 100.
    s.price_scale = 100;
    for (const auto& [value, caption] : PRICE_SCALES)
        if (scale == value) s.price_scale = whole(scale);
    return s;
}

}  // namespace varokan::devices
