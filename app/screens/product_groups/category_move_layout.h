// The layout the category move dialog and the supplier assignment dialog share: a modal
// child of the main window with one card holding a header, a muted line of product names,
// an entry with its action button, and a grid of one-click buttons in three equal columns
// (scrollable above 15 buttons) filtered live by the entry's text. Each dialog adds its own
// bottom row and decides what the buttons and the action do.
//
// Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The names line under a dialog's header: the first three names joined by ", ", then
// " və daha " + the others' count + " mal" when there are more than three.
std::string picked_names_line(const Records& sel);

class PickDialog;

// The ids of the chosen products, in their order.
Record picked_ids(const Records& sel);

// A dialog's one store write: `write` gives the count written; then the dialog closes
// (which may end its owner) and `done` gets the count and `name`. Any error of the write
// is shown in an error box titled `title` and keeps the dialog open as it was.
void write_and_close(AppContext& ctx, PickDialog& view, const std::string& title,
                     const std::function<int64_t()>& write,
                     std::function<void(int64_t, const std::string&)> done, std::string name);

// What differs between the two dialogs in the shared part.
struct PickDialogTexts {
    std::string title;        // window title
    std::string header;       // the bold line at the top
    std::string names;        // the muted line under it
    std::string placeholder;  // the entry's
    std::string action;       // the button right of the entry
    std::string action_color;
    std::optional<std::string> action_hover;  // none: the widget set's default
    std::string grid_label;   // the line over the button grid
};

// The dialog of kind D started last, kept while its window is open (tests reach it).
template <class D>
std::weak_ptr<D>& last_pick_dialog() {
    static std::weak_ptr<D> last;
    return last;
}
// That dialog while its window is still there, else null.
template <class D>
std::shared_ptr<D> open_pick_dialog() {
    std::shared_ptr<D> d = last_pick_dialog<D>().lock();
    return d && d->view.is_open() ? d : nullptr;
}

class PickDialog {
  public:
    static constexpr int WIDTH = 600;
    static constexpr size_t PLAIN_GRID_MAX = 15;  // more buttons than this scroll
    static constexpr int SCROLL_HEIGHT = 280;
    static constexpr int GRAB_MS = 100, FOCUS_MS = 150;

    // A grid button's look: marked (the selection's current choice) or plain. A text
    // wider than its button's room is cut to it with "…", `tail` kept whole after it.
    struct Choice {
        std::string text;
        bool marked = false;
        ui::Callback command;
        std::string tail;
    };

    explicit PickDialog(AppContext& ctx) : ctx_(ctx) {}
    PickDialog(const PickDialog&) = delete;
    PickDialog& operator=(const PickDialog&) = delete;

    // Builds the window, the card, the header, the names line and the entry row; `action`
    // runs from the action button and from Return in the entry. `on_gone` runs once when
    // the window is destroyed, however it goes.
    void open(const PickDialogTexts& texts, ui::Callback action, ui::Callback on_gone);
    // The label and the grid of `choices` (nothing when there are none); marked buttons
    // take `mark_color`. `shown(i, q)` decides whether button i stays visible for the
    // trimmed, lower-cased entry text q.
    void add_grid(const std::string& label, const std::vector<Choice>& choices,
                  const std::string& mark_color, std::function<bool(size_t, const std::string&)> shown);
    // Sizes and centres the window, binds Escape, takes the grab and focuses the entry.
    void finish();
    // Shows the buttons that match the entry's text, each in its own cell.
    void filt();
    // Destroys the window and then runs the `on_gone` of open(), which may end this object.
    void close();
    // Whether the window is still there (also false once the main window has gone).
    bool is_open() const;

    // The entry's text as typed.
    std::string typed() const;
    // Button i's whole text (its text and tail), before any cut to its room.
    std::string whole_text(size_t i) const;

    // The dialog's widgets, null once closed.
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
    ui::Label* header = nullptr;
    ui::Label* names = nullptr;
    ui::Entry* entry = nullptr;
    ui::Button* action = nullptr;
    ui::Label* grid_label = nullptr;
    ui::Widget* grid = nullptr;
    std::vector<ui::Button*> buttons;  // the grid's only children, in list order

  private:
    void build_entry_row(const PickDialogTexts& texts, ui::Callback action);
    // Button i's text cut to the room its cell gives it.
    void fit_button(size_t i);
    void forget_widgets();

    // Runs `on_gone` once; this object may be gone afterwards.
    void gone();

    AppContext& ctx_;
    std::function<bool(size_t, const std::string&)> shown_;
    std::vector<std::pair<std::string, std::string>> texts_;  // each button's text and tail
    ui::Callback on_gone_;
    std::string win_path_;
};

}  // namespace varokan::app
