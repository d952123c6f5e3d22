// The cells of a receipt line that are edited in place: the text an editor starts with,
// and what a typed value does to the line (taken or refused). No window is needed.
#pragma once

#include <optional>
#include <string>

#include "app/screens/receiving/receiving_lines.h"

namespace varokan::app {

// What the editor on column `col` of `ln` starts with: the quantity, cost or sale price as
// the line holds it; the gift, empty for none; the markup over the cost rounded to one
// decimal, empty while cost or price is not above 0; the cost total with two decimals
// (`cost_total`, empty for a line whose numbers do not fit together).
std::string edit_initial(const ReceivingLine& ln, const std::string& col, std::optional<double> cost_total);

// The cost of one paid unit for a typed line total: the fewest decimals (from four up)
// with which `units` × cost gives the total back to the qəpik (10.00 over 3000 units is
// 0.003333, not 0.0033, which would make 9.90).
std::string cost_for_total(double total, double units);

// The answer to a typed value: taken (the line changed) or refused, with the notice a
// refusal may carry for the screen's message hook ("" none).
struct CellAnswer {
    bool taken = false;
    std::string notice;
};
// Applies `text` to column `col` of `ln`. Quantity, cost and sale price keep the trimmed
// text when it reads as a number (quantity above 0, the others 0 or more, none above a
// billion); the gift takes 0 up to the quantity ("0" for an empty or unreadable text); the
// markup takes −99 to 1000 % and sets the sale price from the cost (refused while the cost
// is not above 0); the line total takes 0 or more and sets the cost (refused while the
// quantity less the gift is not above 0). A refusal leaves the line unchanged.
CellAnswer commit_cell(ReceivingLine& ln, const std::string& col, const std::string& text);

}  // namespace varokan::app
