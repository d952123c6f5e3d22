// The pages the window keeps built between visits (app/shell/page_cache.cpp): each a direct
// child of the window's page area, shown again on the next visit while it still lives, and
// how long the last navigation to each view took. The window holds one.
//
// Window thread only.
#pragma once

#include <map>
#include <string>

#include "app/kits/widget_ref.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class MainWindow;

class PageCache {
  public:
    explicit PageCache(MainWindow& window) : w_(window) {}
    // The cached page of `view` when it still lives in the page area, else null.
    ui::Widget* _cached_page(const std::string& view) const;
    void _cache_page(const std::string& view, ui::Widget* page);
    // Whether `child` of the page area is a cached page.
    bool holds(const ui::Widget* child) const;
    // Destroys every cached page that still lives and empties the cache.
    void _invalidate_views();
    std::map<std::string, WidgetRef> _view_cache;  // view id -> page, a direct child of content
    // Milliseconds the last navigation to each view id took (others may add keys of their
    // own that are no view id).
    std::map<std::string, int> _nav_ms;

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
