// The shifts screen: the signed-in user's shift (its opening, or its running figures, X
// report and closing), for administrators the other users' open shifts, and the table of
// closed shifts, from which the Z report of any of them opens. A snapshot: every visit
// builds the page anew and nothing on it refreshes while it stays.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class ListTable;
class ShiftHost;

class ShiftsScreen : public Screen {
  public:
    // The host of the context (the main window's, or one that does nothing).
    explicit ShiftsScreen(AppContext& ctx);
    ShiftsScreen(AppContext& ctx, std::shared_ptr<ShiftHost> host);

    void build(ui::Widget* parent) override;

    // Builds the whole page into the page area.
    void show_shifts();
    // Closes the open shift `shift` (app/screens/shifts/shift_closing.h).
    void _close_shift_dialog(const Record& shift);
    // The Z report of the closed shift selected in the table, with its stored summary;
    // nothing without a selection.
    void open_rep();

    // What the page shows, for tests: the scrolling page and the closed-shift table (null
    // when no shift is closed yet).
    ui::Widget* page() const { return page_; }
    ListTable* closed_table() const { return closed_table_; }

  private:
    void _fiscal_button(ui::Widget* page);
    void _current_shift_card(ui::Widget* page);
    void _open_shift_row(ui::Widget* card);
    void _running_shift(ui::Widget* card);
    void _other_open_shifts(ui::Widget* page);
    void _closed_shifts(ui::Widget* page);
    void _open_shift_panel();
    Record _my_shift() const;

    std::shared_ptr<ShiftHost> host_;
    ui::Widget* area_ = nullptr;
    ui::Widget* page_ = nullptr;
    Record my_shift_;    // the user's open shift as read at build, null when none
    Record my_summary_;  // its summary as read then
    std::map<std::string, Record> closed_by_id_;
    ListTable* closed_table_ = nullptr;
};

}  // namespace varokan::app
