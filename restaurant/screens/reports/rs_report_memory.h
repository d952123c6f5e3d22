// What the restaurant's report screens keep on the window while the program runs (never
// saved): the period last chosen on any report screen, the sales report's tab and the
// stock movement report's filters.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "store/clock.h"

namespace varokan::restaurant {

struct RsReportMemory {
    // A label of RS_PERIODS or "Xüsusi"; none before the first choice ("Bu gün" then).
    std::optional<std::string> period;
    // The last accepted typed range (start, end exclusive); set together with "Xüsusi".
    std::optional<std::pair<Day, Day>> period_custom;
    std::string sales_tab = "Yeməklər";
    std::string stock_kind = "Hamısı";
    bool stock_moved = true;
};

}  // namespace varokan::restaurant
