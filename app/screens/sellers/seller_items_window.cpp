/*
 * Lists the products that have their own seller bonus and lets the user add, change or delete
 * those rules. fill() joins the store's rules with its products and rebuilds the table; add() and
 * edit() pass products to ask(), which opens the rule dialog and calls fill() again after a save,
 * while remove() writes to the store itself. The object holds itself through self_ until its
 * window is destroyed, and win and tree are null from then on. Callbacks that can run later
 * therefore hold a weak pointer and check that the object is still there.
 */
#include "app/screens/sellers/seller_items_window.h"

#include <algorithm>
#include <map>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/list_picker.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_kit.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/sellers/seller_bonus_rule.h"
#include "store/money.h"
#include "store/product_fields.h"
#include "store/reading_order.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int ITEMS_WIDTH = 820, ITEMS_HEIGHT = 560, ITEMS_GRAB_MS = 120;
const char* const ITEMS_TITLE = "Satıcı bonusu — seçilmiş mallar";

// Cells are matched by position, so this order must agree with the arrays fill() builds: name,
// category, price, bonus.
ColumnDefs list_columns() {
    return {{"n", "Məhsul", 320, "w", true},
            {"c", "Kateqoriya", 150, "w", false},
            {"p", "Satış qiyməti", 110, "e", false},
            {"b", "Satıcı bonusu", 130, "e", false}};
}

// The order must agree with the arrays built in add(): name, barcode, category, price. The key "c"
// is also the one add() names as the group column.
ColumnDefs picker_columns() {
    return {{"n", "Məhsul", 320, "w", true},
            {"b", "Barkod", 130, "w", false},
            {"c", "Kateqoriya", 140, "w", false},
            {"p", "Satış", 90, "e", false}};
}

std::string field_text(const Record& p, const char* key) { return text_of(member(p, key)); }

// Packs each new button to the right of the earlier ones, so the bar shows them in the order of
// the calls.
ui::Button* bar_button(Look& look, ui::Widget* bar, const std::string& text, int width, const std::string& color,
                       ui::Callback fn) {
    auto* b = bar->make<ui::Button>(Record{{"text", text},
                                           {"width", width},
                                           {"height", 38},
                                           {"corner_radius", 10},
                                           {"fg_color", look._bg()},
                                           {"hover_color", look._border()},
                                           {"text_color", color}},
                                    std::move(fn));
    b->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    return b;
}

}  // namespace

std::shared_ptr<SellerItemsWindow> SellerItemsWindow::_seller_items_dialog(AppContext& ctx) {
    // Without a shop store there are no rules to list, and the caller gets null.
    if (!ctx.shop_store()) return nullptr;
    std::shared_ptr<SellerItemsWindow> w(new SellerItemsWindow(ctx));
    // From here the object keeps itself alive, so the caller may drop the returned pointer. It is
    // set before build(), which installs the handler that clears it.
    w->self_ = w;
    w->build();
    return w;
}

void SellerItemsWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(ITEMS_TITLE);
    win->transient(main);
    // The object ends with its window, however the window goes.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        // Compares the path so that the destruction of a child widget, such as a button, does not
        // end the object while the window is still open.
        if (e.widget == path) {
            win = nullptr;
            tree = nullptr;
            // This can free the object, so it comes last, after win and tree are cleared, and no
            // member is touched afterwards.
            self_.reset();
        }
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    card->make<ui::Label>(Record{{"text", "\U0001F9D1\u200D\U0001F4BC  Satıcı bonusu — seçilmiş mallar"},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({14, 0})}});
    card->make<ui::Label>(
            Record{{"text", "Bu mallarda satıcıya ümumi bonus faizinin yerinə burada yazılan bonus hesablanır "
                            "(faiz — xalis məbləğdən, məbləğ — hər satılan ədədə). Mallarda sağ klik → «Satıcı "
                            "bonusu» da olar."},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()},
                   {"wraplength", 760},
                   {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({2, 8})}});
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Packed before the table, so that it keeps its height in a short window.
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({8, 14})}});
    // The close and Escape handlers capture this copy and so do not go through the object, whose
    // win is cleared on destruction.
    ui::Toplevel* w = win;
    bar_button(look, bar, "Bağla", 110, look._text(), [w] { w->destroy(); });
    bar_button(look, bar, "🗑  Sil", 100, COLOR_RED, [this] { remove(); });
    bar_button(look, bar, "✎  Dəyiş", 110, look._text(), [this] { edit(); });
    bar->make<ui::Button>(Record{{"text", "＋  Mal əlavə et"},
                                 {"width", 170},
                                 {"height", 38},
                                 {"corner_radius", 10},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(13, true)}},
                          [this] { add(); })
        ->pack(Record{{"side", "right"}});
    // Extended mode allows several rows to be selected, and edit() and remove() handle the whole
    // selection at once.
    auto [frame, table] = ctx_.tables()._fast_table(card, list_columns(), "extended");
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}});
    for (const char* seq : {"<Double-1>", "<Return>"})
        tree->bind(seq, [this](const ui::Event&) {
            edit();
            return ui::Flow::Break;
        });
    tree->bind("<Delete>", [this](const ui::Event&) {
        remove();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [w](const ui::Event&) {
        w->destroy();
        return ui::Flow::Break;
    });
    // Needs tree, which is set above; without it fill() would return and leave the table empty.
    fill();
    DialogKit::_center_dialog(win, ITEMS_WIDTH, ITEMS_HEIGHT);
    grab_later(win, ITEMS_GRAB_MS);
}

void SellerItemsWindow::fill() {
    // The rule dialog's callback and the question in remove() can both lead here after the window
    // has been closed.
    if (!win || !tree || !ui::window_exists(tree->path())) return;
    StoreInterface& store = *ctx_.shop_store();
    // The rules and the products are held in locals because the containers below store pointers
    // into them; neither may be changed or released before the rows are built.
    const Record rules = store.seller_bonus_items();
    const ProductList products = store.products();
    std::map<std::string, const Record*> by_id;
    // emplace does not overwrite, so with a repeated id the first product is the one shown.
    for (const Record& p : *products) by_id.emplace(field_text(p, "id"), &p);
      std::vector<const Record*> rule_ptrs;
    // The sort moves bare rule pointers, and the product id is the rule's key in the record, not
    // part of the rule. This map leads from the pointer back to the id.
    std::map<const Record*, std::string> id_of;
    for (const auto& [pid, rule] : rules.items()) {
        rule_ptrs.push_back(&rule);
        id_of[&rule] = pid;
    }
    std::vector<TableRow> rows;
    // By product name in the reading order (a rule without its product sorts with no name).
    sort_for_reading(rule_ptrs, [&](const Record* r) {
        const auto it = by_id.find(id_of[r]);
        return it == by_id.end() ? std::string() : field_text(*it->second, "name");
    });
    for (const Record* rule : rule_ptrs) {
        const auto it = by_id.find(id_of[rule]);
        if (it == by_id.end()) continue;  // archived or deleted: not listed, the rule stays
        const Record& p = *it->second;
        // The product id becomes the row's key, which is what the table's selection later returns
        // to sel_products().
        rows.push_back(TableRow{id_of[rule],
                                Record::array({field_text(p, "name"), field_text(p, "category"),
                                               fmt_money(number_of(member(p, "price"), 0.0)), _seller_bonus_txt(*rule)}),
                                {}});
    }
    TableKit::_tree_fill(*tree, rows);
    // Every row is new: no selection is kept.
    if (const Texts sel = tree->selection(); !sel.empty()) tree->call("selection", {"remove", sel});
}

Records SellerItemsWindow::sel_products() const {
    Records out;
    if (!tree) return out;
    // The selection holds row keys, and fill() made those the product ids.
    const Texts sel = tree->selection();
    for (const Record& p : *ctx_.shop_store()->products())
        if (std::find(sel.begin(), sel.end(), field_text(p, "id")) != sel.end()) out.push_back(p);
    return out;
}

Records SellerItemsWindow::rows(const std::string& q) const {
    const ProductList products = ctx_.shop_store()->products();
    // Pointers are sorted instead of whole records, so products must stay held until the loop
    // below has copied the matches. Sorting first means the result is already in reading order.
    std::vector<const Record*> all;
    for (const Record& p : *products) all.push_back(&p);
    Records out;
    sort_for_reading(all, [](const Record* r) { return field_text(*r, "name"); });
    for (const Record* p : all) {
        const std::string name = field_text(*p, "name");
        // An empty q matches everything. The barcode and category tests look for q as it was
        // passed in, and the category is lowered first, so q must arrive in lower case to match a
        // category containing letters with case.
        const bool found = q.empty() || nmatch(q, name) || bc_text(*p).find(q) != std::string::npos ||
                           pylower(field_text(*p, "category")).find(q) != std::string::npos;
        if (found) out.push_back(*p);
    }
    return out;
}

void SellerItemsWindow::ask(const Records& products) {
    StoreInterface* store = ctx_.shop_store();
    // An empty choice ends here, which is how edit() does nothing when no row is selected.
    if (!store || products.empty() || !win) return;
    // The dialog's callback must not prolong this object's life: if the window went away in the
    // meantime, lock() fails and the refresh is skipped.
    std::weak_ptr<SellerItemsWindow> me = weak_from_this();
    _seller_bonus_ask(SellerRuleContext{*store, ctx_.look(), ctx_.dialogs()}, *win, products, [me] {
        if (auto w = me.lock()) w->fill();
    });
}

void SellerItemsWindow::add() {
    std::weak_ptr<SellerItemsWindow> me = weak_from_this();
    ListPickerOptions options;
    options.multi = true;
    options.width = ITEMS_WIDTH;
    // Products without a category are gathered under the picker's own heading instead of an empty
    // one.
    options.group_fn = [](const Record& p) {
        const std::string c = field_text(p, "category");
        return c.empty() ? std::string(ListPicker::NO_CATEGORY) : c;
    };
    options.group_col = "c";
    ListPicker::_list_picker(
        ctx_.tables(), ctx_.look(), "Mallar", picker_columns(),
        [me](const std::string& q) {
            PickerRows out;
            // Runs for the picker's searches; once this window is gone it yields no rows.
            if (auto w = me.lock())
                for (const Record& p : w->rows(q))
                    out.push_back(PickerRow{field_text(p, "id"),
                                            Record::array({field_text(p, "name"), field_text(p, "barcode"),
                                                           field_text(p, "category"),
                                                           fmt_money(number_of(member(p, "price"), 0.0))}),
                                            {},
                                            p});
            return out;
        },
        [me](const Record& picked) {
            // The locked pointer also keeps the object alive while ask() runs.
            auto w = me.lock();
            if (!w) return;
            Records chosen;
            // The picker may hand over an array or a single record; the single one is wrapped so
            // that one loop serves both.
            for (const Record& p : picked.is_array() ? picked : Record::array({picked})) chosen.push_back(p);
            w->ask(chosen);
        },
        options);
}

void SellerItemsWindow::edit() { ask(sel_products()); }

void SellerItemsWindow::remove() {
    const Records chosen = sel_products();
    if (chosen.empty() || !win) return;
    // The window can be destroyed while the question is open, which resets self_. This pointer
    // keeps the object valid for the lines after the answer.
    std::shared_ptr<SellerItemsWindow> keep = shared_from_this();
    if (!ctx_.dialogs().over(win).ask_yes_no(
            "Satıcı bonusu", std::to_string(chosen.size()) +
                                 " malın xüsusi bonusu silinsin?\n(Bu mallarda yenə ümumi faiz hesablanacaq)"))
        return;
    // A value of 0 is how a rule is deleted, the same as typing 0 in the rule dialog, so the kind
    // passed with it makes no difference to the user.
    for (const Record& p : chosen) ctx_.shop_store()->set_seller_bonus_item(field_text(p, "id"), "pct", 0);
    fill();
}

}  // namespace varokan::app
