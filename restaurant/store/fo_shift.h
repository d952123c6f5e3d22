// The front-office shift: the one core cash shift under which the restaurant books all its
// takings, whoever takes them on whichever terminal. Its owner in `shifts` is not a login
// but the pseudo user RS_FO_USER; the member of staff who opened it is its full name.
//
// The operations (RestoranStore, restaurant_operations.h), each acting for the staff member
// of the session token in `staff` and refused with PermissionError for anyone but a cashier
// or a manager where they change the shift:
// - rs_fo_shift: the open front-office shift record, or null.
// - rs_open_fo_shift: opens it with the drawer's cash; while one is open, that one comes
//   back unchanged. Audited either way ("Front office: növbə açıldı").
// - rs_close_fo_shift: the Z. Refused while a bill holds a live line; closes the shift with
//   the counted cash and stores its report (with `closed_by`) as the shift's summary, both in
//   one transaction, then audits "Front office: Z". Returns the closed shift with that report.
// - rs_z_list: closed front-office shifts, `start` inclusive, `end` exclusive, newest close
//   first.
// - rs_today_paid: bills paid since local midnight, newest payment first.
// - rs_shift_report: the X report of the open shift, computed afresh; of a closed shift, the
//   report its Z stored (a closed shift without one gets the restaurant figures on its stored
//   summary).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::restaurant {

// The owner name of every front-office shift row, so that these shifts and the shifts of
// real users never mix.
inline const std::string RS_FO_USER = "rs_frontoffice";

// Cash typed at the shift (opening cash, the count at the Z): a number, or a text with a
// point or a comma as the decimal point, blanks around it allowed; nothing, an empty text
// and 0 count as 0. Rounded with the one money rounding. A text that is no plain decimal
// number (a word, "nan", "inf", a hexadecimal form), and a value that is not finite, are
// refused with `not_number`; a negative amount with `negative`.
double fo_cash_amount(const Record& typed, const std::string& not_number,
                      const std::string& negative);

}  // namespace varokan::restaurant
