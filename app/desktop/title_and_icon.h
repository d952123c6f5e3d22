// The window's title and icon as the desktop shows them (app/desktop/title_and_icon.cpp):
// the title text of an edition with the shop's name, the program files beside the
// executable and the icon set from one of them. The window titles itself through these;
// an edition with a title or icon of its own uses them too.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// `title` and " — <business name>" when the shop settings have one.
std::string with_shop_name(std::string title, const Record& settings);
// "Varokan <edition> v<version>" for the edition mode `mode`, with the shop's name.
std::string window_title(const std::string& mode, const Record& settings);
// A program file beside the executable, else in the data folder; "" when neither has it.
std::string program_asset(const std::string& name);
// Gives the window `tk_path` and every window made after it the icon of the first of
// `names` found as a program file (Tk on X11 takes a PNG picture; each Windows .ico has a
// PNG twin beside it). None found, or an unusable file: the icon stays as it was.
void set_program_icon(const std::string& tk_path, const std::vector<std::string>& names);

}  // namespace varokan::app
