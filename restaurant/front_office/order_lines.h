// What the waiter does with the lines of the order shown: selection, quantities, kitchen
// notes, deleting unsent lines and voiding sent ones with a manager's PIN, and the bill note.
//
// A line not yet sent to preparation is the waiter's to change; a sent line can only be
// voided, by someone with the void right and with a reason; a void line is left alone.
// Every change ends with the order read again from the store and redrawn; the paths that
// stop early (no selection, a void line, no authorisation, a cancelled question) change
// nothing and redraw nothing. Only the store's refusals are caught and shown.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::restaurant::fo {

class FrontOffice;

class OrderLines {
  public:
    explicit OrderLines(FrontOffice& fo) : fo_(fo) {}
    // The line of `_fo_cur` selected in the line list, or null.
    Record _fo_sel_item_row();
    // Keeps `_fo_sel_item` on the selected line's id (none without one).
    void _fo_sel_changed();
    // "+" (1) and "−" (-1) on the selected line.
    void _fo_line_step(int step);
    // "Sil / ləğv" and the Delete key: an unsent line is deleted, a sent one voided whole.
    void _fo_line_remove();
    // "Qeyd" under the list: the kitchen note of an unsent line.
    void _fo_line_note();
    // Voids up to `qty` of the sent line `it` for whoever may void, with a reason asked.
    void _fo_void(const Record& it, double qty);
    // "Hesab qeydi" among the order actions: the note of the whole bill.
    void _fo_order_note();

  private:
    // Whether the order screen still shows the order `oid` (a question may have waited
    // while the screen changed).
    bool still_on(const std::string& oid) const;
    void redraw();
    FrontOffice& fo_;
};

}  // namespace varokan::restaurant::fo
