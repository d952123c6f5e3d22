/*
 * Builds the row sources of two product picker windows and passes what the user picks on to the
 * receiving screen. Store records are paired with their search folds as items holding raw
 * pointers, so the struct with the items also holds what they point into. The all-goods list
 * rebuilds its rows from the store at each search, while the supplier's list works on a snapshot
 * taken when it opens. Both windows are remembered in the same weak picker_, where the later one
 * replaces the earlier.
 */
#include "app/screens/receiving/receiving_pickers.h"

#include <exception>
#include <vector>

#include "app/app_context.h"
#include "app/kits/cards.h"
#include "app/kits/list_picker.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receiving_goods_rows.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/store_interface.h"
#include "ui/button.h"

namespace varokan::app {

namespace {

constexpr int PICKER_WIDTH = 960;

// The products of `list` with their search texts: the store's folds when they were made
// for this very list, else folds made here.
struct FoldedGoods {
    // A move keeps the vectors' buffers and so the addresses in items; a copy's items would still
    // point into the source's own.
    ProductList list;
    ProductFoldList store_folds;
    std::vector<ProductFold> own;
    std::vector<GoodsItem> items;
};

FoldedGoods fold_goods(StoreInterface& store) {
    FoldedGoods g;
    g.list = store.products();
    if (!g.list) return g;
    g.store_folds = store.product_folds();
    // Folds are paired with records by index below, so folds made for another list would give a
    // product the search text of a different one.
    const bool fits = g.store_folds && g.store_folds->fit(*g.list);
    if (!fits) {
        g.own.reserve(g.list->size());
        for (const Record& p : *g.list) g.own.push_back(fold_product(p));
    }
    g.items.reserve(g.list->size());
    for (size_t i = 0; i < g.list->size(); ++i)
        g.items.push_back({&(*g.list)[i], fits ? &g.store_folds->folds[i] : &g.own[i], nullptr});
    return g;
}

// The supplier's goods that are in the product list now, each with its purchase record.
struct SupplierGoods {
    ProductList list;
    Record entries;
    std::vector<ProductFold> folds;
    std::vector<GoodsItem> items;
};

// Shared because the picker's search callback keeps the result after the opening call returns.
// Entries are keyed by product id: with products 1, 2 and 3 and entries for 2 and 7, only product
// 2 is kept. A missing list, or entries that are not an object, give no items.
std::shared_ptr<SupplierGoods> supplier_goods(StoreInterface& store, const std::string& sid) {
    auto g = std::make_shared<SupplierGoods>();
    g->entries = store.supplier_products(sid);
    g->list = store.products();
    if (!g->list || !g->entries.is_object()) return g;
    std::vector<const Record*> kept;
    for (const Record& p : *g->list)
        if (g->entries.contains(text_of(member(p, "id")))) kept.push_back(&p);
    // The folds are made in full before the items point at them.
    g->folds.reserve(kept.size());
    for (const Record* p : kept) g->folds.push_back(fold_product(*p));
    // The third pointer refers into entries, so entries must not change once the items are filled.
    for (size_t i = 0; i < kept.size(); ++i)
        g->items.push_back({kept[i], &g->folds[i], &g->entries.at(text_of(member(*kept[i], "id")))});
    return g;
}

// The picked payloads as a list: one record, or the array a list of several rows gives.
Records picked_products(const Record& picked) {
    // Anything but an array or an object, such as null, gives an empty list.
    Records out;
    if (picked.is_array())
        for (const Record& p : picked) out.push_back(p);
    else if (picked.is_object())
        out.push_back(picked);
    return out;
}

}  // namespace

void ReceivingPickers::add_buttons(ui::Widget* row) {
    Look& look = ctx_.look();
    auto side = [&](const std::string& text, ui::Callback cmd, int pad) {
        ui::Button* b = _btn2(look, row, text, std::move(cmd), 46);
        b->configure(Record{{"corner_radius", 12}, {"font", font_spec(12, true)}});
        b->pack(Record{{"side", "left"}, {"padx", Record::array({pad, 0})}});
    };
    const bool sup_btn = text_of(ctx_._get_meta("hide_sup_btn", "")) != "1";
    if (sup_btn) side("🏢 Firmanın malları", [this] { _recv_supplier_products(); }, 10);
    // The first button in the row gets the wider gap of 10, so this one takes it over when the
    // supplier button is hidden.
    side("📋 Mallar", [this] { screen_._recv_pick_list(); }, sup_btn ? 6 : 10);
}

std::shared_ptr<ListPicker> ReceivingPickers::picker() const {
    // A closed window's object may still be held somewhere, so a successful lock alone does not
    // mean the list is open.
    auto p = picker_.lock();
    return p && p->alive() ? p : nullptr;
}

void ReceivingPickers::_recv_products_list(bool blank) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    ListPickerOptions opt;
    opt.width = PICKER_WIDTH;
    opt.group_fn = [](const Record& p) { return text_of(member(p, "category")); };
    opt.group_col = "c";
    if (blank) {
        opt.ok_text = "Bu sətrə əlavə et";
        opt.extra_btn = {"＋  Yeni mal", [this](ui::Toplevel*) {
                             if (auto open = picker()) open->close();
                             screen_._recv_new_product();
                         }};
    } else {
        opt.multi = true;
        opt.keep_open = true;
        opt.no_ok = true;
        opt.groups_open = true;
    }
    // The rows read the store's list at every search, so goods saved meanwhile show up.
    auto rows = [this](const std::string& q) {
        StoreInterface* s = ctx_.shop_store();
        if (!s) return PickerRows{};
        // The items point into goods, so they are good only until this call returns.
        const FoldedGoods goods = fold_goods(*s);
        return goods_rows(goods.items, q);
    };
    ListPicker::OnPick on_pick = [this](const Record& picked) {
        screen_._recv_add_many(picked_products(picked));
    };
    if (blank) on_pick = [this](const Record& picked) { screen_._recv_add_many_blank(picked); };
    picker_ = ListPicker::_list_picker(ctx_.tables(), ctx_.look(), blank ? "Boş sətrə mal" : "Mallar",
                                       goods_columns(), rows, std::move(on_pick), std::move(opt));
}

void ReceivingPickers::_recv_supplier_products() {
    StoreInterface* store = ctx_.shop_store();
    const std::string sid = supplier_id ? supplier_id() : "";
    if (sid.empty()) {
        try {
            if (focus_supplier) focus_supplier();
        } catch (const std::exception&) {
            // A supplier box that cannot take the focus is left as it is.
        }
        return;
    }
    // Checked after the supplier, so a missing supplier moves the focus even without a store.
    if (!store) return;
    const Record supplier = store->get_supplier(Record(sid));
    const std::string name = text_of(member(supplier, "name"));
    // Taken once and held by the search callback below: goods saved while the window is open do
    // not appear, and the count in the title keeps matching the items.
    const std::shared_ptr<SupplierGoods> goods = supplier_goods(*store, sid);
    if (goods->items.empty()) return;
    ListPickerOptions opt;
    opt.multi = true;
    opt.keep_open = true;
    opt.no_ok = true;
    opt.width = PICKER_WIDTH;
    const std::string title = "🏢  " + (name.empty() ? std::string("Firma") : name) + " — malları (" +
                              std::to_string(goods->items.size()) + ")";
    picker_ = ListPicker::_list_picker(
        ctx_.tables(), ctx_.look(), title, supplier_goods_columns(),
        [goods](const std::string& q) { return supplier_goods_rows(goods->items, q); },
        [this](const Record& picked) { screen_._recv_add_many(picked_products(picked)); }, std::move(opt));
}

}  // namespace varokan::app
