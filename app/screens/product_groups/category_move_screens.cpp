#include "app/screens/product_groups/category_move_screens.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/app_context.h"
#include "app/kits/search_menu.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/screens/product_groups/category_move_dialog.h"
#include "app/screens/product_groups/supplier_assign_dialog.h"
#include "app/screens/products/product_rows.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "store/store_interface.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// The product screen's parts the completion needs, reached only while the screen lives.
MovedScreen product_screen_moved(ProductsScreen& s, std::function<void(ProductsScreen&)> reload) {
    auto found = std::make_shared<ui::Label*>(nullptr);
    ui::Callback probe = s.while_alive([found](ProductsScreen& x) { *found = x.pr_info; });
    MovedScreen m;
    m.reload_filter = s.while_alive(std::move(reload));
    m.refill = s.while_alive([](ProductsScreen& x) { x._products_refresh(); });
    m.info = [found, probe] {
        *found = nullptr;
        probe();
        return *found;
    };
    m.restore_info = s.while_alive([](ProductsScreen& x) { x._products_sel_info(); });
    return m;
}

bool label_alive(ui::Label* label) { return label && ui::window_exists(label->path()); }

// The success line, and the usual line back after MOVE_NOTE_MS. Each move has its own
// timer: a later move does not cancel an earlier one.
void show_moved(AppContext& ctx, const MovedScreen& screen, const std::string& text) {
    try {
        ui::Label* label = screen.info ? screen.info() : nullptr;
        if (!label_alive(label)) return;
        label->configure(Record{{"text", text}, {"text_color", COLOR_EMERALD}});
        ctx.tables().root().after(MOVE_NOTE_MS, [screen] {
            if (label_alive(screen.info()) && screen.restore_info) screen.restore_info();
        });
    } catch (const std::exception&) {
        // The success line is a courtesy; the move is stored either way.
    }
}

}  // namespace

std::string category_moved_text(int64_t n, const std::string& cat) {
    return "✅  " + std::to_string(n) + " mal \"" + cat + "\" kateqoriyasına köçürüldü";
}

std::string supplier_assigned_text(int64_t n, const std::string& name) {
    const std::string tail =
        name.empty() ? ": əllə aid edilən firma silindi" : " \"" + name + "\" firmasına aid edildi";
    return "✅  " + std::to_string(n) + " mal" + tail;
}

void finish_move(AppContext& ctx, const MovedScreen& screen, const std::string& text) {
    try {
        if (screen.reload_filter) screen.reload_filter();
    } catch (const std::exception&) {
        // The filter keeps its old list; the move itself is stored.
    }
    if (screen.refill) screen.refill();
    // Written once the refill's own selection events have run, which put the selection
    // line back and would wipe the success line at once.
    ctx.tables().root().after_idle([&ctx, screen, text] { show_moved(ctx, screen, text); });
}

void _products_set_category(AppContext& ctx, ProductsScreen& screen) {
    const MovedScreen moved = product_screen_moved(screen, [&ctx](ProductsScreen& s) {
        if (!s.pr_cat_menu || !ui::window_exists(s.pr_cat_menu->path())) return;
        s.pr_cat_menu->configure(Record{{"values", category_choices(*ctx.shop_store())}});
    });
    CategoryMoveDialog::_cat_move_dialog(ctx, screen._products_selected(),
                                         [&ctx, moved](int64_t n, const std::string& cat) {
                                             finish_move(ctx, moved, category_moved_text(n, cat));
                                         });
}

void _products_set_supplier(AppContext& ctx, ProductsScreen& screen) {
    const MovedScreen moved = product_screen_moved(screen, [&ctx](ProductsScreen& s) {
        if (!s.pr_sup_menu || !ui::window_exists(s.pr_sup_menu->path())) return;
        const Texts values = supplier_values(ctx.shop_store()->list_suppliers(true, false));
        s.pr_sup_menu->configure(Record{{"values", values}});
    });
    ui::Callback reload_map = screen.while_alive([](ProductsScreen& s) { s.load_suppliers(); });
    SupplierAssignDialog::_firm_move_dialog(ctx, screen._products_selected(),
                                            [&ctx, moved, reload_map](int64_t n, const std::string& name) {
                                                // The map the table shows comes first, unguarded.
                                                reload_map();
                                                finish_move(ctx, moved, supplier_assigned_text(n, name));
                                            });
}

void install_product_moves(AppContext& ctx, std::function<ProductsScreen*()> shown) {
    ProductWindows& w = product_windows();
    w.set_category = [&ctx, shown] {
        if (ProductsScreen* s = shown()) _products_set_category(ctx, *s);
    };
    w.set_supplier = [&ctx, shown] {
        if (ProductsScreen* s = shown()) _products_set_supplier(ctx, *s);
    };
}

}  // namespace varokan::app
