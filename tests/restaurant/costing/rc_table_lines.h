// Recipe lines made for the costing editor's tests.
#pragma once

#include <optional>
#include <string>

#include "restaurant/screens/costing/rc_line.h"

namespace varokan::restaurant {

// A line of ingredient `name` kept in `ing_unit`, shown in `unit`, costing `cost` per
// ingredient unit; its id is `id`, or "i-" and the name.
inline RcLine test_line(const std::string& name, const std::string& ing_unit, const std::string& unit,
                        double cost, double gross = 0, std::optional<double> net = std::nullopt,
                        bool archived = false, const std::string& id = "") {
    RcLine ln;
    ln.ingredient_id = id.empty() ? "i-" + name : id;
    ln.name = name;
    ln.ing_unit = ing_unit;
    ln.unit = unit;
    ln.unit_cost = cost;
    ln.gross = gross;
    ln.net = net;
    ln.archived = archived;
    return ln;
}

}  // namespace varokan::restaurant
