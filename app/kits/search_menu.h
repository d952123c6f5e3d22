// `SearchMenu`: the searchable drop-down that stands in for an option menu where a form
// offers a long list (hundreds of categories or firms).
//
// The face is a themed button showing the current choice with a down mark. Pressing it
// opens a borderless popup just under it: a filter entry over a plain Tk list. Typing
// narrows the list (Azerbaijani letters and case folded as the catalogue's name search
// does), the arrow keys move the highlight, Enter or a click chooses, Escape, a press
// anywhere outside the popup or the keyboard leaving it closes it. While the choice
// differs from the list's first value (on the screens the entry that stands for
// everything) the face has an accent border and a small red "✕" beside it resets it.
//
// The choice lives in a global Tcl variable shared with the screen: every write of it,
// by whoever makes it, repaints the face. The command runs only after a change the user
// made (a pick of another value or the clear button), never after `set`, `configure` or a
// screen's own write.
//
// Values reach Tk word by word; none is ever pasted into a script. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/button.h"

namespace varokan::ui {
class Entry;
class Scrollbar;
class TkWidget;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

class SearchMenu : public ui::Button {
  public:
    using Command = std::function<void(const std::string&)>;

    // Made with `master->make<SearchMenu>(look, variable, values, ...)`; the face and the
    // popup take their colours from `look`. `variable` names a
    // global Tcl variable; `width` and `height` are logical pixels; `options` are further
    // options of the themed button and win over the drop-down's own look.
    SearchMenu(ui::Widget* master, Look& look, const std::string& variable,
               std::vector<std::string> values, Command command = {}, int width = 180,
               int height = 34, const Record& options = Record::object());
    ~SearchMenu() override;

    // "values" replaces the list (a non-empty one also sets the value a reset restores);
    // the variable and the face stay as they are. Every other option goes to the button,
    // which is not called at all when none remains; `require_redraw` then draws the face
    // again even when no value changed.
    void configure(const Record& options) override { configure(options, false); }
    void configure(const Record& options, bool require_redraw);
    // "values": a copy of the list; anything else: the button's option.
    Record cget(const std::string& attr) const override;
    // Writes / reads the variable. `set` repaints the face and runs no command.
    void set(const std::string& v);
    std::string get() const;

    // The clear button's action: back to the default value and the command with it, when
    // the value is not the default already.
    void _sm_reset();
    // The face from the variable: the text cut to the width with "  ▾", the accent border
    // and the clear button while the value is not the default.
    void _sm_paint();
    // The face's command: opens the popup, or closes it when it is open.
    void _sm_open();
    // Closes the open popup without choosing (nothing when none is open).
    void _sm_close();

    // What one opening of the popup shares between its handlers.
    struct Popup {
        ui::TkWidget* pop = nullptr;  // the top-level window, a child of the face
        ui::TkWidget* box = nullptr;  // its card-coloured content frame
        ui::Entry* q = nullptr;       // the filter entry
        ui::Scrollbar* sb = nullptr;
        ui::TkWidget* lb = nullptr;      // the Tk listbox
        std::vector<std::string> shown;  // row i of `lb` shows shown[i]
        bool open = true;
        bool pressed_in_list = false;  // a press in the list waits for its release
        std::string prev_focus;        // where the keyboard was when the popup opened
        std::string prev_grab;         // a grab held before (a modal dialog), given back on close
        bool prev_grab_global = false;
        std::string grab_timer;
    };
    // The open popup's parts; null while closed.
    const Popup* popup() const { return _sm_state && _sm_state->open ? _sm_state.get() : nullptr; }

    Look& _sm_look;
    std::string _sm_var;                  // name of the Tcl variable holding the choice
    std::vector<std::string> _sm_values;  // the choices, a private copy
    Command _sm_cmd;
    ui::TkWidget* _sm_pop = nullptr;  // the open popup window; null when closed
    std::string _sm_default;          // the value a reset restores
    int _sm_width = 180;
    ui::Button* _sm_clear = nullptr;  // the "✕" beside the face, in the same parent

  protected:
    void request_size() override;
    void redraw() override;

  private:
    int face_pad() const;
    std::string fitted_text() const;
    void fill(Popup& p);
    ui::Flow pick(const std::shared_ptr<Popup>& p);
    ui::Flow move(Popup& p, int d);
    void close(std::shared_ptr<Popup> p);
    void focus_out(const std::shared_ptr<Popup>& p);
    void take_grab(const std::shared_ptr<Popup>& p, int attempts_left);
    void place_popup(Popup& p);
    bool over_face(int x_root, int y_root) const;

    std::shared_ptr<Popup> _sm_state;
    // The press that closed the popup landed on the face: its release must not open the
    // popup again (a second press on the face closes it).
    bool face_press_closed_ = false;
    // The variable's text cut to the face's number of characters, as last painted.
    std::string cut_;
    bool painted_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<bool> clear_gone_ = std::make_shared<bool>(false);
};

}  // namespace varokan::app
