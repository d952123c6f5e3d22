// What the two receipt layouts share below their lines: reading the sale's fields, the
// receipt's forms of amounts, quantities and dates, and fixed-width text in characters.
#pragma once

#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan::app::receipt {

// A field is set when it is present and neither empty, zero nor false.
bool is_set(const Record& v);
// The number of a field; absent, empty or not a number reads as 0.
double num(const Record& v);
// The field `key`, refused with a ValidationError when the record lacks it.
const Record& required(const Record& record, const std::string& key);
// The number of a required field, refused when it is missing or not a number.
double required_number(const Record& record, const std::string& key);

// An amount as receipts write it: the money rounding, then two decimals, a point, no
// grouping and no currency sign ("-2.85").
std::string amount(double v);
// A deduction ("-0.20"): the amount with a minus in front; a negative value (a return
// gives back its discount) is written with its own single minus, never "--0.20".
std::string deduction(double v);
// A quantity in its plain numeric form: a whole number stored as such without a point,
// any other with the shortest digits that read back the same and at least one digit after
// the point (2.0, 0.5, 1.591).
std::string quantity_text(const Record& q);
// The local ISO timestamp `iso` as "dd.mm.yyyy" + `gap` + "HH:MM", as written in it (no
// time-zone change); a text that is no ISO date is refused with a ValidationError.
std::string receipt_date(const std::string& iso, const std::string& gap = " ");

// Characters (code points) of a text; an invalid byte counts as one, as the printer
// prints it as one "?".
size_t width(const std::string& text);
// The first `n` characters.
std::string cut(const std::string& text, size_t n);
// Spaces after the text up to `n` characters; unchanged when it is as long already.
std::string pad(const std::string& text, size_t n);
// Spaces before the text up to `n` characters.
std::string right(const std::string& text, size_t n);
// The text in the middle of `n` characters: the left side gets half the free space, one
// more when both the free space and `n` are odd.
std::string centred(const std::string& text, size_t n);
// `n` copies of the character `c`.
std::string rule(size_t n, char c = '-');

// The paragraph wrapped to lines of at most `n` characters: tabs to 8-column stops, other
// white space as spaces, words broken at spaces and after hyphens inside words, a word
// longer than a line broken into pieces; spaces dropped at line ends and at the start of
// every line but the first. An empty or blank paragraph gives one empty line.
Texts wrap(const std::string& paragraph, size_t n);
// The text split at every "\n".
Texts split_lines(const std::string& text);

// The bonus page's address without its scheme and trailing "/" ("varokan.az").
std::string site_host(const std::string& site);

}  // namespace varokan::app::receipt
