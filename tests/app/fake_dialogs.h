// Dialogs that show nothing: every message, question and prompt is recorded, and each is
// answered from the test's script (the next answer, else the standing one).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "tests/app/install_fake.h"

namespace varokan::testing {

class FakeDialogs final : public app::Dialogs {
  public:
    void info(const std::string& title, const std::string& message) override {
        note("info", title, message);
    }
    void warning(const std::string& title, const std::string& message) override {
        note("warning", title, message);
    }
    void error(const std::string& title, const std::string& message) override {
        note("error", title, message);
    }
    bool ask_yes_no(const std::string& title, const std::string& message) override {
        questions.push_back(title + "|" + message);
        if (answers.empty()) return answer;
        const bool next = answers.front();
        answers.pop_front();
        return next;
    }
    std::optional<bool> ask_yes_no_cancel(const std::string& title,
                                          const std::string& message) override {
        questions.push_back(title + "|" + message);
        if (choices.empty()) return choice;
        const std::optional<bool> next = choices.front();
        choices.pop_front();
        return next;
    }
    bool ask_retry_cancel(const std::string& title, const std::string& message) override {
        questions.push_back(title + "|" + message);
        if (retries.empty()) return retry;
        const bool next = retries.front();
        retries.pop_front();
        return next;
    }
    std::optional<std::string> ask_value(const std::string& title, const std::string& prompt,
                                         const std::string& initial = "") override {
        return typed(title, prompt, initial);
    }
    std::optional<std::string> ask_secret(const std::string& title, const std::string& prompt,
                                          const std::string& = "•",
                                          const std::string& initial = "") override {
        return typed(title, prompt, initial);
    }
    // The quick answers are noted; the answer comes from `quick_window` when a test put
    // one in place (a real question window), else from `values` as it stands.
    std::optional<std::string> ask_quick(const std::string& title, const std::string& prompt,
                                         const std::string& initial,
                                         const std::vector<std::string>& quick,
                                         bool secret) override {
        quick_answers.push_back(quick);
        if (quick_window) {
            prompts.push_back(title + "|" + prompt + "|" + initial);
            return quick_window(title, prompt, initial, quick, secret);
        }
        return typed(title, prompt, initial);
    }

    std::vector<std::string> messages;   // "info|title|message", "warning|...", "error|..."
    std::vector<std::string> questions;  // "title|message" of every question
    std::vector<std::string> prompts;    // "title|prompt|initial"
    std::deque<bool> answers;            // the next yes/no answers
    bool answer = true;                  // the answer once `answers` is used up
    std::deque<std::optional<bool>> choices;  // the next yes/no/cancel answers (none: cancel)
    std::optional<bool> choice = true;        // the answer once `choices` is used up
    std::deque<std::optional<std::string>> values;  // the next prompt answers; used up: none
    std::vector<std::vector<std::string>> quick_answers;  // the quick answers of each ask_quick
    std::deque<bool> retries;  // the next retry/cancel answers (true: retry)
    bool retry = false;        // the answer once `retries` is used up: cancel
    std::function<void()> on_message;  // runs while each message is up, before it is noted
    // Answers each question with quick answers in place of `values` when set.
    std::function<std::optional<std::string>(const std::string& title, const std::string& prompt,
                                             const std::string& initial,
                                             const std::vector<std::string>& quick, bool secret)>
        quick_window;

  private:
    void note(const char* kind, const std::string& title, const std::string& message) {
        if (on_message) on_message();
        messages.push_back(std::string(kind) + "|" + title + "|" + message);
    }
    std::optional<std::string> typed(const std::string& title, const std::string& prompt,
                                     const std::string& initial) {
        prompts.push_back(title + "|" + prompt + "|" + initial);
        if (values.empty()) return std::nullopt;
        std::optional<std::string> next = values.front();
        values.pop_front();
        return next;
    }
};

// Puts a fake in place of the window's dialogs; the window owns it.
template <class Window>
FakeDialogs& install_fake_dialogs(Window& window) {
    return install_fake<FakeDialogs>(window, &Window::set_dialogs);
}

}  // namespace varokan::testing
