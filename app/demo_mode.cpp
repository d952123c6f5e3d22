// The demo shop in the main window: from the login panel the window builds the demo
// database (or reuses one built in the last 7 days), puts it in the place of the shop's
// own store, which stays open aside, signs in the demo administrator and shows a badge
// that leads back. Nothing done in the demo reaches the shop's own database.
#include <filesystem>

#include "app/colors.h"
#include "app/main_window.h"
#include "app/screens/login/app_entry.h"
#include "store/clock.h"
#include "store/demo_store.h"
#include "store/installation.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

// Gives back a demo store ready for use: the existing file when it is recent enough, otherwise a
// fresh build, which reports its steps through `progress`. A failure of the build itself reaches
// the caller.
std::unique_ptr<StoreInterface> MainWindow::_demo_open(
    const std::function<void(double, const std::string&)>& progress) {
    const std::string path = demo_db_path(mode_);
    std::error_code ec;
    // With the error code given, a path that cannot be examined counts as absent instead of
    // throwing, and the demo is built.
    if (std::filesystem::exists(path, ec)) {
        try {
            auto existing = std::make_unique<DemoStore>(mode_, path);
            const std::string built = text_of(existing->get_meta("demo_built", ""));
            const std::string limit = iso_seconds(now() - std::chrono::hours(24 * DEMO_KEEP_DAYS));
            // The times are compared as text, which works because ISO times sort in order of time.
            // With a limit of 7 days, a demo built 6 days ago is reused and one built 8 days ago
            // is not; a file without the mark, such as one whose build did not finish, is built
            // again too.
            if (!built.empty() && built >= limit) return existing;
            // The old file is closed before the build below works on the same path.
            existing->close();
        } catch (const std::exception&) {
            // A damaged demo file is built anew.
        }
    }
    return build_demo_db(mode_, path, progress);
}

void MainWindow::_demo_enter() {
    // The build runs on this thread and handles window events through the progress updates, so the
    // demo button can be pressed again meanwhile. The flag stops that second entry.
    if (_demo_opening || _is_demo()) return;
    _demo_opening = true;
    auto* win = make<ui::Toplevel>(Record{{"fg_color", "#111713"}});
    win->title("Demo mağaza");
    win->transient(*this);
    win->resizable(false, false);
    auto* body = win->make<ui::Frame>(Record{{"fg_color", "#111713"}, {"corner_radius", 16}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    body->make<ui::Label>(Record{{"text", "🎬  Demo mağaza hazırlanır…"},
                                 {"font", Record{{"size", 17}, {"weight", "bold"}}},
                                 {"text_color", "#e9f0ec"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 4})}});
    auto* line = body->make<ui::Label>(
        Record{{"text", "Nümunə mallar, müştərilər və son 2 ayın satışları yaradılır."},
               {"font", Record{{"size", 12}}},
               {"text_color", "#8da096"},
               {"anchor", "w"}});
    line->pack(Record{{"anchor", "w"}, {"padx", 20}});
    auto* bar =
        body->make<ui::ProgressBar>(Record{{"width", 380}, {"progress_color", COLOR_EMERALD}});
    bar->set(0);
    bar->pack(Record{{"padx", 20}, {"pady", Record::array({14, 20})}});
    _center_dialog(win, 440, 160);
    // Draws the window now, since the build that follows would otherwise hold the thread before
    // anything is visible.
    ui::Tk::get().try_call({"update"});

    // Called from inside the build. The update lets the bar move and also runs waiting events,
    // which is why the widgets may disappear between two calls.
    auto progress = [bar, line](double f, const std::string& text) {
        try {
            bar->set(f);
            if (!text.empty()) line->configure(Record{{"text", text}});
            ui::Tk::get().update();
        } catch (const std::exception&) {
            // The window is gone: the build goes on without it.
        }
    };
    std::unique_ptr<StoreInterface> demo;
    std::string error;
    try {
        demo = _demo_open(progress);
    } catch (const std::exception& e) {
        error = e.what();
    }
    win->destroy();
    // Cleared before the outcome is shown, so that a failed build can be tried again.
    _demo_opening = false;
    if (!demo) {
        ui::show_error(this, "Demo",
                       "Demo mağaza açılmadı:\n" + (error.empty() ? "baza yaradılmadı" : error));
        return;
    }
    // Up to here the shop's store was untouched, so a failed build changes nothing. It is now
    // moved aside, still open, for _demo_exit to put back.
    _demo_real = std::move(store);
    store = std::move(demo);
    // Settings, scale format, cached views and title all came from the other store and are renewed
    // before anyone is signed in.
    settings = store->get_settings();
    _apply_scale_fmt();
    _invalidate_views();
    _update_title();
    Record user;
    try {
        user = store->authenticate("admin1", DEMO_PASSWORD());
    } catch (const std::exception&) {
        user = nullptr;  // locked out inside the demo: its login panel instead
    }
    if (user.is_object() && !user.empty())
        app_entry()._enter_app(user);
    else
        show_login_panel();
}

void MainWindow::_demo_badge() {
    if (!_is_demo()) return;
    // A badge still alive is only lifted. Making another would also start a second chain of raise
    // timers.
    if (ui::Widget* badge = _live_child(this, _demo_badge_w)) {
        badge->lift();
        return;
    }
    auto* badge = make<ui::Frame>(Record{{"fg_color", "#7c2d12"},
                                         {"corner_radius", 14},
                                         {"border_width", 1},
                                         {"border_color", "#fb923c"}});
    badge
        ->make<ui::Label>(Record{{"text", "🎬  DEMO — nümunə məlumatlar"},
                                 {"font", Record{{"size", 13}, {"weight", "bold"}}},
                                 {"text_color", "#ffedd5"}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({14, 8})}, {"pady", 8}});
    badge
        ->make<ui::Button>(Record{{"text", "Öz bazama qayıt"},
                                  {"width", 130},
                                  {"height", 30},
                                  {"corner_radius", 10},
                                  {"fg_color", "#ea580c"},
                                  {"hover_color", "#c2410c"}},
                           [this] { _demo_exit_ask(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}, {"pady", 8}});
    badge->place(Record{{"relx", 1.0}, {"rely", 1.0}, {"x", -18}, {"y", -18}, {"anchor", "se"}});
    _demo_badge_w = CachedPage{badge, badge->path()};
    _demo_badge_raise();
}

// Lifts the badge again and again, because widgets made later are stacked above it. The chain ends
// by itself once the badge is gone or the demo has been left.
void MainWindow::_demo_badge_raise() {
    ui::Widget* badge = _live_child(this, _demo_badge_w);
    if (!badge || !_is_demo()) return;
    badge->lift();
    badge->after(DEMO_RAISE_MS, [this] { _demo_badge_raise(); });
}

void MainWindow::_demo_exit_ask() {
    if (!_confirm("Demo",
                  "Demo mağazadan çıxıb öz bazanıza qayıdırsınız?\n\nDemo-da etdiyiniz "
                  "dəyişikliklər öz bazanıza "
                  "düşmür."))
        return;
    // The cart holds goods of the demo and must not be carried into the shop. It is emptied only
    // after the user agrees, and here because _demo_exit does not touch it.
    if (!cart.empty()) cart = Record::array();
    _demo_exit();
}

void MainWindow::_demo_exit() {
    // Without a store set aside, the move below would leave the window with none.
    if (!_demo_real || !_is_demo()) return;
    try {
        // A demo that fails to close must not keep the user from the shop's own store.
        store->close();
    } catch (const std::exception&) {
    }
    store = std::move(_demo_real);
    _demo_real.reset();
    settings = store->get_settings();
    _apply_scale_fmt();
    _invalidate_views();
    _update_title();
    if (ui::Widget* badge = _live_child(this, _demo_badge_w)) badge->destroy();
    // The demo's user does not carry over: work in the shop starts with a new sign-in.
    show_login_panel();
}

}  // namespace varokan::app
