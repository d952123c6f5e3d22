// The front-office shift: the one core cash shift under which the restaurant books all its
// takings, whoever takes them on whichever terminal. Its owner in `shifts` is not a login
// but the pseudo user RS_FO_USER; the member of staff who opened it is its full name.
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
