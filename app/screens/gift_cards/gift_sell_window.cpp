/*
 * Sells one card to a buyer within an open shift. open() refuses without a shift, otherwise it
 * creates a window object that holds itself until the frame reports its end. Name and phone are
 * typed or come from the customer picker through picked(), and save() passes them to the store
 * with the payment method and the shift. A refusal leaves the window open; after a sale it closes
 * first, and the drawer, the message, the slip question and the caller's callback follow in that
 * order. The steps outside the window come in as services, each of which may be empty.
 */
#include "app/screens/gift_cards/gift_sell_window.h"

#include <utility>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/receipts/receipt_layout.h"
#include "app/dialogs/dialogs_service.h"
#include "app/lifecycle/access_rules.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/gift_cards/gift_card_rows.h"
#include "app/screens/gift_cards/gift_card_windows.h"
#include "app/screens/gift_cards/gift_create_dialog.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/till_port.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const SALE_TITLE = "Hədiyyə kartı satışı";

ui::Entry* sale_entry(Look& look, ui::Widget* parent, const std::string& placeholder) {
    return parent->make<ui::Entry>(Record{{"placeholder_text", placeholder}, {"height", 36}, {"corner_radius", 10},
                                          {"fg_color", look._bg()}, {"border_color", look._border()},
                                          {"text_color", look._text()}});
}

}  // namespace

GiftSellServices gift_sell_services(AppContext& ctx) {
    GiftSellServices s;
    // Only a till that is a SaleTill can show the customer list. With another till the call does
    // nothing and the buyer is typed in by hand.
    s.pick_customer = [&ctx](const std::string& heading, std::function<void(const Record&)> on_pick) {
        if (auto* till = dynamic_cast<SaleTill*>(&ctx.till())) till->_open_customer_dialog(std::move(on_pick), heading);
    };
    s.open_drawer = [&ctx] { ctx.desk()._open_drawer(); };
    s.flash = [&ctx](const std::string& text, const std::string& color) { ctx.till()._flash(text, color); };
    s.print_slip = [&ctx](const Record& card) { _gift_print_slip(ctx, card); };
    // The till page may have been left while the window was open, so the focus moves only if that
    // page still exists.
    s.refocus = [&ctx] {
        if (ctx.till()._pos_alive()) ctx.till()._focus_search();
    };
    return s;
}

std::shared_ptr<GiftSellWindow> GiftSellWindow::open(AppContext& ctx, const Record& card,
                                                     std::function<void()> on_done, GiftSellServices services) {
    // The shift is looked up once, here, and kept. save() sends the id of this shift, and whether
    // it is still acceptable by then is for the store to say.
    const Record shift = open_shift_of(ctx.shop_store(), ctx.signed_in_user());
    if (!shift.is_object()) {
        ctx.dialogs().warning("Növbə", "Növbə bağlıdır. Kartı satmaq üçün növbə açın.");
        // No window was made, so callers must expect a null pointer, and `on_done` is not called.
        return nullptr;
    }
    std::shared_ptr<GiftSellWindow> w(new GiftSellWindow(ctx, card, shift, std::move(on_done), std::move(services)));
    // Set before build(), whose frame callback is what releases it again.
    w->self_ = w;
    w->build();
    return w;
}

GiftSellWindow::GiftSellWindow(AppContext& ctx, Record card, Record shift, std::function<void()> on_done,
                               GiftSellServices services)
    : ctx_(ctx), card_(std::move(card)), shift_(std::move(shift)), on_done_(std::move(on_done)),
      services_(std::move(services)) {}

void GiftSellWindow::build() {
    Look& look = ctx_.look();
    // However the window goes, the till search gets the focus back a moment later.
    const std::function<void()> refocus = services_.refocus;
    ui::Widget* root = &ctx_.tables().root();
    const DialogFrame frame = open_dialog_frame(ctx_, SALE_TITLE, "440x470", [this, refocus, root] {
        // The timer is put on the root window because the sale window is gone by then. It carries
        // its own copy of `refocus`, since this object may be destroyed before the 80 ms are over.
        root->after(80, [refocus] {
            if (refocus) refocus();
        });
        // Must stay last: this may be the final reference, and no member can be used after it.
        self_.reset();
    });
    win = frame.win;
    ui::Frame* card = frame.card;
    // Formatted once, so the headline and the sell button show the same amount.
    const std::string nominal = fmt_money(member(card_, "nominal"));
    card->make<ui::Label>(Record{{"text", "🎁  Hədiyyə kartı satışı"}, {"font", font_spec(18, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({16, 2})}});
    card->make<ui::Label>(Record{{"text", text_of(member(card_, "code")) + "  •  " + nominal},
                                 {"font", font_spec(22, true)}, {"text_color", COLOR_EMERALD},
                                 {"wraplength", 400}, {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}});
    // A store that returns no number here gives the terms line for 12 months. A stored 0 is a
    // number and is passed on as 0.
    const Record months = ctx_.shop_store()->gift_expiry_months();
    terms = card->make<ui::Label>(Record{{"text", gift_terms_line(months.is_number() ? months.get<int64_t>() : 12)},
                                         {"font", font_spec(11)}, {"text_color", look._muted()},
                                         {"wraplength", 380}, {"justify", "left"}});
    terms->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({4, 0})}});
    gift_dialog_caption(look, card, "Müştərinin adı");
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", 20}});
    name = sale_entry(look, row, "məs. Aysel Məmmədova");
    name->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    row->make<ui::Button>(Record{{"text", "👥"}, {"width", 40}, {"height", 36}, {"fg_color", look._bg()},
                                 {"hover_color", look._border()}, {"text_color", look._text()}},
                          [this] {
                              // Without a picker service the button stays visible but does
                              // nothing.
                              if (services_.pick_customer)
                                  services_.pick_customer("Kartı alan müştəri",
                                                          [this](const Record& c) { picked(c); });
                          })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    gift_dialog_caption(look, card, "Telefon");
    phone = sale_entry(look, card, "məs. 050 123 45 67");
    phone->pack(Record{{"fill", "x"}, {"padx", 20}});
    gift_dialog_caption(look, card, "Ödəniş");
    method = card->make<ui::SegmentedButton>(Record{{"values", Texts{"Nəğd", "Kart"}}, {"height", 36}});
    // The button's text is also the value: save() passes it to the store and compares it with
    // "Nəğd" for the drawer. Renaming a button means changing that comparison as well.
    method->set("Nəğd");
    method->pack(Record{{"fill", "x"}, {"padx", 20}});
    status = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED},
                                          {"wraplength", 380}, {"justify", "left"}});
    status->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({6, 0})}});
    card->make<ui::Button>(Record{{"text", "✓  Sat — " + nominal}, {"height", 44}, {"corner_radius", 10},
                                  {"font", font_spec(14, true)}, {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { save(); })
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({8, 16})}});
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    ui::Entry* next = phone;
    // Return in the name field moves on to the phone, and Return there saves, so a cash sale can
    // be made from the keyboard alone.
    name->bind("<Return>", [next](const ui::Event&) {
        next->focus();
        return ui::Flow::Break;
    });
    phone->bind("<Return>", [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    });
    // At least 440 × 470, taller when the texts need it (a long code wraps), centred.
    DialogKit::_fit_dialog(win, card, 440);
    ui::Toplevel* w = win;
    ui::Entry* first = name;
    // The grab and the first focus wait 100 ms. Both pointers are captured as locals, so the
    // callback does not reach through this object.
    w->after(100, [w, first] {
        w->grab_set();
        first->focus();
    });
}

// Combines the chosen customer with what the fields already hold. The current id, name and phone
// go into a GiftBuyer, gift_buyer_picked() works on it, and the result is put back. The id has no
// field on screen; it stays in `customer_id_` until save() sends it along with the two texts.
void GiftSellWindow::picked(const Record& customer) {
    GiftBuyer buyer{customer_id_, name->get(), phone->get()};
    gift_buyer_picked(buyer, customer);
    customer_id_ = buyer.id;
    name->erase("0");
    name->insert("0", buyer.name);
    phone->erase("0");
    phone->insert("0", buyer.phone);
}

void GiftSellWindow::save() {
    // After close() `win` is null, so pressing the button or Return again cannot sell the card a
    // second time.
    if (!win) return;
    // Read while the widget exists, because the drawer test and the message need it after the
    // window is destroyed.
    const std::string how = method->get();
    Record sold;
    try {
        // The store is called before anything on screen changes. If it throws, the drawer stays
        // shut, no message appears and nothing is printed.
        sold = ctx_.shop_store()->gift_sell(member(card_, "code"), how, name->get(), phone->get(),
                                            customer_id_, member(shift_, "id"),
                                            text_of(member(ctx_.signed_in_user(), "full_name")));
    } catch (const ValidationError& e) {
        // The window and its fields stay as they are, so the cashier can correct the entry and try
        // again. Exceptions other than the two kinds caught here leave save() with the window
        // still open.
        status->configure(Record{{"text", std::string("✗ ") + e.what()}});
        return;
    } catch (const PermissionError& e) {
        // Another user's shift or a right taken away meanwhile: told the same way.
        status->configure(Record{{"text", std::string("✗ ") + e.what()}});
        return;
    }
    // Closing ends this object once the window goes: what follows is taken first.
    std::shared_ptr<GiftSellWindow> keep = self_;
    const GiftSellServices services = services_;
    const std::function<void()> done = on_done_;
    AppContext& ctx = ctx_;
    // The window holds the input grab, so it goes before the question box further down is opened.
    close();
    // The drawer opens for a cash sale when the setting is exactly "1". A sale paid by card, or a
    // setting of "0" or none, leaves it shut.
    if (how == "Nəğd" && text_of(member(ctx.desk().receipt_sources().settings, "cash_drawer")) == "1" &&
        services.open_drawer)
        services.open_drawer();
    // Code and nominal come from the record the store returned for the sale, not from the card the
    // window was opened with.
    if (services.flash)
        services.flash("🎁 Kart satıldı: " + text_of(member(sold, "code")) + " • " +
                           fmt_money(member(sold, "nominal")) + " • " + how,
                       COLOR_EMERALD);
    // The slip is likewise printed from the returned record, because `card_` still describes the
    // card as it was before the sale.
    if (ctx.dialogs().ask_yes_no("Hədiyyə kartı", "Müştəriyə qəbz çap edilsin?") && services.print_slip)
        services.print_slip(sold);
    // Runs last, after the question has been answered and the slip handled, so a list refresh
    // passed in here happens once the sale is finished.
    if (done) done();
}

// Clearing `win` before the destruction makes a repeated call harmless. Destroying the window
// leads to the frame callback in build(), which releases the object; save() therefore holds a
// pointer of its own across this call.
void GiftSellWindow::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

}  // namespace varokan::app
