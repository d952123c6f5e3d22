// Starting the program by itself when the user logs in: one entry per edition, so that
// the retail and the restaurant edition on one computer are switched on and off apart.
// The network settings page shows the switch and reports a failed change itself.
#include "platform/autostart.h"

#include <stdexcept>

#include "app/main_window.h"
#include "store/editions.h"
#include "store/store_interface.h"

namespace varokan::app {

std::string MainWindow::_autostart_name() const { return "Varokan " + APP_TITLES.at(mode_); }

std::string MainWindow::_autostart_cmd() const {
    // The installed program alone, never the arguments it was started with: the path of
    // the running executable (not the first word of its command line, which may be a bare
    // name found on the search path).
    return platform::autostart_command({platform::running_program()});
}

bool MainWindow::_autostart_get() const {
    const std::string name = _autostart_name();  // an unknown edition is the caller's error
    return platform::autostart_enabled(name);
}

bool MainWindow::_autostart_set(bool on) {
    try {
        // Without a store the change could not be audited: it is not made at all.
        if (!store) throw std::runtime_error("Baza açıq deyil");
        const std::string name = _autostart_name();
        if (on)
            platform::autostart_enable(name, {platform::running_program()});
        else
            platform::autostart_disable(name);
        store->audit("Avtomatik açılış", on ? "açıq" : "söndürüldü");
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace varokan::app
