// The texts the menus and bars show for the signed-in user and the day: names, initials,
// the shift line of the user card and today's date.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::app {

// The first `n` characters of a UTF-8 text (whole characters, no mark of the cut).
std::string first_chars(const std::string& text, size_t n);
// Up to two initials of the full name (else the user name), upper-cased by the plain
// Unicode rule as menu_initials; "?" for none (app/shell/menu_model.cpp).
std::string user_initials(const Record& user);
// The name the side menu and the icon rail show: the full name when it is not empty, else
// the user name, trimmed; "" for nobody (app/shell/side_menu_card.cpp, as the two below).
std::string menu_display_name(const Record& user);
// The first letters of the first two words, upper-cased without a language rule (i gives
// I); "?" when the name has no word.
std::string menu_initials(const std::string& name);
// The shift part of the user card's role line: "● növbə açıq (HH:MM)" for an open shift
// (none or null: "○ növbə bağlı"); the bool tells whether a shift is open.
std::pair<std::string, bool> shift_state_text(const Record& shift);
// Today as the bars show it: "Çərşənbə, 17 dekabr" (app/shell/shell_tiles.cpp).
std::string today_line();

}  // namespace varokan::app
