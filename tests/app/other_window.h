// A small window of another X client that takes the keyboard and the pointer while it
// lives: the test's window loses the keyboard as it does when the user turns to another
// program.
#pragma once

namespace varokan::testing {

class OtherProgramWindow {
  public:
    OtherProgramWindow();
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
    bool ok() const { return display_ != nullptr; }

  private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace varokan::testing
