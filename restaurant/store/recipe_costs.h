// The recipe costs found apart from the store: every recipe product's cost as its recipe
// gives it, valued by a worker thread on a read-only connection of its own, so that the
// window thread only writes the few costs that moved (`RestoranStore::rs_apply_recipe_costs`).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varokan {
class Database;
}

namespace varokan::restaurant {

// (product id, unit cost from its recipe rounded to 4 places) of every product that has
// recipe lines and a row in the product table, in no particular order.
using RecipeCosts = std::vector<std::pair<std::string, double>>;

// The recipe costs as the tables of `db` hold them now. Reads only; runs on the thread
// that owns `db`.
RecipeCosts recipe_costs_in(Database& db);

// The same, on a read-only connection to the database file `path` that is opened and
// closed on the calling thread. Failures to open or read are thrown.
RecipeCosts recipe_costs_apart(const std::string& path);

}  // namespace varokan::restaurant
