// The extra-rights dialog: the user's current rights as ticked boxes, the ticked ones stored
// as the user's whole list.
#include "app/screens/users/extra_rights.h"

#include <algorithm>

#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/roles.h"
#include "store/screen_sections.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Hüquqlar";
constexpr int WIDTH = 460;
// Tk refuses a grab on a window that is not on the screen yet, hence the wait.
constexpr int GRAB_MS = 100;
constexpr int CARD_MARGIN = 14;

// Space before and after a widget along one axis: pad(18, 2) as pady leaves 18 above and 2 below.
Record pad(int before, int after) { return Record::array({before, after}); }

// The dialog's width: the standard one, or wider where the longest right's text would be
// cut off at it (large fonts, a scaled screen), so that no label loses its end.
int width_for(ui::Toplevel* win, ui::Widget* card) {
    // Tk computes geometry when idle; without this the requested width would be that of a card not
    // laid out yet.
    ui::Tk::get().update_idletasks();
    const double s = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
    const std::string req = ui::Tk::get().call({"winfo", "reqwidth", card->path()});
    // Tk answers in screen pixels while the dialog is sized in unscaled units, so the scale is
    // divided out before both margins are added: 690 px at 1.5 gives 460 + 28 = 488, which wins
    // over 460; 600 px gives 428, and the standard width stays.
    const int needed = static_cast<int>(std::stod(req) / s) + 2 * CARD_MARGIN;
    return std::max(WIDTH, needed);
}

}  // namespace

// Reads the user and the stored rights, builds the window, then wires its buttons. An unknown
// login returns before the old dialog is closed, so an open one stays as it is.
void ExtraRights::_user_perms_dialog(const std::string& username) {
    StoreInterface& store = *ctx_.shop_store();
    const Record user = store.get_user(username);
    if (!user.is_object() || user.empty()) return;
    if (_dlg.win) close();  // one at a time: a second opening replaces the first
    build(text_of(user.value("full_name", Record(""))), text_of(user.value("role", Record(""))),
          text_items(store.user_perms(username)));
    _dlg.cancel->set_command([this] { close(); });
    // The login is copied into the command, as the caller's string may be gone when the button is
    // pressed.
    _dlg.ok->set_command([this, username] { save(username); });
    _dlg.win->protocol_close([this] { close(); });
    ui::Toplevel* w = _dlg.win;
    w->after(GRAB_MS, [w] { w->grab_set(); });
}

// Makes the widgets from plain values and collects them in a local Parts, which becomes _dlg only
// at the end; the caller can therefore set the commands only after this returns.
void ExtraRights::build(const std::string& full_name, const std::string& role,
                        const Texts& current) {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    Parts d;
    d.win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    d.win->title(TITLE);
    d.win->transient(main);
    d.win->resizable(false, false);

    auto* card = d.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", CARD_MARGIN}, {"pady", CARD_MARGIN}});
    d.heading = card->make<ui::Label>(Record{{"text", "🔐  " + full_name},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}});
    d.heading->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", pad(18, 2)}});
    d.role_line = card->make<ui::Label>(
        Record{{"text", "Rol: " + role + "  •  Admin-in əlavə icazələri"},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
               {"anchor", "w"}});
    d.role_line->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", pad(0, 10)}});
    // One box per row of USER_PERMS, in that order, which save() keeps. Only rights that have a
    // box here can be in the list it stores.
    for (const auto& [key, label] : USER_PERMS) {
        auto* c = card->make<ui::CheckBox>(Record{{"text", label},
                                                  {"font", font_spec(14)},
                                                  {"checkbox_width", 24},
                                                  {"checkbox_height", 24},
                                                  {"text_color", look._text()}});
        c->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", 6}});
        if (std::find(current.begin(), current.end(), key) != current.end()) c->select();
        d.vars_.emplace_back(key, c);
    }

    auto* buttons = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", pad(14, 18)}});
    // The shared uniform group gives both buttons the same width whatever their texts.
    buttons->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    buttons->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    d.cancel = buttons->make<ui::Button>(Record{{"text", "Ləğv et"},
                                                {"fg_color", look._bg()},
                                                {"hover_color", look._border()},
                                                {"text_color", look._text()},
                                                {"height", 40},
                                                {"corner_radius", 12}});
    d.cancel->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", pad(0, 5)}});
    d.ok = buttons->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER},
                                            {"height", 40},
                                            {"corner_radius", 12},
                                            {"font", font_spec(14, true)}});
    d.ok->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", pad(5, 0)}});
    // Comes after everything is packed, since width_for() measures what the card asks for.
    DialogKit::_fit_dialog(d.win, card, width_for(d.win, card));
    _dlg = d;
}

// Replaces the stored list by the ticked keys; with no box ticked, an empty list is stored.
// `username` may be the copy inside the OK button's command, so it is not read after close()
// destroys the button.
void ExtraRights::save(const std::string& username) {
    Texts keys;
    for (const auto& [key, box] : _dlg.vars_)
        if (box->get()) keys.push_back(key);
    ctx_.shop_store()->set_user_perms(Record(username), Record(keys));
    close();
    if (saved_) saved_(keys);
}

void ExtraRights::close() {
    ui::Toplevel* win = _dlg.win;
    // Cleared before the window is destroyed, so that a close arriving meanwhile, or a second one,
    // finds no window and does nothing.
    _dlg = Parts{};
    if (win) win->release_and_destroy();
}

}  // namespace varokan::app
