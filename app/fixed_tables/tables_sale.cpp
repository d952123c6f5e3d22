// Sale screen, dashboard and print tables: action tiles, checkout keys, the not-found
// sound, product tile sizes, dashboard limits and colours, and the A4 document look.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"

namespace varokan::app {

const Table<ActStyle>& POS_ACT_STYLE() {
    static const Table<ActStyle> styles = {
        {"SELLER", {"customers", "#0ea5e9"}}, {"F2", {"search", std::nullopt}},
        {"F1", {"search", "#10b981"}},        {"F3", {"check", "#06b6d4"}},
        {"F6", {"discount", "#f59e0b"}},      {"F7", {"customer", "#3b82f6"}},
        {"F8", {"pause", "#8b5cf6"}},         {"F9", {"return", "#ef4444"}},
        {"F10", {"payout", "#14b8a6"}},       {"Ctrl+M", {"receiving", "#22c55e"}},
        {"F11", {"debt", "#eab308"}},
    };
    return styles;
}

ActStyle pos_act_style(std::string_view key) {
    const auto* style = lookup(POS_ACT_STYLE(), key);
    return style ? *style : ActStyle{"check", std::nullopt};
}

const TextTable& PAY_KEYS() {
    static const TextTable keys = {
        {"F5", "F5"},        {"F4", "F4"}, {"F12", "F12"}, {"Space", "Boşluq (Space)"},
        {"KP_Add", "Num +"},
    };
    return keys;
}

const TextTable& GIFT_KEYS() {
    static const TextTable keys = {
        {"", "Yoxdur"},
        {"F4", "F4"},
        {"F12", "F12"},
        {"KP_Subtract", "Num \u2212"},
    };
    return keys;
}

std::string pay_key_of(const std::string& stored) {
    return !stored.empty() && lookup(PAY_KEYS(), stored) ? stored : "F5";
}

std::string gift_key_of(const std::string& stored) {
    return lookup(GIFT_KEYS(), stored) ? stored : "";
}

const TextTable& ALERT_SOUNDS() {
    static const TextTable sounds = {
        {"1", "İki ton"},  {"2", "Siren"}, {"3", "Üç qısa bip"},
        {"4", "Uzun bip"}, {"5", "Zəng"},  {"0", "Səssiz"},
    };
    return sounds;
}

std::string alert_kind_of(const std::string& stored) {
    return lookup(ALERT_SOUNDS(), stored) ? stored : "1";
}

const Table<std::vector<ToneStep>>& ALERT_TONES() {
    static const Table<std::vector<ToneStep>> tones = {
        {"1", {{1250, 0.16}, {0, 0.05}, {750, 0.3}}},
        {"2", {{900, 0.18}, {1400, 0.18}, {900, 0.18}, {1400, 0.18}, {900, 0.18}}},
        {"3", {{1800, 0.09}, {0, 0.07}, {1800, 0.09}, {0, 0.07}, {1800, 0.09}}},
        {"4", {{1000, 0.65}}},
        {"5", {{1568, 0.12}, {1319, 0.12}, {1047, 0.12}, {784, 0.35}}},
    };
    return tones;
}

const std::vector<TileSize>& TILE_SIZES() {
    static const std::vector<TileSize> sizes = {
        {"S", 150, 92, 12, 15, 10, 8, "Kiçik"},
        {"M", 200, 116, 14, 19, 11, 6, "Orta"},
        {"L", 260, 150, 17, 23, 12, 5, "İri"},
    };
    return sizes;
}

const TileSize& tile_size(std::string_view key) {
    const TileSize* medium = nullptr;
    for (const auto& row : TILE_SIZES()) {
        if (row.key == key) return row;
        if (row.key == "M") medium = &row;
    }
    return *medium;
}

GridSize pos_grid_size(const TileSize& tile, int area_w, int area_h) {
    if (area_w <= 50) area_w = 700;
    if (area_h <= 50) area_h = 500;
    const int cols = std::max(2, std::min(tile.cols, area_w / tile.w));
    const int rows = std::max(1, (area_h - 46) / tile.h);
    return {cols, rows};
}

bool dash_page_fresh(double age_sec) { return age_sec >= 0 && age_sec < DASH_REUSE_SEC; }

const Texts& KASSA_COLORS() {
    static const Texts colors = {"#2563EB", "#F59E0B", "#8B5CF6", "#EC4899", "#0EA5E9", "#14B8A6"};
    return colors;
}

const std::string& kassa_color(std::size_t i) { return KASSA_COLORS()[i % KASSA_COLORS().size()]; }

bool terminal_online(double age_sec) { return age_sec < TERM_ONLINE_SEC; }

const Record& A4_DEFAULT() {
    static const Record look = {
        {"size", 13}, {"family", "Arial"}, {"bold", false}, {"dark", true},
        {"bc", true}, {"disc", true},      {"signs", true}, {"title", 18},
    };
    return look;
}

const TextTable& A4_CAPTIONS() {
    static const TextTable captions = {
        {"size", "Mətnin ölçüsü"}, {"family", "Şrift"},
        {"bold", "Qalın şrift"},   {"dark", "Tünd çap — qara rəng, qalın xətlər"},
        {"bc", "Barkod sütunu"},   {"disc", "Endirim sütunu"},
        {"signs", "İmza yerləri"}, {"title", "Başlığın (obyekt adı) ölçüsü"},
    };
    return captions;
}

const std::vector<int>& A4_SIZE_CHOICES() {
    static const std::vector<int> sizes = {11, 12, 13, 14, 16, 18};
    return sizes;
}

const std::vector<int>& A4_TITLE_CHOICES() {
    static const std::vector<int> sizes = {16, 18, 22, 26};
    return sizes;
}

const Texts& A4_FAMILIES() {
    static const Texts families = {"Arial",   "Segoe UI", "Tahoma",
                                   "Verdana", "Calibri",  "Times New Roman"};
    return families;
}

namespace {

// Both numbers, both true/false or both texts.
bool same_kind(const Record& a, const Record& b) {
    return (a.is_number() && b.is_number()) || (a.is_boolean() && b.is_boolean()) ||
           (a.is_string() && b.is_string());
}

}  // namespace

Record a4_style(const std::string& stored) {
    Record look = A4_DEFAULT();
    const Record given = Record::parse(stored, nullptr, false);
    if (!given.is_object()) return look;
    for (auto& [key, value] : look.items()) {
        const auto it = given.find(key);
        if (it != given.end() && same_kind(*it, value)) value = *it;
    }
    return look;
}

std::string a4_family(const Record& style) {
    const auto it = style.find("family");
    if (it != style.end() && it->is_string() && contains(A4_FAMILIES(), it->get<std::string>()))
        return it->get<std::string>();
    return "Arial";
}

// ----- The window's readers -----

int MainWindow::TILE_W() const { return tile_size(_tile_key.value_or("M")).w; }
int MainWindow::TILE_H() const { return tile_size(_tile_key.value_or("M")).h; }

}  // namespace varokan::app
