// The window's feature check, which a screen asks before it offers a feature the
// technician can switch off: always yes for the service login, otherwise yes unless the
// feature `key` is switched off for the shop (the store's `feature`). A store that cannot
// be asked (none open) answers yes.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::app {

class AppContext;

bool _can(AppContext& ctx, const std::string& key);

}  // namespace varokan::app
