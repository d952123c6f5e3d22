// Cancelling a goods receipt (its goods leave the stock again, unless some are already
// sold) and restoring a cancelled one. The receipt itself stays in the journal. Cancelling
// is for the users given the right to edit receipts, restoring for administrators; both are
// checked for the user acting on the store, whoever called.
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/receipt_goods.h"
#include "store/roles.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const NO_CANCEL_RIGHT =
    "Qaiməni ləğv etməyə hüququnuz yoxdur — Admin İstifadəçilər bölməsində "
    "\"Qaiməni düzəltmək / ləğv etmək\" hüququ verə bilər.";
const char* const ADMIN_RESTORES = "Ləğv edilmiş qaiməni yalnız administrator yenidən aktiv edə bilər.";

// A receipt replaced by an edit is cancelled by a name ending in this mark.
bool superseded_by_edit(const Record& receipt) {
    const std::string by = text_of(member(receipt, "cancelled_by"));
    const std::string mark = "(düzəliş)";
    return by.size() >= mark.size() && by.compare(by.size() - mark.size(), mark.size(), mark) == 0;
}

}  // namespace

Record DataStore::cancel_receipt(const Record& rid, const Record& by_user) {
    if (!actor_may(*this, "recv_edit")) throw PermissionError(NO_CANCEL_RIGHT);
    const Record receipt = get_receipt(rid);
    if (receipt.is_null() || text_of(member(receipt, "status")) != "completed")
        return "Bu qaimə artıq ləğv edilib";
    const std::string sold = receipt_sold_error(conn(), receipt);
    if (!sold.empty()) return sold;
    conn().transaction([&] {
        take_receipt_goods_back(conn(), receipt);
        conn().run("UPDATE receipts SET status = 'cancelled', cancelled_at = ?, cancelled_by = ? "
                   "WHERE id = ?",
                   {iso_micro(now()), acting_name(by_user), receipt["id"]});
    });
    reload_products();
    return nullptr;
}

Record DataStore::restore_receipt(const Record& rid, const Record&) {
    if (!trim(actor_username()).empty() && !actor_is_admin(*this))
        throw PermissionError(ADMIN_RESTORES);
    const Record receipt = get_receipt(rid);
    if (receipt.is_null() || text_of(member(receipt, "status")) != "cancelled")
        return "Bu qaimə ləğv edilməyib";
    if (superseded_by_edit(receipt))
        return "Bu, düzəlişdən qalan köhnə versiyadır — yeni versiyası artıq aktivdir.";
    conn().transaction([&] {
        put_receipt_goods_back(conn(), receipt);
        conn().run("UPDATE receipts SET status = 'completed', cancelled_at = NULL, "
                   "cancelled_by = NULL WHERE id = ?",
                   {receipt["id"]});
    });
    reload_products();
    return nullptr;
}

}  // namespace varokan
