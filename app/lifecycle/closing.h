// Ending a user's work and ending the program (app/lifecycle/closing.cpp), without losing
// goods left in a cart: logging out, the close box and what closing would leave behind.
// The window holds one; the menus' "Çıxış" and the close box come here.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

namespace varokan::app {

class MainWindow;

class Closing {
  public:
    explicit Closing(MainWindow& window) : w_(window) {}

    // Logs the user out and shows the login panel; the open shift stays open. When carts
    // or held sales hold goods, the user is asked first, with a list of them.
    void _logout();
    // The close box: a server that other computers used in the last 30 minutes is only
    // minimised unless an admin is logged in; otherwise the user confirms (with the
    // unsaved carts, the open shift and the server role listed), then the background work
    // the store is owed ends (the window's `_finish_store_work`), the store closes and the
    // window ends.
    void _on_close();
    // Ends the program now, without questions: the services stop, the store's background
    // work ends, the store closes and the window ends (a change of role made in the
    // settings takes effect at the next start).
    void _close_now();
    // What closing would leave behind, one line each ("" entries are never returned).
    std::vector<std::string> closing_items() const;
    // Whether the close box ended the program.
    bool closed() const { return closed_; }

  private:
    MainWindow& w_;
    bool closed_ = false;
};

}  // namespace varokan::app
