// The main window's ways into the support chat: the dashboard's chat button and the
// problem video.
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/dashboard/dash_chat_button.h"
#include "app/support_chat/problem_recorder.h"
#include "platform/browser.h"
#include "ui/widget.h"

namespace varokan::app {

void MainWindow::_dash_chat_paint() {
    const WidgetRef ref = _dash_chat_btn;
    if (!ref.page) return;
    try {
        if (ui::find_live_widget(*this, ref.path) != ref.page) return;
        dash_chat_paint(ref.page, net_services()._chat_unread());
    } catch (const std::exception&) {
        // The button keeps its look until the next repaint.
    }
}

void MainWindow::_record_problem(ui::Widget* parent) {
    ProblemRecorderHost host;
    host.dialogs = &dialogs().over(parent);
    host.store = shop_store();
    host.open_web = [this](const std::string& url) {
        if (os().browser) os().browser->open_url(url);
    };
    host.shop_name = settings.is_object() ? text_of(settings.value("business_name", Record(""))) : "";
    host.mode = mode();
    record_problem(std::move(host));
}

}  // namespace varokan::app
