/*
 * Fills a settings page with cards in a two-column grid and stores what the user changes there.
 * Each build step reads the stored values into variables and entries, then hands the kit a saver
 * that later reads those same inputs back. A saver answers with an empty string when it is done,
 * or with the refusal text to show. The savers capture the page itself, so they may run only while
 * it lives. The warehouse switch does not go through a saver: its command asks, stores and tells
 * the main window straight away.
 */
#include "app/screens/settings/sale_rules/rules_page.h"

#include <cmath>
#include <cstdlib>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/settings_kit.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/service/feature_check.h"
#include "app/screens/service/pos_prices_card.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "store/audit_rules.h"
#include "store/editions.h"
#include "store/pricing.h"
#include "store/roles.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

// The result of lookup is dereferenced at once, so pay_key_of has to turn whatever is stored, an
// empty value included, into a key that PAY_KEYS holds.
std::string pay_label(const std::string& stored) {
    return *lookup(PAY_KEYS(), pay_key_of(stored));
}

// The way back from the menu's label to the stored key, by a search through the table. Labels must
// therefore differ from one another, or the first of two equal ones wins. A label the table lacks
// counts as F5.
std::string pay_key(const std::string& label) {
    for (const auto& [k, l] : PAY_KEYS())
        if (l == label) return k;
    return "F5";
}

// A stored percent as the page shows it: the general number form, empty for 0.
std::string percent_text(double v) { return v == 0 ? "" : _fmt(v); }

const char* const WH_ON_QUESTION =
    "Anbar rejimi açılsın?\n\n"
    "• Hər malın iki qalığı olacaq: Anbarda və Mağazada.\n"
    "• Mal qəbulunda \"Anbar\" və ya \"Mağaza\" seçilir.\n"
    "• \"🔁 Anbar → Mağaza\" bölməsi ilə mal satış zalına keçirilir.\n"
    "• Kassa yalnız mağaza qalığından satır.\n\n"
    "İndiki bütün qalıq mağazada sayılır.";
const char* const WH_OFF_QUESTION =
    "Anbar rejimi bağlansın?\n\n"
    "Anbardakı qalıq mağaza qalığına birləşəcək (ümumi qalıq dəyişmir).";

}  // namespace

// Put together by hand so that the members keep the order of the vector. save_limits compares this
// text with the stored one to tell whether anything changed, so a change of spacing or number form
// here would make untouched limits look changed.
std::string limits_json(const std::vector<std::pair<std::string, double>>& limits) {
    std::string out = "{";
    for (size_t i = 0; i < limits.size(); ++i) {
        if (i) out += ", ";
        out += Record(limits[i].first).dump(-1, ' ', false) + ": " + Record(limits[i].second).dump();
    }
    return out + "}";
}

// A decimal comma is taken as a point, so "7,5" gives 7.5, and an empty field counts as 0. The
// whole text must be a number: "12a" is refused because strtod stops at the "a". The value is
// meaningful only while error is empty.
LimitRead read_limit(const std::string& role, const std::string& typed) {
    std::string text = trim(typed);
    for (char& c : text)
        if (c == ',') c = '.';
    if (text.empty()) text = "0";
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads hexadecimal, so "0x1F" would pass as 31 without the search for an x.
    if (end == text.c_str() || *end != '\0' || text.find_first_of("xX") != std::string::npos)
        return {0, "Endirim limiti (" + role + "): rəqəm yazın"};
    // Written as a negated range so that "nan", which strtod accepts, is refused too: each
    // comparison with it is false.
    if (!(v >= 0 && v <= 100))
        return {0, "Endirim limiti (" + role + "): 0 ilə 100 arasında olmalıdır"};
    return {v, ""};
}

RulesPage::RulesPage(Env env) : SettingsPage(std::move(env)) {}
// Defined here, where PosPricesCard is a complete type; the header only declares it, and the
// unique_ptr needs the full class to delete it.
RulesPage::~RulesPage() = default;

// The order of these calls is the order in which the savers are registered, so moving one also
// moves its saver. The cards take grid rows 0 and 1.
void RulesPage::build(ui::ScrollableFrame* body) {
    build_stock(body);
    build_promo(body);
    build_kassa(body);
    build_limits(body);
    // The conditional yields a temporary string in both cases, and the const reference keeps it
    // alive to the end of the function.
    const std::string& mode = ctx().mode().empty() ? std::string("market") : ctx().mode();
    if (contains(MARKET_LIKE, mode)) {
        // Row 20 lies below the rows used by the four cards, and the holder spans both columns.
        auto* holder = body->make<ui::Frame>(TRANSPARENT);
        holder->grid(Record{{"row", 20}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"},
                            {"pady", pad(4, 0)}});
        prices = std::make_unique<PosPricesCard>(ctx(), holder);
    }
}

// The two switches of this card work differently: neg_var is only read when save_stock runs, while
// wh_var has a command that acts on the flip. Both variables are set from the store before their
// switches are made.
void RulesPage::build_stock(ui::Widget* body) {
    StoreInterface& store = *ctx().shop_store();
    SettingsCard* card = kit()._s_card(body, 0, 0, "📦  Stok");
    neg_var.set_on(store.allow_negative_stock());
    kit()._s_switch(kit()._s_row(card, "Stok bitəndə satışa icazə ver",
                                 "Qalıq bitsə də kassir satışı tamamlaya bilər. Stok mənfi olur "
                                 "və mal qəbulunda öz-özünə düzəlir."),
                    neg_var.name());
    kit()._set_savers.push_back([this] { return save_stock(); });
    wh_var.set_on(warehouse_on(store));
    kit()._s_switch(kit()._s_row(card, "Anbar və mağaza ayrıca",
                                 "Anbara gələn mal, anbardan mağazaya yerdəyişmə; kassa mağaza "
                                 "qalığından satır"),
                    wh_var.name(), [this] { wh_toggle(); });
}

void RulesPage::build_promo(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(
        body, 0, 1, "％  Ümumi endirim (aksiya)",
        "\"Endirimdə iştirak edir\" işarəli mallar kassada avtomatik bu faizlə satılır. Kassirin "
        "endirim limitinə hesablanmır.");
    // Without the feature the card keeps only its title and explanation. No saver is registered
    // either, which matters because save_promo dereferences promo_pct, and that stays null here.
    if (!_can(ctx(), "promo_discount")) return;
    const Record promo = ctx().shop_store()->promo_settings();
    promo_var.set_on(truth_of(member(promo, "active")));
    kit()._s_switch(kit()._s_row(card, "Aksiya aktivdir"), promo_var.name());
    const Record pct = member(promo, "pct");
    // A stored percent that is not a number is treated as 0, and 0 is shown as an empty field.
    promo_pct = kit()._s_entry(kit()._s_row(card, "Endirim faizi (%)"), 90,
                               percent_text(pct.is_number() ? pct.get<double>() : 0.0), "", "",
                               "right");
    kit()._set_savers.push_back([this] { return save_promo(); });
}

void RulesPage::build_kassa(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 1, 0, "🛒  Kassa");
    const Record settings = ctx().shop_store()->get_settings();
    std::vector<std::string> labels;
    for (const auto& [key, label] : PAY_KEYS()) labels.push_back(label);
    SettingsRow* pay_row = kit()._s_row(card, "Satış düyməsi",
                                        "F5 həmişə işləyir. Boşluq — axtarış xanası boş olanda "
                                        "satış edir.");
    // The menu works with labels only; pay_label and pay_key translate between them and the stored
    // key.
    pay_menu = pay_row->make<ui::OptionMenu>(
        Record{{"values", labels}, {"width", 160}, {"height", 34}, {"corner_radius", 10}});
    pay_menu->pack(Record{{"side", "right"}});
    pay_menu->set(pay_label(text_of(member(settings, "pos_pay_key"))));
    // The gift key ("Hədiyyə et") is not offered: this program makes no sale that leaves the
    // fiscal register out, so the stored key is neither shown nor changed.
    cats_var.set_on(text_of(ctx()._get_meta("pos_cats", "")) == "1");
    kit()._s_switch(kit()._s_row(card, "\"Hamısı\" və kateqoriya bölmələri",
                                 "söndürülübsə kassada yalnız ⭐ Tez seçim görünür"),
                    cats_var.name());
    tools_var.set_on(text_of(ctx()._get_meta("pos_cart_tools", "")) == "1");
    kit()._s_switch(kit()._s_row(card, "🧑\u200d💼  Satıcı, Bron və Təmizlə səbətin başında",
                                 "aşağı zolaqdan səbətin üstünə — satıcı bonusu ilə; "
                                 "söndürülübsə əvvəlki kimi"),
                    tools_var.name());
    kit()._set_savers.push_back([this] { return save_kassa(); });
}

void RulesPage::build_limits(ui::Widget* body) {
    Look& look = ctx().look();
    SettingsCard* card = kit()._s_card(
        body, 1, 1, "％  Endirim limitləri",
        "Hər rolun özbaşına verə biləcəyi ən böyük endirim (ara cəmin faizi). Ümumi endirim "
        "(aksiya) limitə daxil deyil. Limitdən çox endirim üçün Admin lazımdır.");
    // A role missing from the stored limits shows 0, not an empty field.
    const auto limits = discount_limits(text_of(ctx()._get_meta("disc_limits", "")));
    for (const std::string& role : ROLES) {
        SettingsRow* row = kit()._s_row(card, role);
        // Admin gets a fixed text and no entry in limit_entries, which is how save_limits knows to
        // pass the role over.
        if (role == "Admin") {
            row->make<ui::Label>(Record{{"text", "limitsiz"},
                                        {"font", font_spec(13, true)},
                                        {"text_color", look._text()}})
                ->pack(Record{{"side", "right"}});
            continue;
        }
        // Packed to the right before the entry, so the percent sign stands at the edge and the
        // entry to its left.
        row->make<ui::Label>(
               Record{{"text", "%"}, {"font", font_spec(13, true)}, {"text_color", look._muted()}})
            ->pack(Record{{"side", "right"}, {"padx", pad(4, 0)}});
        const auto found = limits.find(role);
        auto* entry = row->make<ui::Entry>(Record{{"width", 70},
                                                  {"height", 32},
                                                  {"justify", "right"},
                                                  {"fg_color", look._bg()},
                                                  {"border_color", look._border()},
                                                  {"text_color", look._text()}});
        entry->insert("0", _fmt(found == limits.end() ? 0.0 : found->second));
        entry->pack(Record{{"side", "right"}});
        limit_entries[role] = entry;
    }
    kit()._set_savers.push_back([this] { return save_limits(); });
}

// The variable already holds the new state when this runs, so a "no" has to flip it back. After a
// "yes" the mode is stored first and the window told second, because the window rebuilds its menu
// during that call.
void RulesPage::wh_toggle() {
    const bool on = wh_var.on();
    if (!ctx().dialogs().ask_yes_no("Anbar", on ? WH_ON_QUESTION : WH_OFF_QUESTION)) {
        wh_var.set_on(!on);
        return;
    }
    ctx().shop_store()->set_warehouse(on);
    shop_hooks(ctx()).warehouse_changed();
}

std::string RulesPage::save_stock() {
    ctx().shop_store()->set_meta("allow_negative_stock", neg_var.on() ? "1" : "0");
    return "";
}

// An empty field is sent as "0", the counterpart of showing 0 as empty. The percent goes to the
// store as typed text, and a refusal from the store becomes this saver's answer.
std::string RulesPage::save_promo() {
    std::string pct = trim(promo_pct->get());
    if (pct.empty()) pct = "0";
    return ctx().shop_store()->save_promo(promo_var.on(), pct).value_or("");
}

std::string RulesPage::save_kassa() {
    StoreInterface& store = *ctx().shop_store();
    // The business name the store holds now, not the one read when the page was built: a
    // name changed meanwhile (on this computer or another) is never put back.
    const Record now = store.get_settings();
    const Record data{{"business_name", text_of(member(now, "business_name"))},
                      {"pos_pay_key", pay_key(pay_menu->get())}};
    // A refusal leaves before the two switches are written, so they keep their stored values as
    // well.
    if (auto refused = store.save_settings(data)) return *refused;
    // The switches store different texts for off, "" and "0"; build_kassa takes just "1" as on, so
    // both read back as off.
    store.set_meta("pos_cats", cats_var.on() ? "1" : "");
    store.set_meta("pos_cart_tools", tools_var.on() ? "1" : "0");
    // Called after all the writes, since reload_settings copies the stored record into the window
    // and would otherwise pick up the old pay key.
    ShopHooks hooks = shop_hooks(ctx());
    hooks.till_switches_changed();
    hooks.reload_settings();
    return "";
}

// All entries are read before anything is stored, so one bad limit stops the whole group and the
// stored text stays as it was.
std::string RulesPage::save_limits() {
    std::vector<std::pair<std::string, double>> kept;
    for (const std::string& role : ROLES) {
        const auto entry = limit_entries.find(role);
        if (entry == limit_entries.end()) continue;
        const LimitRead read = read_limit(role, entry->second->get());
        if (!read.error.empty()) return read.error;
        kept.emplace_back(role, read.value);
    }
    const std::string text = limits_json(kept);
    StoreInterface& store = *ctx().shop_store();
    // Unchanged limits cause neither a write nor an audit line.
    if (text_of(store.get_meta("disc_limits", "")) == text) return "";
    store.set_meta("disc_limits", text);
    std::string details;
    // Limits of 2.5 and 7.5 give "Operator 2.5%, Kassir 7.5%"; the comma is put in only once
    // details holds something.
    for (const auto& [role, v] : kept) details += (details.empty() ? "" : ", ") + role + " " + _fmt(v) + "%";
    store.audit("Endirim limitləri dəyişdi", details);
    return "";
}

}  // namespace varokan::app
