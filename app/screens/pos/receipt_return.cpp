// A receipt number scanned or typed at the till: the return of chosen lines of that receipt.
#include "app/colors.h"
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

// Until the partial return dialog comes, the sale found is named on the message line.
void SaleTill::_receipt_return(const Record& sale) {
    _flash("↩ Çek " + text_of(member(sale, "id")) + " — qaytarma", COLOR_AMBER);
}

}  // namespace varokan::app
