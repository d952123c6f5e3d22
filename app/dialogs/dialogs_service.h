// The dialogs a screen asks over the window: messages, yes/no and yes/no/cancel questions
// and one-line prompts. Screens ask through this interface so that tests answer from a
// script (see the fake in the window tests) instead of replacing the window.
#pragma once

#include <optional>
#include <string>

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
    // The text as confirmed (not trimmed, possibly empty); none when the prompt was closed.
    virtual std::optional<std::string> ask_value(const std::string& title,
                                                 const std::string& prompt,
                                                 const std::string& initial = "") = 0;
    // The same with the typed characters shown as `show`.
    virtual std::optional<std::string> ask_secret(const std::string& title,
                                                  const std::string& prompt,
                                                  const std::string& show = "•",
                                                  const std::string& initial = "") = 0;
};

}  // namespace varokan::app
