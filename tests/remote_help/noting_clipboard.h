// A host clipboard for tests: the in-process store, with each text or file list that a
// session writes on it handed to the test as well.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace varokan::remote_help::testing {

class NotingClipboard : public platform::Clipboard {
  public:
    std::function<void(const std::string&)> on_text;
    std::function<void(const std::vector<std::filesystem::path>&)> on_files;

    uint32_t seq() override { return inner_->seq(); }
    std::optional<std::string> text() override { return inner_->text(); }
    bool set_text(const std::string& text) override {
        if (on_text) on_text(text);
        return inner_->set_text(text);
    }
    std::vector<std::filesystem::path> files() override { return inner_->files(); }
    bool set_files(const std::vector<std::filesystem::path>& paths) override {
        if (on_files) on_files(paths);
        return inner_->set_files(paths);
    }

  private:
    std::unique_ptr<platform::Clipboard> inner_ = platform::make_memory_clipboard();
};

}  // namespace varokan::remote_help::testing
