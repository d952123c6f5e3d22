// Opening a stored stock document: the window's viewer when it has one, else a message
// window with the document as plain text.
#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/till_port.h"
#include "store/editions.h"
#include "store/stock_docs.h"
#include "store/store_interface.h"

namespace varokan::app {

std::string _stock_doc_text(const Record& doc) {
    const std::string kind = text_of(member(doc, "kind"));
    // The timestamp is cut to 16 characters, so 2024-05-01 13:45:10 would show as 2024-05-01
    // 13:45. A shorter or empty text is kept whole.
    std::string t = stock_doc_title(kind) + " № " + text_of(member(doc, "doc_no")) + "\n" +
                    text_of(member(doc, "created_at")).substr(0, 16) + "\n";
    if (const std::string party = text_of(member(doc, "supplier")); !party.empty())
        t += party + "\n";
    if (const std::string note = text_of(member(doc, "note")); !note.empty())
        t += "Qeyd: " + note + "\n";
    t += "\n";
    int n = 0;
    for (const Record& it : member(doc, "items")) {
        t += std::to_string(++n) + ". " + text_of(member(it, "name")) + "  ";
        // A stocktake sets stock to a figure, so its items show old and new stock; other kinds
        // show quantity times cost.
        if (kind == "inventory")
            t += fmt_qty(member(it, "old_stock")) + " → " + fmt_qty(member(it, "new_stock"));
        else
            t += fmt_qty(member(it, "quantity")) + " × " + fmt_cost(member(it, "cost"));
        t += "  = " + fmt_money(number_of(member(it, "total"))) + "\n";
    }
    t += "\nCəmi: " + fmt_money(number_of(member(doc, "total")));
    // Any status other than "completed", a missing one included, adds the cancelled mark.
    if (text_of(member(doc, "status")) != "completed") t += "\nLƏĞV EDİLİB";
    return t;
}

void sd_show_doc(AppContext& ctx, const std::string& did, std::function<void()> on_change) {
    SdState& st = ctx.till().stock_state().sd;
    // The installed viewer takes over entirely and receives `on_change`. The plain text window
    // below offers no way to alter the document, so the callback is not used there.
    if (st.show_stock_doc) {
        st.show_stock_doc(did, std::move(on_change));
        return;
    }
    StoreInterface* store = ctx.shop_store();
    const Record doc = store ? store->get_stock_doc(did) : Record();
    // A document that cannot be found ends the call without a message.
    if (!doc.is_object() || doc.empty()) return;
    ctx.dialogs().info("Anbar sənədi", _stock_doc_text(doc));
}

}  // namespace varokan::app
