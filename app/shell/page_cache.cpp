// The window's cache of built pages: a page is found again only while it still lives as a
// child of the page area, and emptying the cache destroys the pages it held.
#include "app/shell/page_cache.h"

#include <exception>

#include "app/main_window.h"

namespace varokan::app {

ui::Widget* PageCache::_cached_page(const std::string& view) const {
    auto it = _view_cache.find(view);
    return it == _view_cache.end() ? nullptr : ref_live(w_.content, it->second);
}

void PageCache::_cache_page(const std::string& view, ui::Widget* page) {
    if (page) _view_cache[view] = WidgetRef{page, page->path()};
}

bool PageCache::holds(const ui::Widget* child) const {
    for (const auto& [view, entry] : _view_cache)
        if (entry.page == child && entry.path == child->path()) return true;
    return false;
}

void PageCache::_invalidate_views() {
    for (const auto& [view, entry] : _view_cache) {
        try {
            if (ui::Widget* page = _cached_page(view)) page->destroy();
        } catch (const std::exception&) {
            // A page that cannot be destroyed is forgotten all the same.
        }
    }
    _view_cache = {};
}

}  // namespace varokan::app
