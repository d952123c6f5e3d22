// The sales race's boards and the ranking window. A board is a group of widgets built into
// any container: the race's title and period switch, the first ten places with medals,
// bars against the leader and figures, the month's prize with the current leader and last
// month's winner. The ranking window holds one board per race that runs.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/screens/race/race_settings.h"
#include "ui/images.h"

namespace varokan::ui {
class Widget;
class Window;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

struct RaceBoardContext {
    RaceData data;
    Look& look;
    // The signed-in user's login, whose own line the board marks; "" for nobody.
    std::string username;
    // A line icon (kind, colour, size); an empty picture when there is none.
    std::function<ui::ThemedImage(const std::string&, const std::string&, int)> ico;
};

// Adds the header, the list and the footer of the race `kind` ("seller", else the
// cashiers') to `parent`, the list starting on `period` ("day" when it is no period key).
void _race_board(const RaceBoardContext& ctx, ui::Widget* parent, const std::string& period,
                 const std::string& kind = "cashier");

// Opens the ranking window over `owner`, modal from 100 ms on; returns it.
ui::Toplevel* _race_popup(const RaceBoardContext& ctx, ui::Window& owner);

}  // namespace varokan::app
