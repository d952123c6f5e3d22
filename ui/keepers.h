// Hidden windows that hold for the life of the interpreter what Tk would otherwise free
// when the last widget using it ends and make again, with a round trip to the X server,
// for the next screen: the pictures the themed widgets draw with, and the default
// colours of the Tk widget classes they are made of (an entry's default disabled colour,
// replaced at once by ours, cost a round trip for every entry made).
//
// They are never mapped, so the X server knows nothing of them. A window reset leaves
// them standing.
//
// Fonts are held the same way: Tk lets a font go with the last widget using it, and
// making it again asks fontconfig to sort every font of the machine (a held sale's cart
// rows, rebuilt at each switch, spent a third of the switch so).
#pragma once

#include <string>

#include "ui/tcl.h"

struct Tk_Font_;  // Tk's font, as tk.h declares it

namespace varokan::ui {

// Whether `path` is one of these windows.
bool is_keeper(const std::string& path);
// The hidden canvas that holds pictures (an item showing each); made when first asked.
const std::string& picture_keeper();
// Makes the hidden entry, text and canvas unless they stand (the themed widgets ask once
// for each interpreter).
void keep_class_defaults();
// The font of a Tk font name or description, made on first use and held for the life
// of the interpreter (a named font configured again changes in place). Throws TclError
// for a font Tk does not know.
Tk_Font_* kept_font(const std::string& font);
// Holds the font of every "-font" option among `options` (option and value pairs).
void keep_fonts_of(const Words& options);

}  // namespace varokan::ui
