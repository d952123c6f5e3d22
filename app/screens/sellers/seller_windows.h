// Puts the seller bonus rule dialog into the hook through which the products screen's
// menu reaches it.
//
// Window thread only.
#pragma once

namespace varokan::app {

class AppContext;

void install_seller_windows(AppContext& ctx);

}  // namespace varokan::app
