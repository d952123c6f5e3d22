// Answers the till's reserved-goods warning from a test: the warning holds its caller in a
// nested event loop, so the answer is scheduled before the add that opens it and given as
// soon as the window is up. A warning nobody answered is cancelled after three seconds
// with a failure, so that no test waits for ever.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/screens/pos/sale_till.h"
#include "app/screens/reservations/reserve_warning.h"
#include "ui/button.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app::pos_test {

// Runs `act` on the next warning of `till` once it has been up `after_ms`.
inline void when_warned(SaleTill& till, std::function<void(ReserveWarning&)> act, int after_ms = 150) {
    auto waited = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&till, act, waited, after_ms, weak = std::weak_ptr<std::function<void()>>(poll)] {
        ReserveWarning* w = till._res_warn_open;
        if (w && *waited >= after_ms) {
            const std::string path = w->win->path();
            act(*w);
            // A warning the act left open is closed later, so that the add returns.
            ui::Tk::get().after(3000, [&till, w, path] {
                if (till._res_warn_open == w && ui::window_exists(path)) {
                    ADD_FAILURE() << "the warning stayed open";
                    w->win->destroy();
                }
            });
            return;
        }
        *waited += w ? 10 : 0;
        if (*waited > 3000) return;
        if (auto again = weak.lock()) ui::Tk::get().after(10, [again] { (*again)(); });
    };
    // The poll holds itself through its timers until it has answered.
    auto keep = poll;
    ui::Tk::get().after(10, [keep] { (*keep)(); });
}

// The warning's choice of reservation `index` (0 the oldest).
inline void pick_warned(SaleTill& till, size_t index) {
    when_warned(till, [index](ReserveWarning& w) {
        ASSERT_LT(index, w.picks.size());
        w.picks[index]->invoke();
    });
}

// The warning cancelled with its button.
inline void cancel_warned(SaleTill& till) {
    when_warned(till, [](ReserveWarning& w) { w.cancel->invoke(); });
}

}  // namespace varokan::app::pos_test
