// What the user is told of the fiscal register's day beside the program's shift: its
// opening with the shift and its closing (the register's Z report) with the shift's close.
// The register's command itself runs in the background (FiscalDesk::_fiscal_shift and
// FiscalDesk::_fiscal_z).
//
// Window thread only.
#pragma once

#include "devices/fiscal/fiscal_manager.h"

namespace varokan::app {

class Dialogs;

// What the user is shown for the register's answer: a warning on failure that tells where
// to repeat the step, the register's message on a closing's success, nothing on an
// opening's success.
void show_fiscal_answer(Dialogs& dialogs, bool opening, const fiscal::FiscalResult& answer);

}  // namespace varokan::app
