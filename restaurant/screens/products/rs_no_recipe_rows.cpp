/*
 * Holds the texts, the order and the starting ticks of the rows as plain functions over records,
 * so the dialog can sort its dishes once and then ask for the text and the tick of each row.
 */
#include "restaurant/screens/products/rs_no_recipe_rows.h"

#include <algorithm>
#include <utility>

#include "store/editions.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const char* const SEPARATOR = "   ·   ";

}  // namespace

const Texts& RS_NO_RECIPE_GUESS() {
    // Built once on the first call; C++ guards that step, so calls from several threads share one
    // list.
    static const Texts words = {"su",      "kola",    "cola",   "badam",  "şirə",  "sok",
                                "pivə",    "konserv", "limonad", "çips",  "enerji", "ayran",
                                "kompot",  "sirab",   "şollar", "istisu", "fanta", "sprite"};
    return words;
}

Records rs_no_recipe_order(Records dishes) {
    using Key = std::pair<std::string, std::string>;
    // Each key is computed once, not at every comparison, and is read from the dish before the
    // record is moved in beside it. Byte order puts "zeytun" before "şirə", because ş starts with
    // the byte C5, above the ASCII letters.
    std::vector<std::pair<Key, Record>> keyed;
    keyed.reserve(dishes.size());
    for (Record& d : dishes)
        keyed.push_back({{pylower(text_of(member(d, "category"))), pylower(text_of(member(d, "name")))},
                         std::move(d)});
    // UTF-8 texts compared byte by byte are compared by code point.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Records out;
    out.reserve(keyed.size());
    for (auto& [key, d] : keyed) out.push_back(std::move(d));
    return out;
}

bool rs_no_recipe_guess(const std::string& name) {
    const Texts& words = RS_NO_RECIPE_GUESS();
    return std::any_of(words.begin(), words.end(),
                       [&name](const std::string& w) { return nmatch(w, name); });
}

std::string rs_no_recipe_row_text(const Record& dish) {
    return text_of(member(dish, "name")) + SEPARATOR + text_of(member(dish, "category")) +
           SEPARATOR + fmt_money(member(dish, "price"));
}

std::string rs_made_goods_text(int64_t n) {
    return std::to_string(n) + " məhsul hazır mala çevrildi — indi mal qəbulunda görünəcək.";
}

}  // namespace varokan::restaurant
