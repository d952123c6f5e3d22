// Home page, weather, currency, branch and background-service tables: the weather
// cities, the WMO code tables, currency signs and colours, branch chart colours, the
// cabinet history window, the maker's products and the screen recorder's locations.
#include "app/fixed_tables/tables.h"
#include "store/text_fold.h"

namespace varokan::app {

const std::vector<City>& HOME_CITIES() {
    static const std::vector<City> cities = {
        {"Bakı", 40.41, 49.87},     {"Sumqayıt", 40.59, 49.67},   {"Xırdalan", 40.45, 49.76},
        {"Gəncə", 40.68, 46.36},    {"Mingəçevir", 40.76, 47.06}, {"Şirvan", 39.93, 48.92},
        {"Lənkəran", 38.75, 48.85}, {"Şəki", 41.19, 47.17},       {"Quba", 41.36, 48.51},
        {"Şamaxı", 40.63, 48.64},   {"Qəbələ", 40.98, 47.85},     {"Naxçıvan", 39.21, 45.41},
        {"Bərdə", 40.37, 47.13},    {"Masallı", 39.03, 48.67},    {"Zaqatala", 41.63, 46.64},
        {"Qusar", 41.43, 48.43},    {"Salyan", 39.6, 48.98},      {"Şabran", 41.22, 48.99},
    };
    return cities;
}

const City& home_city_of(const std::string& stored) {
    const std::string name = trim(stored);
    for (const auto& city : HOME_CITIES())
        if (city.name == name) return city;
    return HOME_CITIES().front();
}

const std::vector<std::pair<int, WmoRow>>& WMO() {
    // "☀️", "☁️" and "❄️" carry the emoji variation selector U+FE0F.
    static const std::vector<std::pair<int, WmoRow>> rows = {
        {0, {"\u2600\uFE0F", "açıq"}},
        {1, {"🌤", "əsasən açıq"}},
        {2, {"⛅", "az buludlu"}},
        {3, {"\u2601\uFE0F", "buludlu"}},
        {45, {"🌫", "duman"}},
        {48, {"🌫", "duman"}},
        {51, {"🌦", "çiskin"}},
        {53, {"🌦", "çiskin"}},
        {55, {"🌦", "çiskin"}},
        {61, {"🌧", "yağış"}},
        {63, {"🌧", "yağış"}},
        {65, {"🌧", "güclü yağış"}},
        {66, {"🌧", "buzlu yağış"}},
        {67, {"🌧", "buzlu yağış"}},
        {71, {"🌨", "qar"}},
        {73, {"🌨", "qar"}},
        {77, {"🌨", "qar"}},
        {85, {"🌨", "qar"}},
        {75, {"\u2744\uFE0F", "güclü qar"}},
        {86, {"\u2744\uFE0F", "güclü qar"}},
        {80, {"🌦", "leysan"}},
        {81, {"🌧", "leysan"}},
        {82, {"⛈", "güclü leysan"}},
        {95, {"⛈", "tufan"}},
        {96, {"⛈", "dolu"}},
        {99, {"⛈", "dolu"}},
    };
    return rows;
}

WmoRow wmo(int code) {
    for (const auto& [c, row] : WMO())
        if (c == code) return row;
    return {"🌡", ""};
}

const std::vector<std::pair<int, std::string>>& WX_KIND() {
    static const std::vector<std::pair<int, std::string>> kinds = [] {
        const std::vector<std::pair<std::string, std::vector<int>>> by_kind = {
            {"sun", {0}},
            {"sun_few", {1}},
            {"partly", {2}},
            {"cloud", {3}},
            {"fog", {45, 48}},
            {"drizzle", {51, 53, 55, 56, 57}},
            {"rain", {61, 63, 66, 81}},
            {"rain_heavy", {65, 67, 82}},
            {"snow", {71, 73, 75, 77, 85, 86}},
            {"shower", {80}},
            {"storm", {95, 96, 99}},
        };
        std::vector<std::pair<int, std::string>> out;
        for (const auto& [kind, codes] : by_kind)
            for (int code : codes) out.emplace_back(code, kind);
        return out;
    }();
    return kinds;
}

std::string wx_kind(int code) {
    for (const auto& [c, kind] : WX_KIND())
        if (c == code) return kind;
    return "cloud";
}

const TextTable& FX_SYM() {
    static const TextTable signs = {
        {"AZN", "₼"},    {"USD", "$"},      {"EUR", "€"},
        {"RUB", "₽"},    {"TRY", "₺"},      {"GBP", "£"},
        {"GEL", "₾"},    {"JPY", "¥"},      {"CNY", "¥"},
        {"UAH", "₴"},      {"KZT", "₸"},      {"INR", "₹"},
        {"KRW", "₩"},      {"CHF", "Fr"},     {"AED", "\u062F.\u0625"},
        {"SAR", "\uFDFC"}, {"IRR", "\uFDFC"}, {"PLN", "zł"},
        {"ILS", "₪"},      {"BYN", "Br"},     {"UZS", "so'm"},
        {"KGS", "\u0441"}, {"TMT", "m"},      {"CAD", "$"},
        {"AUD", "$"},      {"SEK", "kr"},     {"NOK", "kr"},
        {"DKK", "kr"},     {"CZK", "Kč"},     {"HUF", "Ft"},
        {"MDL", "L"},      {"RON", "lei"},
    };
    return signs;
}

const TextTable& FX_COL() {
    static const TextTable colors = {
        {"AZN", "#0ea5e9"}, {"USD", "#16a34a"}, {"EUR", "#2563eb"}, {"RUB", "#dc2626"},
        {"TRY", "#e11d48"}, {"GBP", "#7c3aed"}, {"GEL", "#b91c1c"},
    };
    return colors;
}

std::string fx_sym(std::string_view code) {
    const auto* sign = lookup(FX_SYM(), code);
    return sign ? *sign : "";
}

std::string fx_badge(const std::string& code) {
    if (const auto* sign = lookup(FX_SYM(), code)) return *sign;
    if (code.empty()) return "";
    // The first letter, whole even when it takes several bytes.
    std::size_t n = 1;
    while (n < code.size() && (static_cast<unsigned char>(code[n]) & 0xC0) == 0x80) ++n;
    return code.substr(0, n);
}

std::string fx_col(std::string_view code) {
    const auto* color = lookup(FX_COL(), code);
    return color ? *color : "#475569";
}

const Texts& BR_COLORS() {
    static const Texts colors = {"#378ADD", "#1D9E75", "#D85A30", "#7F77DD",
                                 "#D4537E", "#BA7517", "#639922", "#888780"};
    return colors;
}

const std::string& br_color(std::size_t i) { return BR_COLORS()[i % BR_COLORS().size()]; }

int cabinet_days(std::optional<double> last_send_age_sec) {
    constexpr double two_days = 2 * 86400.0;
    if (!last_send_age_sec || *last_send_age_sec >= two_days) return CABINET_HISTORY;
    return 2;
}

const std::vector<VrProduct>& VR_PRODUCTS() {
    static const std::vector<VrProduct> products = {
        {"🛒", "Varokan Market", "market, mağaza — barkod, tərəzi, anbar, nisyə, vergi kassası",
         ""},
        {"🍽", "Varokan Restoran", "restoran, kafe — zallar, stollar, mətbəx çeki, kalkulyasiya",
         "/restoran"},
        {"🧕", "Varokan Ravaz", "butik, ayaqqabı — model × rəng × ölçü, dəyişdirmə", ""},
        {"💊", "Varokan Aptek", "aptek — seriya və son tarix, qutu / ədəd satışı, analoqlar, resept",
         ""},
        {"📲", "Varokan Telefon", "telefon və aksesuar — IMEI, zəmanət, planşetdən satış", ""},
        {"📱", "Varokan Online", "telefonda kassa — dönərxana, kafe, köşk", "/online"},
        {"▦", "Varokan Masa", "masadan sifariş, şəkilli menyu, 3 dil", "/masa"},
        {"🖨", "Varokan Texnika", "çek və barkod printerləri, skanerlər, tərəzilər", ""},
    };
    return products;
}

std::string vr_product_link(const VrProduct& product, std::string_view site) {
    std::string base(site);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (product.page.empty() ? "/" : product.page);
}

const Texts& EKRAN_PATHS() {
    static const Texts paths = {"/opt/varokan/ekran/varokan-ekran"};
    return paths;
}

}  // namespace varokan::app
