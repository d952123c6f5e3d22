// The shell around the screens: the window's grid, the menu frame and the page area for
// the shell this computer chose, the choice itself (read once from the network file), the
// rebuild after a new choice, and the dispatcher that builds the menu of the shell in force.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/main_window.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

// A layout value of the network file as the layout tables compare it: nothing, false,
// zero and empty texts, lists and maps become ""; a text stays as it is; anything else
// becomes its JSON text, which matches no layout key (5 gives "5").
std::string layout_text(const Record& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "";
    if (value.is_number()) return value.get<double>() == 0 ? "" : value.dump();
    if (value.is_array() || value.is_object()) return value.empty() ? "" : value.dump();
    return value.dump();
}

}  // namespace

Record MainWindow::_load_config() const { return net::load_config(); }

const Record& MainWindow::_lay_cfg() {
    if (_lay_cache) return *_lay_cache;
    Record cfg = Record::object();
    try {
        cfg = _load_config();
        if (!cfg.is_object()) cfg = Record::object();
    } catch (const std::exception&) {
        // An unreadable file is a file without choices.
    }
    auto take = [&](const char* key) {
        return layout_text(cfg.contains(key) ? cfg[key] : Record());
    };
    _lay_cache = Record{{"pos", take("pos_layout")}, {"admin", take("admin_layout")}};
    return *_lay_cache;
}

std::string MainWindow::_admin_layout() {
    if (_kiosk()) return "";
    return admin_layout_key(_lay_cfg()["admin"].get<std::string>());
}

void MainWindow::_build_layout() {
    pages()._view_cache.clear();
    // What the last menu registered belongs to a window that was cleared meanwhile.
    nav_buttons.clear();
    _nav_imgs.clear();
    _shell = _admin_layout();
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

void MainWindow::_hide_scrollbar_if_fits(ui::Widget* scroll_frame) {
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
