#include "restaurant/screens/home/rs_home_texts.h"

#include <sstream>

#include "app/kits/text_format.h"
#include "store/editions.h"

namespace varokan::restaurant {

namespace {

std::string first_word(const std::string& text) {
    std::istringstream words(text);
    std::string word;
    words >> word;
    return word;
}

size_t count_of(const Record& list) { return list.is_array() ? list.size() : 0; }

HomeItem low_item(const Record& p) {
    const double stock = number_of(member(p, "stock"));
    if (stock <= 0) return {text_of(member(p, "name")), "bitib", HomeTone::Brick};
    return {text_of(member(p, "name")),
            "qalıb " + app::fmt_qty(stock) + " " + text_of(member(p, "unit")), HomeTone::Ochre};
}

HomeItem no_recipe_item(const Record& names) {
    std::string shown;
    for (size_t i = 0; i < names.size() && i < HOME_NAMES_SHOWN; ++i)
        shown += (i ? ", " : "") + text_of(names[i]);
    if (names.size() > HOME_NAMES_SHOWN) shown += "…";
    return {std::to_string(names.size()) + " yeməyin resepti yoxdur  →",
            shown + "   ·   birbaşa satılanları hazır mal edin", HomeTone::Ochre, true};
}

}  // namespace

std::string rs_greeting(int hour) {
    if (hour >= 5 && hour < 12) return "Sabahınız xeyir";
    if (hour >= 12 && hour < 18) return "Günortanız xeyir";
    return "Axşamınız xeyir";
}

std::string rs_home_title(int hour, const Record& user) {
    const std::string name = user.is_object() ? first_word(text_of(member(user, "full_name"))) : "";
    return name.empty() ? rs_greeting(hour) : rs_greeting(hour) + ", " + name;
}

std::string rs_home_subtitle(TimePoint t, const Record& settings) {
    const std::string business =
        settings.is_object() ? text_of(member(settings, "business_name")) : "";
    return format_local(t, "%d.%m.%Y") + "  ·  " + business;
}

std::vector<HomeFigure> rs_home_figures(const Record& overview) {
    const size_t low = count_of(member(overview, "low"));
    return {
        {std::to_string(static_cast<long long>(number_of(member(overview, "menu")))), "menyuda"},
        {std::to_string(static_cast<long long>(number_of(member(overview, "raw")))), "xammal"},
        {std::to_string(low), "azalan / bitən", low ? HomeTone::Brick : HomeTone::Text},
        {fmt_money(member(overview, "stock_value")), "anbarın dəyəri (maya)"},
    };
}

std::vector<HomeLink> rs_home_links(const Texts& allowed) {
    static const std::vector<HomeLink> all = {{"frontoffice", "Front office"},
                                              {"products", "Yeni məhsul"},
                                              {"receiving", "Mal qəbulu"},
                                              {"stockdocs", "İnventarizasiya"},
                                              {"recipes", "Kalkulyasiya"}};
    std::vector<HomeLink> out;
    for (const HomeLink& link : all)
        for (const std::string& view : allowed)
            if (view == link.view) {
                out.push_back(link);
                break;
            }
    return out;
}

std::vector<HomeItem> rs_home_attention(const Record& overview) {
    std::vector<HomeItem> items;
    const Record& low = member(overview, "low");
    const size_t n_low = count_of(low);
    for (size_t i = 0; i < n_low && i < HOME_LOW_SHOWN; ++i) items.push_back(low_item(low[i]));
    if (n_low > HOME_LOW_SHOWN)
        items.push_back({"və daha " + std::to_string(n_low - HOME_LOW_SHOWN) + " mal",
                         "Stok bölməsinə baxın", HomeTone::Muted});
    const Record& names = member(overview, "no_recipe");
    if (count_of(names) > 0) items.push_back(no_recipe_item(names));
    return items;
}

}  // namespace varokan::restaurant
