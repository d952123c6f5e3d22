// The dashboard's support-chat button: an invitation to write to the maker in the accent
// colour, or in amber how many of support's replies wait to be read.
//
// Window thread only.
#pragma once

#include <cstdint>
#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

struct DashChatLook {
    std::string text, fill, hover, text_color;
};

// The look for `unread` replies waiting (none for 0 or less).
DashChatLook dash_chat_look(int64_t unread);
// Gives `button` the look for `unread`.
void dash_chat_paint(ui::Widget* button, int64_t unread);

}  // namespace varokan::app
