// The note editor: writes a new note ("Yeni qeyd") or edits one ("Qeyd"): its text, a
// reminder date chosen as "Tarixsiz", "Bu gün", "Sabah" or "Tarix seç" (the day typed as
// dd.mm.yyyy), "Ləğv et" and "✓  Yadda saxla  (Ctrl+Enter)". Modal over the main window;
// its place and size are remembered under "note".
//
// Saving checks what was typed, stores the note through the store's `note_save` and, once
// stored, closes the editor and refreshes the lists (`_notes_refresh`). Any problem is
// written into the editor's red message line and the editor stays open with what was typed.
// "Bu gün" and "Sabah" count from the day the editor was opened.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kits/open_now.h"
#include "app/screens/home/notes_list.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Textbox;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The reminder choices, in the editor's order.
inline const char* const NOTE_NO_DATE = "Tarixsiz";
inline const char* const NOTE_TODAY = "Bu gün";
inline const char* const NOTE_TOMORROW = "Sabah";
inline const char* const NOTE_PICK_DATE = "Tarix seç";

inline const char* const NOTE_TEXT_MISSING = "Qeydi yazın";
inline const char* const NOTE_DATE_UNREAD = "Tarixi gg.aa.iiii şəklində yazın (məs. 05.12.2026)";

// Where the editor starts for a note due `due` ("" for none): the choice, and the date
// entry's text (dd.mm.yyyy with "Tarix seç", empty otherwise and for a due that is no date).
struct NoteDueStart {
    std::string choice;
    std::string typed;
    bool operator==(const NoteDueStart&) const = default;
};
NoteDueStart note_due_start(const std::string& due, Day today);

// The reminder date a choice gives, as YYYY-MM-DD ("" for none); none when "Tarix seç" is
// chosen and `typed` (blanks around it, "/" or "-" for ".") does not read as a real day.
std::optional<std::string> note_due_of(const std::string& choice, const std::string& typed, Day today);

class NoteDialog : public OpenNow<NoteDialog> {
  public:
    // Opens the editor for `n` (null: a new note); `refresh` runs after a successful save,
    // after the start screen's card is refilled.
    static std::shared_ptr<NoteDialog> open(AppContext& ctx, const Record& n, NoteRefresh refresh);

    // Checks, stores, closes and refreshes; on any problem only the message line changes.
    void save();
    // Closes without saving.
    void close();
    Day today() const { return today_; }

    // The editor's widgets; `win` is null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Label* heading = nullptr;
    ui::Textbox* tb = nullptr;
    ui::SegmentedButton* seg = nullptr;
    ui::Entry* de = nullptr;
    ui::Label* err = nullptr;
    ui::Button* cancel_btn = nullptr;
    ui::Button* save_btn = nullptr;

  private:
    NoteDialog(AppContext& ctx, Record n, NoteRefresh refresh);
    void build();
    void build_date_choice();
    void build_buttons();
    Record note_record(const std::string& text, const std::string& due) const;

    AppContext& ctx_;
    Record n_;
    NoteRefresh refresh_;
    Day today_;
    std::shared_ptr<NoteDialog> self_;  // held while the editor is open
};

// Opens the note editor for `n` (null: a new note) and returns at once.
void _note_dialog(AppContext& ctx, const Record& n = nullptr, NoteRefresh refresh = {});

}  // namespace varokan::app
