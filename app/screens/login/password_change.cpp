// The password dialog: its fields, its own checks of what was typed, and the own change
// stored through the store under the user who makes it.
#include "app/screens/login/password_change.h"

#include <memory>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/users_audit.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Builds a modal password dialog, checks what is typed in it and stores the user's own new
// password. One shared dialog serves the plain change, the forced change of a signed-in user and
// the forced change during login; they differ in the callbacks and texts they pass. Saving runs
// the local checks first, then the submit callback, which goes to the store and answers with a
// message or with an empty string for success. An empty answer closes the dialog before the done
// callback runs. The dialog on screen is remembered in _pw_dialog, which the login variant uses to
// place it and wait for it.
const char* const WINDOW_TITLE = "Şifrə";
const char* const FORCED_TITLE = "Yeni şifrə təyin edin";
const char* const PLAIN_TITLE = "Şifrəni dəyiş";
const char* const FORCED_NOTE =
    "Təhlükəsizlik üçün davam etməzdən əvvəl öz şifrənizi təyin etməlisiniz.";
const char* const NOT_SAME = "Yeni şifrələr uyğun gəlmir";
const char* const NOT_OLD = "Yeni şifrə köhnəsi ilə eyni ola bilməz";
const char* const WRONG_CURRENT = "Cari şifrə yanlışdır";
// Shown when the store answers that the change did not take effect, as opposed to refusing it with
// a ValidationError, whose own text is shown.
const char* const NOT_SAVED = "İstifadəçi tapılmadı";
const char* const DONE_TITLE = "Hazırdır";
const char* const CHANGED = "Şifrəniz dəyişdirildi.";

}  // namespace

// Makes the widgets and hands back pointers to them; no command is attached here, that is left to
// _password_dialog. d.current is set only with need_current and d.subtitle only for a non-empty
// subtitle, so callers test d.current to learn whether the current password was asked for.
PasswordChange::PasswordDialog PasswordChange::build_dialog(const std::string& title,
                                                            const std::string& subtitle,
                                                            bool need_current, bool can_sign_out) {
    Look& look = ctx_.look();
    ui::RootWindow& window = host_.login_window();
    PasswordDialog d;
    d.win = window.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    d.win->title(WINDOW_TITLE);
    d.win->resizable(false, false);
    d.win->transient(window);
    // The extra 60 in height makes room for the label and entry of the current password.
    d.win->geometry(need_current ? "420x440" : "420x380");

    auto* card = d.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    // The buttons are packed first so that they keep the bottom when the card is short.
    auto* buttons = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 20}});
    // Equal weight and the same uniform group keep both buttons equally wide, whatever the length
    // of their texts.
    buttons->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    buttons->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});

    card->make<ui::Label>(Record{{"text", title},
                                 {"font", Record{{"size", 17}, {"weight", "bold"}}},
                                 {"text_color", look._text()},
                                 {"wraplength", 360},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({20, 2})}});
    if (!subtitle.empty()) {
        d.subtitle = card->make<ui::Label>(Record{{"text", subtitle},
                                                  {"font", Record{{"size", 12}}},
                                                  {"text_color", look._muted()},
                                                  {"wraplength", 360},
                                                  {"justify", "left"},
                                                  {"anchor", "w"}});
        d.subtitle->pack(Record{{"anchor", "w"}, {"padx", 20}});
    }
    // Adds a label with a masked entry below it. Widgets are packed from the top in the order they
    // are made, so the order of the calls below is the order on screen.
    auto field = [&](const std::string& label) {
        card->make<ui::Label>(Record{{"text", label},
                                     {"font", Record{{"size", 13}}},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 2})}});
        auto* e = card->make<ui::Entry>(Record{{"show", "*"},
                                               {"height", 38},
                                               {"corner_radius", 10},
                                               {"fg_color", look._bg()},
                                               {"border_color", look._border()},
                                               {"text_color", look._text()}});
        e->pack(Record{{"fill", "x"}, {"padx", 20}});
        return e;
    };
    if (need_current) d.current = field("Cari şifrə");
    d.fresh = field("Yeni şifrə (ən azı " + std::to_string(MIN_PASSWORD_LEN) + " simvol)");
    d.again = field("Yeni şifrəni təkrarla");
    // Starts empty and is filled by the save command; wraplength lets a long message from the
    // store break into lines.
    d.error = card->make<ui::Label>(Record{{"text", ""},
                                           {"text_color", COLOR_RED},
                                           {"font", Record{{"size", 12}}},
                                           {"wraplength", 360},
                                           {"justify", "left"},
                                           {"anchor", "w"}});
    d.error->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 0})}});
    _clear_error_on_edit({d.current, d.fresh, d.again}, d.error);
    _tab_order({d.current, d.fresh, d.again});

    // With can_sign_out, cancelling means leaving the program's login, so the button says so and
    // is red; otherwise it is a plain cancel.
    d.cancel = buttons->make<ui::Button>(
        Record{{"text", can_sign_out ? "Sistemdən çıx" : "Ləğv et"},
               {"fg_color", look._bg()},
               {"hover_color", look._border()},
               {"text_color", can_sign_out ? std::string(COLOR_RED) : look._text()},
               {"height", 40},
               {"corner_radius", 12}});
    d.cancel->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    d.ok = buttons->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER},
                                            {"height", 40},
                                            {"corner_radius", 12},
                                            {"font", Record{{"size", 14}, {"weight", "bold"}}}});
    d.ok->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
    DialogKit::_fit_dialog(d.win, card, 420);
    return d;
}

// Shows the dialog and returns at once; the outcome arrives through the callbacks. on_submit gets
// the new password and the current one, or nullopt when it was not asked for, and returns the
// message to show, empty on success. Passing any on_cancel, even one that does nothing, also turns
// the cancel button into the red sign-out button.
void PasswordChange::_password_dialog(const std::string& title, const std::string& subtitle,
                                      bool need_current, Submit on_submit,
                                      std::function<void()> on_done,
                                      std::function<void()> on_cancel) {
    const PasswordDialog d = build_dialog(title, subtitle, need_current, bool(on_cancel));
    // Kept in the member so that _forced_change_at_login can reach the window after this method
    // has returned.
    _pw_dialog = d;
    // Each step closes this dialog only; a later dialog's parts stay where they are. Closing
    // ends the button whose command runs, and with it that command's captures: what runs
    // after the close is copied out first.
    auto close = [this](const PasswordDialog& parts) {
        if (_pw_dialog.win == parts.win) _pw_dialog = PasswordDialog{};
        parts.win->release_and_destroy();
    };
    // Serves both the cancel button and the window's close button, so closing the window in a
    // forced change has the same consequence as signing out.
    auto cancel = [close, d, on_cancel] {
        const auto then = on_cancel;
        const auto shut = close;
        shut(d);
        if (then) then();
    };
    // The first failing check decides the message: the password rules, then the repetition, and
    // only then on_submit, so the store is not asked to change anything on a mistyped repetition.
    auto save = [d, close, on_submit, on_done] {
        const std::string fresh = d.fresh->get();
        std::string problem;
        if (!DataStore::validate_password(fresh).is_null())
            problem = text_of(DataStore::validate_password(fresh));
        else if (d.again->get() != fresh)
            problem = NOT_SAME;
        else
            problem = on_submit(fresh, d.current ? std::optional<std::string>(d.current->get())
                                                 : std::nullopt);
        // The dialog stays open with its fields untouched, so the user can correct the entry and
        // save again.
        if (!problem.empty()) {
            d.error->configure(Record{{"text", problem}});
            return;
        }
        const auto then = on_done;
        const auto shut = close;
        shut(d);
        if (then) then();
    };
    d.cancel->set_command(cancel);
    d.ok->set_command(save);
    d.win->protocol_close(cancel);
    // Enter saves from the repetition only: the first fields are still being filled.
    d.again->bind("<Return>", [save](const ui::Event&) {
        save();
        return ui::Flow::Break;
    });
    ui::Toplevel* win = d.win;
    // The grab comes at 100 ms and the focus at 150 ms, so the dialog already holds the input when
    // its first field gets the keyboard.
    win->after(100, [win] { win->grab_set(); });
    ui::Entry* first = d.current ? d.current : d.fresh;
    first->after(150, [first] { first->focus(); });
}

// Returns the message for the dialog, or an empty string once the password is stored. The new
// password must differ from the present one, which is established in one of three ways: against
// the current one typed and verified, against old as known from the login, or, with neither, by
// asking the store whether the new password already verifies. In that last case a positive answer
// means it is unchanged.
std::string PasswordChange::submit_own(const Record& user, const std::string& fresh,
                                       const std::optional<std::string>& current,
                                       const std::string& old) {
    StoreInterface& store = *ctx_.shop_store();
    const std::string username = text_of(user.value("username", Record("")));
    try {
        if (current) {
            // Verified before the comparison below, so a wrong current password is reported as
            // such even when the new one equals it.
            if (!truth_of(store.verify_user_password(username, *current))) return WRONG_CURRENT;
            // The current one is the stored one now.
            if (fresh == *current) return NOT_OLD;
        } else if (!old.empty()) {
            if (fresh == old) return NOT_OLD;
        } else if (truth_of(store.verify_user_password(username, fresh))) {
            return NOT_OLD;
        }
        // The change is journaled under the user who makes it, also before entering.
        store.set_actor(username, text_of(user.value("full_name", Record(""))));
        if (!truth_of(store.change_password(username, fresh, false))) return NOT_SAVED;
    } catch (const ValidationError& e) {
        // Only ValidationError becomes a message in the dialog; other exceptions pass on to the
        // caller.
        return e.what();  // locked after too many wrong passwords, or a refused password
    }
    return "";
}

// Runs after a signed-in user's change, when the dialog is already closed. The signed-in record is
// edited as a copy and handed back through the host, so must_change no longer stands in the
// session; with nobody signed in that step is skipped.
void PasswordChange::own_done() {
    Record changed = ctx_.signed_in_user();
    if (changed.is_object() && !changed.empty()) {
        changed["must_change"] = false;
        host_.set_signed_in(changed);
    }
    ctx_.dialogs().info(DONE_TITLE, CHANGED);
    // The users screen shows the must-change mark: it is built anew without it.
    if (ctx_.view_now() == "users") {
        // Invalidated before navigating, so that the navigation does not bring back the view built
        // earlier.
        ctx_._invalidate_views();
        ctx_._navigate("users");
    }
}

// Opens the dialog for the signed-in user and returns without waiting. A plain change asks for the
// current password and can simply be cancelled; a forced one does not ask, and cancelling it leads
// back to the login panel.
void PasswordChange::_change_own_password(bool forced) {
    const Record user = ctx_.signed_in_user();
    if (!user.is_object() || user.empty()) return;
    // The plain change is an administrator's; the service login has no password of its
    // own. A forced change is owed by any user whose password was set for them.
    if (!forced && ctx_._role() != "Admin") return;
    // Applies to forced changes too; a record without the service field counts as an ordinary
    // user.
    if (truth_of(user.value("service", Record(false)))) return;
    // The old password is not known here, hence the empty last argument: submit_own relies on the
    // typed current password, or in a forced change on the store's check.
    auto submit = [this, user](const std::string& fresh, const std::optional<std::string>& current) {
        return submit_own(user, fresh, current, "");
    };
    if (forced)
        _password_dialog(FORCED_TITLE, FORCED_NOTE, false, submit, [this] { own_done(); },
                         [this] { host_.back_to_login_panel(); });
    else
        _password_dialog(PLAIN_TITLE, "", true, submit, [this] { own_done(); });
}

// Blocks until the dialog is gone and returns true only if the new password was stored. old is the
// password given at login, so submit_own can refuse the same one by plain comparison.
bool PasswordChange::_forced_change_at_login(const Record& user, const std::string& old) {
    // The user's record is kept whole: the caller's may change while the dialog waits.
    const Record who = user;
    // Shared with the done callback, which is copied into the dialog's commands; cancelling leaves
    // it false.
    auto changed = std::make_shared<bool>(false);
    _password_dialog(
        FORCED_TITLE, FORCED_NOTE, false,
        [this, who, old](const std::string& fresh, const std::optional<std::string>& current) {
            return submit_own(who, fresh, current, old);
        },
        [this, changed] {
            *changed = true;
            // The flag is already true while this message is shown.
            ctx_.dialogs().info(DONE_TITLE, CHANGED);
        },
        [] {});
    // Over the window it belongs to (the login panel, before the program is built), at the
    // size its content asks for.
    _pw_dialog.win->geometry("");
    // Comes after the fixed size from build_dialog has been dropped, so the centring works with
    // the content's own size.
    host_.center_on_window(_pw_dialog.win);
    _pw_dialog.win->wait_window();
    return *changed;
}

}  // namespace varokan::app
