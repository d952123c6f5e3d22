// The users screen's page: header, role cards, the users table and its row actions.
#include "app/screens/users/users_screen.h"

#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/login/password_change.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/roles/roles_editor.h"
#include "app/screens/users/password_reset.h"
#include "app/screens/users/user_form.h"
#include "app/screens/users/users_host.h"
#include "store/clock.h"
#include "store/screen_sections.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

constexpr int USERS_PAGE_MARGIN = 24;
constexpr int ROLE_CARD_GAP = 10;
constexpr const char* USERS_COLUMNS_GROUP = "ucol";

struct UsersColumn {
    const char* title;
    int weight;
};
const UsersColumn USERS_COLUMNS[] = {{"Ad Soyad", 3},   {"İstifadəçi adı", 2}, {"Rol", 1},
                          {"Son giriş", 2}, {"Status", 3},         {"", 2}};

void table_columns(ui::Frame* strip) {
    for (int i = 0; i < 6; ++i)
        strip->columnconfigure(i, Record{{"weight", USERS_COLUMNS[i].weight}, {"uniform", USERS_COLUMNS_GROUP}});
}

bool admin_like(const std::string& base) { return base == "Admin" || base == "Super"; }

// "dd.mm.yyyy HH:MM" of the stored last login; "—" when the user never logged in.
std::string last_login_text(const Record& user) {
    const std::string iso = field(user, "last_login");
    return iso.empty() ? "—" : dmy_hm_text(iso);
}

struct StateMark {
    std::string text;
    std::string color;
};

StateMark state_of(const Record& user, Look& look) {
    if (!truth_of(member(user, "active"))) return {"⏸ Deaktiv", look._muted()};
    if (truth_of(member(user, "must_change"))) return {"🔑 Şifrəni dəyişməlidir", COLOR_AMBER};
    return {"● Aktiv", COLOR_EMERALD};
}

}  // namespace

UsersScreen::UsersScreen(AppContext& ctx)
    : UsersScreen(ctx, users_host_of(ctx), ctx.edition().ROLE_DESCRIPTIONS) {}

UsersScreen::UsersScreen(AppContext& ctx, RoleDescriptions described)
    : UsersScreen(ctx, users_host_of(ctx), std::move(described)) {}

UsersScreen::UsersScreen(AppContext& ctx, std::shared_ptr<UsersHost> host,
                         RoleDescriptions described)
    : Screen(ctx),
      rights(ctx, [this](const Texts&) { show_users(); }),
      host_(std::move(host)),
      described_(std::move(described)) {}

UsersScreen::~UsersScreen() { *self_ = nullptr; }

std::function<void()> UsersScreen::while_alive(std::function<void(UsersScreen&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

void UsersScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_users();
}

void UsersScreen::show_users() {
    ctx_._clear_content();
    role_cards.clear();
    user_rows.clear();
    page = nullptr;
    // Before a store is open there is nobody to list.
    if (!area_ || !ctx_.shop_store()) return;
    if (ctx_.edition()._users_prepare) ctx_.edition()._users_prepare(ctx_);
    build_page();
}

void UsersScreen::build_page() {
    page = area_->make<ui::ScrollableFrame>(transparent());
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", USERS_PAGE_MARGIN},
                      {"pady", USERS_PAGE_MARGIN}});
    build_header();
    build_role_cards();
    build_table();
}

void UsersScreen::build_header() {
    Look& look = ctx_.look();
    auto* head = page->make<ui::Frame>(transparent());
    head->pack(Record{{"fill", "x"}, {"pady", pad(0, 16)}});
    auto* left = head->make<ui::Frame>(transparent());
    left->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    left->make<ui::Label>(Record{{"text", "İstifadəçilər"},
                                 {"font", font_spec(26, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    left->make<ui::Label>(Record{{"text", "İşçilər, rollar və şifrələr"},
                                 {"font", font_spec(14)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 0)}});
    const Record big{{"font", font_spec(14, true)}, {"height", 44}, {"corner_radius", 12}};
    Record add = big;
    add.update(Record{{"text", "+  Yeni istifadəçi"},
                      {"fg_color", COLOR_EMERALD},
                      {"hover_color", COLOR_EMERALD_HOVER}});
    new_btn = head->make<ui::Button>(add);
    new_btn->pack(Record{{"side", "right"}});
    new_btn->set_command(while_alive([](UsersScreen& s) { s._user_form(std::nullopt); }));
    roles_btn = nullptr;
    if (ctx_._is_admin()) {
        Record r = big;
        r.update(Record{{"text", "⚙  Rollar və hüquqlar"}, {"fg_color", COLOR_BLUE}});
        roles_btn = head->make<ui::Button>(r);
        roles_btn->pack(Record{{"side", "right"}, {"padx", pad(0, 10)}});
        roles_btn->set_command(while_alive([](UsersScreen& s) { s._roles_editor(); }));
    }
}

void UsersScreen::build_role_cards() {
    Look& look = ctx_.look();
    const Texts names = text_items(ctx_.shop_store()->all_roles());
    auto* cards = page->make<ui::Frame>(transparent());
    cards->pack(Record{{"fill", "x"}, {"pady", pad(0, 16)}});
    const int per_row = names.size() <= 3 ? 3 : 4;
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = static_cast<int>(i) / per_row;
        const int col = static_cast<int>(i) % per_row;
        cards->columnconfigure(col, Record{{"weight", 1}, {"uniform", "rolecards"}});
        RoleCard rc;
        rc.role = names[i];
        rc.card = cards->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
        rc.card->grid(Record{{"row", row},
                             {"column", col},
                             {"sticky", "nsew"},
                             {"padx", pad(col ? ROLE_CARD_GAP : 0, 0)},
                             {"pady", pad(row ? ROLE_CARD_GAP : 0, 0)}});
        rc.name = rc.card->make<ui::Label>(Record{{"text", names[i]},
                                                  {"font", font_spec(14, true)},
                                                  {"text_color", COLOR_EMERALD}});
        rc.name->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", pad(10, 0)}});
        rc.info = rc.card->make<ui::Label>(Record{{"text", _role_info(names[i])},
                                                  {"font", font_spec(12)},
                                                  {"text_color", look._muted()},
                                                  {"wraplength", 260},
                                                  {"justify", "left"}});
        rc.info->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", pad(2, 10)}});
        role_cards.push_back(rc);
    }
}

void UsersScreen::build_table() {
    Look& look = ctx_.look();
    auto* table = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    table->pack(Record{{"fill", "x"}});
    header_strip = table->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 8}});
    header_strip->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(16, 5)}});
    table_columns(header_strip);
    for (int i = 0; i < 6; ++i)
        header_strip
            ->make<ui::Label>(Record{{"text", USERS_COLUMNS[i].title},
                                     {"font", font_spec(13)},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"}})
            ->grid(Record{{"row", 0}, {"column", i}, {"sticky", "ew"}, {"padx", 8}, {"pady", 8}});
    for (const Record& user : ctx_.shop_store()->list_users()) build_row(table, user);
    table->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 10}})
        ->pack(Record{{"fill", "x"}});
}

void UsersScreen::build_row(ui::Frame* table, const Record& user) {
    Look& look = ctx_.look();
    UserRow row;
    row.username = field(user, "username");
    row.active = truth_of(member(user, "active"));
    const bool own = row.username == field(ctx_.signed_in_user(), "username");
    const std::string color = row.active ? look._text() : look._muted();
    auto* line = table->make<ui::Frame>(transparent());
    line->pack(Record{{"fill", "x"}, {"padx", 16}});
    table_columns(line);
    const std::string texts[] = {field(user, "full_name") + (own ? "  (siz)" : ""), row.username,
                                 field(user, "role"), last_login_text(user)};
    for (int i = 0; i < 4; ++i) {
        auto* cell = line->make<ui::Label>(Record{{"text", texts[i]},
                                                  {"font", font_spec(13, i == 0)},
                                                  {"text_color", color},
                                                  {"anchor", "w"}});
        cell->grid(Record{{"row", 0}, {"column", i}, {"sticky", "ew"}, {"padx", 8}, {"pady", 6}});
        row.cells.push_back(cell);
    }
    const StateMark mark = state_of(user, look);
    auto* state = line->make<ui::Label>(Record{{"text", mark.text},
                                               {"font", font_spec(12, true)},
                                               {"text_color", mark.color},
                                               {"anchor", "w"}});
    state->grid(Record{{"row", 0}, {"column", 4}, {"sticky", "w"}, {"padx", 8}});
    row.cells.push_back(state);
    auto* actions = line->make<ui::Frame>(transparent());
    actions->grid(Record{{"row", 0}, {"column", 5}, {"sticky", "w"}, {"padx", 4}});
    row_buttons(actions, row, user);
    user_rows.push_back(std::move(row));
}

ui::Button* UsersScreen::small_button(ui::Frame* cell, const std::string& text,
                                      const std::string& color, int width,
                                      std::function<void(UsersScreen&)> command) {
    auto* b = cell->make<ui::Button>(Record{{"text", text},
                                            {"width", width},
                                            {"height", 30},
                                            {"font", font_spec(14)},
                                            {"fg_color", "transparent"},
                                            {"hover_color", ctx_.look()._bg()},
                                            {"text_color", color}});
    b->pack(Record{{"side", "left"}, {"padx", pad(0, 1)}});
    b->set_command(while_alive(std::move(command)));
    return b;
}

void UsersScreen::row_buttons(ui::Frame* cell, UserRow& row, const Record& user) {
    Look& look = ctx_.look();
    StoreInterface& store = *ctx_.shop_store();
    const std::string login = row.username;
    const bool own = login == field(ctx_.signed_in_user(), "username");
    const std::string base = text_of(store.role_base(member(user, "role")));
    row.buttons.push_back(small_button(cell, "✏️", look._muted(), 32,
                                       [login](UsersScreen& s) { s._user_form(login); }));
    if (ctx_._is_admin() && !admin_like(base)) {
        const size_t extra = store.user_perms(login).size();
        row.buttons.push_back(small_button(
            cell, extra ? "🔐" + std::to_string(extra) : "🔐", extra ? COLOR_BLUE : look._muted(),
            40, [login](UsersScreen& s) { s._user_perms_dialog(login); }));
    }
    if (own) {
        if (!ctx_._is_admin() || admin_like(base))
            row.buttons.push_back(small_button(cell, "🔑  Şifrəmi dəyiş", COLOR_AMBER, 130,
                                               [](UsersScreen& s) { s._change_own_password(); }));
        return;
    }
    row.buttons.push_back(small_button(cell, "🔑", COLOR_AMBER, 32,
                                       [login](UsersScreen& s) { s._reset_user_password(login); }));
    const bool active = row.active;
    row.buttons.push_back(small_button(
        cell, active ? "⏸" : "▶", active ? COLOR_RED : COLOR_EMERALD, 32,
        [login, active](UsersScreen& s) { s._toggle_user_active(login, !active); }));
}

std::string UsersScreen::_role_info(const std::string& role) {
    return app::_role_info(*ctx_.shop_store(), ctx_.edition(), described_, role);
}

void UsersScreen::_toggle_user_active(const std::string& username, bool active) {
    StoreInterface& store = *ctx_.shop_store();
    const Record user = store.get_user(username);
    if (!user.is_object() || user.empty()) return;
    if (!active &&
        !ctx_.dialogs().ask_yes_no("Deaktiv et",
                                   field(user, "full_name") +
                                       " artıq sistemə daxil ola bilməyəcək.\nOnun satış "
                                       "tarixçəsi və növbələri silinmir.\n\nDavam edilsin?"))
        return;
    const Record answer = store.set_active(username, active);
    if (!answer.is_null()) {
        ctx_.dialogs().warning("Mümkün deyil", text_of(answer));
        return;
    }
    show_users();
}

void UsersScreen::_user_form(const std::optional<std::string>& username) {
    form = UserForm::_user_form(ctx_, host_, username,
                                while_alive([](UsersScreen& s) { s.show_users(); }));
}

void UsersScreen::_user_perms_dialog(const std::string& username) {
    rights._user_perms_dialog(username);
}

void UsersScreen::_reset_user_password(const std::string& username) {
    PasswordChange* dialog = host_->password_change();
    if (!dialog) return;
    PasswordReset(ctx_, *dialog, while_alive([](UsersScreen& s) { s.show_users(); }))
        ._reset_user_password(username);
}

void UsersScreen::_change_own_password() {
    if (PasswordChange* dialog = host_->password_change()) dialog->_change_own_password(false);
}

void UsersScreen::_roles_editor() {
    std::function<void()> on_close = while_alive([](UsersScreen& s) { s.show_users(); });
    const Edition& edition = ctx_.edition();
    roles = edition._roles_editor ? edition._roles_editor(ctx_, std::move(on_close))
                                  : RolesEditor::open(ctx_, std::move(on_close));
}

}  // namespace varokan::app
