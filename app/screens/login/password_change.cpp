// The own-password dialog: its fields, the checks of what was typed and the change stored
// through the store under the user who makes it.
#include "app/screens/login/password_change.h"

#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const FORCED_TITLE = "Yeni şifrə təyin edin";
const char* const PLAIN_TITLE = "Şifrəni dəyiş";
const char* const FORCED_NOTE =
    "Təhlükəsizlik üçün davam etməzdən əvvəl öz şifrənizi təyin etməlisiniz.";
const char* const NOT_SAME = "Şifrələr eyni deyil";
const char* const NOT_OLD = "Yeni şifrə köhnə şifrədən fərqli olmalıdır";
const char* const WRONG_CURRENT = "Hazırkı şifrə yanlışdır";
const char* const NOT_SAVED = "Şifrə saxlanmadı: istifadəçi tapılmadı";
const char* const CHANGED = "Şifrəniz dəyişdirildi.";

}  // namespace

void PasswordChange::_change_own_password(bool forced) {
    const Record& user = ctx_.signed_in_user();
    if (!user.is_object() || user.empty()) return;
    // The plain change is an administrator's; the service login has no password of its own.
    if (!forced && ctx_._role() != "Admin") return;
    if (_password_dialog(user, forced)) {
        Record changed = ctx_.signed_in_user();
        changed["must_change"] = false;
        host_.set_signed_in(changed);
    } else if (forced) {
        host_.back_to_login_panel();
    }
}

void PasswordChange::build_dialog(bool forced, const std::function<void()>& submit) {
    Look& look = ctx_.look();
    ui::RootWindow& window = host_.login_window();
    auto* win = window.make<ui::Toplevel>(Record{{"fg_color", look._card()}});
    win->title(forced ? FORCED_TITLE : PLAIN_TITLE);
    win->resizable(false, false);
    win->transient(window);

    auto* body = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 26}, {"pady", 22}});
    body->make<ui::Label>(Record{{"text", forced ? FORCED_TITLE : PLAIN_TITLE},
                                 {"font", Record{{"size", 18}, {"weight", "bold"}}},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    if (forced)
        body->make<ui::Label>(Record{{"text", FORCED_NOTE},
                                     {"text_color", look._muted()},
                                     {"wraplength", 320},
                                     {"justify", "left"},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 4})}});
    auto field = [&](const std::string& caption) {
        body->make<ui::Label>(Record{{"text", caption},
                                     {"font", Record{{"size", 11}, {"weight", "bold"}}},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({12, 4})}});
        auto* e = body->make<ui::Entry>(Record{{"show", "•"},
                                               {"width", 320},
                                               {"height", 40},
                                               {"corner_radius", 10},
                                               {"border_color", look._border()},
                                               {"font", Record{{"size", 15}}}});
        e->pack(Record{{"anchor", "w"}});
        return e;
    };
    _pw_dialog = PasswordDialog{};
    _pw_dialog.win = win;
    if (!forced) _pw_dialog.current = field("HAZIRKI ŞİFRƏ");
    _pw_dialog.fresh = field("YENİ ŞİFRƏ");
    _pw_dialog.again = field("YENİ ŞİFRƏ (TƏKRAR)");
    _pw_dialog.error =
        body->make<ui::Label>(Record{{"text", ""}, {"text_color", COLOR_RED}, {"wraplength", 320}});
    _pw_dialog.error->pack(Record{{"anchor", "w"}, {"pady", Record::array({8, 0})}});
    _clear_error_on_edit({_pw_dialog.current, _pw_dialog.fresh, _pw_dialog.again}, _pw_dialog.error);

    auto* buttons =
        body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"fill", "x"}, {"pady", Record::array({14, 0})}});
    _pw_dialog.cancel = buttons->make<ui::Button>(Record{{"text", "Ləğv et"},
                                                         {"fg_color", "transparent"},
                                                         {"border_width", 1},
                                                         {"border_color", look._border()},
                                                         {"text_color", look._text()},
                                                         {"hover_color", look._border()},
                                                         {"width", 120},
                                                         {"height", 40},
                                                         {"corner_radius", 10}},
                                                  [win] { win->destroy(); });
    _pw_dialog.cancel->pack(Record{{"side", "left"}});
    _pw_dialog.ok =
        buttons->make<ui::Button>(Record{{"text", "Saxla"},
                                         {"fg_color", COLOR_EMERALD},
                                         {"hover_color", COLOR_EMERALD_HOVER},
                                         {"width", 180},
                                         {"height", 40},
                                         {"corner_radius", 10},
                                         {"font", Record{{"size", 14}, {"weight", "bold"}}}},
                                  submit);
    _pw_dialog.ok->pack(Record{{"side", "right"}});
    for (ui::Entry* e : {_pw_dialog.current, _pw_dialog.fresh, _pw_dialog.again})
        if (e)
            e->bind("<Return>", [submit](const ui::Event&) {
                submit();
                return ui::Flow::Break;
            });
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    _tab_order({_pw_dialog.current, _pw_dialog.fresh, _pw_dialog.again});
}

std::string PasswordChange::save(const PasswordDialog& parts, const Record& user, bool forced,
                                 const std::string& old) {
    StoreInterface& store = *ctx_.shop_store();
    const std::string username = text_of(user.value("username", Record("")));
    const std::string fresh = parts.fresh->get();
    if (!forced) {
        try {
            if (!truth_of(store.verify_user_password(username, parts.current->get())))
                return WRONG_CURRENT;
        } catch (const ValidationError& e) {
            return e.what();  // locked after too many wrong passwords
        }
    }
    if (const Record problem = DataStore::validate_password(fresh); !problem.is_null())
        return text_of(problem);
    if (fresh != parts.again->get()) return NOT_SAME;
    const std::string before = forced ? old : parts.current->get();
    if (!before.empty() && fresh == before) return NOT_OLD;
    // The change is journaled under the user who makes it, also before entering.
    store.set_actor(username, text_of(user.value("full_name", Record(""))));
    if (!truth_of(store.change_password(username, fresh, false))) return NOT_SAVED;
    return "";
}

bool PasswordChange::_password_dialog(const Record& user, bool forced, const std::string& old) {
    // The user's record is kept whole: the caller's may change while the dialog waits.
    const Record who = user;
    bool changed = false;
    PasswordDialog parts;
    build_dialog(forced, [this, &parts, &changed, who, forced, old] {
        const std::string problem = save(parts, who, forced, old);
        if (!problem.empty()) {
            parts.error->configure(Record{{"text", problem}});
            return;
        }
        changed = true;
        parts.win->destroy();
    });
    parts = _pw_dialog;
    // Over the window it belongs to: the login panel or the screen the user works on.
    host_.center_on_window(parts.win);
    (parts.current ? parts.current : parts.fresh)->focus();
    ui::Toplevel* win = parts.win;
    win->after(50, [win] { win->grab_set(); });
    win->wait_window();
    _pw_dialog = PasswordDialog{};
    if (changed) ctx_.dialogs().info(forced ? FORCED_TITLE : PLAIN_TITLE, CHANGED);
    return changed;
}

}  // namespace varokan::app
