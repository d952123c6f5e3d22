// What the restaurant's stock screens keep of the window between their openings, for as
// long as the program runs and never stored: the stock list's kind filter and the
// receiving picker's chosen segment.
#pragma once

#include <optional>
#include <string>

namespace varokan::app {
class AppContext;
}

namespace varokan::restaurant {

struct RsStockMemory {
    std::optional<std::string> _stk_kind;  // none: every stocked kind; else one kind key
    std::string _recv_pick_kind;           // "" until first chosen: "Hamısı"
};

// The stock memory of the restaurant window `ctx`.
RsStockMemory& rs_stock_memory(app::AppContext& ctx);

}  // namespace varokan::restaurant
