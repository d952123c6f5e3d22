// The main window's dialogs: the widget layer's by default, or the ones a test installs.
// The window's own message and prompt methods ask them too.
#include "app/dialogs/dialogs_service.h"
#include "app/dialogs/widget_dialogs.h"
#include "app/main_window.h"

namespace varokan::app {

Dialogs& MainWindow::dialogs() {
    if (!dialogs_)
        dialogs_ = std::make_unique<WidgetDialogs>(
            *this, [this](const std::string& title, const std::string& prompt,
                          const std::string& show, const std::string& initial) {
                return kits().dialog_kit()._prompt_window(title, prompt, show, initial);
            });
    return *dialogs_;
}

void MainWindow::set_dialogs(std::unique_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }

void MainWindow::set_till(std::unique_ptr<TillPort> till) { till_ = std::move(till); }

bool MainWindow::_confirm(const std::string& title, const std::string& message) {
    return dialogs().ask_yes_no(title, message);
}

void MainWindow::_inform(const std::string& title, const std::string& message) {
    dialogs().info(title, message);
}

void MainWindow::_warn(const std::string& title, const std::string& message) {
    dialogs().warning(title, message);
}

void MainWindow::_show_error(const std::string& title, const std::string& message) {
    dialogs().error(title, message);
}

std::optional<std::string> MainWindow::_ask_secret(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& show,
                                                   const std::string& initial) {
    return dialogs().ask_secret(title, prompt, show, initial);
}

std::optional<std::string> MainWindow::_ask_value(const std::string& title,
                                                  const std::string& prompt,
                                                  const std::string& initial) {
    return dialogs().ask_value(title, prompt, initial);
}

}  // namespace varokan::app
