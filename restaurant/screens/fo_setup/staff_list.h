// The staff section of the setup page: every member with their role and whether they
// still work here, the button for a new member, and the dialog that creates or edits one
// (name, role, a PIN typed twice, the active switch). The list keeps no state of its own:
// each draw reads the members afresh and rebuilds the box.
//
// Window thread only.
#pragma once

#include <memory>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::restaurant::fs {

class FoSetupHost;
class StaffDialog;

class StaffList : public std::enable_shared_from_this<StaffList> {
  public:
    // `box` is the body of the section "Heyət"; it lives as long as the list.
    StaffList(FoSetupHost& host, ui::Widget* box) : host_(host), box_(box) {}

    // Empties the box and fills it from the store's staff list.
    void _fs_draw_staff();
    // Opens the dialog for `st` (a staff record), or for a new member when `st` is null;
    // returns at once. A successful save closes it and draws the list again.
    void _fs_staff_dialog(const Record& st);

    ui::Widget* box() const { return box_; }
    // The dialog opened last while it is open, else null.
    std::shared_ptr<StaffDialog> dialog() const { return dialog_.lock(); }

  private:
    FoSetupHost& host_;
    ui::Widget* box_;
    std::weak_ptr<StaffDialog> dialog_;
};

}  // namespace varokan::restaurant::fs
