// Opening, editing and deleting the journal's documents.
#include "app/screens/documents/documents_actions.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/documents/receipt_doc.h"
#include "app/screens/expenses/expense_form.h"
#include "app/screens/receipt/receipt_window.h"
#include "app/screens/receiving/receipt_editing.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "app/screens/suppliers/payment_edit_dialog.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "app/screens/whmove/whmove_editing.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::app {
namespace {

const char* const TITLE = "Sənəd";

bool is_editor_kind(const std::string& kind) {
    return kind == "supplier_return" || kind == "writeoff" || kind == "inventory";
}

bool is_move(const std::string& kind) { return kind == "wh_out" || kind == "wh_in"; }

// An administrator, or for a receipt a user with the right to edit receipts.
bool may_change(AppContext& ctx, const Record& row) {
    return ctx._is_admin() || (field(row, "ref") == "receipt" && ctx._perm("recv_edit"));
}

void refresh_journal(AppContext& ctx) { _docs_refresh(ctx); }

std::string supplier_id_named(StoreInterface& store, const std::string& name) {
    for (const Record& s : store.list_suppliers())
        if (field(s, "name") == name) return field(s, "id");
    return "";
}

std::string delete_warning(const std::string& ref) {
    if (ref == "receipt")
        return "Qaimə silinəcək, mallar stokdan geri çıxarılacaq və maya dəyəri qaimədən əvvəlki "
               "hala "
               "qayıdacaq.";
    if (ref == "payment") return "Ödəniş silinəcək, firmanın borcu yenidən hesablanacaq.";
    if (ref == "expense") return "Xərc qeydi silinəcək.";
    return "Çek silinəcək (satış çekində mallar stoka qayıdır). «Hərəkət jurnalı»nda görünəcək.";
}

// The store's deletion of the document: null when done, else the refusal.
Record delete_in_store(StoreInterface& store, const std::string& ref, const std::string& id) {
    if (ref == "receipt") return store.delete_receipt(id);
    if (ref == "payment") return store.delete_payment(id);
    if (ref == "expense") return store.delete_expense(id);
    const std::optional<std::string> refusal = store.admin_delete_sale(id);
    return refusal ? Record(*refusal) : Record();
}

void edit_stock_doc(AppContext& ctx, const Record& row) {
    const Record doc = ctx.shop_store()->get_stock_doc(field(row, "id"));
    if (doc.is_null() || field(doc, "status") != "completed") {
        ctx.dialogs().info(TITLE, "Bu sənəd ləğv edilib / düzəldilib.");
        return;
    }
    const std::string reason = _doc_noedit_reason(row, doc);
    if (!reason.empty()) {
        ctx.dialogs().info(TITLE, reason);
        return;
    }
    if (StockDocWindow* open = StockDocWindow::open_now()) open->close();
    if (is_move(field(doc, "kind")))
        _whm_edit_open(ctx, doc);
    else
        stock_doc_editor_open()(ctx, field(doc, "id"));
}

}  // namespace

void _open_document(AppContext& ctx, const Record& row) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const std::string ref = field(row, "ref");
    const std::string id = field(row, "id");
    if (ref == "stockdoc") {
        _show_stock_doc(
            ctx, id, [&ctx] { refresh_journal(ctx); }, stock_doc_editor(ctx));
    } else if (ref == "expense") {
        ctx._navigate("expenses");
    } else if (ref == "payment") {
        const std::string sid = supplier_id_named(*store, field(row, "party"));
        // A payment is read in the supplier's reconciliation statement, among the
        // receipts and returns it settles.
        if (!sid.empty()) _supplier_ledger_window(ctx, sid);
    } else if (ref == "receipt") {
        const Record rec = store->get_receipt(id);
        if (!rec.is_null()) _show_receipt_doc(ctx, rec);
    } else if (ref == "sale") {
        const Record sale = store->get_sale(id);
        if (!sale.is_null()) open_receipt_window(ctx, sale);
    }
}

std::string _doc_noedit_reason(const Record& row, const Record& stock_doc) {
    const std::string ref = field(row, "ref");
    if (ref == "sale") return "Satış çeki düzəldilmir — lazım olsa, qaytarma edin.";
    if (ref != "stockdoc") return "";
    const std::string kind = field(stock_doc, "kind");
    if (is_move(kind)) return "";
    if (is_editor_kind(kind))
        return stock_doc_editor_open() ? ""
                                       : "Bu sənədi «Anbar sənədləri» ekranında düzəltmək olur.";
    return "Mağazalar arası köçürmə düzəldilmir — ləğv edib yenisini yazın.";
}

void _doc_edit(AppContext& ctx, const Record& row) {
    if (!ctx.shop_store()) return;
    if (!may_change(ctx, row)) {
        ctx.dialogs().info(TITLE, "Sənədləri yalnız Admin düzəldə bilər.");
        return;
    }
    const std::string ref = field(row, "ref");
    const std::string id = field(row, "id");
    if (ref == "receipt") {
        ReceiptEditOpener(ctx)._recv_edit_open(id);
    } else if (ref == "payment") {
        PaymentEditDialog::_payment_edit_dialog(ctx, id, [&ctx] { refresh_journal(ctx); });
    } else if (ref == "expense") {
        // Read afresh: an expense deleted meanwhile opens nothing.
        const Record expense = ctx.shop_store()->get_expense(id);
        if (expense.is_object()) _expense_form(ctx, false, expense);
    } else if (ref == "stockdoc") {
        edit_stock_doc(ctx, row);
    } else {
        ctx.dialogs().info(TITLE, _doc_noedit_reason(row));
    }
}

void _doc_delete(AppContext& ctx, const Record& row) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    Dialogs& dialogs = ctx.dialogs();
    const std::string ref = field(row, "ref");
    if (!may_change(ctx, row)) {
        dialogs.info(TITLE, "Sənədləri yalnız Admin silə bilər.");
        return;
    }
    if (ref == "sale" && !ctx._is_admin() && !ctx._is_service()) {
        dialogs.info(TITLE, "Satış çekini yalnız Admin silə bilər.");
        return;
    }
    // A stock document is never deleted: cancelling it in its viewer undoes its stock.
    if (ref == "stockdoc") {
        dialogs.info(TITLE, "Anbar sənədi silinmir — onu açıb ləğv edin.");
        return;
    }
    const std::string question = field(row, "kind") + " № " + field(row, "no") + " — " +
                                 fmt_money(member(row, "total")) + "\n\n" + delete_warning(ref) +
                                 "\n\nDavam edilsin?";
    if (!dialogs.ask_yes_no("Sənədi sil", question)) return;
    Record refusal;
    try {
        refusal = delete_in_store(*store, ref, field(row, "id"));
    } catch (const PermissionError& e) {
        refusal = e.what();
    } catch (const ValidationError& e) {
        refusal = e.what();
    }
    if (!refusal.is_null()) {
        dialogs.error("Xəta", text_of(refusal));
        return;
    }
    refresh_journal(ctx);
}

}  // namespace varokan::app
