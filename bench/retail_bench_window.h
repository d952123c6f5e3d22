// The retail window of a till benchmark: a temporary data folder (removed at the end), a
// new installation, the window with its local store filled by the benchmark's own goods,
// an administrator signed in with an open shift and the shell built.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/edition.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "bench_store.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::bench {

struct RetailBenchWindow {
    std::filesystem::path dir;
    std::unique_ptr<app::MainWindow> window;

    // `name` names the data folder; `fill` puts the goods into the store before sign-in;
    // `edition` is the retail edition unless a benchmark brings its own till.
    RetailBenchWindow(const std::string& name, const std::function<void(DataStore&)>& fill,
                      app::Edition edition = app::retail_edition()) {
        dir = fresh_data_dir(name);
        app::module_setup();
        app::apply_design("");
        window = std::make_unique<app::MainWindow>("market", std::move(edition));
        window->geometry("1366x768+0+0");
        window->replace_store(window->open_local_store("market"));
        fill(db());
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"},
                                      {"role_name", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        window->shop_store()->open_shift("admin1", "Aysel Quliyeva", 0.0);
        window->_build_layout();
        ui::Tk::get().update();
    }
    ~RetailBenchWindow() {
        window.reset();
        ui::Tk::shutdown();
        std::filesystem::remove_all(dir);
    }
    RetailBenchWindow(const RetailBenchWindow&) = delete;
    RetailBenchWindow& operator=(const RetailBenchWindow&) = delete;

    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // The screen of `view`, navigated to and drawn.
    template <class S>
    S& show(const std::string& view) {
        window->_navigate(view);
        ui::Tk::get().update();
        return dynamic_cast<S&>(*window->current_screen());
    }
};

}  // namespace varokan::bench
