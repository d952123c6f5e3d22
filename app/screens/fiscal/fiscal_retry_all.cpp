// Resending every unsent receipt for the fiscal panel: each one through the manager's
// resend, which sends a receipt of unknown fate only after the user has confirmed it, and
// never one the register has accepted; the sales first, so that a refund waiting for its
// sale goes out in the same pass.
#include "app/screens/fiscal/fiscal_retry_all.h"

#include "app/main_window.h"
#include "devices/fiscal/fiscal_manager.h"

namespace varokan::app {

void fiscal_retry_all(MainWindow& w, std::function<void()> on_done) {
    w._fiscal_run(
        [](fiscal::FiscalManager& fm, const Record& cfg) {
            int sent = 0;
            for (const Record& rec : fm.journal().resend_order())
                if (fm.retry(rec, cfg).first) ++sent;
            return Record{{"sent", sent}};
        },
        [on_done](const Record&) {
            if (on_done) on_done();
        },
        "_fiscal_retry_all");
}

}  // namespace varokan::app
