/*
 * Builds the cards for the till codes and return rights and makes new Admin cards. Each code row
 * gets two callbacks, one telling whether a code is set and one storing a new code, so the page
 * does not read a code back. Switch values stay in their variables until the registered savers
 * write them. Making a card goes past the savers: it prints at once and stores the number only
 * after the print has succeeded.
 */
#include "app/screens/settings/sale_rules/codes_page.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/service/feature_check.h"
#include "app/screens/settings/sale_rules/admin_card.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "store/guarded_meta.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/switch.h"

namespace varokan::app {

namespace {

// Only an exact "1" is on; a missing key or any other text is off.
bool meta_on(AppContext& ctx, const std::string& key) {
    return text_of(ctx._get_meta(key, "")) == "1";
}

bool card_exists(StoreInterface& store) {
    return !text_of(store.get_meta(ADMIN_CARD_KEY, "")).empty();
}

}  // namespace

void CodesPage::build(ui::ScrollableFrame* body) {
    // This is a factory, so make_card gets new printers for each card. One set before build is
    // kept.
    if (!printers) printers = [this] { return window_card_printers(ctx()); };
    build_returns(body);
    build_cart(body);
    const bool credit = _can(ctx(), "credit");
    if (credit) build_credit(body);
    // The journal takes the first column of the second row when the credit card is not built, so
    // no gap is left.
    build_journal(body, credit ? 1 : 0);
}

void CodesPage::build_returns(ui::Widget* body) {
    StoreInterface& store = *ctx().shop_store();
    SettingsCard* card = kit()._s_card(
        body, 0, 0, "↩  Çekdən qaytarma",
        "Çekin sonundakı barkod kassada oxudulanda qaytarma açılır və bu kod soruşulur. Kod "
        "yoxdursa, çekdən qaytarma bağlıdır.");
    // Both callbacks hold the store by reference, so it must outlive the row.
    kit()._s_code_row(
        card, "Qaytarma kodu",
        [&store] { return !text_of(store.get_meta("return_code_hash", "")).empty(); },
        [&store](const std::string& code) { store.set_return_code(code); }, "məs. 4521", "bağlı");
    // The values at opening are kept so that save_f9 can tell whether anything changed.
    opened_ret_ = meta_on(ctx(), "cashier_return");
    opened_ret_code_ = meta_on(ctx(), "cashier_return_code");
    ret_var.set_on(opened_ret_);
    ret_code_var.set_on(opened_ret_code_);
    kit()._s_switch(kit()._s_row(card, "Kassir də kassada qaytarma (F9) edə bilsin"),
                    ret_var.name(), [this] {
                        // Only the second switch's state follows; its value stays.
                        ret_code_switch->configure(
                            Record{{"state", ret_var.on() ? "normal" : "disabled"}});
                    });
    // The callback above uses this pointer before it is assigned in the text, but reads it through
    // the page only when the first switch is clicked.
    ret_code_switch = kit()._s_switch(kit()._s_row(card, "Kassirdən qaytarma kodu soruşulsun"),
                                      ret_code_var.name(), {},
                                      opened_ret_ ? "normal" : "disabled");
    kit()._set_savers.push_back([this] { return save_f9(); });
    // The row is kept because card_note later replaces its second line with the print result.
    card_row = kit()._s_row(card, "💳  Admin kartı",
                            std::string("kod yerinə barkodlu kart: ") +
                                (card_exists(store) ? "var" : "yoxdur"));
    _btn2(ctx().look(), card_row, "Kart çap et", [this] { make_card(); }, 34, 120)
        ->pack(Record{{"side", "right"}});
}

void CodesPage::build_cart(ui::Widget* body) {
    StoreInterface& store = *ctx().shop_store();
    SettingsCard* card = kit()._s_card(
        body, 0, 1, "🗑  Səbətdən silmə",
        "Kassir səbətdən mal silərkən və ya səbəti təmizləyərkən Admin kodu və ya kartı tələb "
        "olunur. Admin özündən soruşulmur.");
    // The cart and credit codes share the same store calls and are told apart by the names
    // "cartdel" and "credit".
    kit()._s_code_row(
        card, "Silmə kodu", [&store] { return truth_of(store.pos_code_set("cartdel")); },
        [&store](const std::string& code) { store.set_pos_code("cartdel", code); }, "məs. 1234");
    // Unlike meta_on, this is on by default: a missing key reads as "1", and only "0" turns it
    // off.
    qty_var.set_on(text_of(ctx()._get_meta("cartdel_qty", "1")) != "0");
    kit()._s_switch(kit()._s_row(card, "Sayın azaldılmasında da soruşulsun"), qty_var.name());
    kit()._set_savers.push_back([this] {
        // Off has to be written as "0", since an empty text would read as on when the page opens
        // again.
        ctx().shop_store()->set_meta("cartdel_qty", qty_var.on() ? "1" : "0");
        return std::string();
    });
}

void CodesPage::build_credit(ui::Widget* body) {
    StoreInterface& store = *ctx().shop_store();
    SettingsCard* card = kit()._s_card(
        body, 1, 0, "👥  Nisyə satış",
        "Kassir nisyə satanda Admin kodu soruşulur. Borc limiti müştəri kartında təyin olunur.");
    credit_var.set_on(store.pos_credit_on());
    kit()._s_switch(kit()._s_row(card, "Kassada \"Nisyə\" görünsün",
                                 "söndürülsə satışda nisyə düyməsi və F11 gizlənir"),
                    credit_var.name());
    kit()._set_savers.push_back([this] {
        ctx().shop_store()->set_meta("pos_credit", credit_var.on() ? "1" : "0");
        return std::string();
    });
    kit()._s_code_row(
        card, "Nisyə kodu", [&store] { return truth_of(store.pos_code_set("credit")); },
        [&store](const std::string& code) { store.set_pos_code("credit", code); }, "məs. 5678");
}

void CodesPage::build_journal(ui::Widget* body, int col) {
    SettingsCard* card = kit()._s_card(
        body, 1, col, "🕵  Jurnal",
        "Kodla və ya Admin kartı ilə edilən hər əməliyyat Hərəkət jurnalına yazılır.");
    SettingsRow* r = kit()._s_row(card, "Kim, nə vaxt, nə etdi");
    _btn2(ctx().look(), r, "Jurnala bax", [this] { ctx()._navigate("audit"); }, 34, 120)
        ->pack(Record{{"side", "right"}});
    journal_card = card;
}

std::string CodesPage::save_f9() {
    StoreInterface& store = *ctx().shop_store();
    const bool ret = ret_var.on();
    const bool code = ret_code_var.on();
    // Off is stored as an empty text, which meta_on reads as off.
    store.set_meta("cashier_return", ret ? "1" : "");
    store.set_meta("cashier_return_code", code ? "1" : "");
    // An audit row is written only if a switch differs from its state when the page was built. The
    // code is mentioned only while returns are allowed: with returns off and the code on, the row
    // says just "bağlandı", though both values are stored.
    if (ret != opened_ret_ || code != opened_ret_code_)
        store.audit("Kassir qaytarması (F9)",
                    std::string(ret ? "icazə verildi" : "bağlandı") + (ret && code ? ", kodla" : ""));
    return "";
}

// Does nothing before the row is built or when the row has no second line.
void CodesPage::card_note(const std::string& text, const std::string& color) {
    if (card_row && card_row->_vr_sub)
        card_row->_vr_sub->configure(Record{{"text", text}, {"text_color", color}});
}

void CodesPage::make_card() {
    // Anyone who is neither admin nor service gets no card and no message.
    if (!ctx()._is_admin() && !ctx()._is_service()) return;
    StoreInterface& store = *ctx().shop_store();
    // The question is asked only when a card exists, because storing a new number puts the old
    // card out of use.
    if (card_exists(store) &&
        !ctx().dialogs().ask_yes_no("Admin kartı",
                                    "Yeni kart yaradılsın? Köhnə kart artıq işləməyəcək."))
        return;
    const std::string shop_name = text_of(member(store.get_settings(), "business_name"));
    // An empty business name is replaced so that the card does not carry a blank shop line.
    const std::string shop = shop_name.empty() ? "Varokan" : shop_name;
    // The number lives only here until a printer has it; then its digest is stored.
    const std::string number = new_admin_card_number();
    const std::string failure = print_admin_card(printers(), shop, number);
    // Returning before set_admin_card leaves the stored digest untouched, so a failed print does
    // not cancel the card in use.
    if (!failure.empty()) {
        card_note("çap alınmadı, köhnə kart qüvvədədir (" + failure + ")", COLOR_RED);
        return;
    }
    store.set_admin_card(number);
    card_note("çap olundu ✓", COLOR_EMERALD);
}

}  // namespace varokan::app
