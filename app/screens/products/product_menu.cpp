// The product table's right-click menu: one for a category folder row, one for product
// rows; each entry starts an action on the clicked folder or on the selection.
#include <algorithm>
#include <exception>
#include <unordered_set>

#include "app/kits/folder_rows.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// Walks the whole list and returns a copy, which stays valid after the list is released. An
// unknown id gives a null record, so callers test is_object() before they offer an entry.
Record product_by_id(StoreInterface& store, const std::string& id) {
    const ProductList list = store.products();
    for (const Record& p : *list)
        if (text_of(member(p, "id")) == id) return p;
    return nullptr;
}

}  // namespace

// The checks here also serve product_menu, which dereferences the store without testing it again.
// A click where there is no row ends before the old entries are cleared, and no menu opens.
void ProductsScreen::_products_menu(int y, int x_root, int y_root) {
    if (!table_alive() || !ctx_.shop_store()) return;
    const std::string iid = pr_tree->identify("row", 0, y);
    if (iid.empty()) return;
    menu_entries.clear();
    if (is_folder_row(iid))
        folder_menu(iid);
    else
        product_menu(iid);
    post_menu(x_root, y_root);
}

void ProductsScreen::folder_menu(const std::string& iid) {
    // The clicked folder becomes the sole selection, so the highlighted row is the one the entries
    // act on. They capture its name by value and do not depend on later selection changes.
    pr_tree->select_only(iid);
    const std::string name = folder_of_row(iid);
    const ProductWindows& w = windows();
    menu_entries.emplace_back(_pr_open.count(name) ? "📂  Bağla" : "📂  Aç",
                              while_alive([name](ProductsScreen& s) { s.toggle_folder(name); }));
    // An entry is offered only when its window function is set. The function is copied into the
    // entry, so replacing it later does not affect a menu already built.
    if (w.rename_category)
        menu_entries.emplace_back("✎  Adını dəyiş…    F2", [fn = w.rename_category, name] { fn(name); });
    if (ctx_._is_admin() && w.category_rule)
        menu_entries.emplace_back("％  Endirim və bonus…", [fn = w.category_rule, name] { fn(name); });
}

void ProductsScreen::product_menu(const std::string& iid) {
    Texts selected = pr_tree->selection();
    // A right click inside the selection keeps it; one outside replaces it. With rows a and b
    // selected, a click on c leaves only c, so n is 1 and the labels carry no count; a click on b
    // keeps both, and the suffix is " (2 mal)".
    if (std::find(selected.begin(), selected.end(), iid) == selected.end()) {
        pr_tree->call("selection", {"set", Texts{iid}});
        selected = {iid};
    }
    pr_tree->call("focus", {iid});
    const size_t n = selected.size();
    const std::string suffix = n > 1 ? " (" + std::to_string(n) + " mal)" : "";
    const bool admin = ctx_._is_admin();
    const ProductWindows& w = windows();
    const auto add = [this](std::string label, ui::Callback fn) {
        menu_entries.emplace_back(std::move(label), std::move(fn));
    };
    const auto run = [](const std::function<void()>& fn) { return [fn] { fn(); }; };
    if (w.label_dialog)
        add("🏷  Etiket çap et" + suffix + "    Ctrl+P",
            while_alive([](ProductsScreen& s) { s._products_label_selected(); }));
    if (w.set_category) add("📂  Kateqoriyaya köçür…" + suffix, run(w.set_category));
    if (w.set_supplier) add("🏢  Firmaya aid et…" + suffix, run(w.set_supplier));
    if (admin && w.archive_selected) add("🗄  Arxivə köçür" + suffix, run(w.archive_selected));
    // Unlike its neighbours this entry tests no window function, because the screen's own method
    // does the work.
    if (admin)
        add("🗑  Sil (hərəkəti olmayan)" + suffix,
            while_alive([](ProductsScreen& s) { s._products_delete_unused(); }));
    // The selection is read when the entry is chosen, not when the menu is built. Selected ids
    // that match no product drop out, and if none is left the bonus window does not open. The
    // refresh passed to that window is wrapped again, since it may be called after the screen is
    // gone.
    if (admin && w.seller_bonus)
        add("🧑\u200d💼  Satıcı bonusu…" + suffix, while_alive([](ProductsScreen& s) {
                const Texts sel = s.pr_tree->selection();
                const std::unordered_set<std::string> ids(sel.begin(), sel.end());
                Records chosen;
                for (const Record& p : *s.ctx_.shop_store()->products())
                    if (ids.count(text_of(member(p, "id")))) chosen.push_back(p);
                if (chosen.empty()) return;
                product_windows().seller_bonus(chosen, s.while_alive([](ProductsScreen& again) {
                    again._products_refresh();
                }));
            }));
    if (w.product_form)
        add("✎  Düzəlt    Enter", while_alive([](ProductsScreen& s) { s._products_edit_selected(); }));
    StoreInterface& store = *ctx_.shop_store();
    // The product is looked up while the menu is built, and the entry keeps that copy. The switch
    // function is tested for presence before it is called, since calling an empty std::function
    // throws.
    if (n == 1 && w.branch_stock && w.branch_on && w.branch_on())
        if (const Record p = product_by_id(store, iid); p.is_object())
            add("🏪  Filiallarda stok", [fn = w.branch_stock, p] { fn(p); });
    // A new reservation needs the product record, while the panel takes no argument and is offered
    // even when the lookup finds nothing. Both still require a single selected row.
    if (n == 1 && w.reservations_on && w.reservations_on()) {
        if (const Record p = product_by_id(store, iid); p.is_object() && w.reserve_new)
            add("📌  Bron et…", [fn = w.reserve_new, p] { fn(p); });
        if (w.reserve_panel) add("📌  Bronlar", run(w.reserve_panel));
    }
    // An entry without label or action sets selecting all apart from the actions on the current
    // selection.
    add("", {});
    add("☑  Hamısını seç    Ctrl+A", while_alive([](ProductsScreen& s) { s.select_visible(); }));
}

void ProductsScreen::post_menu(int x_root, int y_root) {
    // The entries go over as a getter returning a reference to the member, so the menu code reads
    // the list as it stands when it asks.
    post_row_menu(*pr_tree, ctx_.tables(), row_menu_,
                  [this]() -> const RowMenuEntries& { return menu_entries; }, x_root, y_root);
}

}  // namespace varokan::app
