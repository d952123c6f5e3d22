// What the stock screen does with its chosen rows: the row menu, editing, labels, the
// category move and the guarded delete.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/search_menu.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/product_groups/category_move_dialog.h"
#include "app/screens/product_groups/category_move_screens.h"
#include "app/screens/products/product_windows.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

std::string quoted(const Record& p) { return "\"" + text_of(member(p, "name")) + "\""; }

// The question before a delete, with the stock that would be lost in front of it.
std::string delete_question(const Record& p) {
    std::string text;
    const double stock = number_of(member(p, "stock"));
    // The tolerance keeps a rounding rest from raising the warning: 0.1 + 0.2 - 0.3 leaves about
    // 0.00000000000000006 and counts as no stock. The absolute value makes a stock below zero warn
    // as well.
    if (std::fabs(stock) > 1e-9)
        text = quoted(p) + " stokunda hələ " + fmt_qty(stock) + " " + text_of(member(p, "unit")) +
               " var.\nSilinsə, bu qalıq anbar uçotundan itəcək.\n\n";
    return text + quoted(p) + " məhsulunu silmək istədiyinizə əminsiniz?";
}

}  // namespace

// Looks the table's selected row ids up among the store's products as they are now. The result
// keeps the order of the selection and can be shorter than it, since an id the store no longer
// lists is passed over; callers test the result and not the selection.
Records InventoryScreen::_inv_selected() const {
    Records out;
    if (!table_alive() || !ctx_.shop_store()) return out;
    // The map below holds pointers into this list, so `products` has to stay in scope as long as
    // the map is used.
    const ProductList products = ctx_.shop_store()->products();
    std::unordered_map<std::string, const Record*> by_id;
    // emplace keeps the first product if an id occurs twice.
    for (const Record& p : *products) by_id.emplace(text_of(member(p, "id")), &p);
    for (const std::string& iid : inv_tree->selection())
        if (const auto found = by_id.find(iid); found != by_id.end()) out.push_back(*found->second);
    return out;
}

void InventoryScreen::_inv_menu(int y, int x_root, int y_root) {
    if (!table_alive()) return;
    // The row is found by the height within the table, while x_root and y_root only place the menu
    // on the screen.
    const std::string iid = inv_tree->identify("row", 0, y);
    if (iid.empty()) return;
    Texts selected = inv_tree->selection();
    // A right click inside the selection keeps it, so the menu acts on all of it; a click outside
    // replaces it with the one row. With A, B and C selected, a click on B offers the move for 3
    // goods and a click on D for D alone.
    if (std::find(selected.begin(), selected.end(), iid) == selected.end()) {
        inv_tree->call("selection", {"set", Texts{iid}});
        // Kept in step with the table, since the count in the menu text is taken from this copy.
        selected = {iid};
    }
    inv_tree->call("focus", {iid});
    const size_t k = selected.size();
    // The entries are a member because the function given to post_row_menu returns a reference to
    // them; a local list would be gone once this method ends. Clearing first keeps the entries of
    // the last click out.
    menu_entries.clear();
    menu_entries.emplace_back("📂  Kateqoriyaya köçür…" + (k > 1 ? "  (" + std::to_string(k) + " mal)" : ""),
                              while_alive([](InventoryScreen& s) { s._inv_set_category(); }));
    // The product card and the label window are optional, and an entry appears only when its
    // function is set.
    if (product_windows().product_form)
        menu_entries.emplace_back("✏️  Düzəlt", while_alive([](InventoryScreen& s) { s._inv_edit_selected(); }));
    if (product_windows().label_dialog)
        menu_entries.emplace_back("🏷  Etiket", while_alive([](InventoryScreen& s) { s._inv_label_selected(); }));
    menu_entries.emplace_back("", nullptr);
    menu_entries.emplace_back("☑  Hamısını seç (Ctrl+A)", while_alive([](InventoryScreen& s) { s.select_all(); }));
    post_row_menu(*inv_tree, ctx_.tables(), row_menu_,
                  [this]() -> const RowMenuEntries& { return menu_entries; }, x_root, y_root);
}

void InventoryScreen::_try_add_product() {
    const auto& form = product_windows().product_form;
    // Without a callback the card builds the stock screen anew after a save, figures too.
    if (form) form("", nullptr);
}

void InventoryScreen::_inv_edit_selected() {
    const Records sel = _inv_selected();
    if (sel.empty()) {
        ctx_.dialogs().info("Məhsul", "Cədvəldə malı seçin (və ya iki dəfə basın).");
        return;
    }
    // The save callback given to the card holds the shared self_ and not `this`: the card may be
    // saved after the screen is gone, and then the cell is null and nothing is refreshed.
    const auto& form = product_windows().product_form;
    if (!form) return;
    // Only the first chosen product is edited; its save refills the table, not the figures.
    form(text_of(member(sel.front(), "id")), [self = self_](const std::string&) {
        if (*self) (*self)->_refresh_inventory_table();
    });
}

void InventoryScreen::_inv_label_selected() {
    const Records sel = _inv_selected();
    if (sel.empty()) {
        ctx_.dialogs().info("Etiket", "Cədvəldə malı seçin — Ctrl / Shift ilə bir neçəsini.");
        return;
    }
    const auto& labels = product_windows().label_dialog;
    if (!labels) return;
    Records items;
    // Each product asks for one label whatever its stock is.
    for (const Record& p : sel) items.push_back(Record{{"product", p}, {"qty", 1}});
    labels(items);
}

void InventoryScreen::_inv_delete_selected() {
    const Records sel = _inv_selected();
    // An empty selection and a selection of several get the same message, so one call never
    // deletes more than one product.
    if (sel.size() != 1) {
        ctx_.dialogs().info("Məhsul", "Silmək üçün bir mal seçin.");
        return;
    }
    _confirm_delete(text_of(member(sel.front(), "id")));
}

// Goes through the refusals first and asks last: the editing right, the administrator, whether the
// product still exists, whether it has movements. The question therefore appears only when none of
// them stands in the way, and nothing is deleted before a yes. It takes an id and reads the
// product anew, so the name and the stock in the question are the store's present ones.
void InventoryScreen::_confirm_delete(const std::string& pid) {
    if (!ctx_._perm("product_edit")) {
        ctx_.dialogs().info("Məhsul", "Məhsulu silməyə hüququnuz yoxdur (Admin icazə verə bilər).");
        return;
    }
    // The store deletes goods for administrators only: a holder of the editing right is
    // told so rather than refused by the store after the question.
    if (!ctx_._is_admin()) {
        ctx_.dialogs().info("Məhsul", DataStore::DELETE_UNUSED_REFUSED);
        return;
    }
    StoreInterface& store = *ctx_.shop_store();
    const ProductList products = store.products();
    const auto found = std::find_if(products->begin(), products->end(),
                                    [&](const Record& p) { return text_of(member(p, "id")) == pid; });
    // A product that has gone from the list meanwhile ends the matter without a message.
    if (found == products->end()) return;
    const Record p = *found;
    // Goods with movements are kept, and the message leads to the archive as the way to hide them.
    if (store.product_has_moves(pid)) {
        ctx_.dialogs().info("Məhsul", quoted(p) + " malının hərəkəti var (satış / qəbul / sənəd) — silinmir.\n" +
                                          "Gizlətmək üçün Məhsullar → sağ klik → «Arxivə köçür».");
        return;
    }
    if (!ctx_.dialogs().ask_yes_no("Təsdiq", delete_question(p))) return;
    store.delete_unused_products(Record::array({pid}));
    // The question was open in between, so the view is tested again. If the stock table is still
    // there, only its rows are refilled; otherwise the stock screen is opened, whichever view is
    // shown.
    if (ctx_.view_now() == "inventory" && table_alive())
        _refresh_inventory_table();
    else
        ctx_._navigate("inventory");
}

void InventoryScreen::_inv_set_category() {
    if (!ctx_.shop_store()) return;
    // Collects what has to be done to this screen after a move as separate callbacks. Each one
    // tests self_ when it runs, because the dialog can finish after the screen was destroyed.
    MovedScreen moved;
    // The values are read from the store again, so the filter menu can offer a category that came
    // with the move.
    moved.reload_filter = while_alive([](InventoryScreen& s) {
        if (s.inv_cat_menu && ui::window_exists(s.inv_cat_menu->path()))
            s.inv_cat_menu->configure(Record{{"values", s._inv_cat_values()}});
    });
    moved.refill = while_alive([](InventoryScreen& s) { s._refresh_inventory_table(); });
    // Returns a label, which while_alive cannot do as it makes callbacks without a result, so the
    // test for a living screen is written out here.
    moved.info = [self = self_]() -> ui::Label* { return *self ? (*self)->inv_info : nullptr; };
    // Puts back both the muted colour and the usual line of row and selection counts.
    moved.restore_info = while_alive([](InventoryScreen& s) {
        if (s.inv_info && ui::window_exists(s.inv_info->path()))
            s.inv_info->configure(Record{{"text_color", s.ctx_.look()._muted()}});
        s._inv_sel_info();
    });
    // The completion callback takes the context and its own copy of `moved` in place of `this`, so
    // it does not need the screen to exist.
    AppContext& ctx = ctx_;
    CategoryMoveDialog::_cat_move_dialog(ctx, _inv_selected(), [&ctx, moved](int64_t n, const std::string& cat) {
        finish_move(ctx, moved, category_moved_text(n, cat));
    });
}

}  // namespace varokan::app
