/*
 * Puts the inherited card into a transparent frame of its own, because build_card packs its parts
 * while this page uses grid.
 */
#include "app/screens/settings/messaging/messaging_page.h"

#include "ui/frame.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

void MessagingPage::build(ui::ScrollableFrame* body) {
    auto* holder = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    holder->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
    build_card(holder);
}

}  // namespace varokan::app
