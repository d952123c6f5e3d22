// The quick search bound to an entry (the large one of the blank start screen, or the one of
// the Ctrl+F popup): 120 ms after a key is let go (the navigation keys aside) it reads the
// entry; an empty text (trimmed) calls `on_empty` and searches nothing, any other text calls
// `on_typing` and then lists the grouped hits (goods, suppliers, customers, receipts and
// screens) into the results frame. On the page Escape empties the entry and calls
// `on_empty` at once.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screens/home/home_parts.h"

namespace varokan::app {

// Builds the results list into `parent` and binds the search to `entry`.
std::shared_ptr<QuickSearch> _qs_build(AppContext& ctx, ui::Widget* parent, ui::Entry* entry);
// The same inside the quick search popup `popup`, which keeps Escape for itself.
std::shared_ptr<QuickSearch> _qs_build_popup(AppContext& ctx, ui::Widget* parent, ui::Entry* entry,
                                       ui::Widget* popup);

// How long the search waits after the last key is let go.
inline constexpr int QS_WAIT_MS = 120;

}  // namespace varokan::app
