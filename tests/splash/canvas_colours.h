// The colours a Tk canvas draws with, for tests of what a window shows: the canvas's
// background first, then each item's fill and, for a rectangle with a border, its outline.
// Pictures (images) carry their own colours and are left out.
#pragma once

#include <string>
#include <vector>

#include "ui/tcl.h"

namespace varokan::testing {

inline std::vector<std::string> canvas_colours(const std::string& canvas) {
    auto tk = [](const ui::Words& w) { return ui::Tk::get().call(w); };
    std::vector<std::string> out{tk({canvas, "cget", "-background"})};
    for (const std::string& item : ui::split_list(tk({canvas, "find", "all"}))) {
        const std::string type = tk({canvas, "type", item});
        if (type == "image") continue;
        std::vector<std::string> options{"-fill"};
        if (type == "rectangle" && std::stod(tk({canvas, "itemcget", item, "-width"})) > 0)
            options.push_back("-outline");
        for (const std::string& option : options) {
            const std::string colour = tk({canvas, "itemcget", item, option});
            if (!colour.empty()) out.push_back(colour);
        }
    }
    return out;
}

}  // namespace varokan::testing
