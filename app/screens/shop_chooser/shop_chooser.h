// The shop chooser of a network till that works with several shops: a dialog that lists
// the shops, connects to the one the user picks, adds a shop after a connection test,
// removes one, or lets the user open this computer's own database. It draws its own dark
// slate look whatever the theme, while the main window is still transparent behind it.
//
// It is shown at start-up, before any store is open, so it is a plain class that the
// window builds with the known servers and a small host of window steps.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Entry;
class Label;
class Toplevel;
class Widget;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class KnownServers;

// What the chooser asks of the window it chooses for.
struct ChooserHost {
    // The chooser's close box: ends the program; nothing is written.
    std::function<void()> quit;
    // Centres a dialog of width x height logical pixels on the screen.
    std::function<void(ui::Window* win, int width, int height)> center;
    // Titles the main window for the shop that was opened.
    std::function<void(const std::string& title)> set_title;
    // A yes/no question over `owner`; true for yes.
    std::function<bool(const ui::Widget& owner, const std::string& title,
                       const std::string& message)>
        ask_over;
};

class ShopChooser {
  public:
    // The chooser of the edition `mode`, a dialog of `parent` (the main window).
    ShopChooser(ui::Widget& parent, KnownServers& servers, std::string mode, ChooserHost host);
    ~ShopChooser();
    ShopChooser(const ShopChooser&) = delete;
    ShopChooser& operator=(const ShopChooser&) = delete;

    // Shows the chooser and waits until it closes: the chosen shop's store, or null for
    // this computer's own database.
    std::unique_ptr<StoreInterface> choose();
    // Builds the chooser window (without waiting for it).
    void _chooser_open();
    // Lays the shop rows anew from the network file.
    void _chooser_draw();
    void _chooser_connect(const Record& shop);
    void _chooser_remove(const Record& shop);
    void _chooser_add();
    void _chooser_add_ok();
    void _chooser_local();
    // Writes the shop list into the network file; the single-server key `host` goes.
    static void _chooser_save_list(const Records& shops);

    // The chooser's window, list, status line and result while it is open.
    ui::Toplevel* win = nullptr;
    ui::Widget* list = nullptr;
    ui::Label* status = nullptr;
    ui::Toplevel* add_win = nullptr;
    std::map<std::string, ui::Entry*> fields;  // name, host, port, token of the add dialog
    ui::Label* add_msg = nullptr;
    std::unique_ptr<StoreInterface> result;

  private:
    ui::Widget& parent_;
    KnownServers& servers_;
    std::string mode_;
    ChooserHost host_;
};

}  // namespace varokan::app
