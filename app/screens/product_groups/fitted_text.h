// Texts of the group dialogs' choices cut to the room their widget has: a name too wide is
// cut with "…" while what follows it (a count) stays whole, so every choice shows its
// number however long its name.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

// Sets the text of `w` (a button, radio button or label without a minimum width) to
// `text` + `tail`, with `text` cut with "…" when the whole would make `w` wider than
// `room` screen px; `w` keeps its padding and indicator beside the text. With `into_pad`
// the text may run into the right half of that padding, up to 2 px from the edge (a
// button whose text starts at its left).
void fit_text(ui::Widget& w, const std::string& text, const std::string& tail, int room, bool into_pad = false);

}  // namespace varokan::app
