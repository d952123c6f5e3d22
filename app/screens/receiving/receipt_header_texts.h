// What was typed into the receipt header (the supplier box, the paid amount and the note)
// carried from one build of the form to the next, so that a rebuild of the screen while a
// receipt is being entered (a tab switch and back, a new supplier added) loses none of it.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::app {

struct ReceiptFormWidgets;

struct HeaderTexts {
    std::string supplier, paid, note;
    bool kept = false;  // read from a form; false: nothing to put back
};

// The texts of the form shown now; nothing kept when the build has no form.
HeaderTexts read_header(const ReceiptFormWidgets& form);
// Puts kept texts into the fields of a new form: the paid amount and the note always, the
// supplier only into a box the build left empty (a supplier just made or remembered wins).
// True when the supplier box was filled.
bool write_header(const HeaderTexts& texts, ReceiptFormWidgets& form);

}  // namespace varokan::app
