// The real dialogs of the program: the widget layer's message boxes over an owner window,
// and the one-line prompt window the owner builds.
#pragma once

#include <functional>

#include "app/dialogs/dialogs_service.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class WidgetDialogs final : public Dialogs {
  public:
    // Builds the prompt window: title, prompt, the character shown for each typed one ("" shows
    // the text) and the starting text; none when it was closed without confirming.
    using PromptWindow = std::function<std::optional<std::string>(
        const std::string& title, const std::string& prompt, const std::string& show,
        const std::string& initial)>;
    WidgetDialogs(const ui::Widget& owner, PromptWindow prompt)
        : owner_(owner), prompt_(std::move(prompt)) {}

    void info(const std::string& title, const std::string& message) override;
    void warning(const std::string& title, const std::string& message) override;
    void error(const std::string& title, const std::string& message) override;
    // "Xeyr" is the default: Enter alone never closes the program or drops goods.
    bool ask_yes_no(const std::string& title, const std::string& message) override;
    // "Ləğv" is the default: Enter alone neither sends nor leaves anything behind.
    std::optional<bool> ask_yes_no_cancel(const std::string& title,
                                          const std::string& message) override;
    std::optional<std::string> ask_value(const std::string& title, const std::string& prompt,
                                         const std::string& initial = "") override;
    std::optional<std::string> ask_secret(const std::string& title, const std::string& prompt,
                                          const std::string& show = "•",
                                          const std::string& initial = "") override;

  private:
    const ui::Widget& owner_;
    PromptWindow prompt_;
};

}  // namespace varokan::app
