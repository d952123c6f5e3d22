// The fiscal register's day beside the program's shift: its opening with the shift and its
// closing (the register's Z report) with the shift's close. The register's command runs on
// a worker thread; the window thread looks for its answer every 250 ms and shows it: a
// failure as a warning that tells where to repeat the step, a closing's success as the
// register's message, an opening's success as nothing.
//
// Window thread only (the work itself runs on its worker).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "ui/tcl.h"

namespace varokan::app {

class Dialogs;

// The register's answer: success and its message.
using FiscalAnswer = std::pair<bool, std::string>;

// How often the window thread looks for the register's answer.
inline constexpr int FISCAL_POLL_MS = 250;

// Runs `work` on a worker thread and returns at once. `later(ms, fn)` runs fn on the
// window thread ms from now; `dialogs` shows the answer; `done` (may be empty) runs on the
// window thread once the answer is in, before it is shown. An error of the work counts as
// no success with "Xəta: " and the error's text.
void run_fiscal_day(bool opening, std::function<FiscalAnswer()> work,
                    std::function<void(int, ui::Callback)> later,
                    std::function<Dialogs&()> dialogs, ui::Callback done = {});

// What the user is shown for the register's answer: a warning on failure, the register's
// message on a closing's success, nothing on an opening's success.
void show_fiscal_answer(Dialogs& dialogs, bool opening, const FiscalAnswer& answer);

}  // namespace varokan::app
