// The fields of stored records as A4 documents write them: a required number or text (a
// missing one, or a number field that holds no number, stops the page before anything is
// written), the local date and time "dd.mm.yyyy HH:MM" of a stored ISO time, quantities in
// the general number form, signed differences and money with blank thousands.
#pragma once

#include <stdexcept>
#include <string>

#include "store/record.h"

namespace varokan::app {

// What stops a page: the record lacks what the document needs. The message names the
// field for the log; the user sees the box "A4 çap".
struct A4FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The number under `key` of `r`; throws A4FieldError when it is missing or no number.
double a4_number(const Record& r, const std::string& key);
// The number under `key`, or 0 when it is missing, null or empty; throws for other texts.
double a4_number_or_zero(const Record& r, const std::string& key);
// The text under `key`; throws A4FieldError when `r` lacks the key.
std::string a4_text(const Record& r, const std::string& key);
// The records under `key`; throws A4FieldError when it is not a list.
const Record& a4_items(const Record& r, const std::string& key);

// The stored local time under `key` written "dd.mm.yyyy HH:MM"; throws when it is no time.
std::string a4_time(const Record& r, const std::string& key);
// A quantity in the general number form: 2, 1.5, 0.125.
std::string a4_qty(double q);
// A difference with its sign always written: +3, -0.5, +0.
std::string a4_signed_qty(double q);
// Money with two decimals and blank thousands, no sign of the currency: 1 234.50.
std::string a4_m(double amount);
// The text, or "—" when it is empty.
std::string a4_or_dash(const std::string& text);
// The first `n` characters of a stored id.
std::string a4_id_head(const std::string& id, std::size_t n = 8);

}  // namespace varokan::app
