/*
 * Reads the expiry list once, before any window exists, and shows it as two stacked sections made
 * by one loop: index 0 for goods not yet past, index 1 for expired ones. The static opener reads,
 * creates the object and calls build, which has held_ open the window and then fills it. The
 * texts, rows and columns come from the expiry row functions, so this code decides only layout and
 * events. A double click goes from the table's focused row to the product card through open_it.
 */
#include "app/screens/inventory/expiry_split_window.h"

#include <exception>
#include <string>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/inventory/expiry_rows.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/products/product_windows.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int GRAB_MS = 100;

}  // namespace

std::shared_ptr<ExpirySplitWindow> ExpirySplitWindow::_expiry_split_window(AppContext& ctx, int days) {
    StoreInterface* store = ctx.shop_store();
    // Without a store the answer is null with no message; only a failed read is reported in a box.
    if (!store) return nullptr;
    Records items;
    try {
        items = store->expiring_products(days);
    } catch (const std::exception& e) {
        ctx.dialogs().error(TITLE, std::string("Son tarixləri oxumaq alınmadı:\n") + e.what());
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it. The shared pointer has to own
    // the object before build runs, because build calls shared_from_this.
    std::shared_ptr<ExpirySplitWindow> w(new ExpirySplitWindow(ctx));
    last_ = w;
    w->build(days, items);
    return w;
}

void ExpirySplitWindow::build(int days, const Records& items) {
    Look& look = ctx_.look();
    // The callback clears the pointers to the window and to both tables, so that a holder of this
    // object can tell from a null `win` that there is no window.
    win = held_.open(ctx_, TITLE, shared_from_this(), [this] {
        win = nullptr;
        tables[0] = tables[1] = nullptr;
    });
    win->geometry("940x660");
    win->columnconfigure(0, Record{{"weight", 1}});
    const auto [soon, past] = expiry_split(items);
    // Points at the two local lists, which is enough because the tables are filled before build
    // returns.
    const Records* sections[2] = {&soon, &past};
    const std::string texts[2] = {expiry_soon_heading(days, soon.size()), expiry_past_heading(past.size())};
    const std::string colors[2] = {COLOR_AMBER, COLOR_RED};
    for (int i = 0; i < 2; ++i) {
        // Section i has its heading in grid row 2i and its table in row 2i + 1, so the sections
        // take rows 0 to 3 and the foot row 4. Only the table rows have weight, so they share the
        // spare height equally.
        win->rowconfigure(2 * i + 1, Record{{"weight", 1}});
        headings[i] = win->make<ui::Label>(Record{{"text", texts[i]},
                                                  {"anchor", "w"},
                                                  {"font", font_spec(15, true)},
                                                  {"text_color", colors[i]}});
        headings[i]->grid(Record{{"row", 2 * i},
                                 {"column", 0},
                                 {"sticky", "ew"},
                                 {"padx", 18},
                                 {"pady", Record::array({i == 0 ? 14 : 8, 4})}});
        auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
        card->grid(Record{{"row", 2 * i + 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", 18}});
        auto [frame, tree] = ctx_.tables()._fast_table(card, expiry_split_columns(), "browse");
        tables[i] = tree;
        frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
        TableKit::_tree_fill(*tree, expiry_split_rows(*sections[i]));
        // Takes this pass's own `tree`, so each table opens the row focused in itself and not in
        // the other one.
        tree->bind("<Double-1>", [this, tree](const ui::Event&) {
            open_it(tree);
            return ui::Flow::Go;
        });
    }
    auto* foot = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    foot->grid(Record{{"row", 4}, {"column", 0}, {"sticky", "ew"}, {"padx", 18}, {"pady", 12}});
    foot->make<ui::Label>(Record{{"text", "Sətrə iki dəfə klik — malı açır. Yaxınlaşanı endirimə qoyun, keçmişi "
                                          "silinmə aktı ilə silin."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    grab_later(win, GRAB_MS);
}

void ExpirySplitWindow::close() { held_.close(); }

void ExpirySplitWindow::open_it(ListTable* tree) {
    // The row id is the product's id as expiry_split_rows set it, so no look-up is needed.
    const std::string pid = tree->focus_item();
    const auto& form = product_windows().product_form;
    // Nothing happens without a focused row, on the "✓ Yoxdur" placeholder, or when no product
    // card has been installed.
    if (pid.empty() || pid == "_none" || !form) return;
    try {
        // No save callback is given, so the tables keep what was read at opening even after the
        // product is changed in its card.
        form(pid, nullptr);
    } catch (const std::exception& e) {
        // A product card that cannot open says why rather than doing nothing.
        ctx_.dialogs().error(TITLE, std::string("Malı açmaq alınmadı:\n") + e.what());
    }
}

}  // namespace varokan::app
