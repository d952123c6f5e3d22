/*
 * Turns the number of unread support replies into a button's text and colours and puts them on a
 * button that already exists. Both looks fill the same four fields, so a repaint with a new count
 * leaves nothing of the previous look behind.
 */
#include "app/screens/dashboard/dash_chat_button.h"

#include "app/look/colors.h"
#include "store/record.h"
#include "ui/widget.h"

namespace varokan::app {

DashChatLook dash_chat_look(int64_t unread) {
    if (unread > 0)
        return {"✉  Cavab var (" + std::to_string(unread) + ") — oxuyun", COLOR_AMBER, "#d97706", "#1f1300"};
    return {"✉  Təklif və iradlarınızı bizə yazın", COLOR_EMERALD, COLOR_EMERALD_HOVER, "white"};
}

void dash_chat_paint(ui::Widget* button, int64_t unread) {
    const DashChatLook look = dash_chat_look(unread);
    button->configure(Record{{"text", look.text},
                             {"fg_color", look.fill},
                             {"hover_color", look.hover},
                             {"text_color", look.text_color},
                             {"border_width", 0}});
}

}  // namespace varokan::app
