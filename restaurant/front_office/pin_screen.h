// The staff PIN screen of the front office: staff enter with their 4-digit PIN.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::restaurant::fo {

class FrontOffice;

class PinScreen {
  public:
    explicit PinScreen(FrontOffice& fo) : fo_(fo) {}
    // Clears the layer and builds the PIN screen, with `msg` on its message line.
    void show(const std::string& msg = "");
    // One key of the PIN pad: a digit, "⌫" or "C".
    void key(const std::string& key);

  private:
    FrontOffice& fo_;
};

}  // namespace varokan::restaurant::fo
