// The order screen of one table: its lines, the menu and the order's actions.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::restaurant::fo {

class FrontOffice;

class OrderScreen {
  public:
    explicit OrderScreen(FrontOffice& fo) : fo_(fo) {}
    // Shows the order `oid` (the floor when it is gone).
    void show(const std::string& oid);
    // Settles unsent lines and an empty order; false when the user chose to stay.
    bool leave();

  private:
    FrontOffice& fo_;
};

}  // namespace varokan::restaurant::fo
