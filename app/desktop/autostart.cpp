#include "app/desktop/autostart.h"

#include <stdexcept>

#include "platform/autostart.h"
#include "store/editions.h"
#include "store/store_interface.h"

namespace varokan::app {

AutostartSwitch::AutostartSwitch(std::string mode, platform::Autostart& os, StoreInterface* store)
    : mode_(std::move(mode)), os_(os), store_(store) {}

std::string AutostartSwitch::_autostart_name() const { return "Varokan " + APP_TITLES.at(mode_); }

std::string AutostartSwitch::_autostart_cmd() const {
    // The installed program alone, never the arguments it was started with: the path of
    // the running executable (not the first word of its command line, which may be a bare
    // name found on the search path).
    return os_.command({os_.running_program()});
}

bool AutostartSwitch::_autostart_get() const {
    const std::string name = _autostart_name();  // an unknown edition is the caller's error
    return os_.enabled(name);
}

bool AutostartSwitch::_autostart_set(bool on) {
    try {
        // Without a store the change could not be audited: it is not made at all.
        if (!store_) throw std::runtime_error("Baza açıq deyil");
        const std::string name = _autostart_name();
        if (on)
            os_.enable(name, {os_.running_program()});
        else
            os_.disable(name);
        store_->audit("Avtomatik açılış", on ? "açıq" : "söndürüldü");
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace varokan::app
