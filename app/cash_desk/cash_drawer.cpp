// The cash drawer on this computer's receipt printer: a drawer pulse sent as a raw job of
// its own, after a cash movement or by hand without a sale (written to the audit).
#include <exception>
#include <string>

#include "app/cash_desk/window_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "devices/printing.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr const char* DRAWER_TITLE = "Pul qutusu";
constexpr const char* MANUAL_OPENING = "Pul qutusu açıldı (satışsız)";
constexpr const char* OPEN_FAILED = "Pul qutusu açılmadı: ";

}  // namespace

void WindowDesk::_open_drawer(bool manual, ui::Widget*) {
    platform::Spooler& spooler = *w_.os().spooler;
    const std::string printer = text_of(member(w_.settings, "receipt_printer"));
    if (!devices::has_win32print(spooler)) {
        // An opening after a sale never stops the cashier for a missing print service.
        // The cashier reads which printer to check; the technician finds why in the log.
        if (manual) {
            log_note(w_.mode(), "pul qutusu açılmadı\n" + devices::win32_problem(spooler));
            w_.dialogs().warning(DRAWER_TITLE, devices::open_failed(printer.empty() ? devices::DEFAULT_PRINTER_NAME : printer));
        }
        return;
    }
    std::string failure;
    try {
        devices::open_drawer(printer, spooler);
        // The store writes the audit row under the signed-in session's own user.
        if (manual && w_.shop_store()) w_.shop_store()->audit(MANUAL_OPENING, "");
        return;
    } catch (const devices::LabelError& e) {
        failure = e.what();
        if (!e.detail().empty()) log_note(w_.mode(), "pul qutusu açılmadı\n" + e.detail());
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "naməlum xəta";
    }
    if (manual)
        w_.dialogs().error(DRAWER_TITLE, failure);
    else
        w_.till()._flash(OPEN_FAILED + failure, COLOR_RED);
}

}  // namespace varokan::app
