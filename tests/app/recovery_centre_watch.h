// Finding the recovery centre while its modal wait runs: the centre among a window's
// children, and a step run on it once it shows.
#pragma once

#include <functional>

#include "app/screens/recovery/recovery_center.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::testing {

inline app::RecoveryCenter* find_recovery_centre(ui::Widget& w) {
    for (const auto& child : w.children())
        if (auto* c = dynamic_cast<app::RecoveryCenter*>(child.get())) return c;
    return nullptr;
}

// Runs `act` on the centre once it is mapped (tried every 20 ms, `tries` times at most).
inline void when_recovery_centre_shows(ui::Widget& w, std::function<void(app::RecoveryCenter&)> act,
                                       int tries = 1500) {
    ui::Tk::get().after(20, [&w, act, tries] {
        app::RecoveryCenter* c = find_recovery_centre(w);
        if (!c || ui::Tk::get().call({"winfo", "ismapped", c->path()}) != "1") {
            if (tries > 0) when_recovery_centre_shows(w, act, tries - 1);
            return;
        }
        act(*c);
    });
}

}  // namespace varokan::testing
