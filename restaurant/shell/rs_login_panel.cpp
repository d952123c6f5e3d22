#include "restaurant/shell/rs_login_panel.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "app/look/window_look.h"
#include "app/screens/login/login_panel.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::restaurant {

namespace {

const Record TRANSPARENT{{"fg_color", "transparent"}, {"corner_radius", 0}};

void hand_cursor(ui::Widget* w) {
    ui::Tk::get().try_call({w->path(), "configure", "-cursor", "hand2"});
}

}  // namespace

std::string RsLoginPanel::rs_date_line(int weekday_monday0, int day, int month1) {
    return app::AZ_DAYS().at(weekday_monday0) + ", " + std::to_string(day) + " " +
           app::AZ_MONTHS().at(month1 - 1);
}

RsLoginPanel::RsLoginPanel(ui::Widget* parent, ZidezizaDev& w)
    : ui::Frame(parent, TRANSPARENT), w_(w) {
    place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    // The brand half is dark in both looks; the login side follows the look.
    auto* half = make<ui::Frame>(Record{{"fg_color", dark("bg")}, {"corner_radius", 0}});
    half->place(Record{{"x", 0}, {"y", 0}, {"relwidth", BRAND_SHARE}, {"relheight", 1.0}});
    card = make<ui::Frame>(Record{{"fg_color", w_._card()}, {"corner_radius", 0}});
    card->place(Record{
        {"relx", BRAND_SHARE}, {"y", 0}, {"relwidth", 1.0 - BRAND_SHARE}, {"relheight", 1.0}});
    build_brand(half);
    auto* form = card->make<ui::Frame>(TRANSPARENT);
    form->place(Record{{"relx", 0.5}, {"rely", 0.47}, {"anchor", "center"}});
    build_form(form);
    build_footer();
    preset_user_and_focus();
}

std::string RsLoginPanel::dark(const char* key) { return app::restaurant::pal(key, true); }

void RsLoginPanel::build_brand(ui::Widget* half) {
    const Record& s = w_.settings;
    std::string name = s.is_object() ? text_of(s.value("business_name", Record(""))) : "";
    if (name.empty()) name = "Restoran";
    const std::string address =
        s.is_object() ? text_of(s.value("business_address", Record(""))) : "";
    auto* top = half->make<ui::Frame>(TRANSPARENT);
    top->place(Record{{"x", 48}, {"y", 40}});
    top->make<ui::Label>(Record{{"text", "●"}, {"font", F(14)}, {"text_color", ACCENT}})
        ->pack(Record{{"side", "left"}});
    top
        ->make<ui::Label>(Record{
            {"text", "  Varokan  ·  Restoran"}, {"font", F(13)}, {"text_color", dark("muted")}})
        ->pack(Record{{"side", "left"}});

    auto* middle = half->make<ui::Frame>(TRANSPARENT);
    middle->place(Record{{"x", 48}, {"rely", 0.5}, {"anchor", "w"}});
    middle
        ->make<ui::Label>(Record{{"text", name},
                                 {"font", S(44)},
                                 {"text_color", dark("text")},
                                 {"wraplength", 460},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    middle
        ->make<ui::Frame>(
            Record{{"width", 56}, {"height", 2}, {"corner_radius", 0}, {"fg_color", ACCENT}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(18, 14)}});
    if (!address.empty())
        middle
            ->make<ui::Label>(Record{{"text", address},
                                     {"font", F(15)},
                                     {"text_color", dark("muted")},
                                     {"wraplength", 440},
                                     {"justify", "left"},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}});

    time_label =
        half->make<ui::Label>(Record{{"text", ""}, {"font", N(54)}, {"text_color", dark("text")}});
    time_label->place(Record{{"x", 48}, {"rely", 1.0}, {"y", -118}, {"anchor", "w"}});
    date_label =
        half->make<ui::Label>(Record{{"text", ""}, {"font", F(14)}, {"text_color", dark("muted")}});
    date_label->place(Record{{"x", 52}, {"rely", 1.0}, {"y", -66}, {"anchor", "w"}});
    tick();
}

void RsLoginPanel::tick() {
    if (!time_label || !time_label->exists()) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm lt{};
    localtime_r(&now, &lt);
    char hm[8];
    std::strftime(hm, sizeof hm, "%H:%M", &lt);
    time_label->configure(Record{{"text", hm}});
    date_label->configure(
        Record{{"text", rs_date_line((lt.tm_wday + 6) % 7, lt.tm_mday, lt.tm_mon + 1)}});
    // The timer belongs to the time label: a panel that is gone runs no more ticks.
    time_label->after(TICK_MS, [this] { tick(); });
}

void RsLoginPanel::build_form(ui::Widget* form) {
    RsWidgets kit = w_.widgets();
    form->make<ui::Label>(
            Record{{"text", "Xoş gəlmisiniz"}, {"font", S(30)}, {"text_color", w_._text()}})
        ->pack(Record{{"anchor", "w"}});
    form
        ->make<ui::Label>(Record{
            {"text", "Davam etmək üçün daxil olun"}, {"font", F(13)}, {"text_color", w_._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(4, 28)}});
    Record users = Record::array();
    try {
        users = w_.shop_store()->list_users();
    } catch (const std::exception&) {
        // A login name can still be typed.
    }
    _login_users = app::LoginPanel::login_user_labels(users);
    Record labels = Record::array();
    for (const auto& [label, login] : _login_users) labels.push_back(label);
    if (labels.empty()) labels.push_back("");
    kit._label(form, "İstifadəçi")->pack(Record{{"anchor", "w"}});
    username_entry = form->make<ui::ComboBox>(Record{{"values", labels},
                                                     {"width", FORM_W},
                                                     {"height", 44},
                                                     {"corner_radius", 8},
                                                     {"font", F(15)},
                                                     {"dropdown_font", F(14)},
                                                     {"fg_color", w_._bg()},
                                                     {"border_color", w_._border()},
                                                     {"border_width", 1},
                                                     {"button_color", w_._border()},
                                                     {"button_hover_color", ACCENT},
                                                     {"text_color", w_._text()}},
                                              [this](const std::string&) { focus_password(); });
    username_entry->set("");  // nobody is chosen until the remembered user is put in
    username_entry->pack(Record{{"anchor", "w"}, {"pady", pad(4, 16)}});
    kit._label(form, "Şifrə")->pack(Record{{"anchor", "w"}});
    password_entry = form->make<ui::Entry>(Record{{"show", "•"},
                                                  {"width", FORM_W},
                                                  {"height", 44},
                                                  {"corner_radius", 8},
                                                  {"font", F(15)},
                                                  {"fg_color", w_._bg()},
                                                  {"border_color", w_._border()},
                                                  {"border_width", 1},
                                                  {"text_color", w_._text()}});
    password_entry->pack(Record{{"anchor", "w"}, {"pady", pad(4, 6)}});
    login_error =
        form->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", BRICK}});
    login_error->pack(Record{{"anchor", "w"}});
    kit._accent_btn(
           form, "Daxil ol   →", [this] { w_._rs_login_attempt(); },
           Record{{"width", FORM_W}, {"height", 46}, {"font", F(15, "bold")}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(14, 0)}});
    kit._ghost_btn(
           form, "Front office  ·  PIN ilə giriş", [this] { w_._fo_enter(true); }, "",
           Record{{"width", FORM_W}, {"height", 44}, {"font", F(14)}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(10, 0)}});
    const std::string hint = first_login_hint();
    if (!hint.empty())
        form->make<ui::Label>(Record{{"text", hint}, {"font", F(12)}, {"text_color", OCHRE}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad(12, 0)}});
}

std::string RsLoginPanel::first_login_hint() const {
    Record account;
    try {
        account = w_.shop_store()->get_user(FIRST_ADMIN);
    } catch (const std::exception&) {
        return "";  // the hint is a help, never a reason not to open the panel
    }
    if (!account.is_object() || !text_of(account.value("last_login", Record(""))).empty())
        return "";
    // The starting password is a secret of the installation: the hint names where it is,
    // never the password itself.
    return std::string("İlk giriş: ") + FIRST_ADMIN + " / başlanğıc şifrə";
}

void RsLoginPanel::build_footer() {
    auto* foot = card->make<ui::Frame>(TRANSPARENT);
    foot->place(Record{{"relx", 0.5}, {"rely", 1.0}, {"y", -32}, {"anchor", "s"}});
    foot->make<ui::Label>(Record{{"text", "Varokan Restoran  " + RS_VERSION + "   ·   "},
                                 {"font", F(12)},
                                 {"text_color", w_._muted()}})
        ->pack(Record{{"side", "left"}});
    const std::string site(app::VR_SITE_DEFAULT);
    auto* web = foot->make<ui::Label>(Record{{"text", site.substr(site.find("//") + 2)},
                                             {"font", F(12, "bold")},
                                             {"text_color", ACCENT}});
    web->pack(Record{{"side", "left"}});
    hand_cursor(web);
    web->bind("<Button-1>", [this, site](const ui::Event&) {
        w_.login_host().open_url(site);
        return ui::Flow::Go;
    });
    _login_upd =
        card->make<ui::Label>(Record{{"text", ""}, {"font", F(12, "bold")}, {"text_color", OCHRE}});
    hand_cursor(_login_upd);
    _login_upd->bind("<Button-1>", [this](const ui::Event&) {
        app::show_update_info(w_, w_.login_host());
        return ui::Flow::Go;
    });
    _login_update_refresh();
}

void RsLoginPanel::_login_update_refresh() {
    if (!_login_upd || !_login_upd->exists()) return;
    Record info;
    try {
        info = w_.shop_store()->update_available();
    } catch (const std::exception&) {
        info = nullptr;  // an unanswered question is no update
    }
    if (info.is_object()) {
        _login_upd->configure(
            Record{{"text", "Yeni versiya " + text_of(info.value("version", Record(""))) +
                                " mövcuddur — ətraflı"}});
        _login_upd->place(Record{{"relx", 0.5}, {"rely", 1.0}, {"y", -64}, {"anchor", "s"}});
    } else {
        _login_upd->place_forget();
    }
}

void RsLoginPanel::focus_password() {
    if (password_entry) ui::Tk::get().try_call({"focus", password_entry->entry_path()});
}

void RsLoginPanel::preset_user_and_focus() {
    const std::string last = text_of(w_._get_meta("last_username", ""));
    if (!last.empty() && w_.shop_store()->get_user(last).is_object()) {
        std::string shown = last;
        for (const auto& [label, login] : _login_users)
            if (login == last) {
                shown = label;
                break;
            }
        username_entry->set(shown);
    }
    username_entry->bind("<Return>", [this](const ui::Event&) {
        focus_password();
        return ui::Flow::Break;
    });
    password_entry->bind("<Return>", [this](const ui::Event&) {
        w_._rs_login_attempt();
        return ui::Flow::Break;
    });
    const bool filled = !username_entry->get().empty();
    const std::string target = filled ? password_entry->entry_path() : username_entry->entry_path();
    ui::Tk::get().try_call({"focus", target});
    after(FOCUS_MS, [this, target] {
        if (ui::Tk::get().call({"winfo", "exists", target}) != "1") return;
        w_.focus_force();
        ui::Tk::get().call({"focus", target});
    });
}

}  // namespace varokan::restaurant
