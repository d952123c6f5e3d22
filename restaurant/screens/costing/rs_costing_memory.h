// What the costing screen keeps of the restaurant window between its openings: the list
// filter last chosen (other screens set it before they open the view) and the line unit
// last chosen for each ingredient unit, which new lines start with.
#pragma once

#include <map>
#include <string>

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

struct RsCostingMemory {
    std::string filter = "Hamısı";                  // "Hamısı", "Yeməklər", "Yarımfabrikat", "Reseptsiz"
    std::map<std::string, std::string> last_unit;  // ingredient unit → line unit ("kq" → "q")
};

// The costing memory of the restaurant window `ctx`.
RsCostingMemory& rs_costing_memory(app::AppContext& ctx);

}  // namespace varokan::restaurant
