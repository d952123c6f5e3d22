// Puts the label printing dialog into the hooks through which the goods screens reach it:
// the product and stock screens' window hooks and the receiving screen's label window.
//
// Window thread only.
#pragma once

namespace varokan::app {

class AppContext;

void install_label_windows(AppContext& ctx);

}  // namespace varokan::app
