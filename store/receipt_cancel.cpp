// Cancelling a goods receipt (its goods leave the stock again, unless some are already
// sold) and restoring a cancelled one. The receipt itself stays in the journal.
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/receipt_goods.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// A receipt replaced by an edit is cancelled by a name ending in this mark.
bool superseded_by_edit(const Record& receipt) {
    const std::string by = text_of(member(receipt, "cancelled_by"));
    const std::string mark = "(düzəliş)";
    return by.size() >= mark.size() && by.compare(by.size() - mark.size(), mark.size(), mark) == 0;
}

}  // namespace

Record DataStore::cancel_receipt(const Record& rid, const Record& by_user) {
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
