// The label settings: their keys and defaults, the choice tables the label screens offer,
// and the validated style that shapes the barcode, clothing and gift-card labels. A label's
// data (a LabelItem) is a Record with the fields `name`, `price`, `old`, `barcode`, `qty`,
// `store`, `date`, `weighed`, `plu`, `unit` and, on clothing labels, `title`, `model`,
// `size`, `color`, `brand`; a missing text field reads as empty.
//
// Threads: any thread; the tables are constants and `style_from_cfg` keeps no state.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "store/record.h"

namespace varokan::devices {

// One entry of a choice table: the value stored in the setting and the caption shown.
using LabelChoice = std::pair<std::string_view, std::string_view>;
using LabelChoices = std::span<const LabelChoice>;

// The label settings with their default texts, in the order the label designer shows them.
// label_lang, label_w, label_h, label_gap, label_printer and label_kind belong to one
// computer (net/lan_link.h keeps them out of a LAN server); the other fourteen are the
// shop-wide style keys.
inline constexpr std::array<LabelChoice, 20> LABEL_DEFAULTS = {{
    {"label_lang", "TSPL"},      {"label_w", "30"},
    {"label_h", "20"},           {"label_gap", "2"},
    {"label_printer", ""},       {"label_kind", "barcode"},
    {"label_name_font", "2"},    {"label_name_lines", "1"},
    {"label_price_font", "3"},   {"label_bar_h", "0"},
    {"label_bar_w", "2"},        {"label_bar_text", "1"},
    {"label_align", "left"},     {"label_azn", "1"},
    {"label_line_gap", "0"},     {"label_top", "0"},
    {"label_valign", "top"},     {"label_shop", "0"},
    {"label_price_bg", "black"}, {"label_price_scale", "100"},
}};

// The default text of a label setting; "" for a key that is none of LABEL_DEFAULTS.
std::string_view label_default(std::string_view key);
// The label settings map the screens hand on: every key of LABEL_DEFAULTS, in order, with
// its value in `stored` (any map of stored settings) or its default where none is stored.
Record label_settings(const Record& stored);

// The printer languages.
inline constexpr std::array<LabelChoice, 2> LANGS = {{
    {"TSPL", "TSPL — Xprinter, TSC, Godex"},
    {"ZPL", "ZPL — Zebra"},
}};

// The label kinds offered to the user ("gift" is printed by the gift-card screens only).
inline constexpr std::array<LabelChoice, 4> LABEL_KINDS = {{
    {"barcode", "Barkod etiketi (ad, qiymət, barkod)"},
    {"price", "Qiymət etiketi — cennik (mağaza, ad, qiymət, barkod, tarix)"},
    {"weight", "Çəki malı cenniki (ad, qiymət/kq, PLU)"},
    {"geyim", "Ravaz etiketi (model, ölçü, rəng, qiymət, barkod)"},
}};

// The common label sizes, width × height (the sign is U+00D7).
inline constexpr std::array<std::string_view, 7> LABEL_SIZES = {
    "30×20 mm", "40×20 mm", "40×25 mm", "40×30 mm", "50×30 mm", "58×40 mm", "30×15 mm"};

inline constexpr std::array<LabelChoice, 4> NAME_FONTS = {
    {{"1", "Kiçik"}, {"2", "Orta"}, {"3", "Böyük"}, {"4", "Çox böyük"}}};
inline constexpr std::array<LabelChoice, 4> PRICE_FONTS = {
    {{"2", "Kiçik"}, {"3", "Orta"}, {"4", "Böyük"}, {"5", "Çox böyük"}}};
inline constexpr std::array<LabelChoice, 3> BAR_WIDTHS = {
    {{"1", "Dar"}, {"2", "Normal"}, {"3", "Enli"}}};
inline constexpr std::array<LabelChoice, 5> LINE_GAPS = {
    {{"0", "Sıx"}, {"1", "+1 mm"}, {"2", "+2 mm"}, {"3", "+3 mm"}, {"4", "+4 mm"}}};
inline constexpr std::array<LabelChoice, 6> TOP_GAPS = {
    {{"0", "0"}, {"1", "1 mm"}, {"2", "2 mm"}, {"3", "3 mm"}, {"5", "5 mm"}, {"8", "8 mm"}}};
// Shop-name size levels; "0" prints no shop name. Their values are the accepted label_shop.
inline constexpr std::array<LabelChoice, 5> SHOP_SIZES = {
    {{"0", "Yazılmasın"}, {"1", "Kiçik"}, {"2", "Orta"}, {"3", "Böyük"}, {"4", "Çox böyük"}}};
inline constexpr std::array<LabelChoice, 2> PRICE_BGS = {
    {{"black", "Qara fon, ağ rəqəm"}, {"white", "Ağ fon, qara rəqəm"}}};
inline constexpr std::array<LabelChoice, 3> PRICE_SCALES = {
    {{"100", "Normal"}, {"80", "20% kiçik"}, {"70", "30% kiçik"}}};

// The validated style; every field is always set. The default value is the style of an
// empty settings map.
struct LabelStyle {
    std::string name_font = "2";     // TSPL font of the product name, "1" to "4"
    int name_lines = 1;              // at most this many name lines, 1 or 2
    std::string price_font = "3";    // TSPL font of the price, "2" to "5"
    double bar_h_mm = 0.0;           // bar height in mm, 0 to 30; 0 lets the layout choose
    int bar_w = 2;                   // narrow-bar width in dots, 1 to 3
    bool bar_text = true;            // digits under the bars
    bool center = false;             // texts centred across (else from the left)
    bool azn = true;                 // "AZN" printed with the price
    double line_gap_mm = 0.0;        // extra space after each line, 0 to 6 mm
    double top_mm = 0.0;             // space above the first line, 0 to 15 mm
    bool vcenter = false;            // block of lines centred down the label
    int shop = 0;                    // shop-name size level 0 to 4; 0 prints none
    std::string price_bg = "black";  // clothing-label price field: "black" or "white"
    int price_scale = 100;           // clothing-label price size in percent: 100, 80 or 70

    bool operator==(const LabelStyle&) const = default;
};

// The style of the label settings `cfg` (any map; values of any kind are read as their
// text). A missing or unacceptable value gives its default; it never fails.
LabelStyle style_from_cfg(const Record& cfg);

// A stored millimetre value limited to 0 … hi: "," reads as the decimal point, white space
// around the number is ignored, "inf" and "nan" read as hi; missing, empty or not a number
// gives 0.
double label_style_mm(const Record& v, double hi);

// A dot count of a millimetre style value: mm × 8 to the nearest dot, halves to even.
int style_dots(double mm);

}  // namespace varokan::devices
