/*
 * Finds a product by typed text, stores a new price for it and starts a sync.
 * open_central_price_dialog makes sure catalogue sending is on, then creates a PriceDialog that
 * owns itself through `self` until close() lets go. Keystrokes run search(), which fills the
 * results with buttons; a click runs choose(), which sets `pick`; save() needs both a picked
 * product and a valid price. After a save the dialog stays open with the same product picked, so
 * another price can follow. Widget callbacks hold weak pointers and test `win`, so one that fires
 * after close() does nothing.
 */
#include "app/screens/branches/central_price_dialog.h"

#include "app/screens/pos/cart_input.h"

#include <memory>

#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branch_rows.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/branches/transfer_texts.h"
#include "net/filial/branch_config.h"
#include "net/filial/catalogue_changes.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* PRICE_TITLE = "Qiymət";

struct PriceDialog : std::enable_shared_from_this<PriceDialog> {
    BranchesContext ctx;
    ui::Toplevel* win = nullptr;
    ui::Entry* search_box = nullptr;
    ui::ScrollableFrame* results = nullptr;
    ui::Label* choice = nullptr;
    ui::Entry* price = nullptr;
    Record pick;  // null until a row is clicked
    // Keeps the dialog alive after the opening function returns, since the callbacks hold weak
    // pointers. close() moves it out.
    std::shared_ptr<PriceDialog> self;

    void build(ui::Toplevel* parent);
    void search();
    void choose(const Record& p);
    void save();
    void close();
};

// The product's price as the audit row writes it: a plain number (2.5, 3.0).
std::string plain_price(double v) {
    // When text_of gives "3", the result is "3.0"; "2.5" already has a point and an exponent form
    // has an "e", so both stay as they are.
    std::string s = text_of(Record(v));
    return s.find_first_of(".e") == std::string::npos ? s + ".0" : s;
}

void PriceDialog::build(ui::Toplevel* parent) {
    Look& look = *ctx.look;
    win = parent->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Qiyməti hamısında dəyiş");
    win->transient(*parent);
    if (ctx.remember) ctx.remember(win, "br_price", "640x520");
    std::weak_ptr<PriceDialog> me = weak_from_this();
    // Wraps a method as a callback that runs while the dialog exists and is open.
    auto with = [me](void (PriceDialog::*fn)()) {
        return [me, fn] {
            if (auto d = me.lock(); d && d->win) ((*d).*fn)();
        };
    };
    // The grab waits 100 ms, and the dialog may be closed by then, so `win` is tested again.
    win->after(100, [me] {
        if (auto d = me.lock(); d && d->win) d->win->grab_set();
    });
    search_box = win->make<ui::Entry>(Record{{"placeholder_text", "🔍 Mal adı və ya barkod…"}, {"height", 38}});
    search_box->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 6})}});
    search_box->bind("<KeyRelease>", [f = with(&PriceDialog::search)](const ui::Event&) {
        f();
        return ui::Flow::Go;
    });
    results = win->make<ui::ScrollableFrame>(Record{{"fg_color", look._card()}, {"corner_radius", 10}});
    results->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 6}});
    auto* row = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 6}});
    choice = row->make<ui::Label>(Record{{"text", "Mal seçin"}, {"text_color", look._text()}, {"anchor", "w"}});
    choice->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    price = row->make<ui::Entry>(Record{{"width", 110}, {"justify", "right"}, {"placeholder_text", "yeni qiymət"}});
    price->pack(Record{{"side", "right"}});
    win->make<ui::Button>(Record{{"text", "✓  Yadda saxla və göndər"}, {"height", 40}, {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          with(&PriceDialog::save))
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({4, 14})}});
    win->bind("<Escape>", [f = with(&PriceDialog::close)](const ui::Event&) {
        f();
        return ui::Flow::Break;
    });
    win->protocol_close(with(&PriceDialog::close));
    search_box->focus();
}

void PriceDialog::search() {
    // Emptied before the list is fetched, so a store without a product list leaves no old rows
    // behind.
    empty_area(results);
    const ProductList list = ctx.store->products();
    if (!list) return;
    Look& look = *ctx.look;
    std::weak_ptr<PriceDialog> me = weak_from_this();
    for (const Record& p : search_goods(*list, search_box->get())) {
        results
            ->make<ui::Button>(Record{{"text", field(p, "name") + "   ·   " + fmt_money(member(p, "price"))},
                                      {"anchor", "w"}, {"fg_color", "transparent"}, {"hover_color", look._border()},
                                      {"text_color", look._text()}},
                               [me, p] {
                                   // The button holds its own copy of the record, so a click does
                                   // not depend on the list that search() walked.
                                   if (auto d = me.lock(); d && d->win) d->choose(p);
                               })
            ->pack(Record{{"fill", "x"}});
    }
}

void PriceDialog::choose(const Record& p) {
    pick = p;
    choice->configure(Record{{"text", field(p, "name") + " — indi " + fmt_money(member(p, "price"))}});
    // A price typed for the previously picked product must not be saved for this one.
    price->erase("0");
    price->focus();
}

void PriceDialog::save() {
    Dialogs& dlg = ctx.dialogs->over(win);
    const auto typed = read_typed_decimal(price->get());
    if (!typed) {
        dlg.warning(PRICE_TITLE, "Qiyməti düzgün yazın");
        return;
    }
    // Text that does not parse was turned away above; this stops a missing pick and a parsed price
    // of zero or less, such as 0 or -2.
    if (pick.is_null() || *typed <= 0) {
        dlg.warning(PRICE_TITLE, "Mal seçin və qiyməti yazın");
        return;
    }
    const std::string id = field(pick, "id");
    double old = number_of(member(pick, "price"));
    // `pick` keeps the price from the moment of the click, so the current one is looked up for the
    // audit row. Picked at 2.5 and saved as 3, then as 3.2, the second row should start from 3.0,
    // not 2.5. A product no longer in the list falls back to the picked price.
    if (const ProductList list = ctx.store->products())
        for (const Record& p : *list)
            if (field(p, "id") == id) old = number_of(member(p, "price"));
    // The amount passed through money() is what gets stored, audited and shown, so the three
    // agree.
    const double cents = money(Record(*typed));
    ctx.store->update_product(id, Record{{"price", cents}});
    const std::string name = field(pick, "name");
    ctx.store->audit("Filiallar: qiymət", name + ": " + plain_price(old) + " → " + plain_money(cents) + " (bütün filiallara)");
    if (ctx.sync) ctx.sync(nullptr);
    choice->configure(Record{{"text", "✓ " + name + " — " + fmt_money(cents) +
                                          "; filiallara göndərildi (10 dəq ərzində tətbiq olunur)"}});
    price->erase("0");
}

void PriceDialog::close() {
    if (!win) return;
    ui::Toplevel* w = win;
    // Cleared before the window is destroyed, so callbacks and a second close() during the
    // teardown find the dialog closed.
    win = nullptr;
    // Holds the object until this method returns; dropping `self` earlier could end it in the
    // middle of close().
    std::shared_ptr<PriceDialog> keep = std::move(self);
    w->release_and_destroy();
}

}  // namespace

void open_central_price_dialog(BranchesWindow& bw) {
    StoreInterface& st = *bw.ctx.store;
    if (!truth_of(member(filial::cfg(st), "send_cat"))) {
        // Declining leaves the setting as it is and opens nothing.
        if (!bw.ctx.dialogs->over(bw.win).ask_yes_no(
                PRICE_TITLE, "«Mal kartlarını və qiymətləri filiallara göndər» ayarı bağlıdır.\nAçılsın?"))
            return;
        filial::start_sending_catalogue(st);
    }
    auto d = std::make_shared<PriceDialog>();
    d->ctx = bw.ctx;
    d->self = d;
    d->build(bw.win);
}

}  // namespace varokan::app
