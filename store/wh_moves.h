// Moves between the warehouse and the shop floor (kinds `wh_out` and `wh_in`): the line
// check that new and edited moves share, and taking a move back when it is cancelled.
//
// Threads: `wh_rows` on any thread; `cancel_wh_move` on the store's thread, the window thread.
#pragma once

#include <string>
#include <utility>

#include "store/stock_docs.h"

namespace varokan {

class DataStore;

// The refusals of the moves.
extern const char* const WAREHOUSE_OFF;
extern const char* const NOT_EDITABLE;

// The lines of a move of `kind` checked against `by_id` (each product's warehouse and
// shop-floor parts as its record holds them) and their summed cost value; a refusal is a
// ValidationError naming the product. Reads and writes nothing.
std::pair<Records, double> wh_rows(const std::string& kind, const Record& items,
                                   const ProductsById& by_id);

// Cancels the move `doc` (as get_stock_doc gives it, completed) in the name `by_user`: its
// goods go back where they came from. Gives null, or the refusal text when the goods are no
// longer all where the move put them, or warehouse mode is off; nothing is written then.
Record cancel_wh_move(DataStore& store, const Record& doc, const std::string& by_user);

}  // namespace varokan
