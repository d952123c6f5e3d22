#include "app/screens/product_groups/archive_selection.h"

#include <exception>
#include <string>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/screens/product_groups/archive_texts.h"
#include "app/screens/products/products_screen.h"
#include "store/store_interface.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr const char* TITLE = "Arxiv";

}  // namespace

void _products_archive(AppContext& ctx, const ShownProducts& shown) {
    ProductsScreen* screen = shown();
    StoreInterface* store = ctx.shop_store();
    if (!screen || !store || !ctx._is_admin()) return;
    const Records chosen = screen->_products_selected();
    if (chosen.empty()) {
        ctx.dialogs().info(TITLE, "Cədvəldə malları seçin (Ctrl / Shift, Ctrl+A).");
        return;
    }
    if (!ctx.dialogs().ask_yes_no(TITLE, archive_question(chosen))) return;
    Record ids = Record::array();
    for (const Record& p : chosen) ids.push_back(text_of(member(p, "id")));
    int64_t archived = 0;
    try {
        archived = store->archive_products(ids);
    } catch (const std::exception& e) {
        ctx.dialogs().error(TITLE, e.what());
        return;
    }
    ctx._navigate("products");
    ProductsScreen* again = shown();
    if (!again || !again->pr_info || !ui::window_exists(again->pr_info->path())) return;
    again->pr_info->configure(Record{{"text", archive_done_line(archived)}, {"text_color", COLOR_EMERALD}});
}

}  // namespace varokan::app
