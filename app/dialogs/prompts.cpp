// The one-line prompts: the code prompt, whose entry shows a hiding character for every
// typed one, and the value prompt, the same window with the text shown. Both give back
// the entry's text exactly as it stands when the user confirms, and none otherwise; the
// caller checks it (amounts through _num) and reports its own errors.
#include <algorithm>
#include <cmath>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int PROMPT_WIDTH = 380;
constexpr int PROMPT_MIN_HEIGHT = 190;

// The prompt label, the entry (holding `initial`, selected) and the two buttons; the
// confirm handler is bound once the parts exist.
DialogKit::PromptDialog build_prompt(Look& look, ui::Toplevel* win, const std::string& prompt,
                                     const std::string& show, const std::string& initial) {
    DialogKit::PromptDialog d;
    d.win = win;
    d.prompt = win->make<ui::Label>(Record{{"text", prompt},
                                           {"font", 13},
                                           {"text_color", look._text()},
                                           {"wraplength", 320},
                                           {"justify", "left"},
                                           {"anchor", "w"}});
    d.prompt->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 8})}});
    d.entry = win->make<ui::Entry>(
        Record{{"show", show}, {"height", 38}, {"width", 260}, {"corner_radius", 10}});
    d.entry->pack(Record{{"padx", 20}});
    if (!initial.empty()) {
        d.entry->insert("0", initial);
        d.entry->select_all();
    }
    auto* bar = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 14}});
    d.cancel = bar->make<ui::Button>(Record{{"text", "Ləğv et"},
                                            {"width", 110},
                                            {"fg_color", look._bg()},
                                            {"text_color", look._text()},
                                            {"hover_color", look._border()}},
                                     [win] { win->destroy(); });
    d.cancel->pack(Record{{"side", "left"}});
    d.ok = bar->make<ui::Button>(Record{{"text", "Təsdiq"},
                                        {"width", 110},
                                        {"fg_color", COLOR_EMERALD},
                                        {"hover_color", COLOR_EMERALD_HOVER}});
    d.ok->pack(Record{{"side", "right"}});
    return d;
}

}  // namespace

std::optional<std::string> DialogKit::_prompt_window(const std::string& title,
                                                     const std::string& prompt,
                                                     const std::string& show,
                                                     const std::string& initial) {
    auto* win = owner_.make<ui::Toplevel>(Record{{"fg_color", look_._card()}});
    win->title(title);
    win->transient(owner_);
    win->after(100, [win] { win->grab_set(); });
    std::optional<std::string> v;  // only confirming sets it

    const PromptDialog outer = _prompt_dlg;  // a prompt asked from another one's caller
    PromptDialog d;
    try {
        d = build_prompt(look_, win, prompt, show, initial);
    } catch (...) {
        // A half-built prompt must not stay on the screen and take the grab.
        win->destroy();
        throw;
    }
    _prompt_dlg = d;
    // The real characters, never the hiding ones; not trimmed.
    auto ok = [win, entry = d.entry, &v] {
        v = entry->get();
        win->destroy();
    };
    d.ok->set_command(ok);
    d.entry->bind("<Return>", [ok](const ui::Event&) {
        ok();
        return ui::Flow::Break;
    });
    ui::Tk::get().update_idletasks();
    // Tk asks in screen pixels; the dialog's size is logical.
    const int content_h = static_cast<int>(std::ceil(win->req_height() / win->scaling_factor()));
    _center_dialog(win, PROMPT_WIDTH, std::max(PROMPT_MIN_HEIGHT, content_h + 10));
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    win->after(150, [entry = d.entry] { entry->focus(); });
    win->wait_window();
    _prompt_dlg = outer;
    return v;
}

}  // namespace varokan::app
