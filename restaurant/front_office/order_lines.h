// What the waiter does with the lines of the order shown: selection, quantities, kitchen
// notes, deleting unsent lines and voiding sent ones with a manager's PIN, and the bill note.
//
// Window thread only.
#pragma once

#include "store/record.h"

namespace varokan::restaurant::fo {

class FrontOffice;

class OrderLines {
  public:
    explicit OrderLines(FrontOffice& fo) : fo_(fo) {}
    Record _fo_sel_item_row();
    void _fo_sel_changed();
    void _fo_line_step(int step);
    void _fo_line_remove();
    void _fo_line_note();
    void _fo_void(const Record& it, double qty);
    void _fo_order_note();

  private:
    FrontOffice& fo_;
};

}  // namespace varokan::restaurant::fo
