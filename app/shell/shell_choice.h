// This computer's shell choice (app/shell/shell_choice.cpp): the layout choices read once
// from its network file through the window, and the shell they give for the user signed in.
// The window holds one.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class MainWindow;

class ShellChoice {
  public:
    explicit ShellChoice(MainWindow& window) : w_(window) {}
    // The layout choices {"pos": text, "admin": text}, read from the network file on first
    // use and then kept in _lay_cache until that is reset to none.
    const Record& _lay_cfg();
    std::optional<Record> _lay_cache;
    // The shell to build: "" in till mode, else the stored admin layout when it is a key of
    // ADMIN_LAYOUTS (compared exactly), else "".
    std::string _admin_layout();

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
