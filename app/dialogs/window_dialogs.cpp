// The main window's dialogs: the widget layer's by default, or the ones a test installs.
#include "app/dialogs/dialogs_service.h"
#include "app/dialogs/widget_dialogs.h"
#include "app/main_window.h"

namespace varokan::app {

Dialogs& MainWindow::dialogs() {
    if (!dialogs_) dialogs_ = std::make_unique<WidgetDialogs>(*this, kit_prompt_window(*this));
    return *dialogs_;
}

void MainWindow::set_dialogs(std::unique_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }

void MainWindow::set_till(std::unique_ptr<TillPort> till) { till_ = std::move(till); }

}  // namespace varokan::app
