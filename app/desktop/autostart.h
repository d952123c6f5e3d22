// Starting the program by itself when the user logs in: one entry per edition, so that
// the retail and the restaurant edition on one computer are switched on and off apart.
// The network settings page shows the switch and reports a failed change itself; it
// builds one from its context: AutostartSwitch(ctx.mode(), *ctx.os().autostart,
// ctx.shop_store()).
#pragma once

#include <string>

namespace varokan {
class StoreInterface;
}
namespace varokan::platform {
class Autostart;
}

namespace varokan::app {

class AutostartSwitch {
  public:
    // The switch of the edition `mode`; changes are audited in `store` (none: no change
    // can be made).
    AutostartSwitch(std::string mode, platform::Autostart& os, StoreInterface* store);

    // "Varokan " + the edition title; an unknown mode throws std::out_of_range.
    std::string _autostart_name() const;
    // The start command the entry holds: the running program's path, quoted.
    std::string _autostart_cmd() const;
    bool _autostart_get() const;
    // Writes or removes the entry and writes one audit row; false when anything failed.
    bool _autostart_set(bool on);

  private:
    std::string mode_;
    platform::Autostart& os_;
    StoreInterface* store_;
};

}  // namespace varokan::app
