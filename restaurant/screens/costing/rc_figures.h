// The figures of the recipe editor's cost summary, worked out without a window: the cards
// of the strip (cost of one output unit; for a dish also food cost against the target,
// profit and the price that meets the target; for a semi-finished product the cost of the
// whole recipe) and the hint line under the table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "restaurant/screens/costing/rc_line.h"
#include "store/record.h"

namespace varokan::restaurant {

// The hint shown under the table while no line raises a doubt.
extern const char* const RC_USAGE_HINT;
// The notice of a yield that is not a valid number.
extern const char* const RC_BAD_YIELD;

// One card of the strip: its value, its caption and the value's colour ("" the text colour).
struct RcCard {
    std::string value, caption, color;
    bool operator==(const RcCard&) const = default;
};

struct RcSummary {
    std::vector<RcCard> cards;
    bool bad_yield = false;  // the yield entry holds no valid number
};

// The sum of gross × unit cost over the lines.
double rc_recipe_cost(const RcLines& lines);
// The colour of food cost `fc` (percent) against the target `target`: SAGE up to the
// target, OCHRE up to ten points above it, BRICK beyond.
std::string rc_fc_color(double fc, double target);
// The strip of product `prod` (its price, unit and kind) with `lines`, the yield (none when
// not valid) and the target food cost in percent.
RcSummary rc_summary_of(const RcLines& lines, const Record& prod, std::optional<double> yield,
                        double target);

// The hint line: "⚠ " and the first line's wrong-unit doubt in table order, or the usage
// hint; `warning` tells which.
struct RcHint {
    std::string text;
    bool warning = false;
};
RcHint rc_hint_of(const RcLines& lines);

}  // namespace varokan::restaurant
