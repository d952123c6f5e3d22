// The real dialogs of the program: the widget layer's message boxes over an owner window,
// and the one-line prompt windows the owner builds.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/dialogs/dialogs_service.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

class WidgetDialogs final : public Dialogs {
  public:
    // Builds the prompt window: title, prompt, the character shown for each typed one ("" shows
    // the text) and the starting text; none when it was closed without confirming.
    using PromptWindow = std::function<std::optional<std::string>(
        const std::string& title, const std::string& prompt, const std::string& show,
        const std::string& initial)>;
    // Builds the question window with quick answers (as `ask_quick` describes it).
    using QuickWindow = std::function<std::optional<std::string>(
        const std::string& title, const std::string& prompt, const std::string& initial,
        const std::vector<std::string>& quick, bool secret)>;
    // Without a quick window, `ask_quick` asks the plain prompt.
    WidgetDialogs(const ui::Widget& owner, PromptWindow prompt, QuickWindow quick = {})
        : owner_(owner), prompt_(std::move(prompt)), quick_(std::move(quick)) {}

    void info(const std::string& title, const std::string& message) override;
    void warning(const std::string& title, const std::string& message) override;
    void error(const std::string& title, const std::string& message) override;
    // "Xeyr" is the default: Enter alone never closes the program or drops goods.
    bool ask_yes_no(const std::string& title, const std::string& message) override;
    // "Ləğv" is the default: Enter alone neither sends nor leaves anything behind.
    std::optional<bool> ask_yes_no_cancel(const std::string& title,
                                          const std::string& message) override;
    bool ask_retry_cancel(const std::string& title, const std::string& message) override;
    std::optional<std::string> ask_value(const std::string& title, const std::string& prompt,
                                         const std::string& initial = "") override;
    std::optional<std::string> ask_secret(const std::string& title, const std::string& prompt,
                                          const std::string& show = "•",
                                          const std::string& initial = "") override;
    std::optional<std::string> ask_quick(const std::string& title, const std::string& prompt,
                                         const std::string& initial,
                                         const std::vector<std::string>& quick,
                                         bool secret) override;
    // The boxes over `parent` with the same prompt windows. One set is kept per parent's
    // path, so that a box still open over one window outlives a box asked over another.
    // The set finds its parent by path when a box opens: a parent that has ended (its
    // object freed, its address perhaps reused by another widget) is never reached, and
    // its boxes stand over the owner instead.
    Dialogs& over(const ui::Widget* parent) override;

  private:
    // The boxes of `owner` over the widget at `parent_path` under it.
    WidgetDialogs(const ui::Widget& owner, std::string parent_path, PromptWindow prompt,
                  QuickWindow quick)
        : owner_(owner), parent_path_(std::move(parent_path)), prompt_(std::move(prompt)),
          quick_(std::move(quick)) {}
    // The window the boxes stand over now.
    const ui::Widget* box_parent() const;

    const ui::Widget& owner_;
    std::string parent_path_;  // empty: the boxes stand over the owner
    PromptWindow prompt_;
    QuickWindow quick_;
    std::map<std::string, std::unique_ptr<WidgetDialogs>> over_;
};

// The prompt window of the dialog kit of `ctx`'s window (DialogKit::_prompt_window).
WidgetDialogs::PromptWindow kit_prompt_window(AppContext& ctx);

}  // namespace varokan::app
