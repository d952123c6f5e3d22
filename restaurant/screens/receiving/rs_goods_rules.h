// What the restaurant lets into its goods screens (receiving, stock documents): ready
// goods, raw materials and semi-finished products go in as in a shop; a menu dish carries
// no stock (selling it takes its ingredients out), so a dish with a recipe is refused and
// one without a recipe (a drink, water, a tin bought and resold) may become ready goods
// first, after a question, and stays on the menu.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

// The label of a dish without a recipe offered on the receiving screen.
extern const char* const RS_DISH_AS_GOODS;

// The type-ahead items (`product`, `label`, ...) of the goods screens that the restaurant
// keeps, in their order: every product that is no dish as it comes; on the receiving
// screen (`receiving`) also a dish for which `has_recipe` says no, as a copy whose label is
// its name and RS_DISH_AS_GOODS; every other dish is dropped.
std::vector<Record> rs_goods_suggestions(const std::vector<Record>& items, bool receiving,
                                         const std::function<bool(const std::string& pid)>& has_recipe);

// The refusal of a dish with a recipe: "✗ <name> reseptlə hazırlanır — xammalını qəbul edin".
std::string rs_recipe_refusal(const Record& product);
// The question that offers to make the dish without a recipe ready goods.
std::string rs_as_goods_question(const Record& product);

// The record `product` joins a goods document as: itself when it is no dish; none for a
// dish with a recipe (`refuse` is given rs_recipe_refusal) and for a dish whose question
// is answered no; after a yes the dish is made ready goods in the store (audited) and the
// record is read again from the store's list (the one given when it is no longer there).
// Store errors are not caught.
std::optional<Record> rs_admit_goods(app::AppContext& ctx, const Record& product,
                                     const std::function<void(const std::string&)>& refuse);

}  // namespace varokan::restaurant
