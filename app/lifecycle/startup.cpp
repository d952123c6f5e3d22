// Start-up of the main window: what runs between the splash and the event loop.
#include "app/desktop/title_and_icon.h"
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/setup/setup_screen.h"
#include "splash/splash.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/scale_barcodes.h"
#include "store/store_interface.h"
#include "ui/theme.h"

namespace varokan::app {

namespace {

// The launch splash moves on; no splash or a failing one changes nothing.
void launch_step(double p, const std::optional<std::string>& text) {
    try {
        splash::launch_step(p, text);
    } catch (...) {
        // A failing splash never stops start-up.
    }
}

}  // namespace

void MainWindow::start() {
    ui::Tk::get().set_error_report(
        [this](const ui::CallbackError& e) { report_callback_exception(e); });
    // Built unseen: the splash stays in front until the first screen stands.
    _hidden_start = false;
    try {
        attribute("-alpha", 0.0);
        _hidden_start = true;
    } catch (const ui::TclError&) {
        // The window system refuses transparency: the window shows while it is built.
    }
    launch_step(0.55, "Baza açılır…");
    store = _open_store(mode_);
    settings = store->get_settings();
    _apply_scale_fmt();
    cart.clear();
    current_view = "dashboard";
    current_user = nullptr;
    // Changes made by other programs and tills are looked for from 6 s on.
    _schedule("_ext_sync", PeriodicChecks::EXT_FIRST_MS, [this] { checks()._ext_sync(); });
    global_keys()._bind_global_keys();
    _update_title();
    geometry("1200x750");
    minsize(900, 600);
    after(0, [this] {
        try {
            ui::Window::state("zoomed");
        } catch (const ui::TclError&) {
        }
    });
    protocol_close([this] { closing()._on_close(); });
    bind("<Map>", [this](const ui::Event& e) {
        if (e.widget == path()) _on_map();
        return ui::Flow::Go;
    });
    service_ticks()._start_services();
    launch_step(0.8, "Ekran hazırlanır…");
    if (store->is_configured())
        show_login_panel();
    else
        show_setup();
    after(20, [this] { _reveal_start(); });
    after(5000, [this] { _reveal_start(); });
    const std::string notice = migration_notice();
    if (!notice.empty()) after(400, [this, notice] { dialogs().info("Məlumatlar köçürüldü", notice); });
}

std::string MainWindow::migration_notice() const {
    const Record r = store ? store->import_report() : Record();
    if (!r.is_object()) return "";
    auto count = [&](const char* key) {
        const Record& v = r.contains(key) ? r[key] : Record(0);
        return v.is_number() ? std::to_string(v.get<long long>()) : text_of(v);
    };
    std::string removed;
    if (r.contains("removed") && truth_of(r["removed"]))
        removed = "• Digər proqrama aid " + count("removed") + " məhsul bu bazaya daxil edilmədi\n";
    auto title = APP_TITLES.find(mode_);
    return "Köhnə məlumatlar (" + text_of(r.value("source", Record(""))) + ") Varokan " +
           (title == APP_TITLES.end() ? mode_ : title->second) + " bazasına köçürüldü:\n\n• " +
           count("products") + " məhsul\n" + removed + "• " + count("sales") + " satış\n• " +
           count("shifts") +
           " növbə\n\nKöhnə fayl silinmədi. Hər iki proqram köçürüldükdən sonra onu silə "
           "bilərsiniz.";
}

void MainWindow::_update_title() { title(window_title(mode_, settings)); }

void MainWindow::_set_icon() { set_program_icon(path(), {"varokan.png"}); }

void MainWindow::_on_map() {
    if (!_restore_fs) return;
    const std::string s = ui::Window::state();
    if (s != "normal" && s != "zoomed") return;
    _restore_fs = false;
    after(50, [this] {
        try {
            fullscreen(true);
        } catch (const ui::TclError&) {
        }
    });
}

void MainWindow::_apply_scale_fmt() {
    try {
        set_scale_format(store->get_meta("scale_prefixes", "22"),
                         store->get_meta("scale_code_len", "5"));
    } catch (const std::exception&) {
        // A damaged setting keeps the format in force.
    }
}

void MainWindow::_reveal_start() {
    try {
        ui::Tk::get().update_idletasks();
    } catch (const ui::TclError&) {
    }
    const bool was_hidden = _hidden_start;
    try {
        // The launch kept the window withdrawn so that no empty frame flashed up.
        if (ui::Window::state() == "withdrawn") deiconify();
    } catch (const ui::TclError&) {
    }
    if (was_hidden) {
        _hidden_start = false;
        try {
            attribute("-alpha", 1.0);
        } catch (const ui::TclError&) {
        }
    }
    try {
        splash::close_launch();
    } catch (...) {
    }
    if (was_hidden) {
        try {
            lift();
            focus_force();
        } catch (const ui::TclError&) {
        }
    }
}

void MainWindow::show_setup() {
    SetupHost host{[this](const std::string& bg) -> ui::Widget& {
                       // The setup is dark whatever look was stored.
                       _reset_window();
                       ui::set_appearance_mode("dark");
                       configure(Record{{"fg_color", bg}});
                       return *this;
                   },
                   [this] {
                       settings = store->get_settings();
                       _update_title();
                       show_login_panel();
                   }};
    SetupScreen(*this, std::move(host)).show_setup();
}

}  // namespace varokan::app
