// The administrator's consent before a guarded action: an administrator confirms it, any
// other user presents the Admin card or the till code of that very action. Wrong codes
// are journaled; the store counts them and locks a code kind after too many.
#include "app/app.h"
#include "app/colors.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const NOTHING_SET = "Admin kartı / kodu təyin olunmayıb — bunu yalnız Admin edə bilər.";
const char* const CARD_PROMPT = "Admin kartını oxudun və ya Admin kodunu yazın:";
const char* const CARD_UNTESTABLE = "Bunu yalnız Admin edə bilər.";
const Texts CODE_KINDS = {"cartdel", "credit", "return"};

}  // namespace

bool App::_admin_perm(const std::string& title, const std::string& text, ui::Widget* parent,
                      const std::string& kind) {
    ui::Widget* owner = parent ? parent : this;
    auto warn = [&](const std::string& message) {
        if (owner == this) _warn(title, message);
        else ui::show_warning(owner, title, message);
    };
    if (_is_admin()) return owner == this ? _confirm(title, text) : ui::ask_yes_no(owner, title, text);

    // Only the code of the action asked for counts, and the Admin card; the code of another
    // action (a cashier who knows the cart-delete code) authorises nothing else.
    const bool own_code = contains(CODE_KINDS, kind) && truth_of(store->pos_code_set(kind));
    const bool card = !text_of(store->get_meta("return_card_hash", "")).empty();
    if (!own_code && !card) {
        warn(NOTHING_SET);
        return false;
    }
    // The action's own kind checks its code and the card. An action without a code of its
    // own checks the card through a kind that has no code set, where nothing but the card
    // can match; when every kind has a code the store cannot tell the card apart, and only
    // an administrator may go ahead.
    std::string check_kind = contains(CODE_KINDS, kind) ? kind : "";
    for (const std::string& k : CODE_KINDS)
        if (check_kind.empty() && !truth_of(store->pos_code_set(k))) check_kind = k;
    if (check_kind.empty()) {
        warn(CARD_UNTESTABLE);
        return false;
    }

    const std::optional<std::string> typed = _ask_secret(title, text + "\n\n" + CARD_PROMPT);
    if (!typed) return false;
    try {
        if (truth_of(store->check_pos_code(check_kind, *typed))) return true;
    } catch (const ValidationError& e) {
        warn(e.what());  // too many wrong codes: the kind is locked for a while
        return false;
    }
    const std::string who =
        current_user.is_object() ? text_of(current_user.value("username", Record(""))) : std::string();
    store->audit(title + ": kod səhv", who);
    _bell();
    return false;
}

void App::_bell() { ui::Tk::get().try_call({"bell", "-displayof", path()}); }

std::optional<std::string> App::_ask_secret(const std::string& title, const std::string& prompt,
                                            const std::string& show, const std::string& initial) {
    auto* win = make<ui::Toplevel>(Record{{"fg_color", _card()}});
    win->title(title);
    win->resizable(false, false);
    win->transient(*this);
    std::optional<std::string> answer;

    auto* body = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 24}, {"pady", 20}});
    body->make<ui::Label>(Record{{"text", prompt},
                                 {"text_color", _text()},
                                 {"wraplength", 340},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    auto* entry = body->make<ui::Entry>(Record{{"show", show},
                                               {"width", 340},
                                               {"height", 40},
                                               {"corner_radius", 10},
                                               {"border_color", _border()},
                                               {"font", Record{{"size", 15}}}});
    entry->pack(Record{{"anchor", "w"}, {"pady", Record::array({12, 0})}});
    if (!initial.empty()) entry->insert("0", initial);

    auto* buttons = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"fill", "x"}, {"pady", Record::array({16, 0})}});
    auto confirm = [win, entry, &answer] {
        answer = entry->get();
        win->destroy();
    };
    buttons
        ->make<ui::Button>(Record{{"text", "Ləğv et"},
                                  {"fg_color", "transparent"},
                                  {"border_width", 1},
                                  {"border_color", _border()},
                                  {"text_color", _text()},
                                  {"hover_color", _border()},
                                  {"width", 120},
                                  {"height", 38},
                                  {"corner_radius", 10}},
                           [win] { win->destroy(); })
        ->pack(Record{{"side", "left"}});
    buttons
        ->make<ui::Button>(Record{{"text", "Təsdiq"},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER},
                                  {"width", 160},
                                  {"height", 38},
                                  {"corner_radius", 10}},
                           confirm)
        ->pack(Record{{"side", "right"}});
    entry->bind("<Return>", [confirm](const ui::Event&) {
        confirm();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    entry->focus();
    win->after(50, [win] { win->grab_set(); });
    win->wait_window();
    return answer;
}

}  // namespace varokan::app
