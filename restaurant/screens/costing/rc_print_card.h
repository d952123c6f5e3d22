// The technological card of a recipe as an A4 document, built without the window: the
// product's fields, one row per line with its gross and net in the line's unit, loss and
// cost, the recipe's cost totals and the cook's and manager's signature places.
#pragma once

#include <optional>
#include <string>

#include "app/a4/a4_document.h"
#include "restaurant/screens/costing/rc_line.h"
#include "store/record.h"

namespace varokan::restaurant {

// A loss (percent) above this shows in the card's loss column.
inline constexpr double RC_SHOWN_LOSS = 0.05;

// The card of the product `prod` (id, name, unit, category, price, rs_kind) with `lines` in
// table order and the typed `yield` (none, or not above 0, counts as 1), dated `date`
// ("dd.mm.yyyy"). The request keeps the writer's defaults: no note, no stamp, auto-print.
app::A4Request rc_tech_card(const Record& prod, const RcLines& lines, std::optional<double> yield,
                            const std::string& date);

// The loss cell of a line: the loss in whole percent (an exact half to the even one) and
// "%", when the loss is above RC_SHOWN_LOSS; else "".
std::string rc_loss_text(double gross, double net);

}  // namespace varokan::restaurant
