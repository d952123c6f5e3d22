// Puts the archive window and archiving of chosen goods into the windows the product
// screen starts (app/screens/products/product_windows.h).
//
// Window thread only.
#pragma once

#include "app/screens/product_groups/archive_selection.h"

namespace varokan::app {

// Fills `archive_dialog` and `archive_selected` for the window of `ctx`; `shown` gives the
// product screen it shows now.
void install_archive_windows(AppContext& ctx, ShownProducts shown);

}  // namespace varokan::app
