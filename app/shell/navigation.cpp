// Moving between screens: every screen opens through `_navigate` with its view id, which
// checks the user's rights, records the current view, keeps the menu in step and builds a
// fresh object of the screen from the edition's screen table, behind the transition cover
// when the screen was slow last time. The sale screen and the dashboard keep their built
// pages in the page cache.
#include <ctime>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "app/shell/menu_texts.h"
#include "store/clock.h"
#include "store/editions.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

// Leaving one of these screens for another drops the page cache: what they change
// (settings, users, service switches) shows in the cached pages only when rebuilt.
bool drops_cache(const std::string& view) {
    return view == "settings" || view == "users" || view == "service";
}

// A navigation slower than this is covered the next time.
constexpr int SLOW_MS = 250;

}  // namespace

// ----- The screens and their builders -----

const ScreenRoute* MainWindow::_route(const std::string& view) const {
    for (const auto& r : edition_.VIEW_ROUTES)
        if (r.view == view) return &r;
    return nullptr;
}

void MainWindow::set_view_screen(const std::string& view, ScreenFactory make) {
    for (auto& r : edition_.VIEW_ROUTES)
        if (r.view == view) {
            r.make = std::move(make);
            return;
        }
    edition_.VIEW_ROUTES.push_back({view, false, std::move(make)});
}

std::optional<std::string> MainWindow::_group_of(const std::string& view) const {
    return group_of(edition_.NAV_GROUPS, view);
}

void MainWindow::_placeholder_page(const std::string& view) {
    _clear_content();
    PlaceholderScreen(*this, view).build(content);
}

void MainWindow::_open_screen(const std::string& view, const ScreenFactory& make) {
    _drop_screen();
    _clear_content();
    std::shared_ptr<Screen> screen =
        make ? make(*this) : std::make_unique<PlaceholderScreen>(*this, view);
    screen_ = screen;  // `screen` keeps it alive should the build open another view
    try {
        screen->build(content);
    } catch (...) {
        if (screen_ == screen) screen_.reset();  // a half-built screen gets no later calls
        throw;
    }
}

// ----- Navigating -----

void MainWindow::_navigate(const std::string& view) {
    _timed_build(view, [&] { _navigate_impl(view); });
}

void MainWindow::_timed_build(const std::string& key, const std::function<void()>& build) {
    auto last = pages_->_nav_ms.find(key);
    page_cover()._freeze_slow = (last == pages_->_nav_ms.end() ? 9999 : last->second) > SLOW_MS;
    const double t0 = monotonic_seconds();
    page_cover()._freeze(true);
    ui::Tk::get().block_idle();
    auto finish = [&] {
        ui::Tk::get().unblock_idle();
        try {
            ui::Tk::get().update_idletasks();
        } catch (const std::exception&) {
            // Drawing the new page is tried again by the event loop.
        }
        pages_->_nav_ms[key] = static_cast<int>((monotonic_seconds() - t0) * 1000);
        page_cover()._freeze(false);
        page_cover()._freeze_slow = false;
    };
    try {
        build();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void MainWindow::_navigate_impl(const std::string& requested) {
    std::string v = requested;
    if (v == "home") {
        if (_shell == "tiles") {
            _drop_screen();
            _show_home();
            return;
        }
        v = "dashboard";
    }
    if (v == "blank") {
        if (_shell == "tiles") {
            _drop_screen();
            _show_home();
            return;
        }
        if (drops_cache(current_view)) _invalidate_views();
        _drop_screen();
        current_view = "blank";
        if (_shell == "top") _build_sidebar();
        _highlight_nav();
        _show_blank();
        return;
    }
    // Rights are checked here, where the screen opens, whichever way it was asked for.
    if (!_may_open(v)) {
        dialogs().warning("İcazə yoxdur", "Bu bölməyə giriş icazəniz yoxdur.");
        return;
    }
    if (drops_cache(current_view) && current_view != v) _invalidate_views();
    current_view = v;
    const std::optional<std::string> group = _group_of(v);
    if (_shell == "top" || _shell == "tiles") {
        _build_sidebar();
    } else if (group != _nav_group) {
        _nav_group = group;
        _build_sidebar();
    }
    _highlight_nav();
    // A copy of the row: a screen's build may change the table (or navigate again) meanwhile.
    const ScreenRoute* row = _route(v);
    const bool known = row != nullptr, second = row && row->second;
    const ScreenFactory make = row ? row->make : ScreenFactory();
    auto build = [&] { _open_screen(v, make); };
    if (known && !second) build();
    if (_kiosk() && !till_->_pos_alive())
        bars()._kiosk_overlay();
    else if (known && second)
        build();
}

// ----- The page area -----

void MainWindow::_clear_content() {
    if (!content) return;
    std::vector<std::pair<ui::Widget*, std::string>> others;
    for (const auto& child : content->children()) {
        if (pages_->holds(child.get())) {
            try {
                // A page kept for later holds no keyboard: keys typed on the next page would
                // go into its hidden entry.
                if (ui::path_within(ui::Tk::get().call({"focus"}), child->path()))
                    ui::Tk::get().call({"focus", path()});
                child->grid_remove();
            } catch (const std::exception&) {
            }
            continue;
        }
        // Off the screen at once, whichever manager placed it; torn down after the new
        // page has been built, so that a large page does not hold up the new one.
        try {
            child->grid_forget();
        } catch (const std::exception&) {
        }
        try {
            child->pack_forget();
        } catch (const std::exception&) {
        }
        try {
            child->place_forget();
        } catch (const std::exception&) {
        }
        others.emplace_back(child.get(), child->path());
    }
    ui::Widget* area = content;
    for (const auto& [widget, path] : others) {
        area->after(30, [area, widget = widget, path = path] {
            for (const auto& child : area->children())
                if (child.get() == widget && child->path() == path) {
                    widget->destroy();  // a widget destroyed before is no longer a child
                    return;
                }
        });
    }
}

}  // namespace varokan::app
