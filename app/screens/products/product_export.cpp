// The product spreadsheet export of the window: the save dialog, the file written from
// this computer's product list on a worker under the busy window, and the outcome.
#include <cerrno>
#include <system_error>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/screens/products/product_sheet.h"
#include "app/screens/products/products_screen.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"

namespace varokan::app {

namespace {

Record export_outcome(const ProductList& list, const std::string& path) {
    try {
        return Record{{"count", write_product_sheet(*list, path)}};
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::permission_denied || e.code() == std::errc::operation_not_permitted)
            return Record{{"denied", true}};
        return Record{{"err", e.what()}};
    } catch (const std::exception& e) {
        return Record{{"err", e.what()}};
    }
}

}  // namespace

void products_export(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    ui::FileDialog dialog;
    dialog.parent = &ctx.tables().root();
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = "Varokan_mallar_" + today_digits() + ".xlsx";
    dialog.filetypes = {{"Excel faylı", {".xlsx"}}};
    const std::string path = ctx.tables().dialogs()._table_save_dialog(dialog);
    if (path.empty()) return;
    // The file is written here from this computer's list, on a LAN client too: a path of
    // this computer means nothing to the server. The list is immutable, so a worker may
    // read it while the window goes on.
    const ProductList list = store->products();
    ctx.kits().dialog_kit()._busy_run(
        "📥  Excel faylı hazırlanır…", [list, path] { return export_outcome(list, path); },
        [&ctx, path](const Record& out) {
            if (out.contains("count")) {
                ctx.dialogs().info("Excel", std::to_string(out["count"].get<int64_t>()) +
                                                " mal ixrac olundu:\n" + path);
            } else if (out.contains("denied")) {
                ctx.dialogs().error("Xəta", "Fayla yazmaq mümkün olmadı. Fayl Excel-də açıqdırsa, bağlayın.");
            } else {
                ctx.dialogs().error("Excel", "Alınmadı: " + text_of(member(out, "err")));
            }
        });
}

void ProductsScreen::_products_export() { products_export(ctx_); }

}  // namespace varokan::app
