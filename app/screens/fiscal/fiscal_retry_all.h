// Resending every unsent receipt of this computer with an action once it has ended, for
// the fiscal panel's resend button.
#pragma once

#include <functional>

namespace varokan::app {

class MainWindow;

// Sends every unsent receipt again in the background and then runs `on_done` on the window
// thread. Returns at once.
void fiscal_retry_all(MainWindow& w, std::function<void()> on_done);

}  // namespace varokan::app
