/*
 * Flattens a font description's elements into strings for one argument.
 */
#include "app/look/tk_font.h"

#include <string>
#include <vector>

namespace varokan::app {

ui::Arg tk_font_arg(const Record& description) {
    std::vector<std::string> parts;
    // Strings bypass dump, which would wrap them in JSON quotes.
    for (const Record& e : description) parts.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return ui::Arg(parts);
}

}  // namespace varokan::app
