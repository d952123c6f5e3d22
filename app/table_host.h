// What the list-table kit needs from the program around it, besides a parent widget and
// the look: the edition mode its column layouts are kept under, the view that names an
// exported file, a clock, the bell, and the save dialog, message boxes and popup menus
// (Tk's own unless a host replaces them; tests answer them from a script). A derived
// host may also restyle every fast table once it is built.
//
// Everything here runs on the window thread.
#pragma once

#include <string>

namespace varokan::ui {
struct FileDialog;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class TableHost {
  public:
    virtual ~TableHost() = default;

    // "market" for the retail edition, "restoran" for the restaurant edition.
    virtual std::string table_mode() const = 0;
    // The view shown now ("" before any).
    virtual std::string table_view() const = 0;
    // Seconds of a clock that never goes back (typing pauses, scanner bursts).
    virtual double table_clock() const = 0;
    // Rings the bell (a rejected cell value).
    virtual void table_bell() = 0;

    // The path the user chose to save to, "" when the dialog was cancelled.
    virtual std::string _table_save_dialog(const ui::FileDialog& dialog);
    // An information or error box over `parent` (the main window when null), waiting for OK.
    virtual void _table_box(const ui::Widget* parent, bool error, const std::string& title,
                            const std::string& message);
    // Pops `menu` up at a screen position and releases its grab afterwards.
    virtual void _table_popup(ui::Widget* menu, int x_root, int y_root);
    // Runs after every fast table is built and styled, with its frame and table: an
    // edition with a look of its own recolours the rows here. Nothing by default.
    virtual void _fast_table_look(ui::Widget* frame, ListTable& tree);
};

}  // namespace varokan::app
