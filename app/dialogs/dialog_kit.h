// The window's own dialogs as a kit: size and place of a dialog, the choice dialog of big
// buttons, the one-line prompt window, the busy window and slow work under it. One object
// per window keeps the parts of the dialog open now, which tests drive.
//
// Modal dialogs are children of the window, transient for it, take the input grab 100 ms
// after they open and hold their caller in a nested event loop until their window is
// gone; Escape, the cancel button and the close box give no answer.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class Toplevel;
class Widget;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

class DialogKit {
  public:
    // Dialogs of the window `owner`, painted with `look`.
    DialogKit(ui::Window& owner, Look& look) : owner_(owner), look_(look) {}
    DialogKit(const DialogKit&) = delete;
    DialogKit& operator=(const DialogKit&) = delete;

    // --- Dialog size and place (app/dialogs/dialog_fit.cpp) ---
    // Gives `win` the size width x height (logical pixels), no wider than the screen less
    // 40 and no taller than it less 90, centred across the screen and 20 above its middle,
    // never past its left or top edge. Any failure leaves the window as it was.
    static void _center_dialog(ui::Window* win, int width, int height);
    // Sizes a dialog to its content once everything is packed: `card`'s requested height in
    // logical pixels plus 34, `width` across, centred by _center_dialog. Any failure leaves
    // the window as it was.
    static void _fit_dialog(ui::Window* win, ui::Widget* card, int width);
    // Puts `win`, at the size its content asks for, with its middle over the middle of the
    // owner window and wholly on the screen (over the screen's middle while the owner is
    // not shown). For a dialog about what the window shows, where the window may not fill
    // the screen. Any failure leaves the window where it is.
    void _center_on_window(ui::Window* win);

    // --- The choice dialog (app/dialogs/dialog_fit.cpp): big buttons, a line under each ---
    struct ChoiceOption {
        Record val;                           // given back unchanged when its button is clicked
        std::string ttl, desc, color, hover;  // button text, line under it, its colours
        // A choice the user may not make is shown greyed (the border colour, its title
        // muted) and takes no click.
        bool allowed = true;
    };
    // The `val` of the clicked option (a picked null, 0, "" or false included); none for
    // "İmtina", Escape or the close box.
    std::optional<Record> _choice_dialog(const std::string& title, const std::string& heading,
                                         const std::vector<ChoiceOption>& options, int width = 580);
    struct ChoiceDialog {  // the open dialog's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Widget* card = nullptr;
        std::vector<ui::Button*> options;
        ui::Button* cancel = nullptr;
    };
    ChoiceDialog _choice_dlg;

    // --- The prompt window (app/dialogs/prompts.cpp) ---
    // One line of text in a small modal window: the text exactly as it stands when the user
    // confirms (Enter or "Təsdiq"; not trimmed, possibly empty), none for "Ləğv et",
    // Escape or the close box. Each typed character shows as `show` ("" shows the text);
    // `initial` starts in the entry, selected whole. The widget layer's dialogs ask it
    // for their value and code prompts.
    std::optional<std::string> _prompt_window(const std::string& title, const std::string& prompt,
                                              const std::string& show, const std::string& initial);
    struct PromptDialog {  // the open prompt's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Label* prompt = nullptr;
        ui::Entry* entry = nullptr;
        ui::Button* cancel = nullptr;
        ui::Button* ok = nullptr;
    };
    PromptDialog _prompt_dlg;

    // --- Busy window and background work (app/background/: busy.cpp, background_work.*) ---
    // A small borderless card over the middle of the window: `title` in bold and under it
    // "⏳  " + text + "…". Drawn before it returns; takes no grab; the caller destroys it
    // when the work ends, also when it fails.
    ui::Toplevel* _busy_win(const std::string& title,
                            const std::string& text = "Zəhmət olmasa gözləyin");
    // Runs `work` on a thread of its own under a busy window titled `text` and returns at
    // once. Every 150 ms the window thread looks whether the work has ended; then the busy
    // window goes and `done` runs on the window thread with the work's value, or with
    // {"err": message} when the work threw. `work` must touch no widget and no store:
    // what it needs is captured, what it makes is its return value.
    // With `limit_ms` above 0 the run waits no longer than that: then the busy window goes
    // and `done` gets {"err": BUSY_LIMIT_TEXT}; what the work brings later is not read.
    using BackgroundWork = std::function<Record()>;
    using BackgroundDone = std::function<void(const Record&)>;
    void _busy_run(const std::string& text, BackgroundWork work, BackgroundDone done,
                   int limit_ms = 0);
    static constexpr int BUSY_POLL_MS = 150;
    static constexpr const char* BUSY_LIMIT_TEXT = "İş vaxtında bitmədi — yenidən cəhd edin";

  private:
    ui::Window& owner_;
    Look& look_;
};

}  // namespace varokan::app
