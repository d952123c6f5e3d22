// The technician's page, the screen of the service login: its title and, in the editions
// that work with a fiscal register, this computer's fiscal settings card. The card holds
// the register's login, so it opens only behind the fiscal settings password, as the
// settings window's fiscal page does: until the lock is opened in this run the page shows
// a locked note with a button that asks for the password.
//
// Window thread only.
#pragma once

#include "app/screen.h"

namespace varokan::ui {
class Frame;
}  // namespace varokan::ui

namespace varokan::app {

class ServiceScreen : public Screen {
  public:
    explicit ServiceScreen(AppContext& ctx) : Screen(ctx) {}
    // Sends a user other than the service login to the sale screen and builds nothing.
    void build(ui::Widget* parent) override;

    // Asks for the fiscal settings password (unless it was given in this run) and then
    // shows the card in place of the locked note; false when the lock stays shut.
    bool open_fiscal_card();
    // The frame that holds the locked note or the card; null in an edition without a
    // fiscal register.
    ui::Frame* fiscal_holder() const { return fiscal_holder_; }

  private:
    void build_head(ui::Widget* page);
    void build_locked_note();
    void build_fiscal_card();

    ui::Frame* fiscal_holder_ = nullptr;
};

}  // namespace varokan::app
