// The user form's window, its fields and templates, and the store calls of its save.
#include "app/screens/users/user_form.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/edition.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/users/role_info.h"
#include "app/screens/users/users_host.h"
#include "store/errors.h"
#include "store/roles.h"
#include "store/screen_sections.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/users_audit.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int FORM_WIDTH = 440;
constexpr int FORM_FALLBACK_HEIGHT = 640;
constexpr int FORM_EXTRA_HEIGHT = 90;
// The card's margins, the body's and its scroll bar's room around the fields.
constexpr int FORM_CHROME_WIDTH = 2 * 14 + 2 * 2 + 24;
constexpr int FORM_GRAB_MS = 100;
constexpr int FORM_FOCUS_MS = 150;
constexpr int FORM_SIDE = 20;
const char* const MUHASIB = "Mühasib";
const char* const FORM_NOT_SAME = "Şifrələr uyğun gəlmir";
// The first entry stands for no fixed till: towards the store it is empty text, and
// build_role_and_till() and wanted_till() translate between the two.
const Texts FORM_TILLS = {USER_FORM_AUTO_TILL, "Kassa 1", "Kassa 2", "Kassa 3"};

Texts roles_of(StoreInterface& store) { return text_items(store.all_roles()); }

bool blank(const ui::Entry* e) { return trim(e->get()).empty(); }

}  // namespace

UserForm::UserForm(AppContext& ctx, std::shared_ptr<UsersHost> host, std::function<void()> saved)
    : ctx_(ctx), style_(ctx.edition().USER_FORM), host_(std::move(host)), saved_(std::move(saved)) {}

UserForm::~UserForm() = default;

// Makes, fills and opens a form. An empty or unknown login leaves `username` unset, and that alone
// makes it a form for a new user throughout the class. The user and is_self are settled before
// build(), which chooses its fields by them.
std::shared_ptr<UserForm> UserForm::_user_form(AppContext& ctx, std::shared_ptr<UsersHost> host,
                                               const std::optional<std::string>& username,
                                               std::function<void()> saved) {
    if (ctx.edition()._users_prepare) ctx.edition()._users_prepare(ctx);
    std::shared_ptr<UserForm> f(new UserForm(ctx, std::move(host), std::move(saved)));
    if (username && !username->empty()) {
        const Record found = ctx.shop_store()->get_user(*username);
        if (found.is_object() && !found.empty()) {
            f->username = username;
            f->user = found;
        }
    }
    const Record& me = ctx.signed_in_user();
    f->is_self = f->username && me.is_object() &&
                 varokan::field(me, "username") == *f->username;
    // The form holds itself alive, so the caller may drop the returned pointer while the widgets'
    // commands still use `this`; close() lets go of it.
    f->self_ = f;
    f->build();
    return f;
}

// Builds from top to bottom, since each packed field goes under the one before it. The Enter chain
// needs all the entries and place() needs all the widgets, so both come at the end.
void UserForm::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    const std::string title =
        !username ? "Yeni istifadəçi"
                  : (style_.name_heading ? varokan::field(user, "full_name")
                                         : std::string("İstifadəçini redaktə et"));
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    // An edition's window title replaces the title bar text only; the heading in the card still
    // shows `title`.
    win->title(style_.window_title.empty() ? title : style_.window_title);
    win->geometry(username ? "440x400" : "440x600");
    win->resizable(false, true);
    win->transient(main);
    win->protocol_close([this] { close(); });
    ui::Toplevel* w = win;
    // The grab waits until the window is on the screen; Tk refuses it on one that is not viewable.
    w->after(FORM_GRAB_MS, [w] { w->grab_set(); });

    auto* frame = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    // Created here but packed only after the buttons: Tk hands out space in packing order, so in a
    // short window the scrolling part shrinks and the buttons stay visible.
    card = frame->make<ui::ScrollableFrame>(transparent());
    card->make<ui::Label>(Record{{"text", title},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", FORM_SIDE}, {"pady", pad(20, 10)}});
    if (!username && style_.templates) build_templates();
    name_e = field("Ad Soyad", varokan::field(user, "full_name"));
    // Only an Admin may rename an existing login; for others the entry is disabled and save()
    // takes the old name whatever it holds.
    user_e = field("İstifadəçi adı (girişdə)", username ? *username : "", "",
                   username && !ctx_._is_admin() ? "disabled" : "normal");
    build_role_and_till();
    build_rights();
    // Passwords are asked only for a new user; an edit has neither entry, which save() and
    // build_enter_chain() allow for.
    if (!username) {
        pw_e = field("Şifrə (ən azı " + std::to_string(MIN_PASSWORD_LEN) + " simvol)", "",
                     style_.mask);
        if (style_.pw2_hint.empty()) {
            pw2_e = field("Şifrəni təkrarla", "", style_.mask);
        } else {
            pw2_e = card->make<ui::Entry>(Record{{"height", 38},
                                                 {"corner_radius", 10},
                                                 {"fg_color", look._bg()},
                                                 {"border_color", look._border()},
                                                 {"text_color", look._text()},
                                                 {"show", style_.mask},
                                                 {"placeholder_text", style_.pw2_hint}});
            pw2_e->pack(Record{{"fill", "x"}, {"padx", FORM_SIDE}, {"pady", pad(8, 0)}});
        }
    }
    err = card->make<ui::Label>(Record{{"text", ""},
                                       {"text_color", COLOR_RED},
                                       {"font", font_spec(12)},
                                       {"wraplength", 380},
                                       {"justify", "left"},
                                       {"anchor", "w"}});
    err->pack(Record{{"anchor", "w"}, {"padx", FORM_SIDE}, {"pady", pad(8, 0)}});
    build_buttons(frame);
    if (style_.enter_chain) build_enter_chain();
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 2}, {"pady", pad(6, 0)}});
    place();
    ui::Entry* first = name_e;
    win->after(FORM_FOCUS_MS, [first] { first->focus(); });
}

ui::Entry* UserForm::field(const std::string& label, const std::string& default_,
                           const std::string& show, const std::string& state) {
    Look& look = ctx_.look();
    card->make<ui::Label>(Record{{"text", label},
                                 {"font", font_spec(13)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", FORM_SIDE}, {"pady", pad(8, 2)}});
    Record options{{"height", 38},
                   {"corner_radius", 10},
                   {"fg_color", look._bg()},
                   {"border_color", look._border()},
                   {"text_color", look._text()}};
    if (!show.empty()) options["show"] = show;
    auto* e = card->make<ui::Entry>(options);
    e->pack(Record{{"fill", "x"}, {"padx", FORM_SIDE}});
    if (!default_.empty()) e->insert("0", default_);
    // The state comes after the text, as a disabled Tk entry ignores insert.
    e->configure(Record{{"state", state}});
    return e;
}

void UserForm::caption(const std::string& text, int above) {
    card->make<ui::Label>(Record{{"text", text},
                                 {"font", font_spec(13)},
                                 {"text_color", ctx_.look()._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", FORM_SIDE}, {"pady", pad(above, 2)}});
}

// The menu knows its variable only by its Tk name, so the caller must keep `var` alive as long as
// the menu; role_var and term_var are held by the form for that.
ui::OptionMenu* UserForm::choice(const std::vector<std::string>& values, ui::Variable& var) {
    auto* menu = card->make<ui::OptionMenu>(Record{
        {"values", values}, {"variable", var.name()}, {"height", 38}, {"corner_radius", 10}});
    menu->pack(Record{{"fill", "x"}, {"padx", FORM_SIDE}});
    return menu;
}

void UserForm::build_templates() {
    caption("Hazır şablon", 8);
    Texts titles;
    for (const UserTemplate& t : USER_TEMPLATES()) titles.push_back(t.name);
    tpl_var = std::make_unique<ui::Variable>(USER_FORM_NO_TEMPLATE);
    // The command looks the form up when it runs: the form is complete by then.
    templates = card->make<ui::SegmentedButton>(
        Record{{"values", titles},
               {"variable", tpl_var->name()},
               {"height", 34},
               {"font", font_spec(12)}},
        [this](const std::string& title) { apply_tpl(title); });
    templates->pack(Record{{"fill", "x"}, {"padx", FORM_SIDE}});
}

void UserForm::build_role_and_till() {
    StoreInterface& store = *ctx_.shop_store();
    caption(style_.role_caption, 8);
    const Texts roles = roles_of(store);
    std::string chosen = username ? varokan::field(user, "role") : style_.new_role;
    // In a style with this switch, a role missing from the list gives way to the first one: with
    // roles A and B, a stored C opens the form on A. Without the switch, or with an empty list,
    // the missing role stays chosen.
    if (style_.missing_role_first && !contains(roles, chosen) && !roles.empty())
        chosen = roles.front();
    role_var = std::make_unique<ui::Variable>(chosen);
    build_role_chooser(roles);
    if (style_.role_line) {
        role_line = card->make<ui::Label>(Record{{"text", ""},
                                                 {"font", font_spec(12)},
                                                 {"text_color", ctx_.look()._muted()},
                                                 {"wraplength", 380},
                                                 {"justify", "left"},
                                                 {"anchor", "w"}});
        role_line->pack(Record{{"anchor", "w"}, {"padx", FORM_SIDE}, {"pady", pad(4, 0)}});
        show_role_line(chosen);
    }
    // Without a chooser term_var stays null, and the save takes that as no till to set.
    if (!style_.till) return;

    caption("Kassa (idarə panelində satışlar bu kassaya yazılır)", 8);
    const std::string till = username ? text_of(store.user_terminal(*username)) : "";
    term_var = std::make_unique<ui::Variable>(till.empty() ? USER_FORM_AUTO_TILL : till);
    term_menu = choice(FORM_TILLS, *term_var);
    // Set by hand so that a stored till outside FORM_TILLS, say "Kassa 4", is shown too.
    term_menu->set(term_var->get());
}

// Makes either segments or a menu, never both. The limit includes its own value and 0 turns
// segments off: with a limit of 4, four roles give segments and five give a menu.
void UserForm::build_role_chooser(const Texts& roles) {
    // Nobody changes their own role.
    const Record state{{"state", is_self ? "disabled" : "normal"}};
    if (style_.segmented_up_to && roles.size() <= style_.segmented_up_to) {
        role_seg = card->make<ui::SegmentedButton>(
            Record{{"values", roles},
                   {"variable", role_var->name()},
                   {"height", 34},
                   {"font", font_spec(12)}},
            [this](const std::string& role) { show_role_line(role); });
        role_seg->pack(Record{{"fill", "x"}, {"padx", FORM_SIDE}});
        role_seg->set(role_var->get());
        role_seg->configure(state);
        return;
    }
    role_menu = choice(roles, *role_var);
    role_menu->set_command([this](const std::string& role) { show_role_line(role); });
    // A role no longer among the roles still shows as the user's.
    role_menu->set(role_var->get());
    role_menu->configure(state);
}

void UserForm::show_role_line(const std::string& role) {
    if (!role_line) return;
    const Edition& edition = ctx_.edition();
    role_line->configure(Record{
        {"text", _role_info(*ctx_.shop_store(), edition, edition.ROLE_DESCRIPTIONS, role)}});
}

// Enter in a field moves to the next one of the order and selects its text; in the last
// one it saves. A read-only login is passed over by the focus like any other field.
void UserForm::build_enter_chain() {
    // A new user's chain is name, login, password, repeat, save; an edit's is name, login, save.
    std::vector<ui::Entry*> order = {name_e, user_e};
    if (pw_e) order.insert(order.end(), {pw_e, pw2_e});
    for (size_t i = 0; i < order.size(); ++i) {
        ui::Entry* next = i + 1 < order.size() ? order[i + 1] : nullptr;
        // Tk names the main Enter and the keypad's differently, so both are bound; `next` is
        // copied into each binding and is null for the last field.
        for (const char* key : {"<Return>", "<KP_Enter>"})
            order[i]->bind(key, [this, next](const ui::Event&) {
                if (next) {
                    next->focus();
                    next->select_all();
                } else {
                    save();
                }
                // Break keeps the key from Tk's further bindings. After save() the form may be
                // gone, so nothing of it is used here.
                return ui::Flow::Break;
            });
    }
}

// Each early return leaves perm_vars empty, which wanted_rights() turns into null: no boxes were
// shown, as opposed to boxes all unticked.
void UserForm::build_rights() {
    if (!ctx_._is_admin() || !style_.extra_rights) return;
    StoreInterface& store = *ctx_.shop_store();
    Texts current;
    if (username) {
        // The base role counts, so a custom role built on Admin or Super gets no boxes either. The
        // stored role decides, not one chosen later in the open form.
        const std::string base = text_of(store.role_base(member(user, "role")));
        if (base == "Admin" || base == "Super") return;
        current = text_items(store.user_perms(*username));
    }
    caption("Əlavə hüquqlar (Admin-dən başqa rollar üçün)", 10);
    for (const auto& [key, label] : USER_PERMS) {
        auto* box = card->make<ui::CheckBox>(Record{{"text", label},
                                                    {"font", font_spec(13)},
                                                    {"checkbox_width", 22},
                                                    {"checkbox_height", 22},
                                                    {"text_color", ctx_.look()._text()}});
        box->pack(Record{{"anchor", "w"}, {"padx", FORM_SIDE}, {"pady", pad(4, 0)}});
        if (contains(current, key)) box->select();
        perm_vars.emplace_back(key, box);
    }
}

void UserForm::build_buttons(ui::Frame* frame) {
    Look& look = ctx_.look();
    // The row sits in the outer frame, beside the scrolling card, so the buttons do not scroll
    // away with the fields.
    auto* row = frame->make<ui::Frame>(transparent());
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", FORM_SIDE}, {"pady", pad(10, 18)}});
    row->columnconfigure(0, Record{{"weight", 1}});
    row->columnconfigure(1, Record{{"weight", 1}});
    cancel_btn = row->make<ui::Button>(Record{{"text", "Ləğv et"},
                                              {"height", 40},
                                              {"corner_radius", 12},
                                              {"fg_color", look._bg()},
                                              {"hover_color", look._border()},
                                              {"text_color", look._text()}});
    cancel_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", pad(0, 5)}});
    cancel_btn->set_command([this] { close(); });
    save_btn = row->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                            {"height", 40},
                                            {"corner_radius", 12},
                                            {"font", font_spec(14, true)},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}});
    save_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", pad(5, 0)}});
    save_btn->set_command([this] { save(); });
}

// 440 wide and as tall as the fields and the buttons ask (in unscaled units) plus 90, or 640
// when that cannot be measured; wider where a caption or a right's text would be cut off at
// 440 (large fonts, a scaled screen). The screen caps both.
void UserForm::place() {
    int width = FORM_WIDTH;
    int height = FORM_FALLBACK_HEIGHT;
    try {
        ui::Tk& tk = ui::Tk::get();
        tk.update_idletasks();
        const double s = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
        const double inner_h = std::stod(tk.call({"winfo", "reqheight", card->inner()}));
        const double inner_w = std::stod(tk.call({"winfo", "reqwidth", card->inner()}));
        const int buttons = save_btn->parent()->req_height();
        // Tk answers in scaled pixels, hence the division. With 900 for the fields, 105 for the
        // buttons and a scale of 1.5, the height is 1005 / 1.5 + 90 = 760.
        height = static_cast<int>((inner_h + buttons) / s) + FORM_EXTRA_HEIGHT;
        // 600 px of fields at 1.5 are 400, and 56 for margins and scroll bar make 456, more than
        // 440. The width is set last, so a failed measurement above leaves it at 440.
        width = std::max(FORM_WIDTH, static_cast<int>(inner_w / s) + FORM_CHROME_WIDTH);
    } catch (const std::exception&) {
        height = FORM_FALLBACK_HEIGHT;
    }
    DialogKit::_center_dialog(win, width, height);
}

// Fills the form from the picked template; the user is not stored until save(). A title with no
// row changes nothing.
void UserForm::apply_tpl(const std::string& title) {
    const auto& all = USER_TEMPLATES();
    const auto row = std::find_if(all.begin(), all.end(),
                                  [&](const UserTemplate& t) { return t.name == title; });
    if (row == all.end()) return;
    StoreInterface& store = *ctx_.shop_store();
    // Only the Mühasib role is created on demand, built on Operator with its own sections; an
    // existing one is left as it is.
    if (row->role == MUHASIB && !contains(roles_of(store), MUHASIB)) {
        // A refusal leaves the role missing; the save then says "Rol düzgün deyil".
        try {
            store.save_role(MUHASIB, "Operator", Record(MUHASIB_VIEWS()));
        } catch (const std::exception&) {
        }
        role_menu->configure(Record{{"values", roles_of(store)}});
    }
    role_var->set(row->role);
    role_menu->set(row->role);
    const std::string till = row->till.empty() ? USER_FORM_AUTO_TILL : row->till;
    term_var->set(till);
    term_menu->set(till);
    // Only blank fields are filled, so typed text is kept. Once a first template has filled them,
    // a second one leaves the name and login as they are.
    if (blank(name_e)) name_e->insert("0", row->name);
    if (blank(user_e)) user_e->insert("0", row->login);
}

std::string UserForm::wanted_till() const {
    if (!term_var) return "";
    const std::string till = term_var->get();
    return till == USER_FORM_AUTO_TILL ? "" : till;
}

// Null means no boxes were shown; an empty list means they were shown and none is ticked.
// store_edit() passes the difference on to the store.
Record UserForm::wanted_rights() const {
    if (perm_vars.empty()) return nullptr;
    Record keys = Record::array();
    for (const auto& [key, box] : perm_vars)
        if (box->get()) keys.push_back(key);
    return keys;
}

// Returns null on success, else the store's refusal. The till and the rights are written only
// after add_user() has accepted, as they belong to an account that must exist first.
Record UserForm::store_new(const std::string& login) {
    StoreInterface& store = *ctx_.shop_store();
    const Record answer = store.add_user(user_e->get(), pw_e->get(), role_var->get(), name_e->get());
    if (!answer.is_null()) return answer;
    if (term_var) store.set_user_terminal(login, wanted_till());
    const Record rights = wanted_rights();
    // A new user has no rights to take away, so an empty list is not sent.
    if (!rights.is_null() && !rights.empty()) store.set_user_perms(login, rights);
    return nullptr;
}

Record UserForm::store_edit(const std::string& login) {
    // Without a till chooser the till stays as it is.
    const Record till = term_var ? Record(wanted_till()) : Record(nullptr);
    return ctx_.shop_store()->edit_user(*username, login, name_e->get(), role_var->get(), till,
                                        wanted_rights());
}

// Matters when the edited user is the signed-in one; otherwise it returns at once. The comparison
// uses the old login, because the session still holds it.
void UserForm::update_session(const std::string& login) {
    Record me = ctx_.signed_in_user();
    if (!me.is_object() || varokan::field(me, "username") != *username) return;
    const bool renamed = login != *username;
    me["username"] = login;
    if (is_self) me["full_name"] = trim(name_e->get());
    // The session record is a changed copy until this call hands it back; the store's actor and
    // the sidebar are brought in line after it.
    host_->set_signed_in(me);
    if (renamed)
        ctx_.shop_store()->set_actor(login, varokan::field(me, "full_name"));
    if (is_self) host_->_build_sidebar();
}

// Checks, stores, refreshes the session, closes, then reports. A refusal shows its text in the red
// line and leaves the form open with what was typed.
void UserForm::save() {
    // Edit forms have no password entries; `!username` comes first so that they are not read.
    if (!username && pw_e->get() != pw2_e->get()) {
        err->configure(Record{{"text", FORM_NOT_SAME}});
        return;
    }
    const std::string login =
        (!username || ctx_._is_admin()) ? trim(user_e->get()) : *username;
    Record answer;
    // The store refuses in two ways, by a returned text or by an exception; both end up in
    // `answer`, where null means stored. Exceptions of other types are not caught here.
    try {
        answer = username ? store_edit(login) : store_new(login);
    } catch (const PermissionError& e) {
        answer = e.what();
    } catch (const ValidationError& e) {
        answer = e.what();
    }
    if (!answer.is_null()) {
        const std::string text = text_of(answer);
        err->configure(Record{{"text", style_.reword ? style_.reword(text) : text}});
        return;
    }
    // Before close(), because it still reads the form's name field.
    if (username) update_session(login);
    // Copies are taken because close() may destroy the form, and with it `username` and saved_;
    // `ctx` refers to the context itself, not to the form's member.
    const bool created = !username;
    std::function<void()> saved = saved_;
    AppContext& ctx = ctx_;
    close();  // the form is gone from here on
    if (created)
        ctx.dialogs().info("İstifadəçi yaradıldı",
                           "Giriş adını və şifrəni işçiyə təhvil verin.\nŞifrəni yalnız Admin "
                           "dəyişə bilər.");
    if (saved) saved();
}

// Ends the form. `win` is nulled first, so a second close finds nothing to destroy, and whoever
// still holds the form's pointer can see from it that the window is closed.
void UserForm::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    // Moving self_ to a local keeps the form alive until this function returns, so that the window
    // and its commands go first.
    std::shared_ptr<UserForm> keep = std::move(self_);
    if (w) w->release_and_destroy();
}

}  // namespace varokan::app
