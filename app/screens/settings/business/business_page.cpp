#include "app/screens/settings/business/business_page.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/business/receipt_head_preview.h"
#include "app/screens/settings/business/shop_logo_fit.h"
#include "store/digest.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

const char* const LOGO_SIGN = "🛍";
const char* const SOCIAL_PLACEHOLDER = "@sehifeniz";
constexpr int LOGO_TILE = 84;
constexpr int LOGO_SHOWN = 76;
constexpr int CARD_SIDE = 18;

const TextTable& field_captions() {
    static const TextTable captions = {
        {"business_name", "Biznesin adı *"},    {"business_address", "Ünvan"},
        {"business_phone", "Telefon"},          {"business_voen", "VÖEN"},
        {"receipt_footer", "Çekin alt yazısı"}, {"social_instagram", "Instagram (çekdə)"},
        {"social_tiktok", "TikTok (çekdə)"},
    };
    return captions;
}

}  // namespace

const Texts& BusinessPage::FIELD_KEYS() {
    static const Texts keys = {"business_name",  "business_address", "business_phone",
                               "business_voen",  "receipt_footer",   "social_instagram",
                               "social_tiktok"};
    return keys;
}

BusinessPage::BusinessPage(Env env) : BusinessPage(env, business_host_of(env.ctx)) {}

BusinessPage::BusinessPage(Env env, BusinessHost host)
    : SettingsPage(std::move(env)), host_(std::move(host)) {}

ui::Entry* BusinessPage::field(const std::string& key) const {
    auto hit = fields_.find(key);
    return hit == fields_.end() ? nullptr : hit->second;
}

void BusinessPage::build(ui::ScrollableFrame* body) {
    // Without a store the fields start empty and the save refuses.
    const Record settings =
        ctx().shop_store() ? ctx().shop_store()->get_settings() : Record::object();
    qr_.set(text_of(settings.value("social_qr", Record(""))) == "0" ? "0" : "1");
    build_main_card(body, settings);
    build_logo_card(body);
    build_preview_card(body);
    for (const auto& [key, entry] : fields_)
        entry->bind("<KeyRelease>", [this](const ui::Event&) {
            upd();
            return ui::Flow::Go;
        });
    upd();
    kit()._set_savers.push_back([this] { return save(); });
}

ui::Entry* BusinessPage::add_field(ui::Widget* parent, const std::string& key,
                                   const Record& settings, int padx) {
    ui::Entry* entry = kit()._s_field(parent, *lookup(field_captions(), key),
                                      settings.value(key, Record("")), padx);
    fields_[key] = entry;
    return entry;
}

void BusinessPage::field_pair(ui::Widget* card, const Record& settings, const std::string& left,
                              const std::string& right) {
    auto* line = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    line->pack(Record{{"fill", "x"}, {"padx", CARD_SIDE}});
    line->columnconfigure(0, Record{{"weight", 1}, {"uniform", "bizpair"}});
    line->columnconfigure(1, Record{{"weight", 1}, {"uniform", "bizpair"}});
    int col = 0;
    for (const std::string& key : {left, right}) {
        auto* half = line->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        half->grid(Record{{"row", 0}, {"column", col}, {"sticky", "ew"},
                          {"padx", col == 0 ? pad(0, 6) : pad(6, 0)}});
        add_field(half, key, settings, 0);
        ++col;
    }
}

void BusinessPage::build_main_card(ui::Widget* body, const Record& settings) {
    SettingsCard* card = kit()._s_card(body, 0, 0, "Əsas məlumatlar", "", 1, 2);
    add_field(card, "business_name", settings, CARD_SIDE);
    add_field(card, "business_address", settings, CARD_SIDE);
    field_pair(card, settings, "business_phone", "business_voen");
    add_field(card, "receipt_footer", settings, CARD_SIDE);
    field_pair(card, settings, "social_instagram", "social_tiktok");
    for (const char* key : {"social_instagram", "social_tiktok"}) {
        try {
            field(key)->configure(Record{{"placeholder_text", SOCIAL_PLACEHOLDER}});
        } catch (const std::exception&) {
            // An entry that takes no placeholder stays without one.
        }
    }
    SettingsRow* row = kit()._s_row(card, "Çekdə QR kod da olsun",
                                    "müştəri telefonla oxudub səhifənizə keçir");
    kit()._s_switch(row, qr_.name(), [this] { upd(); });
}

void BusinessPage::build_logo_card(ui::Widget* body) {
    const Look& look = ctx().look();
    SettingsCard* card = kit()._s_card(
        body, 0, 1, "🖼  Loqo — giriş ekranında",
        "Giriş ekranında dükanın adının üstündə görünür (kassalarda da). PNG, kvadrat, "
        "200–400 piksel.");
    auto* line = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    line->pack(Record{{"fill", "x"}, {"padx", CARD_SIDE}, {"pady", pad(6, 4)}});
    logo_tile_ = line->make<ui::Label>(Record{{"text", LOGO_SIGN},
                                              {"width", LOGO_TILE},
                                              {"height", LOGO_TILE},
                                              {"corner_radius", 14},
                                              {"fg_color", look._bg()},
                                              {"font", font_spec(30)},
                                              {"text_color", look._muted()}});
    logo_tile_->pack(Record{{"side", "left"}});
    auto* buttons = line->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"side", "left"}, {"padx", pad(14, 0)}});
    buttons
        ->make<ui::Button>(Record{{"text", "🖼  Şəkil seç…"},
                                  {"width", 130},
                                  {"height", 36},
                                  {"corner_radius", 10},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER},
                                  {"font", font_spec(13, true)}},
                           [this] { pick_logo(); })
        ->pack(Record{{"anchor", "w"}});
    _btn2(ctx().look(), buttons, "Sil", [this] { del_logo(); }, 34, 130, COLOR_RED)
        ->pack(Record{{"anchor", "w"}, {"pady", pad(8, 0)}});
    show_logo();
}

void BusinessPage::build_preview_card(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 1, 1, "👁  Önizləmə — çekin başı");
    auto* panel = card->make<ui::Frame>(Record{{"fg_color", "#ffffff"}, {"corner_radius", 10}});
    panel->pack(Record{{"fill", "x"}, {"padx", CARD_SIDE}, {"pady", pad(6, 4)}});
    // Courier-like and fixed whatever the theme, as a receipt looks.
    preview_ = panel->make<ui::Label>(
        Record{{"text", ""},
               {"font", Record{{"family", "Noto Sans Mono"}, {"size", 12}}},
               {"text_color", "#111111"},
               {"justify", "center"},
               {"wraplength", 0}});
    preview_->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 12}});
}

void BusinessPage::upd() {
    if (!preview_) return;
    Record typed = Record::object();
    for (const auto& [key, entry] : fields_) typed[key] = entry->get();
    preview_->configure(Record{{"text", receipt_head_preview(typed, qr_.on())}});
}

std::string BusinessPage::save() {
    Record record = Record::object();
    for (const std::string& key : FIELD_KEYS())
        if (const ui::Entry* entry = field(key)) record[key] = entry->get();
    record["social_qr"] = qr_.on() ? "1" : "0";
    if (const std::optional<std::string> refusal = store().save_settings(record))
        return *refusal;
    if (host_.settings_saved) host_.settings_saved();
    return "";
}

void BusinessPage::show_logo() {
    if (!logo_tile_) return;
    ui::ThemedImage logo = host_.shop_logo ? host_.shop_logo(LOGO_SHOWN) : ui::ThemedImage{};
    if (logo) {
        logo_tile_->configure(Record{{"image", logo.option_for(*logo_tile_)}, {"text", ""}});
    } else {
        logo_tile_->configure(Record{{"image", nullptr}, {"text", LOGO_SIGN}});
    }
    logo_shown_ = logo;
}

void BusinessPage::pick_logo() {
    ui::FileDialog dialog;
    dialog.parent = logo_tile_;
    dialog.title = "Loqo şəkli";
    dialog.filetypes = {{"Şəkil", {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif"}},
                        {"Hamısı", {"*.*"}}};
    const std::string path = ctx().tables().dialogs()._table_open_dialog(dialog);
    if (path.empty()) return;
    bool stored = false;
    try {
        const FittedLogo logo = fit_shop_logo_file(path);
        StoreInterface& shop = store();
        shop.set_meta("shop_logo", base64_encode(logo.png));
        stored = true;
        shop.audit("Loqo", "dəyişdirildi");
    } catch (const std::exception& e) {
        ctx().dialogs().error("Loqo", std::string("Şəkil açılmadı:\n") + e.what());
    }
    if (stored) show_logo();  // the tile shows what is stored now
}

void BusinessPage::del_logo() {
    store().set_meta("shop_logo", "");
    show_logo();
}

}  // namespace varokan::app
