// The stock screen's layout, its figures, its filling from the three filters and the line
// under the table.
#include "app/screens/inventory/inventory_screen.h"

#include <exception>

#include "app/cash_desk/cash_desk.h"
#include "app/kits/search_menu.h"
#include "app/kits/stat_tiles.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/eligibility/eligibility_list.h"
#include "app/screens/inventory/expiry_split_window.h"
#include "app/screens/inventory/reorder_dialog.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/products/product_import.h"
#include "app/screens/products/product_rows.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "app/shell/screen_memory.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// The pause in milliseconds after the last key before the table is refilled.
constexpr int TYPING_MS = 250;
// Used both for the figure card and for the window it opens, so the two look the same number of
// days ahead. The card's title has "30 gün" written out and must be changed along with it.
constexpr int EXPIRY_CARD_DAYS = 30;

// Made into a set because the filter asks it about products one by one.
UsedIds used_ids(StoreInterface& store) {
    const Texts ids = store.used_product_ids();
    return UsedIds(ids.begin(), ids.end());
}

// The reorder list, or the reason the store could not give it.
void open_reorder_list(AppContext& ctx) {
    try {
        ReorderDialog::_reorder_dialog(ctx);
    } catch (const std::exception& e) {
        ctx.dialogs().error(ReorderDialog::TITLE, std::string("Siyahını oxumaq alınmadı:\n") + e.what());
    }
}

}  // namespace

// Callbacks keep their own share of this cell, so clearing the pointer in it tells each of them
// that the screen is gone.
InventoryScreen::~InventoryScreen() { *self_ = nullptr; }

// Wraps an action for buttons, timers and dialogs that may run after the screen is destroyed. The
// callback shares the cell self_ and looks into it at the moment of the call, so a late one does
// nothing. Capturing `this` directly would leave it with a dangling pointer.
ui::Callback InventoryScreen::while_alive(std::function<void(InventoryScreen&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

// The pointer is null until the table is built, and afterwards the window behind it may have been
// destroyed, so both are tested.
bool InventoryScreen::table_alive() const { return inv_tree && ui::window_exists(inv_tree->path()); }

// Uses the store without a test, so callers check for one first, as show_inventory and
// _inv_set_category do.
Texts InventoryScreen::_inv_cat_values() const { return category_choices(*ctx_.shop_store()); }

// ----- Building -----

void InventoryScreen::show_inventory(ui::Widget* parent) {
    // Without a store there is no stock to show.
    if (!parent || !ctx_.shop_store()) return;
    // Everything kept from an earlier build is dropped first, since the buttons listed belong to
    // the former page.
    buttons.clear();
    menu_entries.clear();
    row_menu_ = RowMenuState{};
    // A job id left from the former search field must not be cancelled through the new one.
    _inv_job.reset();
    // Read once per build, so that the narrow-window fitting later works with the same set of
    // columns as the table was made with.
    wh_ = ctx_._wh_on();
    auto* page = parent->make<ui::Frame>(transparent());
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 24}, {"pady", 24}});
    page->columnconfigure(0, Record{{"weight", 1}});
    build_header(page);
    // Has to come before build_figures, which reads the counts and decides from them whether there
    // is a fifth card.
    figures = count_figures();
    build_figures(page);
    build_filters(page);
    build_table(page);
    // Comes last because it reads the search field and both filter menus and writes to the table
    // and the footer line.
    _refresh_inventory_table();
}

ui::Button* InventoryScreen::head_button(ui::Widget* head, const std::string& text, ui::Callback cmd,
                                         const std::string& color, int width, int font, int gap) {
    Record options{{"text", text},
                   {"height", 44},
                   {"corner_radius", 12},
                   {"fg_color", color},
                   {"font", font_spec(font, true)}};
    // A width of 0 leaves the option out, so the button keeps its own default.
    if (width > 0) options["width"] = width;
    // Only the emerald buttons get a matching hover colour; the others keep the default one.
    if (color == COLOR_EMERALD) options["hover_color"] = COLOR_EMERALD_HOVER;
    auto* b = head->make<ui::Button>(options, std::move(cmd));
    // The gap is on the button's right side, towards the one packed before it.
    b->pack(Record{{"side", "right"}, {"padx", Record::array({0, gap})}});
    buttons.emplace_back(text, b);
    return b;
}

void InventoryScreen::build_header(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* head = page->make<ui::Frame>(transparent());
    head->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 16})}});
    auto* titles = head->make<ui::Frame>(transparent());
    titles->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    titles->make<ui::Label>(Record{{"text", "Anbar İdarəetməsi"},
                                   {"font", font_spec(26, true)},
                                   {"text_color", look._text()},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    titles->make<ui::Label>(Record{{"text", "Məhsulları idarə et, stoku izlə"},
                                   {"font", font_spec(14)},
                                   {"text_color", look._muted()},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({2, 0})}});

    // Packed from the right edge: the first is the rightmost.
    int gap = 0;
    if (product_windows().product_form) {
        head_button(head, "+  Məhsul Əlavə Et", while_alive([](InventoryScreen& s) { s._try_add_product(); }),
                    COLOR_EMERALD, 0, 14, gap);
        gap = 10;
    }
    ui::Widget* owner = head;
    if (ctx_._perm("discount_edit")) {
        head_button(head, "🏷  Endirim siyahısı", [this, owner] { open_promo_list(ctx_, *owner); }, COLOR_AMBER,
                    0, 14, gap);
        gap = 10;
    }
    // Both must hold: an administrator, and a cash desk that reports fiscal mode.
    if (ctx_._is_admin() && ctx_.desk()._fiscal_on()) {
        head_button(head, "📋  ƏDV", [this, owner] { open_vat_list(ctx_, *owner); }, COLOR_TEAL, 90, 13, gap);
        gap = 10;
    }
    head_button(head, "📋  Sifariş", [&ctx = ctx_] { open_reorder_list(ctx); }, COLOR_TEAL, 100, 13, gap);
    gap = 10;
    // The import may end after the user has gone to another view, so the screen is rebuilt only if
    // it is still the one shown. It is built anew and not just refilled, which brings the figures
    // up to date as well.
    const auto rebuild = [&ctx = ctx_] {
        if (ctx.view_now() == "inventory") ctx._navigate("inventory");
    };
    head_button(head, "📥  İdxal", [&ctx = ctx_, rebuild] { products_import(ctx, rebuild); }, COLOR_BLUE, 100,
                13, gap);
    // The gap is fixed here because the order and import buttons are always packed before it.
    head_button(head, "📤  Excel", [&ctx = ctx_] { products_export(ctx); }, COLOR_BLUE, 100, 13, 10);
}

InvFigures InventoryScreen::count_figures() {
    StoreInterface& store = *ctx_.shop_store();
    Records expiring;
    // Only the expiry look-up is caught: on failure `expiring` stays empty and the fifth card is
    // missing. An error while reading the product list itself goes on to the caller.
    try {
        expiring = store.expiring_products(EXPIRY_CARD_DAYS);
    } catch (const std::exception&) {
        // The card is only left out: the rest of the screen still shows the stock.
    }
    return inventory_figures(*store.products(), expiring);
}

void InventoryScreen::build_figures(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* row = page->make<ui::Frame>(transparent());
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 16})}});
    // Has to match the number of cards placed below, or an empty column would take up an equal
    // share of the width. The shared "uniform" name keeps the columns equally wide.
    const int columns = figures.expiring ? 5 : 4;
    for (int c = 0; c < columns; ++c) row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "inv"}});
    // Makes a card's click set the stock filter, so that the table lists the goods the card
    // counted. The value is kept as a bare pointer, which suits constants such as the INV_ ones
    // that live for the whole run.
    const auto filter = [this](const char* v) { return while_alive([v](InventoryScreen& s) { s.set_stock(v); }); };
    _mini_stat(look, row, 0, "📦  Ümumi məhsul", figures.total, "", filter(INV_ALL_STOCK));
    _mini_stat(look, row, 1, "⚠️  Aşağı stok", figures.low, COLOR_AMBER, filter(INV_LOW_STOCK));
    _mini_stat(look, row, 2, "⛔  Tükənmiş", figures.out, COLOR_RED, filter(INV_OUT_OF_STOCK));
    _mini_stat(look, row, 3, "💰  Anbar dəyəri", fmt_money(figures.value));
    if (!figures.expiring) return;
    // Shows two values, the goods still to expire and, under them, the expired ones. A single
    // expired product is enough to turn the card from amber to red.
    _mini_stat(look, row, 4, "⏰  Son tarix (30 gün)",
               Record::array({figures.soon, "vaxtı keçib: " + std::to_string(figures.expired)}),
               figures.expired > 0 ? COLOR_RED : COLOR_AMBER,
               [&ctx = ctx_] { ExpirySplitWindow::_expiry_split_window(ctx, EXPIRY_CARD_DAYS); });
}

void InventoryScreen::build_filters(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* row = page->make<ui::Frame>(transparent());
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 12})}});
    inv_search = row->make<ui::Entry>(Record{{"placeholder_text", "Məhsul, kateqoriya və ya barkod axtar..."},
                                             {"font", font_spec(14)},
                                             {"height", 40},
                                             {"corner_radius", 12},
                                             {"fg_color", look._card()},
                                             {"border_color", look._border()},
                                             {"text_color", look._text()}});
    inv_search->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({0, 10})}});
    // Typing goes through inv_key, which waits for a pause, while the two menus refill the table
    // at once.
    inv_search->bind("<KeyRelease>", [this](const ui::Event&) {
        inv_key();
        return ui::Flow::Go;
    });
    // The chosen value is ignored, because the refill reads all three filters from their variables
    // and the field.
    const auto refill = [this](const std::string&) { _refresh_inventory_table(); };
    // Created before its menu, which is tied to it by name.
    inv_cat_var = std::make_unique<ui::Variable>(PR_ALL_CATEGORIES);
    inv_cat_menu = row->make<SearchMenu>(look, inv_cat_var->name(), _inv_cat_values(), refill, 190, 40,
                                         Record{{"corner_radius", 12}, {"font", font_spec(13)}});
    inv_cat_menu->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
    // A reference into the screen memory, so clearing it below clears the memory itself. The
    // stored value sets the filter for one build only, and the next opening starts with all
    // stocks; an empty text counts as no preset.
    std::optional<std::string>& preset = ctx_.memory().inv_preset;
    inv_stock_var = std::make_unique<ui::Variable>(preset && !preset->empty() ? *preset : INV_ALL_STOCK);
    preset.reset();
    inv_stock_menu = row->make<ui::OptionMenu>(Record{{"values", INV_STOCK_FILTERS()},
                                                      {"variable", inv_stock_var->name()},
                                                      {"width", 200},
                                                      {"height", 40},
                                                      {"corner_radius", 12},
                                                      {"font", font_spec(13)}},
                                               refill);
    inv_stock_menu->pack(Record{{"side", "left"}});
}

void InventoryScreen::build_table(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}});
    // The footer goes in first so that it stays in view however tall the table is.
    build_footer(card);
    // "extended" lets several rows be selected, which the category move and the labels make use
    // of.
    auto [frame, tree] = ctx_.tables()._fast_table(card, inventory_columns(wh_), "extended");
    // Set before bind_table, which attaches its events to this member.
    inv_tree = tree;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({16, 8})}});
    // A window narrower than the columns fits them in, so that the status stays in view.
    ctx_.tables()._tree_fit_when_narrow(*inv_tree, [wh = wh_] { return inventory_columns(wh); });
    bind_table();
}

void InventoryScreen::build_footer(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* foot = card->make<ui::Frame>(transparent());
    foot->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", Record::array({0, 12})}});
    // Starts empty; _inv_sel_info writes the counts once the table has been filled.
    inv_info = foot->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    inv_info->pack(Record{{"side", "left"}});
    // Packs from the right, so the first button made stands outermost: delete, then edit, label
    // and category move, as far as each is present. The button is also added to the same list as
    // those of the header.
    const auto button = [&](const std::string& text, ui::Callback cmd, int width, const std::string& color,
                            const Record& padx) {
        auto* b = foot->make<ui::Button>(Record{{"text", text},
                                                {"width", width},
                                                {"height", 32},
                                                {"corner_radius", 8},
                                                {"fg_color", look._bg()},
                                                {"hover_color", look._border()},
                                                {"text_color", color},
                                                {"font", font_spec(13)}},
                                         std::move(cmd));
        b->pack(Record{{"side", "right"}, {"padx", padx}});
        buttons.emplace_back(text, b);
    };
    if (ctx_._is_admin())
        button("🗑  Sil", while_alive([](InventoryScreen& s) { s._inv_delete_selected(); }), 90, COLOR_RED,
               Record::array({8, 0}));
    if (product_windows().product_form)
        button("✏️  Düzəlt", while_alive([](InventoryScreen& s) { s._inv_edit_selected(); }), 110, look._text(),
               Record::array({8, 0}));
    if (product_windows().label_dialog)
        button("🏷  Etiket", while_alive([](InventoryScreen& s) { s._inv_label_selected(); }), 110, COLOR_BLUE,
               0);
    // Made without a condition, unlike the three before it.
    button("📂  Kateqoriyaya köçür", while_alive([](InventoryScreen& s) { s._inv_set_category(); }), 170,
           COLOR_EMERALD, Record::array({0, 8}));
}

void InventoryScreen::bind_table() {
    using ui::Event;
    using ui::Flow;
    inv_tree->bind("<Double-1>", [this](const Event& e) {
        // A double click on a heading or a column border is not on a cell and must not open the
        // card.
        if (inv_tree->identify("region", e.x, e.y) == "cell") _inv_edit_selected();
        return Flow::Go;
    });
    inv_tree->bind("<Return>", [this](const Event&) {
        _inv_edit_selected();
        return Flow::Go;
    });
    // The key follows the same condition as the delete button, and _confirm_delete tests for the
    // administrator once more.
    if (ctx_._is_admin())
        inv_tree->bind("<Delete>", [this](const Event&) {
            _inv_delete_selected();
            return Flow::Go;
        });
    // With Shift or Caps Lock the key arrives as a capital A, so both forms are bound.
    for (const char* seq : {"<Control-a>", "<Control-A>"})
        inv_tree->bind(seq, [this](const Event&) {
            select_all();
            // Stops here so that no later handler of the same key acts on the table after the
            // selection is made.
            return Flow::Break;
        });
    // Follows selection changes made by mouse and keyboard alike, so the count under the table
    // keeps up with them.
    inv_tree->bind(
        "<<TreeviewSelect>>",
        [this](const Event&) {
            _inv_sel_info();
            return Flow::Go;
        },
        true);
    inv_tree->bind(
        "<Button-3>",
        [this](const Event& e) {
            // Passes the height within the table to find the row and the screen position to place
            // the menu.
            _inv_menu(e.y, e.x_root, e.y_root);
            return Flow::Go;
        },
        true);
}

// ----- Filling -----

void InventoryScreen::inv_key() {
    // Each key cancels the waiting refill and starts a new wait, so a run of keys fills the table
    // once. Keys at 0, 100 and 200 ms lead to one refill at about 450 ms.
    if (!inv_search) return;
    if (_inv_job) inv_search->after_cancel(*_inv_job);
    _inv_job = inv_search->after(TYPING_MS, while_alive([](InventoryScreen& s) { s._refresh_inventory_table(); }));
}

void InventoryScreen::set_stock(const std::string& v) {
    // The variable is null until the filters have been built.
    if (!inv_stock_var) return;
    // Set before the refill, which reads the filter from this variable.
    inv_stock_var->set(v);
    _refresh_inventory_table();
}

void InventoryScreen::_refresh_inventory_table() {
    // Forgets the job id first, so that the next key does not try to cancel a job that has already
    // run.
    _inv_job.reset();
    if (!table_alive() || !ctx_.shop_store()) return;
    StoreInterface& store = *ctx_.shop_store();
    // Filled from the widgets as they stand now. A part not built yet gives a value that lets
    // everything through: empty search, all stocks, no category.
    InvFilters filters;
    filters.search = inv_search ? inv_search->get() : "";
    filters.stock = inv_stock_var ? inv_stock_var->get() : INV_ALL_STOCK;
    filters.category = inv_cat_var ? inv_cat_var->get() : "";
    // The ids are read from the store only for the filter that uses them; for the others an empty
    // set is enough.
    const UsedIds used = inv_filter_needs_used(filters.stock) ? used_ids(store) : UsedIds{};
    const ProductList products = store.products();
    // Fetched apart from the products, so inventory_rows tests whether the two fit. Both stay in
    // locals because the rows are worked out from references into them.
    const ProductFoldList folds = store.product_folds();
    const auto rows = inventory_rows(*products, folds.get(), filters, used, ctx_._wh_on());
    TableKit::_tree_fill(*inv_tree, rows);
    // The refill changes the number of rows, so the line is written again at once.
    _inv_sel_info();
}

void InventoryScreen::_inv_sel_info() {
    if (!table_alive() || !inv_info || !ui::window_exists(inv_info->path())) return;
    // Counts the rows in the table and not the products in the store, so it tells how many passed
    // the filters.
    inv_info->configure(Record{{"text", inv_sel_text(inv_tree->items().size(), inv_tree->selection().size())}});
}

void InventoryScreen::select_all() {
    if (!table_alive()) return;
    // Takes the rows now in the table: with a filter that leaves 12 goods, those 12 are selected
    // and the hidden ones are not.
    inv_tree->call("selection", {"set", inv_tree->items()});
    _inv_sel_info();
}

}  // namespace varokan::app
