// The four kinds of a restaurant product (menu dish, ready goods, raw material,
// semi-finished product), what each kind may do, and the catalogue reads by kind.
//
// The reads are functions of a product list only (no database, no settings), so that the
// store and a terminal's cached product list give the same answers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::restaurant {

using KindLabels = std::vector<std::pair<std::string, std::string>>;

// Kind key → label, in the kinds' order: dish, goods, raw, semi.
extern const KindLabels RS_KINDS;
// Kind key → label of a group of products of that kind (lists, filters, rails).
extern const KindLabels RS_KIND_PLURAL;
// The kinds sold in the front office.
extern const Texts RS_SELLABLE;
// The kinds that hold stock of their own; a dish's stock lives in its ingredients.
extern const Texts RS_STOCKED;
// The kinds that may own a recipe.
extern const Texts RS_RECIPE_OWNERS;
// Kind key → units the product editors offer (the first is the editor's default).
extern const std::vector<std::pair<std::string, Texts>> RS_UNITS;

bool is_rs_kind(const std::string& key);
// Dishes and semi-finished products may own a recipe.
bool is_recipe_owner_kind(const std::string& key);
// The label of a kind key in RS_KINDS (empty for a key that is not a kind).
std::string rs_kind_label(const std::string& key);

// The product's kind: its `rs_kind` when that is exactly one of the four keys, "dish"
// otherwise (no record, no field, an empty or a foreign value).
std::string rs_kind_of(const Record& p);

// The products of `list` whose kind is `kind` (one key, or a list of keys), in list order;
// every product when `kind` is null. A key that is no kind matches nothing.
Records rs_products_in(const Records& list, const Record& kind = nullptr);
// Kind key → number of products of `list` of that kind, all four keys in kind order.
Record rs_kind_counts_in(const Records& list);
// The distinct non-empty categories of `rs_products_in(list, kind)`, as stored, in the
// reading order.
Texts rs_categories_in(const Records& list, const Record& kind = nullptr);

}  // namespace varokan::restaurant
