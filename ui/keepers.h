// Hidden windows that hold for the life of the interpreter what Tk would otherwise free
// when the last widget using it ends and make again, with a round trip to the X server,
// for the next screen: the pictures the themed widgets draw with, and the default
// colours of the Tk widget classes they are made of (an entry's default disabled colour,
// replaced at once by ours, cost a round trip for every entry made).
//
// They are never mapped, so the X server knows nothing of them. A window reset leaves
// them standing.
#pragma once

#include <string>

namespace varokan::ui {

// Whether `path` is one of these windows.
bool is_keeper(const std::string& path);
// The hidden canvas that holds pictures (an item showing each); made when first asked.
const std::string& picture_keeper();
// Makes the hidden entry, text and canvas once for each interpreter.
void keep_class_defaults();

}  // namespace varokan::ui
