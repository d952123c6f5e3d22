// Two light timers keep a long-running window true to a database that others change:
// the external-change check (every computer) and the offline band watch (a LAN client).
// A tick never fails: every error inside it is swallowed and the next tick is scheduled.
#include <algorithm>

#include "app/background/periodic_checks.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/window.h"

namespace varokan::app {

const Texts& PeriodicChecks::_EXT_VIEWS() {
    static const Texts views{"products", "inventory", "dashboard", "receiving"};
    return views;
}

void PeriodicChecks::_ext_sync() {
    try {
        StoreInterface* st = w_.shop_store();
        const std::string view = w_.current_view;
        // Nothing to follow before a login, on the sale screen (it keeps its own product
        // sync) or while the connection-lost band is up.
        if (st && w_.signed_in_user().is_object() && view != "pos" && !w_._net_down) {
            const int64_t before = st->products_ver();
            if (w_._is_client_store()) {
                ++_ext_n;
                const auto& views = _EXT_VIEWS();
                // Any reply of the server carries its product version, and the client store
                // pulls the changes itself; one small request every third tick is enough.
                if (std::find(views.begin(), views.end(), view) != views.end() && _ext_n % 3 == 0 &&
                    !w_._store_offline())
                    (void)st->get_meta("business_name");
            } else {
                // One version query; the list is read again only when another connection wrote.
                st->reload_if_changed();
            }
            if (st->products_ver() != before) w_._ext_refresh_view(view);
        }
    } catch (...) {
        // A failed tick is not reported: the next one tries again.
    }
    w_.after(EXT_EVERY_MS, [this] { _ext_sync(); });
}

void MainWindow::_ext_refresh_view(const std::string& view) {
    // A modal dialog is open: the screen behind it stays as it is.
    if (!ui::grab_current().empty()) return;
    // The screen the check looked at is told; a screen that shows no products ignores it.
    Screen* shown = current_screen();
    if (shown && view == current_view) shown->products_changed();
}

bool MainWindow::_store_offline() const {
    const net::ClientLink* link = net::client_link(store.get());
    return link && link->offline();
}

std::optional<std::chrono::system_clock::time_point> MainWindow::_store_offline_since() const {
    const net::ClientLink* link = net::client_link(store.get());
    return link ? link->offline_since() : std::nullopt;
}

std::pair<int64_t, int64_t> MainWindow::_store_pending_counts() const {
    const net::ClientLink* link = net::client_link(store.get());
    return link ? link->pending_counts() : std::pair<int64_t, int64_t>{0, 0};
}

void PeriodicChecks::_offline_watch() {
    if (!w_._is_client_store()) return;  // the watch ends for good
    try {
        const bool offline = w_._store_offline();
        if (offline && !w_._net_down) {
            w_.net_services()._net_lost("watch");
        } else if (w_._net_down && w_._net_lbl && offline) {
            w_._net_lbl->configure(Record{{"text", w_._offline_text()}});
        }
        const auto [pending, failed] = w_._store_pending_counts();
        // Sales the server refused stay listed on the band, online too.
        if (!offline && failed != 0) w_.net_services()._net_lost("failed");
        const int64_t prev = _off_pend;
        if (!offline && prev != 0 && pending < prev) {
            try {
                w_.till()._flash(
                    "✓ Oflayn satışlar serverə göndərildi (" + std::to_string(prev - pending) + ")",
                    COLOR_EMERALD);
            } catch (...) {
                // The notice is a courtesy; the queue size is recorded all the same.
            }
        }
        _off_pend = pending;
    } catch (...) {
        // A failed tick is not reported: the next one tries again.
    }
    w_.after(OFFLINE_EVERY_MS, [this] { _offline_watch(); });
}

std::string MainWindow::_offline_text() {
    const auto [pending, failed] = _store_pending_counts();
    const auto since = _store_offline_since();
    std::string text = "📴  OFLAYN — serverlə əlaqə yoxdur";
    if (since) text += " (" + format_local(*since, "%H:%M") + "-dən)";
    text += ".  Satış davam edir";
    if (pending != 0) text += " • " + std::to_string(pending) + " satış göndəriləcək";
    if (failed != 0) text += " • ⚠ " + std::to_string(failed) + " xəta";
    return text;
}

}  // namespace varokan::app
