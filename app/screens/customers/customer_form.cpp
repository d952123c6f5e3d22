/*
 * Builds the customer dialog, fills it from an optional record and sends the entries to the store.
 * A null record means a new customer, and that one test picks both the heading and the store call.
 * open ties the object to itself through self_, and the frame's callback lets it go, so the form
 * needs no outside owner. Saving ends in one of two ways: a validation refusal is written in the
 * red label and the window stays, or the window closes and on_saved runs.
 */
#include "app/screens/customers/customer_form.h"

#include <algorithm>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/customers/customer_windows.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

std::shared_ptr<CustomerForm> CustomerForm::open(AppContext& ctx, const Record& cust) {
    // Anything that is not an object becomes a null record, so it opens as a new customer. The
    // constructor is private, hence `new` here rather than make_shared.
    std::shared_ptr<CustomerForm> form(new CustomerForm(ctx, cust.is_object() ? cust : Record()));
    // self_ is set before build, whose frame callback resets it; without this reference the form
    // would end as soon as a caller dropped the returned pointer, leaving the widgets' handlers
    // with a dead `this`.
    form->self_ = form;
    form->build();
    return form;
}

// wholesale_ is read from cust_, not from the moved-from parameter, so cust_ must stay declared
// before wholesale_ in the class.
CustomerForm::CustomerForm(AppContext& ctx, Record cust)
    : on_saved([&ctx] { _customers_refresh(ctx); }),
      ctx_(ctx),
      cust_(std::move(cust)),
      wholesale_(truth_of(member(cust_, "wholesale"))) {}

// Packs a caption and its entry under what the card already holds, so the order of the calls is
// the order on screen.
ui::Entry* CustomerForm::field(ui::Widget* card, const char* label, const std::string& value) {
    Look& look = ctx_.look();
    card->make<ui::Label>(Record{{"text", label}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                 {"wraplength", 390}, {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 0})}});
    auto* entry = card->make<ui::Entry>(Record{{"height", 36},
                                               {"corner_radius", 10},
                                               {"fg_color", look._bg()},
                                               {"border_color", look._border()},
                                               {"text_color", look._text()}});
    entry->pack(Record{{"fill", "x"}, {"padx", 20}});
    if (!value.empty()) entry->insert("0", value);
    return entry;
}

void CustomerForm::build() {
    const bool editing = !cust_.is_null();
    const DialogFrame frame = open_dialog_frame(ctx_, "Müştəri", "440x440", [this] { self_.reset(); });
    win = frame.win;
    card_ = frame.card;
    add_button_row(ctx_.look(), frame.card, ButtonRow{"✓  Yadda saxla", 40, 20, 16, 5}, [this] { close(); },
                   [this] { save(); });
    frame.card
        ->make<ui::Label>(Record{{"text", editing ? "Müştərini düzəlt" : "Yeni müştəri"},
                                 {"font", font_spec(18, true)},
                                 {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 4})}});
    name = field(frame.card, "Ad, soyad", text_of(member(cust_, "name")));
    phone = field(frame.card, "Telefon (topdan müştəridə vacib deyil)", text_of(member(cust_, "phone")));
    birthday = field(frame.card, "Ad günü (15.03 və ya il ilə 15.03.1990 — yaşı göstərmək üçün)",
                     text_of(DataStore::birthday_text(text_of(member(cust_, "birthday")))));
    const auto& market_like = MARKET_LIKE;
    // The box exists only in the modes listed in MARKET_LIKE; elsewhere wholesale_box stays null,
    // which wholesale() relies on.
    if (std::find(market_like.begin(), market_like.end(), ctx_.mode()) != market_like.end()) {
        wholesale_box = frame.card->make<ui::CheckBox>(
            Record{{"text", "Topdan müştəri — malı axırıncı dəfə\nneçəyə alıbsa, o qiymətlə"},
                   {"font", font_spec(12)},
                   {"text_color", ctx_.look()._text()}});
        if (wholesale_) wholesale_box->select();
        wholesale_box->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    }
    err = frame.card->make<ui::Label>(Record{{"text", ""},
                                             {"font", font_spec(12)},
                                             {"text_color", COLOR_RED},
                                             {"wraplength", 380},
                                             {"justify", "left"}});
    err->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({6, 0})}});
    // Enter saves from the birthday only, the last field.
    birthday->bind("<Return>", [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // The labels wrap at the dialog's width: it grows to what they need.
    DialogKit::_fit_dialog(win, frame.card, WIDTH);
    // The timers capture the window and the entry as plain pointers, not `this`, so they do not
    // depend on the form object. The grab comes at 100 ms and the focus at 150 ms, after it.
    ui::Toplevel* w = win;
    ui::Entry* first = name;
    w->after(100, [w] { w->grab_set(); });
    w->after(150, [first] { first->focus(); });
}

bool CustomerForm::wholesale() const {
    // Without the box the record's own flag is returned, so correcting a wholesale customer in
    // another mode does not clear it.
    return wholesale_box ? wholesale_box->get() : wholesale_;
}

void CustomerForm::save() {
    StoreInterface* store = ctx_.shop_store();
    // close() nulls win, so a save that arrives after closing does nothing.
    if (!store || !win) return;
    try {
        if (cust_.is_null())
            store->add_customer(name->get(), phone->get(), birthday->get(), wholesale() ? 1 : 0);
        else
            store->update_customer(cust_["id"], name->get(), phone->get(), birthday->get(), wholesale());
    } catch (const ValidationError& e) {
        // The entries are left untouched, so the user can correct the text and save again.
        err->configure(Record{{"text", e.what()}});
        // A message of two lines needs a taller dialog.
        DialogKit::_fit_dialog(win, card_, WIDTH);
        return;
    }
    // Closing may end this object (the window held it): what follows is taken first.
    const std::function<void()> after = on_saved;
    close();
    if (after) after();
}

void CustomerForm::close() {
    // win is cleared before the destroy, so a repeated close finds null and does nothing. The
    // local pointer is needed because destroying the window may end this object, and no member is
    // used after that call.
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

}  // namespace varokan::app
