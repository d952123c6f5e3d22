/*
 * Looks a stock unit up in a two-row table of units with a smaller partner, and derives the entry
 * unit, the permitted line units and the factor from that one look-up.
 */
#include "restaurant/store/recipe_units.h"

#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

struct SmallerUnit {
    const char* stock_unit;
    const char* line_unit;
    double factor;
};

// The only stock units that have a smaller one.
constexpr SmallerUnit SMALLER_UNITS[] = {{"kq", "q", 1000.0}, {"l", "ml", 1000.0}};

const SmallerUnit* smaller_unit_of(const Record& unit) {
    const std::string key = pylower(trim(text_of(unit)));
    for (const SmallerUnit& s : SMALLER_UNITS)
        if (key == s.stock_unit) return &s;
    return nullptr;
}

}  // namespace

UnitFactor rs_input_unit(const Record& unit) {
    if (const SmallerUnit* s = smaller_unit_of(unit)) return {s->line_unit, s->factor};
    return {text_of(unit), 1.0};
}

std::vector<UnitFactor> rs_line_units(const Record& unit) {
    // The table's spelling is returned, not the caller's: stock unit " KQ " gives kq and q, and
    // rs_line_factor compares with those.
    if (const SmallerUnit* s = smaller_unit_of(unit))
        return {{s->stock_unit, 1.0}, {s->line_unit, s->factor}};
    // A unit outside the table keeps its text untouched, blanks and case included.
    return {{text_of(unit), 1.0}};
}

double rs_line_factor(const Record& ing_unit, const Record& line_unit) {
    const std::string wanted = text_of(line_unit);
    for (const auto& [unit, factor] : rs_line_units(ing_unit))
        if (unit == wanted) return factor;
    return 1.0;
}

}  // namespace varokan::restaurant
