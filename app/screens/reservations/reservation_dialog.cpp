/*
 * Runs a form that turns a product, a number of days and customer details into one store
 * reservation. open makes the dialog and build lays out the widgets; p_pick and c_pick put the
 * chosen records into `st`, and save takes the product and the customer's id from there while
 * reading the other form values from the widgets. A product pick or a change of days passes
 * through info, which shares one label with refuse. The dialog holds itself alive through self_
 * until close, so its members must not be touched afterwards.
 */
#include "app/screens/reservations/reservation_dialog.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/kits/cards.h"
#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/lifecycle/access_rules.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reservations/reservation_texts.h"
#include "app/screens/reservations/window_frame.h"
#include "app/till_port.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int NEW_RES_WIDTH = 500, NEW_RES_GRAB_MS = 100;
constexpr size_t PRODUCT_ROWS = 12;
constexpr int CUSTOMER_ROWS = 10;
// until parses these with std::stoi, so each has to begin with a number; build selects "3", which
// must stay in the list.
const Texts DAY_CHOICES = {"1", "2", "3", "5", "7", "14"};

ui::Label* caption(Look& look, ui::Widget* parent, const std::string& text, int row, int column, int span = 1) {
    auto* l = parent->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                             {"anchor", "w"}});
    l->grid(Record{{"row", row}, {"column", column}, {"columnspan", span}, {"sticky", "w"},
                   {"padx", Record::array({column ? 8 : 0, 0})}, {"pady", Record::array({8, 2})}});
    return l;
}

ui::Entry* form_entry(Look& look, ui::Widget* parent, const std::string& placeholder, int row, int column,
                      int span = 1) {
    Record options{{"height", 36}, {"corner_radius", 10}, {"fg_color", look._bg()}, {"border_color", look._border()},
                   {"text_color", look._text()}, {"font", font_spec(14)}};
    if (!placeholder.empty()) options["placeholder_text"] = placeholder;
    auto* e = parent->make<ui::Entry>(options);
    e->grid(Record{{"row", row}, {"column", column}, {"columnspan", span}, {"sticky", "ew"},
                   {"padx", Record::array({column ? 8 : 0, 0})}});
    return e;
}

void replace_text(ui::Entry* e, const std::string& text) {
    e->erase("0", "end");
    if (!text.empty()) {
        e->remove_placeholder();
        e->insert("0", text);
    }
}

}  // namespace

std::weak_ptr<ReserveDialog> ReserveDialog::last;

std::shared_ptr<ReserveDialog> ReserveDialog::open(AppContext& ctx, const Record& product,
                                                   std::function<void()> on_done, ReservationServices services) {
    std::shared_ptr<ReserveDialog> d(new ReserveDialog(ctx, std::move(on_done), std::move(services)));
    // self_ makes the dialog own itself, so it outlives a caller that discards the returned
    // pointer.
    d->self_ = d;
    last = d;
    // Anything but a record leaves "p" null, which makes build start with an empty product entry
    // and put the focus there.
    if (product.is_object()) d->st["p"] = product;
    d->build();
    return d;
}

void ReserveDialog::build() {
    Look& look = ctx_.look();
    const WindowFrame frame = open_window_frame(ctx_, "Yeni bron", 16);
    win = frame.win;
    win->resizable(false, false);
    ui::Frame* card = frame.card;
    card->make<ui::Label>(Record{{"text", "📌  Yeni bron"}, {"font", font_spec(19, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({16, 4})}});

    auto* form = card->make<ui::Frame>(TRANSPARENT);
    form->pack(Record{{"fill", "x"}, {"padx", 20}});
    form->columnconfigure(0, Record{{"weight", 1}, {"uniform", "f"}});
    form->columnconfigure(1, Record{{"weight", 1}, {"uniform", "f"}});
    caption(look, form, "Mal", 0, 0, 2);
    product = form_entry(look, form, "adı və ya barkodu", 1, 0, 2);
    if (st["p"].is_object()) replace_text(product, field(st["p"], "name"));
    SuggestKit& suggest = ctx_.kits().suggest();
    suggest._attach_suggest(product, [this](const std::string& q) { return p_sugg(q); },
                            [this](const Record& it) { p_pick(it); });
    caption(look, form, "Say", 2, 0);
    caption(look, form, "Neçə gün saxlanılsın", 2, 1);
    qty = form_entry(look, form, "", 3, 0);
    replace_text(qty, "1");
    days = form->make<ui::SegmentedButton>(Record{{"values", DAY_CHOICES}, {"height", 36}},
                                           [this](const std::string&) { info(); });
    days->set("3");
    days->grid(Record{{"row", 3}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({8, 0})}});
    caption(look, form, "Müştərinin adı", 4, 0);
    caption(look, form, "Telefon", 4, 1);
    name = form_entry(look, form, "məs. Aysel", 5, 0);
    suggest._attach_suggest(name, [this](const std::string& q) { return c_sugg(q); },
                            [this](const Record& it) { c_pick(it); });
    phone = form_entry(look, form, "050 …", 5, 1);
    caption(look, form, "Beh (₼)", 6, 0);
    caption(look, form, "Beh necə alındı", 6, 1);
    deposit = form_entry(look, form, "0.00", 7, 0);
    method = form->make<ui::SegmentedButton>(Record{{"values", Texts{"Nəğd", "Kart"}}, {"height", 36}});
    method->set("Nəğd");
    method->grid(Record{{"row", 7}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({8, 0})}});
    caption(look, form, "Qeyd", 8, 0, 2);
    note = form_entry(look, form, "istəyə bağlı", 9, 0, 2);

    msg = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                       {"anchor", "w"}, {"justify", "left"}, {"wraplength", 440}});
    msg->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({12, 16})}});
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    _btn2(look, row, "Ləğv et", [this] { close(); }, 42)
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 4})}});
    ok = row->make<ui::Button>(Record{{"text", "📌  Bron et"}, {"height", 42}, {"corner_radius", 12},
                                      {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                                      {"font", font_spec(14, true)}},
                               [this] { save(); });
    ok->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({4, 0})}});
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
    // info needs both `days` and `msg`, so it can't run before they exist; running it ahead of
    // _fit_dialog puts the text in place before the window is fitted.
    info();
    DialogKit::_fit_dialog(win, card, NEW_RES_WIDTH);
    grab_after(win, NEW_RES_GRAB_MS, st["p"].is_object() ? qty : product);
}

// A product matches when nmatch accepts its name or when its bc_text holds the typed text
// anywhere. Blank input must return early, because a search for an empty string succeeds in every
// product. The scan keeps the list's order and stops at the twelfth match, so later ones aren't
// offered. A null list gives no suggestions.
Records ReserveDialog::p_sugg(const std::string& q) {
    const std::string text = pylower(trim(q));
    Records out;
    if (text.empty()) return out;
    const ProductList list = ctx_.shop_store()->products();
    if (!list) return out;
    for (const Record& p : *list) {
        if (!nmatch(text, member(p, "name")) && bc_text(p).find(text) == std::string::npos) continue;
        out.push_back(Record{{"label", product_suggest_label(p, services_.sell_qty(p))}, {"p", p}});
        if (out.size() == PRODUCT_ROWS) break;
    }
    return out;
}

// Only a pick, or the product given to open, sets st["p"]. Typing a full name isn't enough: with
// "p" still null, save refuses.
void ReserveDialog::p_pick(const Record& item) {
    st["p"] = member(item, "p");
    replace_text(product, field(st["p"], "name"));
    info();
}

// The limit goes to the store, so no counting is done here. A reply that isn't an array counts as
// nothing found.
Records ReserveDialog::c_sugg(const std::string& q) {
    const std::string text = trim(q);
    Records out;
    if (text.empty()) return out;
    const Record found = ctx_.shop_store()->find_customers(text, CUSTOMER_ROWS);
    if (!found.is_array()) return out;
    for (const Record& c : found) out.push_back(Record{{"label", customer_suggest_label(c)}, {"c", c}});
    return out;
}

// The pick overwrites whatever was typed as name and phone. The record is kept because save passes
// its id to the store; without a pick save passes an empty Record.
void ReserveDialog::c_pick(const Record& item) {
    st["cust"] = member(item, "c");
    replace_text(name, field(st["cust"], "name"));
    replace_text(phone, field(st["cust"], "phone"));
}

// The fallback of 3 matches the choice made in build and covers a control whose text std::stoi
// can't read. On the 7th of a month with 3 chosen, the result is the 10th.
std::string ReserveDialog::until() {
    int n = 3;
    try {
        n = std::stoi(days->get());
    } catch (const std::exception&) {
    }
    return reserve_until(local_today(), n);
}

// Sums the quantities of the reservations listed under this product's id: 2 and 1.5 give 3.5. The
// map is requested with `fresh` each time. Setting the muted colour also undoes the red that
// refuse left. With no product the line stays as it was.
void ReserveDialog::info() {
    const Record& p = st["p"];
    if (!p.is_object()) return;
    double reserved = 0;
    const Record map = services_.res_map(true);
    for (const Record& r : member(map, field(p, "id"))) reserved += number_of(member(r, "qty"));
    msg->configure(Record{{"text", reserve_info_line(p, services_.where(), services_.sell_qty(p), reserved, until())},
                          {"text_color", ctx_.look()._muted()}});
}

void ReserveDialog::refuse(const std::string& text) {
    msg->configure(Record{{"text", "✗ " + text}, {"text_color", COLOR_RED}});
}

// The checks run before the store call, and each refusal leaves the dialog open for correction. A
// blank count or deposit reads as 0 and passes them, while text that is no number stops here.
void ReserveDialog::save() {
    const Record p = st["p"];
    if (!p.is_object()) return refuse("Malı siyahıdan seçin");
    const std::optional<double> count = typed_amount(qty->get());
    const std::optional<double> paid = typed_amount(deposit->get());
    if (!count || !paid) return refuse("Say və behə rəqəm yazın");
    const Record& user = ctx_.signed_in_user();
    const Record shift = open_shift_of(ctx_.shop_store(), user);
    const std::string how = method->get();
    const Record& cust = st["cust"];
    // Only ValidationError becomes a message in the dialog; another exception leaves save before
    // the steps below, with the dialog still open.
    try {
        ctx_.shop_store()->reserve_create(
            member(p, "id"), *count, name->get(), phone->get(), *paid, how, until(), note->get(),
            cust.is_object() ? member(cust, "id") : Record(), shift.is_object() ? member(shift, "id") : Record(),
            field(user, "full_name"), field(user, "username"));
    } catch (const ValidationError& e) {
        return refuse(e.what());
    }
    // These steps stay below the store call so that a refused reservation neither opens the drawer
    // nor reports success. The drawer is for cash: a card deposit or one of 0 doesn't call for it.
    services_.res_map(true);
    if (money(*paid) > 0 && how == "Nəğd") services_.cash_drawer();
    // close may release the last owner of this dialog, so the callbacks and texts used after it
    // are copied to locals first. Reading a member below close() could touch a destroyed object.
    const std::string who = trim(name->get());
    const std::function<void()> done = on_done_;
    const ReservationServices services = services_;
    const std::string what = field(p, "name");
    close();
    services.flash("📌 Bron edildi: " + what + " — " + who, COLOR_EMERALD);
    if (done) done();
}

void ReserveDialog::close() { end_window(win, self_); }

}  // namespace varokan::app
