// The line under the receipt's supplier box: where the shop stands with the supplier named
// there (a debt left from earlier deliveries, an advance paid, or nothing owed), or that no
// supplier is chosen, or that the typed name is no known supplier.
#pragma once

#include <optional>
#include <string>

namespace varokan::app {

class Look;

struct BalanceLine {
    std::string text;
    std::string color;
};

// The line for a supplier whose balance is `debt` (what the shop owes, rounded to money; a
// negative one is an advance); without a supplier, by whether anything was typed.
BalanceLine balance_line(const Look& look, std::optional<double> debt, bool typed);

}  // namespace varokan::app
