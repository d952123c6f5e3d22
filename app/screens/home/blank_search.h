// The quick search bound to an entry: the large one of the blank start screen, or the
// popup's own. The panel (app/screens/quick_search/qs_panel.h) lists the grouped hits
// (goods, suppliers, customers, receipts and screens) 120 ms after a key is let go and
// shows the selected hit's card; an empty text (trimmed) calls `on_empty` and searches
// nothing, any other text calls `on_typing` first. On the page Escape empties the entry and
// calls `on_empty` at once.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screens/home/home_parts.h"
#include "app/screens/quick_search/qs_panel.h"

namespace varokan::app {

// Builds the result table and the detail card into `parent` and binds the search to `entry`.
std::shared_ptr<QuickSearch> _qs_build(AppContext& ctx, ui::Widget* parent, ui::Entry* entry);
// The same inside the quick search popup `popup`, with a search bar of its own; Escape is
// left to the popup, which closes on it.
std::shared_ptr<QuickSearch> _qs_build_popup(AppContext& ctx, ui::Widget* parent, ui::Widget* popup);

}  // namespace varokan::app
