// The full refund of a sale from the sales history: the question, the reason, the shift
// that pays it, the store's refund, the fiscal refund receipt and the summary.
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/history/sale_undo.h"
#include "app/screens/history/sale_undo_text.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Qaytarma";

std::string signed_in_name(AppContext& ctx) {
    const Record& user = ctx.signed_in_user();
    return user.is_object() ? text_of(user.value("full_name", Record(""))) : "";
}

}  // namespace

void refund_from_history(AppContext& ctx, const Record& sale, const std::function<void()>& done) {
    StoreInterface* store = ctx.shop_store();
    const Record fresh = stored_sale(store, sale);
    if (fresh.is_null()) return;
    const std::string sale_id = text_of(member(fresh, "id"));

    Dialogs& dialogs = ctx.dialogs();
    if (!dialogs.ask_yes_no(TITLE, refund_question(fresh))) return;
    const std::optional<std::string> reason =
        dialogs.ask_value("Səbəb", "Qaytarma səbəbi (istəyə bağlı):");
    if (!reason) return;
    const std::optional<Record> shift = ctx.desk()._refund_shift_id(fresh);
    if (!shift) return;

    bool refunded = false;
    try {
        refunded = store->refund_sale(sale_id, signed_in_name(ctx), trim(*reason), *shift);
    } catch (const PermissionError& refused) {
        dialogs.warning(TITLE, refused.what());
        return;
    }
    if (refunded) {
        const Record& items = member(fresh, "items");
        ctx.desk()._fiscal_refund(sale_id + "-r", fresh,
                                  items.is_array() ? items : Record::array());
        dialogs.info("Qaytarıldı", refund_summary(fresh));
    }
    // Refused for the sale (refunded meanwhile on another till): the list shows it so.
    if (done) done();
}

}  // namespace varokan::app
