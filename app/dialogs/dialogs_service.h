// The dialogs a screen asks over the window: messages, yes/no, yes/no/cancel and
// retry/cancel questions and one-line prompts. Screens ask through this interface so that
// tests answer from a script (see the fake in the window tests) instead of replacing the
// window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Messages that wait for OK.
    virtual void info(const std::string& title, const std::string& message) = 0;
    virtual void warning(const std::string& title, const std::string& message) = 0;
    virtual void error(const std::string& title, const std::string& message) = 0;
    // True for yes.
    virtual bool ask_yes_no(const std::string& title, const std::string& message) = 0;
    // True for yes, false for no, none for cancel (and for the question window closed).
    virtual std::optional<bool> ask_yes_no_cancel(const std::string& title,
                                                  const std::string& message) = 0;
    // True for retry; false for cancel and for the question window closed.
    virtual bool ask_retry_cancel(const std::string& title, const std::string& message) = 0;
    // The text as confirmed (not trimmed, possibly empty); none when the prompt was closed.
    virtual std::optional<std::string> ask_value(const std::string& title,
                                                 const std::string& prompt,
                                                 const std::string& initial = "") = 0;
    // The same with the typed characters shown as `show`.
    virtual std::optional<std::string> ask_secret(const std::string& title,
                                                  const std::string& prompt,
                                                  const std::string& show = "•",
                                                  const std::string& initial = "") = 0;
    // A one-line question with quick answers: each text of `quick` fills the answer and
    // confirms at once; `secret` masks the typed characters. The text confirmed, trimmed at
    // both ends; none when the question was closed. Dialogs without buttons for quick
    // answers ask the plain prompt.
    virtual std::optional<std::string> ask_quick(const std::string& title,
                                                 const std::string& prompt,
                                                 const std::string& initial,
                                                 const std::vector<std::string>& quick,
                                                 bool secret);
    // The same dialogs standing over `parent`, a window over the main one (a modal dialog
    // the question belongs to); null, and dialogs that show nothing, answer as themselves.
    // The dialogs answered stay valid while these do.
    virtual Dialogs& over(const ui::Widget* parent);
};

}  // namespace varokan::app
