#include "app/screens/receiving/receipt_notice.h"

#include "app/screens/receiving/receiving_screen.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app {

void receipt_notice(ReceivingScreen& screen, const std::string& text, const std::string& color, bool bell) {
    if (bell) {
        try {
            ui::Tk::get().call({"bell"});
        } catch (const std::exception&) {
            // A display without a bell: the notice is shown all the same.
        }
    }
    ui::Label* line = screen.message();
    if (!line || !ui::window_exists(line->path())) return;
    line->configure(Record{{"text", text}, {"text_color", color}});
}

}  // namespace varokan::app
