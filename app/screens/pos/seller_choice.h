// The choice of the seller menus of the till's return forms that names no seller.
//
// Plain value; any thread.
#pragma once

namespace varokan::app {

inline constexpr const char* NO_SELLER = "Satıcı seçilməyib";

}  // namespace varokan::app
