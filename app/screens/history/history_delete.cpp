// The administrator's deletion of a sale or a refunded receipt from the sales history.
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/screens/history/sale_undo.h"
#include "app/screens/history/sale_undo_text.h"
#include "app/till_port.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::app {

// Takes the sale as stored_sale gives it, asks for a yes, has the store delete it, then flashes
// the result and runs `done`. Each earlier exit (no administrator, no stored sale, a no, a
// refusal) leaves `done` unrun, so the caller's list is not refreshed.
void delete_from_history(AppContext& ctx, const Record& sale, const std::function<void()>& done) {
    if (!ctx._is_admin()) return;
    StoreInterface* store = ctx.shop_store();
    const Record fresh = stored_sale(store, sale);
    if (fresh.is_null()) return;
    const std::string sale_id = text_of(member(fresh, "id"));

    Dialogs& dialogs = ctx.dialogs();
    if (!dialogs.ask_yes_no("Çeki sil", delete_question(fresh))) return;
    // The store can refuse by a returned text or by PermissionError; both end in one warning, and
    // no value means deleted.
    std::optional<std::string> refusal;
    try {
        refusal = store->admin_delete_sale(sale_id);
    } catch (const PermissionError& refused) {
        refusal = refused.what();
    }
    if (refusal) {
        dialogs.warning("Silinmədi", *refusal);
        return;
    }
    ctx.till()._flash("Çek silindi", COLOR_EMERALD);
    if (done) done();
}

}  // namespace varokan::app
