/*
 * Fills the page with the bonus cards and carries their values back to the store. build reads the
 * bonus numbers once and hands them to the card builders, which leave out the controls of features
 * that are not available. Typed values reach the store through savers registered with the kit,
 * while the web and gift-card switches work through their own callbacks. The web status line is
 * worked out from stored meta values, so it is built again when a publish ends.
 */
#include "app/screens/settings/sale_rules/bonus_page.h"


#include <memory>
#include <vector>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/sellers/seller_items_window.h"
#include "app/screens/service/feature_check.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "store/audit_rules.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/textbox.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr size_t WEB_MSG_CHARS = 120;

// A value that is not a number, even a text with digits in it, reads as 0.
double number_of(const Record& numbers, const char* key) {
    const Record& v = member(numbers, key);
    return v.is_number() ? v.get<double>() : 0.0;
}

// Counts the keys of the stored object: three products give "3 mal — " before the sentence. With
// none, or when the value is not an object, the sentence stands without a count.
std::string seller_items_note(StoreInterface& store) {
    const char* const what = "hər mala ayrıca faiz və ya ədədə məbləğ";
    try {
        const Record items = store.seller_bonus_items();
        const size_t n = items.is_object() ? items.size() : 0;
        if (n) return std::to_string(n) + " mal — " + what;
    } catch (const std::exception&) {
        // Rules that cannot be read show no count; the page still opens.
    }
    return what;
}

// The text box's content cut at every line end.
std::vector<std::string> text_lines(const std::string& text) {
    // Starting with one empty line means that an empty text gives one empty line and a closing
    // newline adds another: "A\nB\n" becomes "A", "B" and "".
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

// The order of the checks decides what is told: off hides everything else, a send error hides the
// last good send, and the waiting text appears only when neither an error nor a send time is
// stored. A failed read gives an empty line instead of stopping the page.
std::string bonus_web_status(AppContext& ctx) {
    try {
        if (text_of(ctx._get_meta("bonus_web", "0")) != "1")
            return "Söndürülüb — açanda alıcıların bonusu 10 dəqiqədən bir sayta yenilənir, "
                   "çekdə «Bonus kodu» çıxır.";
        const std::string err = text_of(ctx._get_meta("bonus_web_err", ""));
        if (!err.empty()) return "⚠ Son göndərmə alınmadı: " + err;
        std::string last = text_of(ctx._get_meta("bonus_web_last", ""));
        if (!last.empty()) {
            // Keeps the time down to the minute: YYYY-MM-DDTHH:MM:SS is shown as YYYY-MM-DD HH:MM.
            // The size check guards the index when the stored text is shorter.
            last = last.substr(0, 16);
            if (last.size() > 10 && last[10] == 'T') last[10] = ' ';
            return "✓ Saytda yeniləndi: " + last + " · alıcı çekdəki kodla bonusuna baxır";
        }
        return "Açıqdır — ilk göndərmə bir neçə dəqiqəyə gedir.";
    } catch (const std::exception&) {
        return "";
    }
}

void BonusPage::build(ui::ScrollableFrame* body) {
    // bw_toggle calls publish without a check, so it is filled in before the web switch is built.
    if (!publish) publish = shop_hooks(ctx()).bonus_web_send;
    const Record numbers = ctx().shop_store()->bonus_settings();
    build_customer(body, numbers);
    build_sellers(body, numbers);
    // An empty mode counts as market. In other modes the card is not built and its place in the
    // grid stays free.
    if (ctx().mode() == "market" || ctx().mode().empty()) build_gift(body);
    build_race(body);
    // Registered after the saver of build_customer, so a refused number comes when the message is
    // already stored.
    kit()._set_savers.push_back([this] { return save_numbers_and_sellers(); });
}

void BonusPage::build_customer(ui::Widget* body, const Record& numbers) {
    SettingsCard* card = kit()._s_card(
        body, 0, 0, "🎁  Alıcı bonusu",
        "Alıcının kartına hər satışdan faizlə bonus yazılır, sonra bonusla ödəyə bilər.");
    // Without the feature the card keeps only its heading. The message saver at the end is then
    // not registered either, so saving does not reach the null web_msg, and the missing entries
    // are skipped when the numbers are saved.
    if (!_can(ctx(), "customer_bonus")) return;
    entries["customer_pct"] =
        kit()._s_entry(kit()._s_row(card, "Bonus faizi (%)", "0 — bonus hesablanmır"), 90,
                       _fmt(number_of(numbers, "customer_pct")), "", "", "right");
    // The minimum receipt is money: shown in full to the qəpik.
    entries["customer_min"] =
        kit()._s_entry(kit()._s_row(card, "Minimum çek (₼)", "bundan az çekə bonus yazılmır"), 90,
                       short_money(number_of(numbers, "customer_min")), "", "", "right");
    // Drops the first eight characters, so the site constant has to begin with that scheme.
    const std::string site = std::string(VR_SITE_DEFAULT).substr(std::string("https://").size());
    web_var.set_on(truth_of(ctx().shop_store()->bonus_web_on()));
    kit()._s_switch(kit()._s_row(card, "Alıcı bonusunu saytda görsün",
                                 site + "/bonus — nömrə və çekdəki bonus kodu ilə; nömrə sayta "
                                        "getmir"),
                    web_var.name(), [this] { bw_toggle(); });
    web_status = card->make<ui::Label>(Record{{"text", bonus_web_status(ctx())},
                                              {"font", font_spec(11)},
                                              {"text_color", ctx().look()._muted()},
                                              {"justify", "left"},
                                              {"anchor", "w"},
                                              {"wraplength", 420}});
    web_status->pack(Record{{"anchor", "w"}, {"padx", 18}});
    web_msg = kit()._s_entry(
        kit()._s_row(card, "Saytda alıcılara mesaj", "məs. Həftəsonu 2× bonus (boş — yoxdur)"), 220,
        text_of(ctx()._get_meta("bonus_web_msg", "")));
    kit()._set_savers.push_back([this] { return save_message(); });
}

void BonusPage::build_sellers(ui::Widget* body, const Record& numbers) {
    Look& look = ctx().look();
    SettingsCard* card = kit()._s_card(
        body, 0, 1, "🏅  Satıcılar və satıcı bonusu",
        "POS-da satıcı seçilir — Hesabatlar → Satıcılar. Bonus seçilən satıcıya yazılır.");
    StoreInterface& store = *ctx().shop_store();
    if (_can(ctx(), "cashier_bonus")) {
        entries["cashier_pct"] = kit()._s_entry(kit()._s_row(card, "Bonus faizi (%)"), 90,
                                                _fmt(number_of(numbers, "cashier_pct")), "", "",
                                                "right");
        // The products' own seller bonuses are edited in their window; the row tells how
        // many there are.
        SettingsRow* row = kit()._s_row(card, "Seçilmiş mallar üzrə bonus", seller_items_note(store));
        AppContext& c = ctx();
        _btn2(look, row, "Mallar…", [&c] { SellerItemsWindow::_seller_items_dialog(c); }, 32)
            ->pack(Record{{"side", "right"}});
    }
    kit()._s_label(card, "Satıcılar — hər sətirdə bir ad");
    // Built with or without the cashier bonus, because save_numbers_and_sellers reads this box
    // without a null check.
    sellers = card->make<ui::Textbox>(Record{{"height", 130},
                                             {"corner_radius", 10},
                                             {"fg_color", look._bg()},
                                             {"border_width", 1},
                                             {"border_color", look._border()},
                                             {"text_color", look._text()},
                                             {"font", font_spec(13)}});
    std::string names;
    const Record list = store.sellers();
    for (const Record& n : list) names += text_of(n) + "\n";
    // The newline after the last name is left out, so the box does not open with a blank line at
    // its end. With no sellers nothing is inserted.
    if (!names.empty()) sellers->insert("1.0", names.substr(0, names.size() - 1));
    sellers->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(4, 16)}});
}

void BonusPage::build_gift(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(
        body, 1, 0, "💳  Hədiyyə kartları",
        "M100 / M150 / M300 / M500 kartları: kassada satılır, alıcı sonra kartla ödəyir.");
    if (!ctx().shop_store()->feature("gift_cards")) return;
    // Only an exact "1" counts as on, so a shop that has never stored this key starts with the
    // section off.
    gift_var.set_on(text_of(ctx()._get_meta("gift_cards", "")) == "1");
    kit()._s_switch(kit()._s_row(card, "Hədiyyə kartları bölməsi",
                                 "sol menyuda «Hədiyyə kartları» görünür, kassada kart kodu oxunur"),
                    gift_var.name(), [this] { gift_toggle(); });
}

void BonusPage::build_race(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 1, 1, "🏆  Satış yarışı",
                                       "Kassirlər və satıcılar satışa görə sıralanır; kassada "
                                       "canlı sıralama, ayın qalibinə mükafat.");
    AppContext& c = ctx();
    // The first callback holds the context alone; the second holds this page, which owns the card.
    race = std::make_unique<RaceCard>(RaceData(store(), [&c] { c._invalidate_views(); }),
                                      [this] { reopen(); });
    race->_race_settings(kit(), c.look(), card);
}

void BonusPage::bw_toggle() {
    // The new state is stored before the publish starts, because the status line built in the
    // callback reads it back from the meta values.
    const bool on = web_var.on();
    StoreInterface& store = *ctx().shop_store();
    store.set_meta("bonus_web", on ? "1" : "0");
    store.audit("Bonus saytda", on ? "açıldı" : "bağlandı");
    // The publish can end after the page has been closed. The callback therefore holds the
    // context, the label pointer and a copy of its path instead of the page, and asks for the
    // window by path before it uses the pointer.
    ui::Label* status = web_status;
    const std::string path = status ? status->path() : "";
    AppContext& c = ctx();
    publish(!on, [&c, status, path] {
        if (status && ui::window_exists(path)) status->configure(Record{{"text", bonus_web_status(c)}});
    });
}

void BonusPage::gift_toggle() {
    const bool on = gift_var.on();
    StoreInterface& store = *ctx().shop_store();
    store.set_meta("gift_cards", on ? "1" : "0");
    store.audit("Hədiyyə kartları", on ? "açıldı" : "bağlandı");
    // Comes after the key is stored, so that the rebuilt menu can follow the new value.
    shop_hooks(ctx()).build_sidebar();
}

std::string BonusPage::save_message() {
    // Trimming comes first so that leading spaces do not use up the 120 characters. A cleared
    // field stores an empty text, which stands for no message.
    ctx().shop_store()->set_meta("bonus_web_msg", cut_chars(trim(web_msg->get()), WEB_MSG_CHARS));
    return "";
}

std::string BonusPage::save_numbers_and_sellers() {
    // The slots follow the argument order of save_bonus_settings. A field that was not built
    // leaves its slot at the default value, which differs from a cleared field: that one is sent
    // as "0".
    Record given[3];
    const char* const keys[] = {"customer_pct", "customer_min", "cashier_pct"};
    for (size_t i = 0; i < 3; ++i) {
        const auto e = entries.find(keys[i]);
        if (e == entries.end()) continue;
        const std::string t = trim(e->second->get());
        given[i] = t.empty() ? "0" : t;
    }
    StoreInterface& store = *ctx().shop_store();
    // A refusal ends the save here, so the seller names stay as they were stored until the numbers
    // are accepted.
    if (auto refused = store.save_bonus_settings(given[0], given[1], given[2])) return *refused;
    Record names = Record::array();
    // Lines go on as typed, empty ones included; nothing is trimmed or dropped here.
    for (const std::string& line : text_lines(sellers->get("1.0", "end"))) names.push_back(line);
    store.save_sellers(names);
    return "";
}

}  // namespace varokan::app
