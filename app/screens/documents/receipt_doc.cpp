// The receipt document's text and window.
#include "app/screens/documents/receipt_doc.h"

#include <vector>

#include "app/a4/a4_documents.h"
#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/receiving/receipt_editing.h"
#include "app/screens/stock_doc_view/doc_text_window.h"
#include "app/screens/stock_doc_view/stock_doc_text.h"
#include "app/screens/suppliers/payment_rows.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

const char* const DOC_TITLE = "Qaimə";

// An edit marks the receipt it replaces by ending "cancelled_by" with this suffix. The length test
// comes first because the subtraction is unsigned and would wrap for a shorter text; an empty
// field therefore gives false.
bool replaced_by_edit(const Record& rec) {
    const std::string by = field(rec, "cancelled_by");
    const std::string mark = "(düzəliş)";
    return by.size() >= mark.size() && by.compare(by.size() - mark.size(), mark.size(), mark) == 0;
}

// Used both as the print job's name and as the file name without its ending: invoice number 125
// gives "qaime_125", and a receipt without a number falls back to its id.
std::string doc_name(const Record& rec) {
    const std::string no = field(rec, "invoice_no");
    return "qaime_" + (no.empty() ? field(rec, "id") : no);
}

std::vector<DocTextWindow::Action> receipt_actions(AppContext& ctx, DocTextWindow* win,
                                                   const Record& rec) {
    // The text is made once and copied into the print and save actions, as is the record. They run
    // long after this function has returned, so they must not refer to its locals.
    const std::string text = _receipt_doc_text(rec);
    const ui::Callback on_paper = [&ctx, win, text, rec] { ctx.desk()._print_text(text, doc_name(rec), win); };
    const ui::Callback on_a4 = [&ctx, rec] { _a4_receipt_doc(ctx, rec); };
    std::vector<DocTextWindow::Action> actions = a4_print_actions(ctx, on_paper, on_a4);
    actions.insert(actions.end(), {
        {"💾 TXT", "",
         [&ctx, win, text, rec] {
             ctx.tables()._save_text_file(text, doc_name(rec) + ".txt", win);
         }},
    });
    // Everyone may print and save; the buttons added below change stock documents and are for
    // administrators. A receipt in force gets the edit button, a cancelled one the restore button,
    // and one replaced by an edit gets neither.
    if (!ctx._is_admin()) return actions;
    const std::string rid = field(rec, "id");
    if (field(rec, "status") == "completed") {
        actions.push_back({"✎  Düzəlt", COLOR_AMBER, [&ctx, win, rid] {
                               win->close();
                               ReceiptEditOpener(ctx)._recv_edit_open(rid);
                           }});
    } else if (!replaced_by_edit(rec)) {
        actions.push_back({"↺  Yenidən aktiv et", COLOR_BLUE, [&ctx, win, rid] {
                               // The store answers with null on success and with the reason
                               // otherwise. On a refusal the window stays open and the journal is
                               // not refreshed.
                               const Record refusal = ctx.shop_store()->restore_receipt(
                                   rid, field(ctx.signed_in_user(), "full_name"));
                               if (!refusal.is_null()) {
                                   ctx.dialogs().warning(DOC_TITLE, text_of(refusal));
                                   return;
                               }
                               win->close();
                               _docs_refresh(ctx);
                           }});
    }
    return actions;
}

}  // namespace

// Builds the text from the stored figures and adds nothing up itself: line totals, total and paid
// are printed as the record holds them. The helpers lay each line out to STOCK_DOC_COLS, the same
// width as the rule.
std::string _receipt_doc_text(const Record& rec) {
    const std::string rule(STOCK_DOC_COLS, '-');
    std::string text = doc_centred("QAİMƏ (MAL QƏBULU)");
    const std::string no = field(rec, "invoice_no");
    if (!no.empty()) text += doc_centred("№ " + no);
    text += "\n";
    text += doc_head_line("Tarix:", _dt(member(rec, "created_at")));
    text += doc_head_line("Firma:", field(rec, "supplier"));
    text += doc_head_line("İşçi:", field(rec, "user"));
    text += doc_status_line(rec);
    text += doc_head_line("Qeyd:", field(rec, "note"));
    text += rule + "\n" + doc_spread("Mal: say × maya", "Cəm") + rule + "\n";
    const Record& items = member(rec, "items");
    // A record without an array of items still gives a full document, with no goods lines and a
    // line count of 0.
    if (items.is_array())
        for (const Record& line : items) {
            // The name has a line of its own and is cut to the width, so a long one cannot push
            // the figures below out of their columns.
            text += cut_chars(field(line, "name"), STOCK_DOC_COLS) + "\n";
            text += doc_spread(
                "  " + fmt_qty(member(line, "quantity")) + " × " + fmt_cost(member(line, "cost")),
                fmt_money(member(line, "total")));
        }
    text += rule + "\n";
    text += doc_spread("CƏMİ:", fmt_money(member(rec, "total")));
    text += doc_spread("Ödənilib:", fmt_money(member(rec, "paid")));
    text += "Sətir sayı: " + std::to_string(items.is_array() ? items.size() : 0) + "\n";
    return text;
}

DocTextWindow* _show_receipt_doc(AppContext& ctx, const Record& rec) {
    ui::Widget* content = ctx.content_parent();
    if (!content || !rec.is_object()) return nullptr;
    auto* win = content->window()->make<DocTextWindow>(ctx.look(), DOC_TITLE, 520, 640);
    win->set_text(_receipt_doc_text(rec));
    // The actions come after the window exists because they keep its address, to close it and to
    // serve as parent for printing and saving.
    win->set_actions(receipt_actions(ctx, win, rec));
    return win;
}

}  // namespace varokan::app
