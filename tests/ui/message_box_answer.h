// Answering Tk's standard dialogs from inside their own event loop, as a user would: the
// test schedules the answer, then makes the call that opens the dialog and waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/tcl.h"
#include "tests/app/event_loop.h"

namespace varokan::ui::testing {

// Waits (inside the dialog's own event loop) until the window `path` is on the screen,
// then runs `act` on it once. It keeps looking for up to 30 s: a loaded machine may be
// slow to map a dialog, and a box nobody answers would block the test.
inline void when_shown(const std::string& path, std::function<void()> act, int tries = 3000) {
    Tk::get().after(10, [path, act, tries] {
        Tk& tk = Tk::get();
        if (tk.call({"winfo", "exists", path}) == "1" &&
            tk.call({"winfo", "ismapped", path}) == "1")
            act();
        else if (tries > 0)
            when_shown(path, act, tries - 1);
    });
}

// What a message box showed.
struct Seen {
    std::string title, message, detail, icon, default_button;
    std::vector<std::string> buttons;  // in order, with their captions
};

inline const std::vector<std::string>& message_box_button_names() {
    static const std::vector<std::string> names{"yes",   "no",     "ok",    "abort",
                                                "retry", "ignore", "cancel"};
    return names;
}

// Reads the message box `w`, then presses `press`: a button name, "<Escape>" or "close"
// (the window manager's close box). `looked` runs on the box before the press (a picture).
inline void answer_box(const std::string& w, const std::string& press, Seen* seen,
                       std::function<void(const Seen&)> looked = {}) {
    when_shown(w, [w, press, seen, looked] {
        Tk& tk = Tk::get();
        seen->title = tk.call({"wm", "title", w});
        seen->message = tk.call({w + ".msg", "cget", "-text"});
        if (tk.call({"winfo", "exists", w + ".dtl"}) == "1")
            seen->detail = tk.call({w + ".dtl", "cget", "-text"});
        seen->icon = tk.call({w + ".bitmap", "cget", "-image"});
        for (const std::string& name : message_box_button_names()) {
            const std::string b = w + "." + name;
            if (tk.call({"winfo", "exists", b}) != "1") continue;
            seen->buttons.push_back(name + ":" + tk.call({b, "cget", "-text"}));
            if (tk.call({b, "cget", "-default"}) == "active") seen->default_button = name;
        }
        if (looked) looked(*seen);
        // Tk sends a generated key to the window that has the focus: give it to the box
        // first, or a busy machine may still have it elsewhere and the box never closes.
        if (press == "<Escape>") {
            app::loop::give_focus(w);
            tk.call({"event", "generate", w, "<Escape>"});
        } else if (press == "close") {
            tk.eval_script(tk.call({"wm", "protocol", w, "WM_DELETE_WINDOW"}));
        } else {
            tk.call({w + "." + press, "invoke"});
        }
    });
}

}  // namespace varokan::ui::testing
