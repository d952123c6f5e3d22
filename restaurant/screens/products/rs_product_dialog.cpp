// The restaurant's product dialog: its entry points, the window and its fields, the
// category suggestions and the keys.
#include "restaurant/screens/products/rs_product_dialog.h"

#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "app/screens/products/product_windows.h"
#include "app/shell/screen_memory.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_product_dialog_window.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/shell/rs_widgets.h"
#include "restaurant/store/restoran_interface.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

const Texts UNITS = {"ədəd", "kq", "l", "paket"};

// The first product of the store's list whose id is `pid`; null when none is.
Record listed_product(app::AppContext& ctx, const std::string& pid) {
    // No store, an empty id, a null list and an unlisted id each end in a null record; for an
    // empty id the store is not even asked for its list.
    StoreInterface* store = ctx.shop_store();
    const ProductList list = store && !pid.empty() ? store->products() : nullptr;
    if (!list) return nullptr;
    // The match is returned as a copy, so the dialog's record does not depend on this list staying
    // alive.
    for (const Record& p : *list)
        if (text_of(member(p, "id")) == pid) return p;
    return nullptr;
}

}  // namespace

void rs_open_product_form(app::AppContext& ctx, const app::ProductFormRequest& request,
                          app::ProductSaved on_saved) {
    // The returned pointer can be dropped, because the dialog holds itself through self_ until
    // close().
    RsProductDialog::open(ctx, request, std::move(on_saved));
}

void rs_install_product_dialog(app::AppContext& ctx) {
    // Both hooks keep a plain pointer to the context, so the context has to outlive them. The
    // first hook gets only an id and wraps it in a request whose other fields stay at their
    // defaults; the second passes its request on whole.
    app::AppContext* c = &ctx;
    app::product_windows().product_form = [c](const std::string& pid,
                                              std::function<void(const std::string&)> saved) {
        app::ProductFormRequest request;
        request.pid = pid;
        rs_open_product_form(*c, request, std::move(saved));
    };
    ctx.memory().recv.product_form = [c](const app::ProductFormRequest& request,
                                                     app::ProductSaved saved) {
        rs_open_product_form(*c, request, std::move(saved));
    };
}

// ----- opening -----

std::shared_ptr<RsProductDialog> RsProductDialog::open(app::AppContext& ctx, const app::ProductFormRequest& request,
                                                       app::ProductSaved on_saved) {
    std::shared_ptr<RsProductDialog> dialog(new RsProductDialog(ctx, request, std::move(on_saved)));
    // Set before build(), because the builders take weak pointers from self_ for their callbacks;
    // with self_ still empty those callbacks would find no dialog and do nothing. Holding itself
    // keeps the dialog alive until close() moves the pointer out.
    dialog->self_ = dialog;
    dialog->build();
    return dialog;
}

// The product is looked up once, here, and the builders read p_ instead of asking the store again.
// For a request with an id, barcode_ and preset_ keep their defaults, so handed-in values do not
// mix with those of an existing product.
RsProductDialog::RsProductDialog(app::AppContext& ctx, const app::ProductFormRequest& request,
                                 app::ProductSaved on_saved)
    : ctx_(ctx), pid_(request.pid), p_(listed_product(ctx, request.pid)), on_saved_(std::move(on_saved)) {
    // What receiving hands in is for a product still to be made.
    if (pid_.empty()) {
        barcode_ = trim(request.barcode);
        preset_ = request.preset;
    }
}

// The order matters: attach_categories() needs cat_e, wire_keys() needs all three fields, and the
// fitting needs the finished content and kind_var. The sections also stand from top to bottom in
// the order they are packed.
void RsProductDialog::build() {
    build_window();
    auto* box = card->make<ui::Frame>(TRANSPARENT);
    box->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 28}, {"pady", 24}});
    build_heading(box);
    build_name_and_kind(box);
    build_category_and_unit(box);
    build_footer(box);
    attach_categories();
    wire_keys();
    app::DialogKit::_fit_dialog(win, card, kind_var->values().size() > 3 ? WIDE_WIDTH : WIDTH);
    const std::weak_ptr<RsProductDialog> weak = self_;
    // The timer ends with the window: a dialog closed before it takes no grab.
    win->after(GRAB_MS, [weak] {
        const auto d = weak.lock();
        // The weak pointer can still lock after close() while someone else holds the dialog, so
        // win is tested as well; exists() covers a window destroyed by other means.
        if (!d || !d->win || !d->win->exists()) return;
        d->win->grab_set();
        d->name_e->focus();
        d->name_e->icursor("end");
    });
}

void RsProductDialog::build_window() {
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>();
    win->title(TITLE);
    win->transient(main);
    win->resizable(false, false);
    // The close box closes as "Ləğv et" does.
    const std::weak_ptr<RsProductDialog> weak = self_;
    // The handlers stored in the window hold weak pointers; a strong one would keep the dialog
    // alive for as long as the window keeps the handler.
    win->protocol_close([weak] {
        if (const auto d = weak.lock()) d->close();
    });
    card = win->make<ui::Frame>(Record{{"fg_color", ctx_.look()._card()}, {"corner_radius", 0}});
    card->pack(Record{{"fill", "both"}, {"expand", true}});
}

void RsProductDialog::build_heading(ui::Widget* box) {
    const app::Look& look = ctx_.look();
    heading = box->make<ui::Label>(Record{{"text", editing() ? text_of(member(p_, "name")) : NEW_HEADING},
                                          {"font", S(22)},
                                          {"text_color", look._text()},
                                          {"anchor", "w"},
                                          {"justify", "left"},
                                          {"wraplength", 360}});
    // The gap under the heading is 16; with a barcode note it is split into 2 above the note and
    // 14 below it.
    heading->pack(Record{{"anchor", "w"}, {"pady", pad(0, barcode_.empty() ? 16 : 2)}});
    if (barcode_.empty()) return;
    // The scanned code the new product takes, so that a refusal about it is understood.
    barcode_note = box->make<ui::Label>(
        Record{{"text", "Barkod: " + barcode_}, {"font", F(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    barcode_note->pack(Record{{"anchor", "w"}, {"pady", pad(0, 14)}});
}

void RsProductDialog::build_name_and_kind(ui::Widget* box) {
    const RsWidgets w(ctx_.look());
    const RsDialogFields start = rs_dialog_start(p_, preset_);
    w._label(box, "Ad")->pack(Record{{"anchor", "w"}});
    name_e = w._entry(box, start.name, 360);
    name_e->pack(Record{{"anchor", "w"}, {"pady", pad(4, 12)}});
    w._label(box, "Növ")->pack(Record{{"anchor", "w"}});
    // The segments carry titles, not kinds, so whoever reads kind_var gets a title back. They
    // stand in the order of kinds.offered.
    const RsDialogKinds kinds = rs_dialog_kinds(p_);
    Texts titles;
    for (const std::string& k : kinds.offered) titles.push_back(rs_dialog_kind_title(k));
    kind_var = box->make<ui::SegmentedButton>(Record{{"values", titles}, {"height", 32}, {"font", F(12)}});
    kind_var->set(rs_dialog_kind_title(kinds.chosen));
    kind_var->pack(Record{{"fill", "x"}, {"pady", pad(4, 12)}});
}

void RsProductDialog::build_category_and_unit(ui::Widget* box) {
    const app::Look& look = ctx_.look();
    const RsWidgets w(look);
    const RsDialogFields start = rs_dialog_start(p_, preset_);
    auto* row = box->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"pady", pad(0, 12)}});
    // Spare width is shared 3 to 2: of 50 spare pixels the category column takes 30 and the unit
    // column 20.
    row->columnconfigure(0, Record{{"weight", 3}});
    row->columnconfigure(1, Record{{"weight", 2}});
    w._label(row, "Kateqoriya")->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
    w._label(row, "Vahid")->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", pad(10, 0)}});
    cat_e = w._entry(row, start.category);
    cat_e->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", pad(4, 0)}});
    // The store keeps an existing product's unit, so it is shown fixed: a changed unit
    // would never be stored.
    unit_cb = row->make<ui::ComboBox>(Record{{"values", UNITS},
                                             {"height", 38},
                                             {"corner_radius", 8},
                                             {"font", F(14)},
                                             {"fg_color", look._bg()},
                                             {"border_color", look._border()},
                                             {"border_width", 1},
                                             {"button_color", look._border()},
                                             {"text_color", look._text()},
                                             {"state", editing() ? "disabled" : "normal"}});
    unit_cb->set(start.unit);
    unit_cb->grid(
        Record{{"row", 1}, {"column", 1}, {"sticky", "ew"}, {"padx", pad(10, 0)}, {"pady", pad(4, 0)}});
}

void RsProductDialog::build_footer(ui::Widget* box) {
    const RsWidgets w(ctx_.look());
    // Starts empty above the buttons. It wraps at 360, the width of the name field, so a long
    // message grows downwards and does not widen the dialog.
    err = box->make<ui::Label>(Record{{"text", ""},
                                      {"font", F(12)},
                                      {"text_color", BRICK},
                                      {"wraplength", 360},
                                      {"justify", "left"},
                                      {"anchor", "w"}});
    err->pack(Record{{"anchor", "w"}});
    auto* row = box->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"pady", pad(14, 0)}});
    const std::weak_ptr<RsProductDialog> weak = self_;
    // The locked pointer holds a share for the whole call, so the dialog stays alive until save()
    // returns even if it is closed on the way.
    save_btn = w._accent_btn(row, "Yadda saxla", [weak] {
        if (const auto d = weak.lock()) d->save();
    }, Record{{"width", 150}});
    save_btn->pack(Record{{"side", "left"}});
    cancel_btn = w._ghost_btn(row, "Ləğv et", [weak] {
        if (const auto d = weak.lock()) d->close();
    }, "", Record{{"width", 100}});
    cancel_btn->pack(Record{{"side", "right"}});
}

// ----- category suggestions and keys -----

void RsProductDialog::attach_categories() {
    app::AppContext* c = &ctx_;
    const std::weak_ptr<RsProductDialog> weak = self_;
    ctx_.kits().suggest()._attach_suggest(
        cat_e,
        [c](const std::string& q) {
            // The categories are read anew for each query. With no store, or one that is no
            // RestoranInterface, the cast gives null and there are no suggestions.
            std::vector<Record> items;
            auto* rs = dynamic_cast<RestoranInterface*>(c->shop_store());
            if (!rs) return items;
            // Only the category is lower-cased; q is compared as it comes and so has to be
            // lower-cased already. The match may stand anywhere: "lar" finds "Sular", and an empty
            // q finds every category.
            for (const std::string& cat : rs->rs_categories(nullptr))
                if (pylower(cat).find(q) != std::string::npos) items.push_back(Record{{"label", cat}, {"cat", cat}});
            return items;
        },
        [weak](const Record& item) {
            // A pick that arrives after close() is dropped, because the dialog is gone or cat_e is
            // null.
            const auto d = weak.lock();
            if (!d || !d->cat_e) return;
            d->cat_e->erase("0");
            d->cat_e->insert("0", text_of(member(item, "cat")));
        },
        true);
}

void RsProductDialog::wire_keys() {
    const std::weak_ptr<RsProductDialog> weak = self_;
    // The fixed unit of an existing product is no stop on the way: Enter in the category saves.
    const Texts order = editing() ? Texts{"name", "category"} : Texts{"name", "category", "unit"};
    app::AppContext* c = &ctx_;
    // The unit is listed among the widgets in both cases; it is the order that leaves it out for
    // an existing product. The order is captured by value, so it does not depend on the dialog.
    _enter_chain(
        {{"name", name_e}, {"category", cat_e}, {"unit", unit_cb}}, [order] { return order; },
        [weak] {
            if (const auto d = weak.lock()) d->save();
        },
        {"category"},
        [c](ui::Widget* field) {
            if (auto* e = dynamic_cast<ui::Entry*>(field)) c->kits().suggest()._suggest_enter(e);
        });
    win->bind("<Escape>", [weak](const ui::Event&) {
        if (const auto d = weak.lock()) d->close();
        return ui::Flow::Break;
    });
}

// ----- closing -----

void RsProductDialog::close() {
    // win doubles as the sign of an open dialog: a second close() finds it null and returns. The
    // local copy is needed because forget_widgets() clears the member before the window is
    // destroyed.
    ui::Toplevel* w = win;
    if (!w) return;
    // Done while cat_e still points to a live entry; after forget_widgets() there would be only
    // null to pass.
    ctx_.kits().suggest()._suggest_hide(cat_e);
    // The dialog lets itself go as its window goes; this call still holds it.
    const std::shared_ptr<RsProductDialog> keep = std::move(self_);
    // Comes before the destruction, so a callback set off by it meets null pointers and not dying
    // widgets.
    forget_widgets();
    w->release_and_destroy();
}

// The timer and the suggestion pick test these pointers before use, so a widget member added to
// the dialog has to be cleared here too.
void RsProductDialog::forget_widgets() {
    win = nullptr;
    card = nullptr;
    heading = barcode_note = err = nullptr;
    name_e = cat_e = nullptr;
    kind_var = nullptr;
    unit_cb = nullptr;
    save_btn = cancel_btn = nullptr;
}

}  // namespace varokan::restaurant
