// The product actions: a new product, editing the selected one, labels for the selected
// goods, and deleting the selected goods that no document refers to.
#include <exception>
#include <unordered_map>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/folder_rows.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "store/store_interface.h"

namespace varokan::app {

void ProductsScreen::_products_new() {
    const ProductWindows& w = windows();
    if (!w.product_form) return;
    // A new product changes what the toolbar counts: the whole screen is built again.
    w.product_form("", [self = self_](const std::string&) {
        if (!*self) return;
        AppContext& ctx = (*self)->ctx_;
        // Opening the view again makes a new screen; this one ends with it.
        if (ctx.view_now() == "products") ctx._navigate("products");
    });
}

void ProductsScreen::_products_edit_selected() {
    const Texts sel = table_alive() ? pr_tree->selection() : Texts{};
    if (!sel.empty() && is_folder_row(sel.front())) {
        toggle_folder(folder_of_row(sel.front()));
        return;
    }
    if (sel.empty()) {
        ctx_.dialogs().info("Məhsul", "Cədvəldə malı seçin (və ya iki dəfə basın).");
        return;
    }
    const ProductWindows& w = windows();
    if (!w.product_form) return;
    w.product_form(sel.front(), [self = self_](const std::string&) {
        if (*self) (*self)->_products_refresh();
    });
}

ui::Flow ProductsScreen::_products_label_selected() {
    const Records chosen = _products_selected();
    if (chosen.empty()) {
        ctx_.dialogs().info("Etiket", "Cədvəldə malı seçin.");
        return ui::Flow::Break;
    }
    Records items;
    for (const Record& p : chosen) items.push_back(Record{{"product", p}, {"qty", 1}});
    if (const ProductWindows& w = windows(); w.label_dialog) w.label_dialog(items);
    return ui::Flow::Break;
}

void ProductsScreen::_products_delete_unused() {
    Texts ids;
    if (table_alive())
        for (const std::string& iid : pr_tree->selection())
            if (!is_folder_row(iid)) ids.push_back(iid);
    if (ids.empty() || !ctx_._is_admin() || !ctx_.shop_store()) return;
    Dialogs& d = ctx_.dialogs();
    if (!d.ask_yes_no("Malı sil", delete_question(ids.size()))) return;
    Record pids = Record::array();
    for (const std::string& id : ids) pids.push_back(id);
    const auto [deleted, kept] = ctx_.shop_store()->delete_unused_products(pids);
    d.info("Malı sil", delete_report(deleted, kept));
    _products_refresh();
}

}  // namespace varokan::app
