// The front office's shift window: the running figures of the one front-office cash shift,
// the X report printed as the shift stands at the press, and the Z that closes the shift
// with the counted cash and prints the closed shift's report. When no shift is open the
// same action opens one instead (FrontOffice::_fo_shift_dialog).
//
// Window thread only.
#pragma once

#include <string>

#include "app/kits/widget_ref.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;

class ShiftWindow {
  public:
    // `who` is the person cleared for the shift, `shift` the open shift and `rep` its
    // report as read when the window opens.
    ShiftWindow(FrontOffice& fo, Record who, Record shift, Record rep);

    // Builds and shows the window.
    void open();
    // "Z — növbəni bağla": asks, closes the shift with the counted cash as typed, prints
    // the closed shift's Z report and shows the floor; a refusal stays in `err`.
    void do_z();
    // "X çap": the X report of the shift as the store gives it now.
    void print_x();
    // "Bağla", Escape: the window goes and the shift stays as it is.
    void close();

    // The window while it is open, else null.
    ui::Toplevel* window() const;

    // The widgets the handlers read and write (null when absent, as offline).
    ui::Entry* counted = nullptr;
    ui::Label* err = nullptr;

  private:
    void build_head(ui::Widget* box);
    void build_figures(ui::Widget* box);
    void build_cash(ui::Widget* box);
    void build_count(ui::Widget* box);
    void build_foot(ui::Widget* box);
    // Ends the window and a session borrowed for it.
    void end();

    FrontOffice& fo_;
    Record who_, shift_, rep_;
    bool offline_ = false;
    app::WidgetRef win_;
};

// The counted-cash entry's starting text: the expected cash as money with two decimals
// and a point, no grouping (12345.67, 150.00, 0.00).
std::string counted_prefill(const Record& expected_cash);

// A shift time to the minute: "2024-05-01 09:30" of "2024-05-01T09:30:15"; "" for none.
std::string shift_minute(const Record& iso);

}  // namespace varokan::restaurant::fo
