// Reopening a confirmed move in the warehouse move screen.
#include "app/screens/whmove/whmove_editing.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/whmove/whmove_lines.h"
#include "app/screens/whmove/whmove_screen.h"
#include "app/shell/screen_memory.h"
#include "store/stock_docs.h"
#include "store/store_interface.h"

namespace varokan::app {
namespace {

const char* const TITLE = "Sənəd";

std::string listed(const Texts& names) {
    std::string out;
    for (size_t i = 0; i < names.size() && i < 8; ++i) out += "• " + names[i] + "\n";
    if (names.size() > 8) out += "… və daha " + std::to_string(names.size() - 8) + "\n";
    return out;
}

}  // namespace

void _whm_edit_open(AppContext& ctx, const Record& doc) {
    Dialogs& dialogs = ctx.dialogs();
    if (!ctx._is_admin()) {
        dialogs.info(TITLE, "Sənədləri yalnız Admin düzəldə bilər.");
        return;
    }
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    ScreenMemory& state = ctx.memory();
    if (state.whm_lines && !state.whm_lines->empty() && !state.whm_editing &&
        !dialogs.ask_yes_no(TITLE,
                            "«" + std::string(WhMoveScreen::TITLE) +
                                "» ekranındakı doldurulmuş sətirlər silinəcək. Davam edilsin?"))
        return;
    const ProductList products = store->products();
    WhmReopened reopened = whm_lines_of(doc, products ? *products : Records{});
    if (!reopened.missing.empty() &&
        !dialogs.ask_yes_no(TITLE,
                            "Bu mallar artıq kataloqda yoxdur:\n" + listed(reopened.missing) +
                                "\nDüzəlişdə onlar köçürmədən çıxacaq və onların köçürməsi geri "
                                "qaytarılacaq. Davam edilsin?"))
        return;
    const std::string kind = text_of(member(doc, "kind"));
    state.whm_editing = Record{{"id", doc["id"]},
                               {"kind", kind},
                               {"title", stock_doc_title(kind)},
                               {"no", text_of(member(doc, "doc_no"))},
                               {"note", text_of(member(doc, "note"))}};
    state.whm_dir = kind == "wh_in" ? "in" : "out";
    state.whm_lines = std::move(reopened.lines);
    if (WhMoveScreen* screen = WhMoveScreen::live(ctx))
        screen->show_whmove();
    else
        ctx._navigate("whmove");
}

}  // namespace varokan::app
