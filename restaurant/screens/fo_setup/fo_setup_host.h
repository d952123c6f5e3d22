// What the front-office setup page needs of the restaurant window, and nothing more: the
// restaurant store, the message boxes, the look with the restaurant's widget makers, the
// page and dialog frames, the one-line question, the print path with the printer list, and
// navigation. The page and its sections reach the window only through this.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devices/escpos.h"
#include "restaurant/shell/rs_widgets.h"
#include "store/record.h"

namespace varokan::app {
class Dialogs;
class Look;
}  // namespace varokan::app
namespace varokan::ui {
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RestoranInterface;

namespace fs {

// A restaurant dialog: its window (Escape closes it), the body its widgets go into and the
// card the body sits on.
struct DialogFrame {
    ui::Toplevel* win = nullptr;
    ui::Widget* body = nullptr;
    ui::Widget* card = nullptr;
};

class FoSetupHost {
  public:
    virtual ~FoSetupHost() = default;

    // The restaurant operations of the open store (the server's on a network terminal).
    virtual RestoranInterface& rs() = 0;
    virtual app::Dialogs& dialogs() = 0;
    virtual const app::Look& look() = 0;
    RsWidgets widgets() { return RsWidgets(look()); }
    // The palette's raised colour for the appearance in force.
    virtual std::string raise() = 0;

    // Empties the content area and builds a page there.
    virtual RsPage page(const std::string& title, const std::string& subtitle, bool scroll) = 0;
    // A new dialog frame titled `title`, transient for the main window.
    virtual DialogFrame dialog(const std::string& title) = 0;
    // Fits the dialog's height to its card at `width`, centres it, and makes it modal soon.
    virtual void show_dialog(const DialogFrame& d, int width) = 0;
    // The one-line question; the answer trimmed, or none when cancelled.
    virtual std::optional<std::string> ask(const std::string& title, const std::string& label,
                                           const std::string& initial, const Texts& quick) = 0;

    // The characters of a receipt line of the shop's template.
    virtual int receipt_cols() = 0;
    // Prints `lines` as the job `name` on `printer` (empty: the receipt printer); a failure
    // has been shown to the user when it answers false.
    virtual bool print(const std::vector<devices::EscposLine>& lines, const std::string& name,
                       const std::string& printer) = 0;
    // This computer's printers in the spooler's order; empty when it cannot be asked.
    virtual Texts printers() = 0;
    // Whether jobs can go straight to the printers through the spooler.
    virtual bool direct_printing() = 0;

    // Opens the view `view` of the window.
    virtual void navigate(const std::string& view) = 0;
};

}  // namespace fs
}  // namespace varokan::restaurant
