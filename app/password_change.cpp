// A user's own new password: the forced change of a user who still has a starting or
// reset password (the installation's first administrator among them), and the plain
// change an administrator asks for. The new password is typed twice and stored through
// the store, which hashes it and clears the must-change flag.
#include "app/colors.h"
#include "app/form_keys.h"
#include "app/main_window.h"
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

void MainWindow::_change_own_password(bool forced) {
    if (!current_user.is_object() || current_user.empty()) return;
    // The plain change is an administrator's; the service login has no password of its own.
    if (!forced && _role() != "Admin") return;
    if (_password_dialog(current_user, forced)) {
        current_user["must_change"] = false;
    } else if (forced) {
        show_login_panel();
    }
}

bool MainWindow::_password_dialog(const Record& user, bool forced, const std::string& old) {
    const std::string username = text_of(user.value("username", Record("")));
    auto* win = make<ui::Toplevel>(Record{{"fg_color", _card()}});
    win->title(forced ? FORCED_TITLE : PLAIN_TITLE);
    win->resizable(false, false);
    win->transient(*this);
    bool changed = false;

    auto* body = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 26}, {"pady", 22}});
    body->make<ui::Label>(Record{{"text", forced ? FORCED_TITLE : PLAIN_TITLE},
                                 {"font", Record{{"size", 18}, {"weight", "bold"}}},
                                 {"text_color", _text()}})
        ->pack(Record{{"anchor", "w"}});
    if (forced)
        body->make<ui::Label>(Record{{"text", FORCED_NOTE},
                                     {"text_color", _muted()},
                                     {"wraplength", 320},
                                     {"justify", "left"},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 4})}});
    auto field = [&](const std::string& caption) {
        body->make<ui::Label>(Record{{"text", caption},
                                     {"font", Record{{"size", 11}, {"weight", "bold"}}},
                                     {"text_color", _muted()}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({12, 4})}});
        auto* e = body->make<ui::Entry>(Record{{"show", "•"},
                                               {"width", 320},
                                               {"height", 40},
                                               {"corner_radius", 10},
                                               {"border_color", _border()},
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

    auto* buttons =
        body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"fill", "x"}, {"pady", Record::array({14, 0})}});
    const PasswordDialog parts = _pw_dialog;
    auto say = [parts](const std::string& message) {
        parts.error->configure(Record{{"text", message}});
    };
    auto save = [this, parts, say, username, user, forced, old, win, &changed] {
        const std::string fresh = parts.fresh->get();
        if (!forced) {
            try {
                if (!truth_of(store->verify_user_password(username, parts.current->get()))) {
                    say(WRONG_CURRENT);
                    return;
                }
            } catch (const ValidationError& e) {
                say(e.what());  // locked after too many wrong passwords
                return;
            }
        }
        if (const Record problem = DataStore::validate_password(fresh); !problem.is_null()) {
            say(text_of(problem));
            return;
        }
        if (fresh != parts.again->get()) {
            say(NOT_SAME);
            return;
        }
        const std::string before = forced ? old : parts.current->get();
        if (!before.empty() && fresh == before) {
            say(NOT_OLD);
            return;
        }
        // The change is journaled under the user who makes it, also before entering.
        store->set_actor(username, text_of(user.value("full_name", Record(""))));
        if (!truth_of(store->change_password(username, fresh, false))) {
            say(NOT_SAVED);
            return;
        }
        changed = true;
        win->destroy();
    };
    _pw_dialog.cancel = buttons->make<ui::Button>(Record{{"text", "Ləğv et"},
                                                         {"fg_color", "transparent"},
                                                         {"border_width", 1},
                                                         {"border_color", _border()},
                                                         {"text_color", _text()},
                                                         {"hover_color", _border()},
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
                                  save);
    _pw_dialog.ok->pack(Record{{"side", "right"}});
    for (ui::Entry* e : {parts.current, parts.fresh, parts.again})
        if (e)
            e->bind("<Return>", [save](const ui::Event&) {
                save();
                return ui::Flow::Break;
            });
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });

    _tab_order({parts.current, parts.fresh, parts.again});
    // Over the window it belongs to: the login panel or the screen the user works on.
    kits().dialog_kit()._center_on_window(win);
    (parts.current ? parts.current : parts.fresh)->focus();
    win->after(50, [win] { win->grab_set(); });
    win->wait_window();
    _pw_dialog = PasswordDialog{};
    if (changed) _inform(forced ? FORCED_TITLE : PLAIN_TITLE, CHANGED);
    return changed;
}

}  // namespace varokan::app
