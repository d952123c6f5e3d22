#include "app/screens/fiscal/fiscal_settings_card.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/till_port.h"
#include "app/screens/pos/font_spec.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

const char* const OMNITECH_LABEL = "Omnitech / WizarPOS";
const char* const AZSMART_LABEL = "AzSmart";
const char* const TAX_EDV_LABEL = "ƏDV 18%";
const char* const TAX_SADE_LABEL = "Sadələşdirilmiş 2%";
const int WRAP = 760;

const char* const AZSMART_HINT =
    "AzSmart aparatı (port 8008, Merchant ID ilə imzalanır — 1C-dəki «KassaAzSmart» kimi). IP "
    "və Merchant ID aparatı quran firmadan (AzSmart) alınır. Vergi növü: mağaza ƏDV "
    "ödəyicisidirsə «ƏDV 18%» (ƏDV-siz mallar ayrıca işarələnir), sadələşdirilmiş vergidirsə "
    "«2%».";
const char* const OMNITECH_HINT =
    "Omnitech / WizarPOS aparatı (API v2). Aparat bu kompüterlə eyni şəbəkədə olmalıdır; "
    "aparatda «API v2» rejimini Omnitech açır.";

std::string text_at(const Record& r, const char* key) { return text_of(member(r, key)); }

// One field of a frame of register fields: its caption in row 0 and its entry in row 1.
struct FieldSpec {
    const char* key;
    const char* caption;
    std::string placeholder;
    std::string value;
    int width;
    bool masked = false;
};

}  // namespace

int vat_free_count(const Records& products) {
    int n = 0;
    for (const Record& p : products) {
        const Record flag = member(p, "vat_eligible");
        if (!flag.is_null() && !truth_of(flag)) ++n;
    }
    return n;
}

std::string fiscal_vat_text(const std::string& typed) {
    std::string t = trim(typed);
    for (char& ch : t)
        if (ch == ',') ch = '.';
    if (t.empty()) return "18";
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end && *end == '\0' && end != t.c_str() ? t : "18";
}

void FiscalSettingsCard::build_title(ui::Widget* container, AppContext& ctx) {
    container
        ->make<ui::Label>(Record{{"text", "🗎  Vergi kassası (NKA) — bu kompüter"},
                                 {"font", font_spec(16, true)},
                                 {"text_color", ctx.look()._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(0, 2)}});
}

FiscalSettingsCard* FiscalSettingsCard::build(ui::Widget* container, AppContext& ctx,
                                              FiscalCardServices services) {
    build_title(container, ctx);
    auto* card = container->make<FiscalSettingsCard>(ctx, std::move(services));
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    return card;
}

FiscalSettingsCard::FiscalSettingsCard(ui::Widget* parent, AppContext& ctx,
                                       FiscalCardServices services)
    : ui::Frame(parent, Record{{"fg_color", ctx.look()._card()}, {"corner_radius", 14}}),
      ctx_(ctx),
      services_(std::move(services)) {
    c_ = services_.fm->cfg();
    build_switch_rows();
    build_type_rows();
    auto* holder = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    holder->pack(Record{{"fill", "x"}, {"padx", 16}});
    ui_.grid = holder->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    ui_.agrid = holder->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    build_azsmart_fields(holder);
    make<ui::Label>(Record{{"text", "Ayarlar yalnız bu kompüterə aiddir — hər kassanın öz aparatı olur."},
                           {"font", font_spec(11)},
                           {"text_color", ctx_.look()._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(6, 0)}});
    build_omnitech_fields(holder);
    ui_.own = make<ui::CheckBox>(Record{
        {"text",
         "Varokan-nun öz çeki də çap olunsun (adətən lazım deyil — aparat fiskal çeki özü çap "
         "edir)"},
        {"font", font_spec(12)}});
    if (text_at(c_, "fiscal_own_receipt") == "1") ui_.own->select();
    ui_.own->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(10, 4)}});
    build_vat_row();
    ui_.msg = make<ui::Label>(Record{{"text", ""},
                                     {"font", font_spec(12)},
                                     {"wraplength", WRAP},
                                     {"justify", "left"},
                                     {"anchor", "w"}});
    ui_.msg->pack(Record{{"anchor", "w"}, {"padx", 16}});
    show_type();
    build_buttons();
}

FiscalSettingsCard::~FiscalSettingsCard() { *alive_ = false; }

void FiscalSettingsCard::build_switch_rows() {
    const Look& look = ctx_.look();
    auto* row = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(12, 0)}});
    row->make<ui::Label>(Record{{"text", "Parametrlərdə «🗎 Vergi kassası» bölməsi görünsün"},
                                {"font", font_spec(13, true)},
                                {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    ui_.menu = row->make<ui::Switch>(Record{{"text", ""}, {"width", 46}}, [this] { menu_toggle(); });
    if (text_of(ctx_._get_meta("fiscal_menu", "")) == "1") ui_.menu->select();
    ui_.menu->pack(Record{{"side", "right"}});
    make<ui::Label>(Record{{"text",
                            "Standartda söndürülüb — müştəri bölməni görmür. Bu kompüterdə "
                            "satışlar vergi kassasına gedirsə, bölmə Admin üçün yenə görünür."},
                           {"font", font_spec(12)},
                           {"text_color", look._muted()},
                           {"wraplength", WRAP},
                           {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(2, 0)}});
}

void FiscalSettingsCard::build_type_rows() {
    const Look& look = ctx_.look();
    auto* row = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(12, 4)}});
    row->make<ui::Label>(
           Record{{"text", "Aparat:"}, {"font", font_spec(13, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}, {"padx", pad(0, 10)}});
    ui_.type = row->make<ui::SegmentedButton>(
        Record{{"values", Record::array({OMNITECH_LABEL, AZSMART_LABEL})}, {"height", 32}},
        [this](const std::string&) { show_type(); });
    ui_.type->set(text_at(c_, "fiscal_type") == "azsmart" ? AZSMART_LABEL : OMNITECH_LABEL);
    ui_.type->pack(Record{{"side", "left"}});
    ui_.info = make<ui::Label>(Record{{"text", ""},
                                      {"font", font_spec(12)},
                                      {"text_color", look._muted()},
                                      {"wraplength", WRAP},
                                      {"justify", "left"}});
    ui_.info->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(4, 6)}});
    ui_.on = make<ui::CheckBox>(
        Record{{"text", "Satışlar vergi kassasına göndərilsin"}, {"font", font_spec(13, true)}});
    if (text_at(c_, "fiscal_on") == "1") ui_.on->select();
    ui_.on->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(4, 8)}});
}

namespace {

// Lays `fields` into `grid` from column 0, each entry kept in `into` under its key.
void lay_fields(ui::Frame* grid, const Look& look, const std::vector<FieldSpec>& fields,
                std::map<std::string, ui::Entry*>& into) {
    int col = 0;
    for (const FieldSpec& f : fields) {
        grid->make<ui::Label>(
               Record{{"text", f.caption}, {"font", font_spec(12)}, {"text_color", look._muted()}})
            ->grid(Record{{"row", 0}, {"column", col}, {"sticky", "w"}, {"padx", pad(0, 10)}});
        Record options{{"placeholder_text", f.placeholder}, {"width", f.width}, {"height", 34}};
        if (f.masked) options["show"] = "•";
        auto* entry = grid->make<ui::Entry>(options);
        if (!f.value.empty()) entry->insert("0", f.value);
        entry->grid(Record{{"row", 1}, {"column", col}, {"sticky", "w"}, {"padx", pad(0, 10)}});
        into[f.key] = entry;
        ++col;
    }
}

std::string or_default(const std::string& value, const char* fallback) {
    return value.empty() ? fallback : value;
}

}  // namespace

// The Merchant ID and password entries are sized so that the tax choice and the password's
// placeholder show whole beside the settings list of a 1280-pixel window.
void FiscalSettingsCard::build_azsmart_fields(ui::Frame*) {
    const bool stored_azs = text_at(c_, "fiscal_type") == "azsmart";
    lay_fields(ui_.agrid, ctx_.look(),
               {{"fiscal_ip", "Aparatın IP ünvanı", "məs. 192.168.1.50", text_at(c_, "fiscal_ip"), 190},
                {"fiscal_port", "Port", "8008",
                 or_default(stored_azs ? text_at(c_, "fiscal_port") : "", "8008"), 90},
                {"fiscal_merchant", "Merchant ID", "aparatın Merchant ID-si",
                 text_at(c_, "fiscal_merchant"), 220}},
               ui_.aents);
    ui_.agrid->make<ui::Label>(
           Record{{"text", "Vergi növü"}, {"font", font_spec(12)}, {"text_color", ctx_.look()._muted()}})
        ->grid(Record{{"row", 0}, {"column", 3}, {"sticky", "w"}});
    ui_.tax = ui_.agrid->make<ui::SegmentedButton>(
        Record{{"values", Record::array({TAX_EDV_LABEL, TAX_SADE_LABEL})}, {"height", 34}});
    ui_.tax->set(text_at(c_, "fiscal_tax") == "sade" ? TAX_SADE_LABEL : TAX_EDV_LABEL);
    ui_.tax->grid(Record{{"row", 1}, {"column", 3}, {"sticky", "w"}});
}

void FiscalSettingsCard::build_omnitech_fields(ui::Frame*) {
    lay_fields(ui_.grid, ctx_.look(),
               {{"fiscal_ip", "Aparatın IP ünvanı", "məs. 192.168.1.100", text_at(c_, "fiscal_ip"), 190},
                {"fiscal_port", "Port", "8989", or_default(text_at(c_, "fiscal_port"), "8989"), 110},
                {"fiscal_user", "İstifadəçi", "Api", or_default(text_at(c_, "fiscal_user"), "Api"), 110},
                {"fiscal_pass", "Şifrə", "aparatın API şifrəsi", text_at(c_, "fiscal_pass"), 170, true},
                {"fiscal_vat", "ƏDV %", "18", or_default(text_at(c_, "fiscal_vat"), "18"), 110}},
               ui_.ents);
}

void FiscalSettingsCard::build_vat_row() {
    const Look& look = ctx_.look();
    auto* row = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(4, 4)}});
    int n_free = 0;
    if (StoreInterface* store = ctx_.shop_store())
        if (const ProductList list = store->products()) n_free = vat_free_count(*list);
    // The button stays out where the window has no list of VAT-exempt goods to open.
    if (services_.open_vat_list)
        row->make<ui::Button>(Record{{"text", "🗎  ƏDV siyahısı"},
                                 {"height", 32},
                                 {"width", 10},
                                 {"corner_radius", 10},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()},
                                 {"border_width", 1},
                                 {"border_color", look._border()}},
                              [open = services_.open_vat_list] { open(); })
            ->pack(Record{{"side", "left"}});
    ui_.vat_note = row->make<ui::Label>(Record{
        {"text", n_free != 0 ? "ƏDV-siz mal: " + std::to_string(n_free) +
                                   " — onlar vergi kassasına 0% gedir"
                             : std::string("Bütün mallar ƏDV ilə gedir. Çörək, siqaret kimi "
                                           "ƏDV-siz malları buradan işarələyin.")},
        {"font", font_spec(12)},
        {"text_color", look._muted()}});
    ui_.vat_note->pack(Record{{"side", "left"}, {"padx", 10}});
}

void FiscalSettingsCard::build_buttons() {
    const Look& look = ctx_.look();
    auto* row = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(6, 14)}});
    const Record plain{{"height", 36},
                       {"corner_radius", 10},
                       {"fg_color", look._bg()},
                       {"hover_color", look._border()},
                       {"text_color", look._text()}};
    row->make<ui::Button>(Record{{"text", "💾  Yadda saxla"},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { save(); })
        ->pack(Record{{"side", "left"}});
    Record test = plain;
    test["text"] = "🔌  Bağlantını yoxla";
    row->make<ui::Button>(test, [this] { this->test(); })
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    Record panel = plain;
    panel["text"] = "🗎  Vergi kassası paneli";
    row->make<ui::Button>(panel, [open = services_.open_panel] {
           if (open) open();
       })->pack(Record{{"side", "left"}});
}

bool FiscalSettingsCard::is_azsmart_chosen() const { return ui_.type->get() == AZSMART_LABEL; }

void FiscalSettingsCard::show_type() {
    if (is_azsmart_chosen()) {
        ui_.grid->pack_forget();
        ui_.agrid->pack(Record{{"fill", "x"}});
        ui_.info->configure(Record{{"text", AZSMART_HINT}});
    } else {
        ui_.agrid->pack_forget();
        ui_.grid->pack(Record{{"fill", "x"}});
        ui_.info->configure(Record{{"text", OMNITECH_HINT}});
    }
}

void FiscalSettingsCard::menu_toggle() {
    const bool on = ui_.menu->get();
    ctx_._set_meta("fiscal_menu", on ? "1" : "");
    ctx_.till()._flash(std::string("Parametrlərdə «Vergi kassası» bölməsi ") +
                           (on ? "açıldı" : "gizlədildi"),
                       COLOR_EMERALD);
}

Record FiscalSettingsCard::collect() const {
    const std::string on = ui_.on->get() ? "1" : "0";
    const std::string own = ui_.own->get() ? "1" : "0";
    auto field = [](const std::map<std::string, ui::Entry*>& ents, const char* key) {
        return trim(ents.at(key)->get());
    };
    if (is_azsmart_chosen()) {
        return Record{{"fiscal_on", on},
                      {"fiscal_type", "azsmart"},
                      {"fiscal_ip", field(ui_.aents, "fiscal_ip")},
                      {"fiscal_port", or_default(field(ui_.aents, "fiscal_port"), "8008")},
                      {"fiscal_merchant", field(ui_.aents, "fiscal_merchant")},
                      {"fiscal_tax", ui_.tax->get() == TAX_SADE_LABEL ? "sade" : "edv"},
                      {"fiscal_own_receipt", own}};
    }
    return Record{{"fiscal_on", on},
                  {"fiscal_type", "omnitech"},
                  {"fiscal_ip", field(ui_.ents, "fiscal_ip")},
                  {"fiscal_port", or_default(field(ui_.ents, "fiscal_port"), "8989")},
                  {"fiscal_user", or_default(field(ui_.ents, "fiscal_user"), "Api")},
                  {"fiscal_pass", ui_.ents.at("fiscal_pass")->get()},
                  {"fiscal_vat", fiscal_vat_text(ui_.ents.at("fiscal_vat")->get())},
                  {"fiscal_own_receipt", own}};
}

void FiscalSettingsCard::say(const std::string& text, const std::string& color) {
    ui_.msg->configure(Record{{"text", text}, {"text_color", color}});
}

void FiscalSettingsCard::save() {
    // The settings of the register are an administrator's (or the technician's) to change,
    // whoever built the card.
    if (!ctx_._is_admin() && !ctx_._is_service()) {
        say("✗ Bunu yalnız Admin edə bilər.", COLOR_RED);
        return;
    }
    Record d = collect();
    const bool on = text_at(d, "fiscal_on") == "1";
    if (on && text_at(d, "fiscal_ip").empty()) {
        say("✗ IP ünvanını yazın", COLOR_RED);
        return;
    }
    if (on && text_at(d, "fiscal_type") == "azsmart" && text_at(d, "fiscal_merchant").empty()) {
        say("✗ AzSmart üçün Merchant ID yazın", COLOR_RED);
        return;
    }
    const Record old = services_.fm->cfg();
    auto now_or_old = [&](const char* key) {
        return d.contains(key) ? text_at(d, key) : text_at(old, key);
    };
    if (text_at(old, "fiscal_ip") != text_at(d, "fiscal_ip") ||
        text_at(old, "fiscal_user") != now_or_old("fiscal_user") ||
        text_at(old, "fiscal_pass") != now_or_old("fiscal_pass"))
        d["fiscal_token"] = "";
    services_.fm->save_cfg(d);
    ctx_.shop_store()->audit("Servis: vergi kassası", std::string(on ? "açıq" : "bağlı") + " • " +
                                                          text_at(d, "fiscal_ip") + ":" +
                                                          text_at(d, "fiscal_port"));
    say("✓ Yadda saxlanıldı", COLOR_EMERALD);
}

void FiscalSettingsCard::test() {
    if (!ctx_._is_admin() && !ctx_._is_service()) {
        say("✗ Bunu yalnız Admin edə bilər.", COLOR_RED);
        return;
    }
    const Record values = collect();
    if (text_at(values, "fiscal_ip").empty()) {
        say("✗ IP ünvanını yazın", COLOR_RED);
        return;
    }
    say("Yoxlanılır…", ctx_.look()._muted());
    ui::Label* msg = ui_.msg;
    std::shared_ptr<bool> alive = alive_;
    auto shown = [msg, alive](const Record& answer) {
        if (!*alive || !msg->exists()) return;
        bool ok = false;
        std::string info;
        if (answer.is_array() && answer.size() == 2) {
            ok = truth_of(answer[0]);
            info = text_of(answer[1]);
        } else {
            info = "Xəta: " + text_of(member(answer, "err"));
        }
        msg->configure(Record{{"text", (ok ? "✓ " : "✗ ") + info},
                              {"text_color", ok ? COLOR_EMERALD : COLOR_RED}});
    };
    try {
        services_.run(
            [values](fiscal::FiscalManager& fm, const Record& cfg) {
                // The stored settings with the card's values over them; nothing is stored.
                Record settings = cfg;
                for (auto it = values.begin(); it != values.end(); ++it) settings[it.key()] = *it;
                const fiscal::FiscalResult r = fm.test(settings);
                return Record::array({r.first, r.second});
            },
            shown);
    } catch (const std::exception& e) {
        // No job could start (the settings could not be read): told as a job's failure.
        shown(Record{{"err", e.what()}});
    }
}

}  // namespace varokan::app
