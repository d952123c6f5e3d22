// The setup page's host on the restaurant window: each service answered by the window's
// own operation of the same purpose.
//
// Window thread only.
#pragma once

#include <memory>

#include "restaurant/screens/fo_setup/fo_setup_host.h"

namespace varokan::restaurant {
class ZidezizaDev;
}

namespace varokan::restaurant::fs {

std::unique_ptr<FoSetupHost> window_host(ZidezizaDev& window);

}  // namespace varokan::restaurant::fs
