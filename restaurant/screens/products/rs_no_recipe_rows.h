// The rows of the dialog of dishes without a recipe, without a window: their order, which
// of them start ticked (names that look like drinks or packaged goods), their text and
// the message after converting. Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan::restaurant {

// The words whose presence in a dish's name ticks its row at the start: drinks, water and
// packaged goods, generic words and local brands.
const Texts& RS_NO_RECIPE_GUESS();

// `dishes` sorted by category and then by name, both lower-cased and compared by code
// point; dishes with equal keys keep their order.
Records rs_no_recipe_order(Records dishes);
// Whether the dish named `name` starts ticked: a word of the guess list matches it.
bool rs_no_recipe_guess(const std::string& name);
// "<name>   ·   <category>   ·   <price as money>".
std::string rs_no_recipe_row_text(const Record& dish);
// The message after converting `n` dishes.
std::string rs_made_goods_text(int64_t n);

}  // namespace varokan::restaurant
