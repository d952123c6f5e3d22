// What every list of the shop's notes shares (the start screen's notes card and the notes
// window): the notes to show in their order, a reminder date as a short coloured text, one
// note drawn as a row (done box, text, reminder, delete button), ticking and deleting a note,
// and redrawing the lists after a change.
//
// Nothing is cached: every list is drawn afresh from the store's `notes_list`, and a row
// sends back the note as it was read. A list hands its refresh callback to its rows; after
// a change the start screen's card is refilled (while it exists) and then the callback runs.
//
// Window thread only; the store is called directly.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// What a list redraws after a change of one of its notes; empty for none.
using NoteRefresh = std::function<void()>;

// The shop's notes to list: open ones only unless `include_done`; open before done, then
// by reminder date (notes without one after every dated note), then by creation time, the
// store's order kept among equals. A store that cannot be read throws.
Records _notes_sorted(AppContext& ctx, bool include_done = false);

// A reminder date as a row shows it, and its colour (none: the row's muted colour).
struct NoteDue {
    std::string text;
    std::optional<std::string> color;
    bool operator==(const NoteDue&) const = default;
};
// "3 gün gecikib" in red for a past day, "bu gün" amber, "sabah" blue, a later day as
// dd.mm.yyyy; nothing for an empty `due`, and a text that is no ISO date as it is.
NoteDue _note_due_txt(const std::string& due, Day today = local_today());

// Packs one row for the note `n` into `parent`; its clicks tick the note, open it in the
// note editor or delete it, each handing `refresh` on.
void _note_row(AppContext& ctx, ui::Widget* parent, const Record& n, NoteRefresh refresh = {});

// Stores `n` with its done flag flipped (a refusal of the store in an error box "Qeyd"),
// then refreshes either way.
void _note_toggle(AppContext& ctx, const Record& n, NoteRefresh refresh = {});

// Asks "Qeyd silinsin?" with the first 120 characters of the text; on yes deletes the note
// and refreshes. A failing delete is left to the window's handling of callback errors.
void _note_del(AppContext& ctx, const Record& n, NoteRefresh refresh = {});

// Refills the start screen's notes card while it exists, then runs `extra`.
void _notes_refresh(AppContext& ctx, NoteRefresh extra = {});

}  // namespace varokan::app
