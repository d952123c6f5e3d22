// The main window's dialogs as a screen asks them: each goes through the window's own
// message and prompt method, so that an edition (or a test) that replaces one of those
// replaces it for the screens too.
#include "app/dialogs_service.h"
#include "app/main_window.h"

namespace varokan::app {

namespace {

class WindowDialogs final : public Dialogs {
   public:
    explicit WindowDialogs(MainWindow& window) : window_(window) {}
    void info(const std::string& title, const std::string& message) override { window_._inform(title, message); }
    void warning(const std::string& title, const std::string& message) override { window_._warn(title, message); }
    void error(const std::string& title, const std::string& message) override {
        window_._show_error(title, message);
    }
    bool ask_yes_no(const std::string& title, const std::string& message) override {
        return window_._confirm(title, message);
    }
    std::optional<std::string> ask_value(const std::string& title, const std::string& prompt,
                                         const std::string& initial) override {
        return window_._ask_value(title, prompt, initial);
    }
    std::optional<std::string> ask_secret(const std::string& title, const std::string& prompt,
                                          const std::string& show, const std::string& initial) override {
        return window_._ask_secret(title, prompt, show, initial);
    }

   private:
    MainWindow& window_;
};

}  // namespace

Dialogs& MainWindow::dialogs() {
    if (!dialogs_) dialogs_ = std::make_unique<WindowDialogs>(*this);
    return *dialogs_;
}

}  // namespace varokan::app
