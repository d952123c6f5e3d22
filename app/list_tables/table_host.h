// What the list-table kit needs from the program around it, besides a root widget and
// the look: the edition mode its column layouts are kept under, the view that names an
// exported file, a clock, the bell and the dialogs its boxes are asked through. A derived host may also restyle every fast table
// once it is built.
//
// Everything here runs on the window thread.
#pragma once

#include <string>

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Dialogs;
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
    // The window's message boxes (the list tables' information and error boxes).
    virtual Dialogs& dialogs() = 0;

    // Runs after every fast table is built and styled, with its frame and table: an
    // edition with a look of its own recolours the rows here. Nothing by default.
    virtual void _fast_table_look(ui::Widget* frame, ListTable& tree) {
        (void)frame;
        (void)tree;
    }
    // Whether tables offer label printing; while they do not, the row actions and buttons
    // whose caption names it (is_label_action) are left out. Offered by default.
    virtual bool table_label_printing() { return true; }
};

// A caption of a label-printing action: it holds "Etiket" (case-sensitive, anywhere).
inline bool is_label_action(const std::string& caption) {
    return caption.find("Etiket") != std::string::npos;
}

}  // namespace varokan::app
