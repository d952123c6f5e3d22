// The login panel: the brand pane, the form, the footer with the new-version notice, and
// the user preset in the form.
#include "app/screens/login/login_panel.h"

#include <algorithm>
#include <ctime>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/edition.h"
#include "app/kits/text_format.h"
#include "app/lifecycle/start_focus.h"
#include "app/look/colors.h"
#include "app/look/window_look.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int FORM_W = 360;
constexpr int BRAND_X = 48;  // the left margin of the brand pane
constexpr int LOGO_BOX = 170;

Record login_font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

Record pad_y(int above, int below) { return Record::array({above, below}); }

std::string edition_title(const std::string& mode) {
    auto t = APP_TITLES.find(mode);
    return t == APP_TITLES.end() ? "Market" : t->second;
}

std::string site_without_scheme(std::string_view site) {
    const size_t at = site.find("://");
    return std::string(at == std::string_view::npos ? site : site.substr(at + 3));
}

// Shows the time and date and re-arms at the next full minute. The timer belongs to the
// time label, so the chain stops once the panel is gone.
void login_clock_tick(ui::Label* time_lbl, ui::Label* date_lbl) {
    const TimePoint t = now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm lt{};
    localtime_r(&tt, &lt);
    time_lbl->configure(Record{{"text", format_local(t, "%H:%M")}});
    date_lbl->configure(
        Record{{"text", LoginPanel::login_date_text((lt.tm_wday + 6) % 7, lt.tm_mday, lt.tm_mon + 1,
                                                    lt.tm_year + 1900)}});
    time_lbl->after(LoginPanel::login_tick_delay_ms(lt.tm_sec),
                    [time_lbl, date_lbl] { login_clock_tick(time_lbl, date_lbl); });
}

void set_cursor(ui::Widget* w, const char* cursor) {
    ui::Tk::get().try_call({w->path(), "configure", "-cursor", cursor});
}

}  // namespace

LoginPanel::LoginLook LoginPanel::_login_look(const AppContext& ctx) {
    const Record& style = ctx.edition().LOGIN_STYLE;
    if (style.is_object() && !style.empty())
        return {text_of(style.value("mode", Record("dark"))),
                text_of(style.at("left")),
                text_of(style.at("right")),
                text_of(style.at("line")),
                text_of(style.at("text")),
                text_of(style.at("muted")),
                text_of(style.at("acc"))};
    return {"dark", "#0a0d0b", "#111713", "#26322b", "#e9f0ec", "#8da096", COLOR_BRAND_LIGHT};
}

TextTable LoginPanel::login_user_labels(const Record& users) {
    TextTable out;
    if (!users.is_array()) return out;
    for (const Record& u : users) {
        if (!u.is_object() || !truth_of(u.value("active", Record(false)))) continue;
        const std::string login = text_of(u.value("username", Record("")));
        std::string label = trim(text_of(u.value("full_name", Record(""))));
        if (label.empty()) label = trim(login);
        if (lookup(out, label)) label += " (" + login + ")";
        out.emplace_back(label, login);
    }
    return out;
}

std::string LoginPanel::_first_login_hint() {
    const StartingUser* first_admin = nullptr;
    for (const StartingUser& u : DEFAULT_USERS())
        if (u.role == "Admin") {
            first_admin = &u;
            break;
        }
    if (!first_admin) return "";
    const Record account = ctx_.shop_store()->get_user(first_admin->username);
    if (host_.demo_shop_open() || !account.is_object() ||
        !text_of(account.value("last_login", Record(""))).empty())
        return "";
    // The starting password is a secret of the installation: it is never shown here.
    return "İlk giriş: " + first_admin->username +
           " — quraşdırmanın başlanğıc şifrəsi ilə; girişdən sonra şifrəni dəyişməlisiniz.";
}

std::string LoginPanel::login_date_text(int weekday_monday0, int day, int month1, int year) {
    return AZ_DAYS().at(weekday_monday0) + ", " + std::to_string(day) + " " +
           AZ_MONTHS().at(month1 - 1) + " " + std::to_string(year);
}

int LoginPanel::login_tick_delay_ms(int seconds) {
    return seconds < 59 ? (60 - seconds) * 1000 : 1000;
}

void LoginPanel::_login_demo_lines(ui::Widget* form, const LoginLook& look) {
    if (host_.demo_shop_open()) {
        form->make<ui::Label>(
                Record{{"text", "🎬 Demo mağaza — hər istifadəçinin şifrəsi: " + DEMO_PASSWORD()},
                       {"font", login_font(12, true)},
                       {"text_color", COLOR_AMBER},
                       {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad_y(12, 0)}});
        form->make<ui::Button>(Record{{"text", "◀  Demo-dan çıx — öz bazama qayıt"},
                                      {"width", 360},
                                      {"height", 40},
                                      {"corner_radius", 10},
                                      {"fg_color", "transparent"},
                                      {"border_width", 1},
                                      {"border_color", look.line},
                                      {"hover_color", look.line},
                                      {"text_color", look.text}},
                               [this] { host_.leave_demo(); })
            ->pack(Record{{"anchor", "w"}, {"pady", pad_y(10, 0)}});
        return;
    }
    StoreInterface* store = ctx_.shop_store();
    if (ctx_.mode() != "market" || !store || !store->is_local()) return;
    form->make<ui::Button>(
            Record{{"text", "🎬  Demo mağazaya bax — hazır mallar, satışlar, hesabatlar"},
                   {"width", 360},
                   {"height", 42},
                   {"corner_radius", 10},
                   {"fg_color", "transparent"},
                   {"border_width", 1},
                   {"border_color", look.acc},
                   {"hover_color", look.line},
                   {"text_color", look.acc},
                   {"font", login_font(13, true)}},
            [this] { host_.enter_demo(); })
        ->pack(Record{{"anchor", "w"}, {"pady", pad_y(14, 0)}});
}

LoginPanel::LoginPanel(ui::Widget* parent, AppContext& ctx, LoginHost& host)
    : ui::Frame(parent, Record{{"fg_color", _login_look(ctx).bg}, {"corner_radius", 0}}),
      ctx_(ctx),
      host_(host) {
    const LoginLook look = _login_look(ctx);
    place(Record{{"relx", 0}, {"rely", 0}, {"relwidth", 1}, {"relheight", 1}});
    auto* pane = make<ui::Frame>(Record{{"fg_color", look.pane}, {"corner_radius", 0}});
    pane->place(Record{{"relx", 0}, {"rely", 0}, {"relwidth", 0.42}, {"relheight", 1}});
    make<ui::Frame>(Record{{"fg_color", look.line}, {"corner_radius", 0}, {"width", 1}})
        ->place(Record{{"relx", 0.42}, {"rely", 0}, {"relheight", 1}});
    build_brand_pane(pane, look);
    build_window_buttons(look);
    build_form(look);
    build_footer(look);
    preset_user();
    focus_at_start(password_entry);
}

void LoginPanel::build_brand_pane(ui::Widget* pane, const LoginLook& look) {
    const std::string mode = ctx_.mode();
    // Brand line.
    auto* brand = pane->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    brand->place(Record{{"x", BRAND_X}, {"y", 40}});
    brand
        ->make<ui::Label>(Record{{"text", "●"}, {"font", login_font(12)}, {"text_color", look.acc}})
        ->pack(Record{{"side", "left"}});
    brand
        ->make<ui::Label>(Record{{"text", "  Varokan  ·  " + edition_title(mode)},
                                 {"font", login_font(13)},
                                 {"text_color", look.muted}})
        ->pack(Record{{"side", "left"}});

    // The shop: logo, name, accent bar, address and phone.
    auto* shop = pane->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    shop->place(Record{{"x", BRAND_X}, {"rely", 0.46}, {"anchor", "w"}});
    _login_logo = host_.shop_logo(LOGO_BOX);
    if (!_login_logo.empty())
        shop->make<ui::Label>(Record{{"text", ""}, {"image", _login_logo.option_for(*shop)}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad_y(0, 18)}});
    const Record& settings = host_.shop_settings();
    auto setting = [&](const char* key) {
        return settings.is_object() ? trim(text_of(settings.value(key, Record(""))))
                                    : std::string();
    };
    std::string name = setting("business_name");
    if (name.empty()) name = edition_title(mode);
    std::vector<ui::Label*> wrapped;
    wrapped.push_back(shop->make<ui::Label>(Record{{"text", az_upper(name)},
                                                   {"font", login_font(40, true)},
                                                   {"text_color", look.text},
                                                   {"wraplength", 520},
                                                   {"justify", "left"},
                                                   {"anchor", "w"}}));
    wrapped.back()->pack(Record{{"anchor", "w"}});
    shop->make<ui::Frame>(
            Record{{"fg_color", look.acc}, {"corner_radius", 2}, {"width", 60}, {"height", 3}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad_y(16, 14)}});
    for (const char* key : {"business_address", "business_phone"}) {
        const std::string line = setting(key);
        if (line.empty()) continue;
        wrapped.push_back(shop->make<ui::Label>(Record{{"text", line},
                                                       {"font", login_font(15)},
                                                       {"text_color", look.muted},
                                                       {"wraplength", 520},
                                                       {"justify", "left"},
                                                       {"anchor", "w"}}));
        wrapped.back()->pack(Record{{"anchor", "w"}});
    }
    // A long name wraps inside the pane of a window narrower than the full screen, and
    // never runs under the divider.
    pane->bind(
        "<Configure>",
        [pane, wrapped](const ui::Event& e) {
            const int room = static_cast<int>(e.width / pane->scaling()) - 2 * BRAND_X;
            for (ui::Label* l : wrapped)
                _cset(l, Record{{"wraplength", std::clamp(room, 120, 520)}});
            return ui::Flow::Go;
        },
        true);

    // The clock.
    auto* clock = pane->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    clock->place(Record{{"x", BRAND_X}, {"rely", 1.0}, {"y", -40}, {"anchor", "sw"}});
    auto* time_lbl = clock->make<ui::Label>(
        Record{{"text", ""}, {"font", login_font(56)}, {"text_color", look.text}});
    time_lbl->pack(Record{{"anchor", "w"}});
    auto* date_lbl = clock->make<ui::Label>(
        Record{{"text", ""}, {"font", login_font(14)}, {"text_color", look.muted}});
    date_lbl->pack(Record{{"anchor", "w"}});
    login_clock_tick(time_lbl, date_lbl);
}

void LoginPanel::build_window_buttons(const LoginLook& look) {
    auto* wbtn = make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    wbtn->place(Record{{"relx", 1.0}, {"x", -16}, {"y", 12}, {"anchor", "ne"}});
    Record glyph{{"width", 40},
                 {"height", 32},
                 {"corner_radius", 8},
                 {"fg_color", "transparent"},
                 {"text_color", look.muted},
                 {"font", login_font(14)}};
    Record minimise = glyph;
    minimise["text"] = "—";
    minimise["hover_color"] = look.line;
    wbtn->make<ui::Button>(minimise, [this] { host_.minimise_window(); })
        ->pack(Record{{"side", "left"}});
    Record close = glyph;
    close["text"] = "✕";
    close["hover_color"] = "#7f1d1d";
    wbtn->make<ui::Button>(close, [this] { host_.close_window(); })
        ->pack(Record{{"side", "left"}, {"padx", pad_y(4, 0)}});
}

void LoginPanel::build_form(const LoginLook& look) {
    auto* form = make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"width", FORM_W}});
    form->place(Record{{"relx", 0.71}, {"rely", 0.47}, {"anchor", "center"}});
    form
        ->make<ui::Label>(Record{
            {"text", "Xoş gəlmisiniz"}, {"font", login_font(32, true)}, {"text_color", look.text}})
        ->pack(Record{{"anchor", "w"}});
    form->make<ui::Label>(Record{{"text", "Davam etmək üçün daxil olun"},
                                 {"font", login_font(14)},
                                 {"text_color", look.muted}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad_y(4, 26)}});

    Record users = Record::array();
    try {
        users = ctx_.shop_store()->list_users();
    } catch (const std::exception&) {
        users = Record::array();  // a login name can still be typed
    }
    _login_users = login_user_labels(users);
    Record labels = Record::array();
    for (const auto& [label, login] : _login_users) labels.push_back(label);
    if (labels.empty()) labels.push_back("");

    form
        ->make<ui::Label>(Record{
            {"text", "İSTİFADƏÇİ"}, {"font", login_font(11, true)}, {"text_color", look.muted}})
        ->pack(Record{{"anchor", "w"}});
    username_entry = form->make<ui::ComboBox>(Record{{"values", labels},
                                                     {"width", FORM_W},
                                                     {"height", 46},
                                                     {"corner_radius", 10},
                                                     {"font", login_font(15)},
                                                     {"dropdown_font", login_font(14)},
                                                     {"fg_color", look.pane},
                                                     {"border_color", look.line},
                                                     {"button_color", look.line},
                                                     {"button_hover_color", "#33413a"},
                                                     {"text_color", look.text}},
                                              [this](const std::string&) {
                                                  if (password_entry) password_entry->focus();
                                              });
    username_entry->set("");
    username_entry->pack(Record{{"anchor", "w"}, {"pady", pad_y(6, 16)}});

    form->make<ui::Label>(
            Record{{"text", "ŞİFRƏ"}, {"font", login_font(11, true)}, {"text_color", look.muted}})
        ->pack(Record{{"anchor", "w"}});
    password_entry = form->make<ui::Entry>(Record{{"show", "•"},
                                                  {"width", FORM_W},
                                                  {"height", 46},
                                                  {"corner_radius", 10},
                                                  {"font", login_font(16)},
                                                  {"fg_color", look.pane},
                                                  {"border_color", look.line},
                                                  {"text_color", look.text}});
    password_entry->pack(Record{{"anchor", "w"}, {"pady", pad_y(6, 4)}});
    login_error = form->make<ui::Label>(
        Record{{"text", ""}, {"text_color", COLOR_RED}, {"font", login_font(12)}});
    login_error->pack(Record{{"anchor", "w"}, {"pady", pad_y(2, 8)}});
    _clear_error_on_edit({password_entry}, login_error);

    Record login_btn{{"text", "Daxil ol  "},      {"font", login_font(15, true)},
                     {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                     {"width", FORM_W},           {"height", 50},
                     {"corner_radius", 10},       {"text_color", "#FFFFFF"}};
    const ui::ThemedImage arrow = host_.arrow_icon("#FFFFFF", 17);
    if (!arrow.empty()) {
        login_btn["image"] = arrow.option_for(*form);
        login_btn["compound"] = "right";
    }
    auto* login = form->make<ui::Button>(login_btn, [this] { _login_attempt(); });
    login->attrs()["login_button"] = true;
    login->pack(Record{{"anchor", "w"}});

    if (const std::string hint = _first_login_hint(); !hint.empty())
        form->make<ui::Label>(Record{{"text", hint},
                                     {"font", login_font(12)},
                                     {"text_color", COLOR_AMBER},
                                     {"wraplength", FORM_W},
                                     {"justify", "left"},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad_y(12, 0)}});

    _login_demo_lines(form, look);
}

void LoginPanel::build_footer(const LoginLook& look) {
    // Edition and version, the maker's site, the new-version notice.
    const std::string mode = ctx_.mode();
    auto* foot = make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    foot->place(Record{{"relx", 0.71}, {"rely", 1.0}, {"y", -28}, {"anchor", "s"}});
    auto* row = foot->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack();
    row->make<ui::Label>(
           Record{{"text", edition_title(mode) + "  " + app_version(mode) + "   ·   "},
                  {"font", login_font(12)},
                  {"text_color", look.muted}})
        ->pack(Record{{"side", "left"}});
    auto* site = row->make<ui::Label>(Record{{"text", site_without_scheme(VR_SITE_DEFAULT)},
                                             {"font", login_font(12, true)},
                                             {"text_color", look.acc}});
    site->pack(Record{{"side", "left"}});
    set_cursor(site, "hand2");
    site->bind("<Button-1>", [this](const ui::Event&) {
        host_.open_url(std::string(VR_SITE_DEFAULT));
        return ui::Flow::Go;
    });
    _login_upd = foot->make<ui::Label>(
        Record{{"text", ""}, {"font", login_font(12, true)}, {"text_color", COLOR_AMBER}});
    set_cursor(_login_upd, "hand2");
    _login_upd->bind("<Button-1>", [this](const ui::Event&) {
        _login_update_info();
        return ui::Flow::Go;
    });
    _login_update_refresh();
}

void LoginPanel::preset_user() {
    StoreInterface& store = *ctx_.shop_store();
    const std::string last = text_of(store.get_meta("last_username", ""));
    std::string preset;
    if (!last.empty() && store.get_user(last).is_object()) {
        preset = last;
        for (const auto& [label, login] : _login_users)
            if (login == last) {
                preset = label;
                break;
            }
    } else if (!_login_users.empty()) {
        preset = _login_users.front().first;
    }
    username_entry->set(preset);

    username_entry->bind("<Return>", [this](const ui::Event&) {
        if (password_entry) password_entry->focus();
        return ui::Flow::Break;
    });
    password_entry->bind("<Return>", [this](const ui::Event&) {
        _login_attempt();
        return ui::Flow::Break;
    });
}

void LoginPanel::_login_update_refresh() {
    if (!_login_upd || !_login_upd->exists()) return;
    Record info;
    try {
        StoreInterface* store = ctx_.shop_store();
        info = store ? store->update_available() : Record();
    } catch (const std::exception&) {
        info = nullptr;  // no announcement
    }
    if (info.is_object()) {
        _login_upd->configure(
            Record{{"text", "🔔  Yeni versiya " + text_of(member(info, "version")) +
                                " mövcuddur — ətraflı"}});
        if (_login_upd->manager().empty())
            _login_upd->pack(Record{{"pady", Record::array({6, 0})}});
    } else if (!_login_upd->manager().empty()) {
        _login_upd->pack_forget();  // kept for a later announcement
    }
}

void show_update_info(AppContext& ctx, LoginHost& host) {
    const Record info = ctx.shop_store()->update_available();
    if (!info.is_object()) return;
    const std::string message = text_of(member(info, "message")),
                      url = text_of(member(info, "url"));
    std::string text = "Varokan-nun yeni versiyası: " + text_of(member(info, "version")) +
                       " (sizdə " + app_version(ctx.mode()) + ").\n\n";
    if (!message.empty()) text += message + "\n\n";
    if (!url.empty()) text += "Yükləmək üçün: " + url + "\n\n";
    ctx.dialogs().info("Yeni versiya", text);
    if (!url.empty()) host.open_url(url);
}

void LoginPanel::_login_update_info() { show_update_info(ctx_, host_); }

}  // namespace varokan::app
