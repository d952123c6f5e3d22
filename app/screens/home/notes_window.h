// The notes window "Qeydlər": every open note in one scrollable list, dated ones first, and
// with "Bitənləri də göstər" ticked the done notes after them; a button for a new note.
// Each opening makes a new window; its place and size are remembered under "notes". The
// check box starts unticked each time.
//
// The window hands its rows and the editor it opens a refresh callback that redraws the
// list while the window is open and does nothing once it has closed.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/kits/open_now.h"
#include "app/screens/home/notes_list.h"

namespace varokan::ui {
class Button;
class CheckBox;
class ScrollableFrame;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class NotesWindow : public OpenNow<NotesWindow> {
  public:
    // Opens a new window; it keeps itself while it is open.
    static std::shared_ptr<NotesWindow> open(AppContext& ctx);

    // Clears the list and draws it again from the store.
    void fill();
    // Redraws the list while the window is open; nothing after it closed.
    NoteRefresh refresher();
    void close();

    // The window's widgets; `win` is null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::CheckBox* show_done = nullptr;
    ui::ScrollableFrame* list = nullptr;
    ui::Button* new_btn = nullptr;

  private:
    explicit NotesWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();

    AppContext& ctx_;
    std::shared_ptr<NotesWindow> self_;  // held while the window is open
};

// Opens the notes window.
void _notes_window(AppContext& ctx);

}  // namespace varokan::app
