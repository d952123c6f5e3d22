// The start screen's notes card "📝  Qeydlər": the number of open notes, a button for a new
// note and one for all notes, then the first five open notes (overdue and due ones first),
// a line for the others, or a hint when there are none. Notes that cannot be read are said
// to be so on the card and logged.
//
// The card keeps nothing but its widgets: every fill replaces them all. A change of a note
// anywhere refills it (`_notes_refresh`) while the frame kept in the home memory lives.
//
// Window thread only.
#pragma once

#include <cstddef>

namespace varokan::ui {
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// How many open notes the card lists.
constexpr size_t HOME_NOTES_SHOWN = 5;

// Destroys every child of the card frame `nb` and draws the card again from the store.
void _home_notes_fill(AppContext& ctx, ui::Widget* nb);

// The card frame for the start screen in `parent` (the card colour, corner radius 16 and a
// 1 px border), kept in the home memory as the card a change refills, and filled once. The
// caller places it.
ui::Frame* _home_notes_card(AppContext& ctx, ui::Widget* parent);

}  // namespace varokan::app
