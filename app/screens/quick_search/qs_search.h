// The search of one panel against the program's store, rights and menu: the window's one
// product index, the panel's supplier balances, the store's customer and receipt searches.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "app/screens/quick_search/qs_state.h"

namespace varokan::app {

// Where the searches of `ctx` read from.
QsSources qs_sources(AppContext& ctx);

// The product index of the window: one for the program, rebuilt when the list changes.
QsIndex& qs_window_index();

// The grouped hits for the entry text `q` as typed.
std::vector<QsRow> _qs_search(QsState& st, const std::string& q);

}  // namespace varokan::app
