// The receipt table's right-click menu and copying names. A blank row's menu searches a
// product for it or removes it; a line's menu prints labels for the lines it was opened
// on, copies names, opens the product card (while the window has one) and deletes. A
// right click on a line outside the selection selects that line alone first. Ctrl+C puts
// the selected lines' product names on the clipboard, one per line.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/receiving/receiving_lines.h"
#include "ui/widget.h"

namespace varokan::app {

class AppContext;
class ListTable;
class ReceiptLabels;
class ReceivingScreen;

// One entry of the menu; an empty text is a separator.
struct RowMenuEntry {
    std::string text;
    ui::Callback command;
};

class RowMenu {
  public:
    RowMenu(AppContext& ctx, ReceivingScreen& screen, ReceiptLabels& labels)
        : ctx_(ctx), screen_(screen), labels_(labels) {}

    // The right click and Ctrl+C on the table of this build.
    void bind(ListTable& tree);
    // The menu of the row at the event's height, posted at the pointer; Go when no row is
    // there, so that the click goes on.
    ui::Flow _recv_row_menu(const ui::Event& e);
    // The selected lines' product names onto the clipboard; the clipboard stays as it was
    // when no line is selected.
    ui::Flow _recv_copy_name();
    // Scrolls the table so that row `idx` (clamped to the rows there are) is in view.
    void _recv_scroll_to(int idx);

    // The menu opened last (tests choose its entries).
    std::vector<RowMenuEntry> entries;
    // Shows the filled Tk menu at a screen point; tests put a recorder in its place.
    std::function<void(ui::Widget* menu, int x_root, int y_root)> post;
    // Makes a new product from a line's product (the clone entry), and opens a blank
    // row's product search; each entry stays out while its function is empty.
    std::function<void(const ReceivingLine& ln)> clone;
    std::function<void(const std::string& blank_iid)> blank_open;

  private:
    std::vector<RowMenuEntry> blank_entries(const std::string& iid);
    std::vector<RowMenuEntry> line_entries(const std::string& iid, const Texts& keys);
    void show(const ui::Event& e);

    AppContext& ctx_;
    ReceivingScreen& screen_;
    ReceiptLabels& labels_;
    ui::Widget* menu_ = nullptr;  // the Tk menu of the table bound last
    std::string menu_path_;
    std::shared_ptr<std::vector<ui::Callback>> commands_;  // the entries' commands, by number
    std::string run_;  // the Tcl command that runs one of them
};

}  // namespace varokan::app
