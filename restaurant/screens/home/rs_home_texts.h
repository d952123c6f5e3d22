// What the restaurant's home page shows, worked out from the store's overview record
// without a window: the greeting and the header lines, the four figures, the quick links
// the user may follow and the attention list. Any thread.
#pragma once

#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::restaurant {

// The colour of a figure or an attention item, which the page takes from its palette.
enum class HomeTone { Text, Muted, Ochre, Brick };

struct HomeFigure {
    std::string value, caption;
    HomeTone tone = HomeTone::Text;
};

struct HomeItem {
    std::string title, subtitle;
    HomeTone tone = HomeTone::Ochre;
    bool opens_no_recipe = false;  // the one item a click opens (the dishes without a recipe)
};

struct HomeLink {
    std::string view, label;
};

// How many running-out products the attention list names before it sums up the rest.
constexpr size_t HOME_LOW_SHOWN = 6;
// How many names of dishes without a recipe the attention list writes out.
constexpr size_t HOME_NAMES_SHOWN = 3;

// The greeting of the hour 0..23 of the local clock.
std::string rs_greeting(int hour);
// The greeting, then ", " and the first word of the user's full name when it has one.
std::string rs_home_title(int hour, const Record& user);
// "dd.mm.yyyy  ·  <business name>" for the day of `t`.
std::string rs_home_subtitle(TimePoint t, const Record& settings);
// The figures from left to right.
std::vector<HomeFigure> rs_home_figures(const Record& overview);
// The quick links in their order, leaving out those whose view is not in `allowed`.
std::vector<HomeLink> rs_home_links(const Texts& allowed);
// The attention items in their order; empty when all is well.
std::vector<HomeItem> rs_home_attention(const Record& overview);

}  // namespace varokan::restaurant
