#include "app/screens/product_groups/archive_hooks.h"

#include <utility>

#include "app/screens/product_groups/archive_window.h"
#include "app/screens/products/product_windows.h"

namespace varokan::app {

void install_archive_windows(AppContext& ctx, ShownProducts shown) {
    ProductWindows& w = product_windows();
    w.archive_dialog = [&ctx] { ArchiveWindow::_archive_dialog(ctx); };
    w.archive_selected = [&ctx, shown = std::move(shown)] { _products_archive(ctx, shown); };
}

}  // namespace varokan::app
