// The quick search bound to the large entry of the blank start screen: 120 ms after a key
// is let go (the navigation keys aside) it reads the entry; an empty text (trimmed) calls
// `on_empty` and searches nothing, any other text calls `on_typing` and then lists the
// goods whose name or barcode holds it into the results frame. Escape empties the entry
// and calls `on_empty` at once.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screens/home/home_parts.h"

namespace varokan::app {

// Builds the results list into `parent` and binds the search to `entry`.
std::shared_ptr<QuickSearch> _qs_build(AppContext& ctx, ui::Widget* parent, ui::Entry* entry);

// How long the search waits after the last key is let go.
inline constexpr int QS_WAIT_MS = 120;

}  // namespace varokan::app
