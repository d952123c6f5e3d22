// What the restaurant's product catalogue keeps of its window between its openings; the
// window holds it, so it lives exactly as long as the window.
#pragma once

#include <optional>
#include <string>

namespace varokan::restaurant {

struct RsProductsMemory {
    std::optional<std::string> kind;  // the rail's kind; none: all kinds
    bool pending_new = false;         // the next opening starts a new product
    std::string job;                  // the pending delayed refresh; "" when none
};

}  // namespace varokan::restaurant
