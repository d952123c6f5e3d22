// The frame of a list screen's page: a transparent frame over the page area whose column 0
// and row `grow_row` take the room, and the title row at its top (the screen's title in
// large bold type and a muted subtitle beside it), to which the caller adds its buttons.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::ui {
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

ui::Frame* page_outer(ui::Widget* area, int grow_row);
ui::Frame* page_head(Look& look, ui::Widget* outer, const std::string& title,
                     const std::string& subtitle);

}  // namespace varokan::app
