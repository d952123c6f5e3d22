#include "app/screens/labels/designer_values.h"

#include <algorithm>
#include <array>


namespace varokan::app {

namespace {

using devices::LabelChoice;

constexpr std::array<LabelChoice, 2> NAME_LINES = {{{"1", "1 sətir"}, {"2", "2 sətir"}}};
constexpr std::array<LabelChoice, 2> AZN_WORD = {{{"1", "Yazılsın"}, {"0", "Yazılmasın"}}};
constexpr std::array<LabelChoice, 6> BAR_HEIGHTS = {
    {{"0", "Avto"}, {"4", "4 mm"}, {"6", "6 mm"}, {"8", "8 mm"}, {"10", "10 mm"}, {"12", "12 mm"}}};
constexpr std::array<LabelChoice, 2> BAR_DIGITS = {{{"1", "Görünsün"}, {"0", "Gizlət"}}};
constexpr std::array<LabelChoice, 2> ALIGNS = {{{"left", "Sola"}, {"center", "Mərkəzə"}}};
constexpr std::array<LabelChoice, 2> VALIGNS = {{{"top", "Yuxarıda"}, {"center", "Ortada"}}};

constexpr double WIDEST = 460.0;

// The keys no designer pass writes: they belong to the label dialog's printer setup.
bool printer_setup(std::string_view key) {
    return key == "label_printer" || key == "label_lang" || key == "label_kind" || key == "label_gap";
}

}  // namespace

const std::vector<DesignerRow>& designer_rows() {
    static const std::vector<DesignerRow> rows = {
        {1, "label_name_font", "Malın adı", devices::NAME_FONTS, false},
        {2, "label_name_lines", "Ad sətri", NAME_LINES, false},
        {3, "label_price_font", "Qiymət", devices::PRICE_FONTS, false},
        {4, "label_azn", "\"AZN\" yazısı", AZN_WORD, false},
        {5, "label_bar_h", "Barkodun hündürlüyü", BAR_HEIGHTS, false},
        {6, "label_bar_w", "Barkodun eni", devices::BAR_WIDTHS, false},
        {7, "label_bar_text", "Barkodun rəqəmləri", BAR_DIGITS, false},
        {8, "label_align", "Yerləşmə", ALIGNS, false},
        {9, "label_line_gap", "Sətirlər arası", devices::LINE_GAPS, false},
        {10, "label_top", "Yuxarıdan boşluq", devices::TOP_GAPS, false},
        {11, "label_valign", "Şaquli", VALIGNS, false},
        {12, "label_shop", "Mağazanın adı (yuxarıda)", devices::SHOP_SIZES, false},
        {20, "label_price_bg", "Qiymətin fonu", devices::PRICE_BGS, true},
        {21, "label_price_scale", "Qiymətin ölçüsü", devices::PRICE_SCALES, true},
    };
    return rows;
}

const Texts& designer_saved_keys() {
    static const Texts keys = [] {
        Texts out;
        for (const auto& [key, fallback] : devices::LABEL_DEFAULTS)
            if (!printer_setup(key)) out.emplace_back(key);
        return out;
    }();
    return keys;
}

const Texts& designer_style_keys() {
    static const Texts keys = [] {
        Texts out;
        for (const std::string& k : designer_saved_keys())
            if (k != "label_w" && k != "label_h") out.push_back(k);
        return out;
    }();
    return keys;
}

std::string designer_size_key(const Record& cur) {
    return field(cur, "label_w") + "x" + field(cur, "label_h");
}

std::vector<std::pair<std::string, std::string>> designer_sizes(const Record& cur) {
    std::vector<std::pair<std::string, std::string>> sizes;
    for (std::string_view caption : devices::LABEL_SIZES) {
        std::string key(caption.substr(0, caption.find(" mm")));
        const std::string sign = "×";
        if (const std::size_t at = key.find(sign); at != std::string::npos) key.replace(at, sign.size(), "x");
        sizes.emplace_back(key, std::string(caption));
    }
    const std::string now = designer_size_key(cur);
    const bool listed = std::any_of(sizes.begin(), sizes.end(), [&](const auto& s) { return s.first == now; });
    if (!listed)
        sizes.insert(sizes.begin(), {now, field(cur, "label_w") + "×" + field(cur, "label_h") + " mm"});
    return sizes;
}

std::string designer_caption(devices::LabelChoices opts, const std::string& value) {
    for (const auto& [v, caption] : opts)
        if (v == value) return std::string(caption);
    return opts.empty() ? "" : std::string(opts.front().second);
}

std::optional<std::string> designer_value(devices::LabelChoices opts, const std::string& caption) {
    for (const auto& [v, c] : opts)
        if (c == caption) return std::string(v);
    return std::nullopt;
}

Record designer_sample(const Record& sample, const std::string& shop) {
    Record copy = sample.is_object() && !sample.empty()
                      ? sample
                      : Record{{"name", "Mineral su 0.5 L"}, {"price", "0.60 AZN"}, {"barcode", "4760000000016"}, {"qty", 1}};
    if (field(copy, "store").empty()) copy["store"] = shop.empty() ? std::string("Mağaza") : shop;
    return copy;
}

Texts changed_keys(const Record& cur, const Record& stored) {
    Texts out;
    for (const std::string& k : designer_saved_keys()) {
        if (field(cur, k) != field(stored, k)) out.push_back(k);
    }
    return out;
}

std::pair<int, int> designer_shown_size(int width, int height) {
    const double k = width > 0 ? std::min(1.0, WIDEST / width) : 1.0;
    return {static_cast<int>(width * k), static_cast<int>(height * k)};
}

}  // namespace varokan::app
