// The restaurant users screen's page: head, rights cards, the list and its actions.
#include "restaurant/screens/users/rs_users_screen.h"

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/screen_sections.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

constexpr int CARD_COLUMNS = 4;
constexpr int GAP = 10;

// The order must match the values that user_rows puts into a row. The table is built once, on
// first use.
const app::ColumnDefs& user_columns() {
    static const app::ColumnDefs cols = {
        {"name", "Ad Soyad", 220, "w", true},   {"login", "Giriş adı", 140, "w", false},
        {"role", "Hüquq", 120, "w", false},     {"last", "Son giriş", 140, "w", false},
        {"st", "Vəziyyət", 160, "w", false},
    };
    return cols;
}

const Record TRANSPARENT{{"fg_color", "transparent"}};

std::string last_login_text(const Record& user) {
    // A user without a recorded login gets a dash.
    const std::string iso = field(user, "last_login");
    return iso.empty() ? "—" : dmy_hm_text(iso);
}

}  // namespace

RsUsersScreen::RsUsersScreen(app::AppContext& ctx) : app::UsersScreen(ctx) {}

// Works from its arguments alone: `me` is the login of the signed-in user, whose name gets the
// "(siz)" mark. The row's iid is the login, and the selection handlers later get it back from the
// table as the key of the user.
std::vector<app::TableRow> RsUsersScreen::user_rows(const Record& users, const std::string& me) {
    std::vector<app::TableRow> rows;
    for (const Record& u : users) {
        const std::string login = field(u, "username");
        const bool active = truth_of(member(u, "active"));
        const bool must = truth_of(member(u, "must_change"));
        app::TableRow row;
        row.iid = login;
        // Being inactive outranks a due password change: a user with both is shown as "Deaktiv",
        // and the tag below follows the same order, so the word and the colour agree.
        row.values = Record::array({field(u, "full_name") + (login == me ? "  (siz)" : ""), login,
                                    field(u, "role"), last_login_text(u),
                                    !active ? "Deaktiv" : (must ? "Şifrəni dəyişməlidir" : "Aktiv")});
        if (!active)
            row.tags = {"off"};
        else if (must)
            row.tags = {"amber"};
        rows.push_back(std::move(row));
    }
    return rows;
}

void RsUsersScreen::build_page() {
    // The old table goes with the old page. Until build_list sets the new one, selected() answers
    // with an empty login and the actions do nothing.
    tree = nullptr;
    // The page takes its widgets from the restaurant window; the reference cast throws
    // std::bad_cast for another kind.
    auto& window = dynamic_cast<ZidezizaDev&>(ctx_);
    const RsPage p = window.widgets().page_in(area(), "İstifadəçilər",
                                              "Back office-ə giriş: işçilər, hüquqlar və şifrələr");
    build_head(p.actions);
    build_note(p.page);
    build_cards(p.page);
    build_list(p.page);
}

void RsUsersScreen::build_head(ui::Widget* actions) {
    RsWidgets w = dynamic_cast<ZidezizaDev&>(ctx_).widgets();
    // Passing no login opens the form for a new user; _users_edit passes the selected one.
    new_btn = w._accent_btn(actions, "+  Yeni istifadəçi",
                            while_alive([](UsersScreen& s) { s._user_form(std::nullopt); }),
                            Record{{"width", 170}});
    new_btn->pack(Record{{"side", "right"}});
    // Stays null for a user who is not an administrator, so code that reads it must allow for
    // that.
    roles_btn = nullptr;
    if (!ctx_._is_admin()) return;
    roles_btn = w._ghost_btn(actions, "Hüquqlar",
                             while_alive([](UsersScreen& s) { s._roles_editor(); }), "",
                             Record{{"width", 110}});
    // Packed to the right after the new-user button, so it stands to the left of it.
    roles_btn->pack(Record{{"side", "right"}, {"padx", pad(0, GAP)}});
}

void RsUsersScreen::build_cards(ui::Widget* page) {
    const app::Look& look = ctx_.look();
    // The entries point at widgets of the previous page, so they are dropped before new ones are
    // added.
    role_cards.clear();
    auto* strip = page->make<ui::Frame>(TRANSPARENT);
    strip->pack(Record{{"fill", "x"}, {"pady", pad(0, 18)}});
    // The shared "uniform" group keeps the four columns equally wide, so two rights fill half of
    // the strip and are not stretched across it.
    for (int c = 0; c < CARD_COLUMNS; ++c)
        strip->columnconfigure(c, Record{{"weight", 1}, {"uniform", "rights"}});
    const Texts names = text_items(ctx_.shop_store()->all_roles());
    for (size_t i = 0; i < names.size(); ++i) {
        // Rights fill the strip row by row: with four columns, index 5 lands in row 1, column 1.
        const int row = static_cast<int>(i) / CARD_COLUMNS;
        const int col = static_cast<int>(i) % CARD_COLUMNS;
        RoleCard rc;
        rc.role = names[i];
        rc.card = strip->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
        // The gap is put only on the left of later columns and on top of later rows, so the outer
        // edges stay flush with the strip.
        rc.card->grid(Record{{"row", row},
                             {"column", col},
                             {"sticky", "nsew"},
                             {"padx", pad(col ? GAP : 0, 0)},
                             {"pady", pad(row ? GAP : 0, 0)}});
        rc.name = rc.card->make<ui::Label>(
            Record{{"text", names[i]}, {"font", S(18)}, {"text_color", ACCENT}});
        rc.name->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(12, 0)}});
        rc.info = rc.card->make<ui::Label>(Record{{"text", _role_info(names[i])},
                                                  {"font", F(12)},
                                                  {"text_color", look._muted()},
                                                  {"wraplength", 250},
                                                  {"justify", "left"}});
        rc.info->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(2, 12)}});
        role_cards.push_back(rc);
    }
}

// Packed at the foot first, so that the list above takes the rest of the page and never
// covers it.
void RsUsersScreen::build_note(ui::Widget* page) {
    note = page->make<ui::Label>(Record{
        {"text",
         "Ofisiantlar Front office-ə adətən PIN kodu ilə girir: İdarə → Front office → Heyət. "
         "Burada yaradılan istifadəçi back office-ə şifrə ilə daxil olur."},
        {"font", F(12)},
        {"text_color", ctx_.look()._muted()},
        {"justify", "left"}});
    note->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"pady", pad(10, 0)}});
    wrap_to_width(page, note);
}

// Puts the table and its action strip into one card. Row 0 alone has weight, so spare height goes
// to the table while the strip in row 1 keeps its own.
void RsUsersScreen::build_list(ui::Widget* page) {
    const app::Look& look = ctx_.look();
    RsWidgets w = dynamic_cast<ZidezizaDev&>(ctx_).widgets();
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    card->pack(Record{{"fill", "both"}, {"expand", true}});
    card->rowconfigure(0, Record{{"weight", 1}});
    card->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, table] = ctx_.tables()._fast_table(card, user_columns(), "browse");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 12},
                       {"pady", pad(12, 6)}});
    tree = table;
    // These two tag names are the ones user_rows sets.
    tree->call("tag", {"configure", "off", "-foreground", look._muted()});
    tree->call("tag", {"configure", "amber", "-foreground", OCHRE});
    // The records are kept in `users`, because _users_toggle looks up the present state there. The
    // rows come from the same answer, so a login picked in the table has its record.
    users = ctx_.shop_store()->list_users();
    app::TableKit::_tree_fill(*tree, user_rows(users, field(ctx_.signed_in_user(), "username")));
    // A double click and both Enter keys do the same as the edit button.
    for (const char* key : {"<Double-1>", "<Return>", "<KP_Enter>"})
        tree->bind(
            key,
            [edit = while_alive([](UsersScreen& s) { static_cast<RsUsersScreen&>(s)._users_edit(); })](
                const ui::Event&) {
                edit();
                return ui::Flow::Go;
            },
            true);

    auto* strip = card->make<ui::Frame>(TRANSPARENT);
    strip->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"padx", 16}, {"pady", pad(0, 14)}});
    strip->make<ui::Label>(Record{{"text", "İstifadəçini seçin  ·  iki klik — düzəlt"},
                                  {"font", F(12)},
                                  {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    // while_alive hands the callback the base class, so the cast gives back this class, whose
    // method is then called. It holds because the wrapper is made from an RsUsersScreen.
    auto as_rs = [this](void (RsUsersScreen::*fn)()) {
        return while_alive([fn](UsersScreen& s) { (static_cast<RsUsersScreen&>(s).*fn)(); });
    };
    // Packing to the right puts the first button outermost, so the strip reads edit, password,
    // active from left to right, the reverse of the order here.
    active_btn = w._ghost_btn(strip, "Aktiv / deaktiv", as_rs(&RsUsersScreen::_users_toggle), "",
                              Record{{"width", 130}});
    active_btn->pack(Record{{"side", "right"}});
    password_btn = w._ghost_btn(strip, "Şifrə", as_rs(&RsUsersScreen::_users_password), "",
                                Record{{"width", 80}});
    password_btn->pack(Record{{"side", "right"}, {"padx", 8}});
    edit_btn = w._accent_btn(strip, "Düzəlt", as_rs(&RsUsersScreen::_users_edit),
                             Record{{"width", 100}});
    edit_btn->pack(Record{{"side", "right"}});

}

// The login of the selected row, or "" when there is no table, no selection, or `not_own` is set
// and the row is the signed-in user's own. Callers take "" as nothing to do.
std::string RsUsersScreen::selected(bool not_own) const {
    if (!tree) return "";
    const Texts sel = tree->selection();
    if (sel.empty()) return "";
    // Keeps users from resetting their own password or deactivating themselves from this list;
    // editing passes false and stays possible.
    if (not_own && sel.front() == field(ctx_.signed_in_user(), "username")) return "";
    return sel.front();
}

void RsUsersScreen::_users_edit() {
    const std::string login = selected(false);
    if (!login.empty()) _user_form(login);
}

void RsUsersScreen::_users_password() {
    const std::string login = selected(true);
    if (!login.empty()) _reset_user_password(login);
}

// Asks for the opposite of the state in `users`, the list read when the page was built: an active
// user is passed on with false. A login not found there changes nothing.
void RsUsersScreen::_users_toggle() {
    const std::string login = selected(true);
    if (login.empty()) return;
    for (const Record& u : users)
        if (field(u, "username") == login) {
            _toggle_user_active(login, !truth_of(member(u, "active")));
            return;
        }
}

app::ScreenFactory rs_users_factory() {
    return [](app::AppContext& ctx) { return std::make_unique<RsUsersScreen>(ctx); };
}

}  // namespace varokan::restaurant
