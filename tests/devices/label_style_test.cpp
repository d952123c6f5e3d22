/*
 * Checks how a map of label settings becomes a LabelStyle. style_from_cfg is given an empty map, a
 * value that is no map, the full map built by label_settings, and then one setting at a time, and
 * the fields it returns are compared with fixed values. The one-setting cases sit in a table that
 * names the field to look at, and field_text turns that field into text so that numbers, flags and
 * strings share one comparison. The last test covers the conversion of millimetres to dots.
 */
#include "devices/label_style.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varokan::devices {
namespace {

TEST(LabelStyle, EmptySettingsGiveTheDefaultStyle) {
    const LabelStyle s = style_from_cfg(Record::object());
    EXPECT_EQ(s, LabelStyle{});
    // Comparing with LabelStyle{} alone would still pass if a default changed in the struct
    // itself, so the values are also pinned one by one.
    EXPECT_EQ(s.name_font, "2");
    EXPECT_EQ(s.name_lines, 1);
    EXPECT_EQ(s.price_font, "3");
    EXPECT_EQ(s.bar_h_mm, 0.0);
    EXPECT_EQ(s.bar_w, 2);
    EXPECT_TRUE(s.bar_text);
    EXPECT_FALSE(s.center);
    EXPECT_TRUE(s.azn);
    EXPECT_FALSE(s.vcenter);
    EXPECT_EQ(s.shop, 0);
    EXPECT_EQ(s.price_bg, "black");
    EXPECT_EQ(s.price_scale, 100);
    // Not even a map: still the defaults.
    EXPECT_EQ(style_from_cfg(Record("x")), LabelStyle{});
}

TEST(LabelStyle, DefaultsTableHoldsTwentyKeysInOrder) {
    EXPECT_EQ(LABEL_DEFAULTS.front().first, "label_lang");
    EXPECT_EQ(LABEL_DEFAULTS.back().first, "label_price_scale");
    EXPECT_EQ(label_default("label_kind"), "barcode");
    EXPECT_EQ(label_default("label_printer"), "");
    // An unknown key gives the same empty text as label_printer, whose default is empty, so the
    // result does not tell whether a key exists.
    EXPECT_EQ(label_default("no_such_key"), "");
    // Stored values replace the defaults, missing keys are filled in and unknown ones are dropped:
    // of the three given here two stay, and the map still has 20 keys.
    const Record cfg = label_settings({{"label_w", "58"}, {"label_shop", 2}, {"other", "x"}});
    EXPECT_EQ(cfg.size(), 20u);
    // label_kind sorts before label_lang, so a map that ordered its keys alphabetically would fail
    // here.
    EXPECT_EQ(cfg.begin().key(), "label_lang");
    EXPECT_EQ(cfg["label_lang"], "TSPL");
    EXPECT_EQ(cfg["label_w"], "58");
    EXPECT_EQ(cfg["label_shop"], 2);  // handed on as stored; style_from_cfg reads its text
    EXPECT_FALSE(cfg.contains("other"));
    EXPECT_EQ(style_from_cfg(cfg).shop, 2);
    EXPECT_EQ(LABEL_SIZES.back(), "30×15 mm");
}

// One setting changed at a time, and the field it gives.
struct StyleCase {
    const char* key;
    // A Record rather than a string, so that a row can hold a number such as 7.5 as well as text.
    Record value;
    // Must be a name field_text knows; with another one the row fails.
    const char* field;
    std::string expected;  // the field's value written as text
};

std::string field_text(const LabelStyle& s, const std::string& f) {
    // %g drops trailing zeros, so 30.0 becomes "30" and 1.5 stays "1.5"; std::to_string would give
    // "30.000000".
    auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    if (f == "name_font") return s.name_font;
    if (f == "name_lines") return std::to_string(s.name_lines);
    if (f == "price_font") return s.price_font;
    if (f == "bar_h_mm") return num(s.bar_h_mm);
    if (f == "bar_w") return std::to_string(s.bar_w);
    if (f == "bar_text") return s.bar_text ? "true" : "false";
    if (f == "center") return s.center ? "true" : "false";
    if (f == "azn") return s.azn ? "true" : "false";
    if (f == "line_gap_mm") return num(s.line_gap_mm);
    if (f == "top_mm") return num(s.top_mm);
    if (f == "vcenter") return s.vcenter ? "true" : "false";
    if (f == "shop") return std::to_string(s.shop);
    if (f == "price_bg") return s.price_bg;
    if (f == "price_scale") return std::to_string(s.price_scale);
    // No row expects "?", so a misspelt field name shows up as a failed case.
    return "?";
}

TEST(LabelStyle, EachValueIsCheckedAgainstItsTableAndFallsBackAlone) {
    // Choices must match an allowed text exactly: " 2" and "2.0" are not "2", so name_lines stays
    // 1. Measures are parsed and then limited: a bar height of 35 becomes 30, -3 becomes 0, and
    // text that is no number gives 0, while a decimal comma and outer spaces are accepted.
    const StyleCase cases[] = {
        {"label_name_font", "5", "name_font", "2"},  // "5" is a price font only
        {"label_name_font", "", "name_font", "2"},
        {"label_name_font", "4", "name_font", "4"},
        {"label_price_font", "1", "price_font", "3"},
        {"label_price_font", 3, "price_font", "3"},  // a number is read as its text
        {"label_price_font", 5, "price_font", "5"},
        {"label_bar_w", "4", "bar_w", "2"},
        {"label_bar_w", "3", "bar_w", "3"},
        {"label_name_lines", "2", "name_lines", "2"},
        {"label_name_lines", "2.0", "name_lines", "1"},
        {"label_name_lines", " 2", "name_lines", "1"},
        {"label_bar_h", "1,5", "bar_h_mm", "1.5"},
        {"label_bar_h", "35", "bar_h_mm", "30"},
        {"label_bar_h", "-3", "bar_h_mm", "0"},
        {"label_bar_h", "abc", "bar_h_mm", "0"},
        {"label_bar_h", "", "bar_h_mm", "0"},
        {"label_bar_h", "inf", "bar_h_mm", "30"},
        {"label_bar_h", "nan", "bar_h_mm", "30"},
        {"label_bar_h", "-inf", "bar_h_mm", "0"},
        {"label_bar_h", " 12 ", "bar_h_mm", "12"},
        {"label_bar_h", "+4", "bar_h_mm", "4"},
        {"label_bar_h", "1e1", "bar_h_mm", "10"},
        {"label_bar_h", "1e999", "bar_h_mm", "30"},
        {"label_bar_h", "0x10", "bar_h_mm", "0"},
        {"label_bar_h", "4 mm", "bar_h_mm", "0"},
        {"label_bar_h", 7.5, "bar_h_mm", "7.5"},
        {"label_line_gap", "8", "line_gap_mm", "6"},
        {"label_top", "20", "top_mm", "15"},
        {"label_top", "2,5", "top_mm", "2.5"},
        {"label_align", "Center", "center", "false"},
        {"label_align", "center", "center", "true"},
        {"label_valign", "", "vcenter", "false"},
        {"label_valign", "center", "vcenter", "true"},
        {"label_bar_text", "", "bar_text", "true"},
        {"label_bar_text", "0", "bar_text", "false"},
        {"label_azn", "no", "azn", "true"},
        {"label_azn", "0", "azn", "false"},
        {"label_shop", "5", "shop", "0"},
        {"label_shop", "", "shop", "0"},
        {"label_shop", "3", "shop", "3"},
        {"label_price_bg", "White", "price_bg", "black"},
        {"label_price_bg", "white", "price_bg", "white"},
        {"label_price_scale", "90", "price_scale", "100"},
        {"label_price_scale", "", "price_scale", "100"},
        {"label_price_scale", "70", "price_scale", "70"},
    };
    for (const StyleCase& c : cases) {
        // "3" differs from the default font "2", so a bad value elsewhere that reset the whole
        // style would be noticed below. Rows about the name font overwrite it on the next line.
        Record cfg = {{"label_name_font", "3"}};
        cfg[c.key] = c.value;
        const LabelStyle s = style_from_cfg(cfg);
        EXPECT_EQ(field_text(s, c.field), c.expected) << c.key << " = " << c.value.dump();
        // The other fields keep their own values.
        if (std::string(c.key) != "label_name_font") {
            EXPECT_EQ(s.name_font, "3") << c.key;
        }
    }
}

TEST(LabelStyle, MillimetreValuesBecomeDotsHalvesToEven) {
    // 8 dots a millimetre. The two ties are exact in binary (0.0625 × 8 = 0.5), so they really
    // test the rounding rule: rounding halves up would turn the first into 1.
    EXPECT_EQ(style_dots(2), 16);
    EXPECT_EQ(style_dots(0.0625), 0);  // 0.5 dot goes to the even 0
    EXPECT_EQ(style_dots(0.1875), 2);  // 1.5 dots go to the even 2
    EXPECT_EQ(style_dots(2.5), 20);
}

}  // namespace
}  // namespace varokan::devices
