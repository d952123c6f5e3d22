// The fiscal register's notices on the sale screen's message line: progress and success
// in green for the usual short while, a failure in red, cut to the line's width and kept
// longer. Neither touches a scan error that waits for the cashier, and neither blocks
// scanning: each only sets the line and its clear timer.
#include <exception>

#include "app/look/colors.h"
#include "app/screens/pos/pos_notice_texts.h"
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_fiscal_msg(bool ok, const std::string& text) {
    try {
        PosPage* p = live_page();
        if (!_pos_alive() || !p || !p->scan_msg) return;
        if (ok)
            _flash(text, COLOR_EMERALD);
        else
            _flash_for(fiscal_notice_text(text), COLOR_RED, FISCAL_ERROR_MS);
    } catch (const std::exception&) {
        // A notice that cannot be shown is dropped: the register's outcome is journalled.
    }
}

}  // namespace varokan::app
