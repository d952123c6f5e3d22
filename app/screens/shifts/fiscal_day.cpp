/*
 * Reduces the register's answer to at most one dialog: the pair's first value decides between
 * failure and success, and its second supplies the message.
 */
#include "app/screens/shifts/fiscal_day.h"

#include "app/dialogs/dialogs_service.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Vergi kassası";

}  // namespace

// The opening flag picks the wording of a failure and silences a successful opening.
void show_fiscal_answer(Dialogs& dialogs, bool opening, const fiscal::FiscalResult& answer) {
    if (!answer.first) {
        const std::string what = opening ? "Vergi kassasında növbə açılmadı"
                                         : "Vergi kassasında növbə bağlanmadı (Z-hesabat)";
        dialogs.warning(TITLE, what + ":\n\n" + answer.second +
                                   "\n\nServis → Vergi kassası bölməsindən təkrar edin.");
    } else if (!opening) {
        dialogs.info(TITLE, answer.second);
    }
}

}  // namespace varokan::app
