/*
 * Answers both requests with a notice through the window's dialogs service; no screen is opened
 * and no setting is changed.
 */
#include "app/cash_desk/fiscal_settings_standins.h"

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"

namespace varokan::app {

void fiscal_panel_standin(MainWindow& w) {
    w.dialogs().info("Vergi kassası", "Vergi kassası paneli hazırlanır — tezliklə burada olacaq.");
}

void vat_list_standin(MainWindow& w) {
    w.dialogs().info("ƏDV siyahısı", "ƏDV siyahısı hazırlanır — tezliklə burada olacaq.");
}

}  // namespace varokan::app
