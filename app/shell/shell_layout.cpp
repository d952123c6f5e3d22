// The shell around the screens: the window's grid, the menu frame and the page area for
// the shell this computer chose (its choice is app/shell/shell_choice.h), the rebuild
// after a new choice, and the dispatcher that builds the menu of the shell in force.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/main_window.h"
#include "app/shell/side_menu.h"
#include "store/editions.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

void MainWindow::_build_layout() {
    pages()._view_cache.clear();
    // What the last menu registered belongs to a window that was cleared meanwhile.
    nav_buttons.clear();
    _nav_imgs.clear();
    _shell = shell_choice()._admin_layout();
    const bool horizontal = _shell == "top" || _shell == "tiles";
    columnconfigure(0, Record{{"weight", horizontal ? 1 : 0}});
    columnconfigure(1, Record{{"weight", horizontal ? 0 : 1}});
    rowconfigure(0, Record{{"weight", horizontal ? 0 : 1}});
    rowconfigure(1, Record{{"weight", horizontal ? 1 : 0}});

    Record side{{"corner_radius", 0}, {"fg_color", _sidebar_bg()}};
    if (!horizontal) side["width"] = _shell == "rail" ? 78 : 240;
    sidebar = make<ui::Frame>(side);
    if (!horizontal) {
        // The column keeps its width whatever the menu inside asks for.
        sidebar->pack_propagate(false);
        sidebar->grid_propagate(false);
    }
    _build_sidebar();
    content = make<ui::Frame>(Record{{"corner_radius", 0}, {"fg_color", _bg()}});

    if (_kiosk()) {
        // Till mode: the page area alone; the till has its own bar over the page.
        content->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "nsew"}});
    } else if (horizontal) {
        sidebar->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
        content->grid(Record{{"row", 1}, {"column", 0}, {"columnspan", 2}, {"sticky", "nsew"}});
    } else {
        sidebar->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsw"}});
        content->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    }
    content->columnconfigure(0, Record{{"weight", 1}});
    content->rowconfigure(0, Record{{"weight", 1}});
    // The keys are installed before the first login by start-up; a window that skipped it
    // gets them with its first shell.
    global_keys()._bind_global_keys();
}

void MainWindow::_rebuild_shell() {
    for (ui::Widget** region : {&sidebar, &content}) {
        if (!*region) continue;
        try {
            (*region)->destroy();
        } catch (const std::exception&) {
            // A region that is gone already needs no destroying.
        }
        *region = nullptr;
    }
    nav_buttons.clear();
    _nav_imgs.clear();
    for (int i = 0; i <= 2; ++i) {
        columnconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
        rowconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
    }
    _build_layout();
}

void MainWindow::_build_sidebar() {
    if (!sidebar) return;
    std::vector<ui::Widget*> old;
    for (const auto& child : sidebar->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    nav_buttons.clear();
    _nav_imgs.clear();
    if (_shell == "top")
        _build_topbar();
    else if (_shell == "tiles")
        _build_tilebar();
    else if (_shell == "rail")
        _build_rail();
    else
        _build_side_menu();
}

void hide_scrollbar_if_fits(ui::Widget* scroll_frame) {
    auto* list = dynamic_cast<ui::ScrollableFrame*>(scroll_frame);
    if (!list) return;
    try {
        if (!list->exists()) return;
        ui::Tk::get().update_idletasks();
        list->hide_scrollbar_if_fits();
    } catch (const std::exception&) {
        // A list torn down meanwhile keeps nothing to hide.
    }
}

}  // namespace varokan::app
