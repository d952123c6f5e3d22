/*
 * Corrects or deletes the payment chosen in a supplier's payments table. The row id decides the
 * path: a payment made with a receipt is changed through that receipt's paid amount, while any
 * other goes to the payment dialog or is deleted in the store. A refusal from the store is shown
 * as a warning and ends the action; the caller's refresh runs only after a change has gone
 * through.
 */
#include "app/screens/suppliers/payment_corrections.h"

#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/suppliers/payment_edit_dialog.h"
#include "app/screens/suppliers/payment_rows.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {
// Positions of the table's columns as displayed; they must follow the column order if it changes.
enum Cell { DATE = 0, AMOUNT = 1, SOURCE = 3 };

std::string cell(const Texts& cells, Cell c) {
    // A row that has vanished gives no cells, so a missing cell reads as empty text.
    return c < static_cast<int>(cells.size()) ? cells[c] : "";
}
}  // namespace

PaymentCorrections::PaymentCorrections(AppContext& ctx, TableNow table, Record sup,
                                       std::function<void()> after_change)
    : ctx_(ctx),
      table_(std::move(table)),
      sup_(std::move(sup)),
      after_change_(std::move(after_change)) {}

std::string PaymentCorrections::chosen() const {
    ListTable* tree = table_();
    if (!tree) return "";
    const Texts selected = tree->selection();
    // The first selected row wins; with nothing selected, the row holding the keyboard focus is
    // taken. An empty result means there is nothing to act on.
    return selected.empty() ? tree->focus_item() : selected.front();
}

Texts PaymentCorrections::cells(const std::string& iid) const {
    ListTable* tree = table_();
    return tree ? tree->values(iid) : Texts{};
}

void PaymentCorrections::edit() {
    const std::string iid = chosen();
    if (iid.empty()) return;
    if (is_receipt_iid(iid)) {
        edit_receipt(iid);
        return;
    }
    PaymentEditDialog::_payment_edit_dialog(ctx_, iid, after_change_);
}

void PaymentCorrections::edit_receipt(const std::string& iid) {
    const Texts shown = cells(iid);
    const std::optional<std::string> typed = ctx_.dialogs().ask_value(
        "Qaimə ödənişi", cell(shown, SOURCE) + " (" + cell(shown, DATE) +
                             ") — ödənilən məbləğ (₼).\nİndi: " + cell(shown, AMOUNT) +
                             ". Ödəniş olmayıbsa 0 yazın.");
    // Cancelling and leaving the field blank both change nothing; clearing the payment takes an
    // explicit 0.
    if (!typed || trim(*typed).empty()) return;
    // An empty fallback keeps unreadable text apart from a typed 0, which is a valid amount here.
    const std::optional<double> amount = _num(*typed, std::nullopt);
    if (!amount) {
        ctx_.dialogs().warning(WARN_TITLE, "Məbləği rəqəmlə yazın.");
        return;
    }
    set_paid(receipt_id_of(iid), *amount);
}

void PaymentCorrections::set_paid(const std::string& rid, double amount) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Record refusal = store->set_receipt_paid(rid, amount);
    // The store answers with the reason when it refuses; null or empty text means the amount was
    // accepted.
    if (!refusal.is_null() && !text_of(refusal).empty()) {
        ctx_.dialogs().warning(WARN_TITLE, text_of(refusal));
        return;
    }
    after_change_();
}

void PaymentCorrections::remove() {
    const std::string iid = chosen();
    StoreInterface* store = ctx_.shop_store();
    if (iid.empty() || !store) return;
    // Read before anything is deleted, because the question and the audit entry both need the date
    // and amount the row showed.
    const Texts shown = cells(iid);
    const std::string date = cell(shown, DATE), amount = cell(shown, AMOUNT);
    if (!ctx_.dialogs().ask_yes_no(
            "Ödənişi sil",
            date + " tarixli " + amount + " ödəniş silinsin?\n\nFirmaya borc o qədər artacaq."))
        return;
    // Such a row stands for the receipt's paid amount, so deleting it means setting that amount to
    // 0; the receipt itself stays.
    if (is_receipt_iid(iid)) {
        set_paid(receipt_id_of(iid), 0);
        return;
    }
    const Record refusal = store->delete_payment(iid);
    if (!refusal.is_null() && !text_of(refusal).empty()) {
        ctx_.dialogs().warning(WARN_TITLE, text_of(refusal));
        return;
    }
    // Written only once the deletion has succeeded, and before the refresh.
    store->audit("Firma ödənişi silindi",
                 text_of(member(sup_, "name")) + ": " + amount + " (" + date + ")");
    after_change_();
}

}  // namespace varokan::app
