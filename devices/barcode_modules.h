// Barcode symbols as module strings: a text of "1" (dark module, a bar) and "0" (light
// module, a space), left to right, without quiet zones. Every drawing of a barcode (label
// previews, SVG barcodes, A4 price tags) paints such a string, one rectangle per "1".
//
// Which symbol a code gets is one rule for the label jobs, the previews, the SVG and the
// tags: EAN-13 for 13 digits whose check digit is right (`is_ean13` of label_jobs.h),
// Code 128 for every other code. Label printers compute the EAN-13 check digit themselves,
// so a wrong one would print a symbol that scans as another code; Code 128 scans back as
// written. A code with a character outside printable ASCII gets no bars at all: no symbol
// would scan back as that text (see `barcode_printable`).
//
// Threads: pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace varokan::devices {

// The EAN-13 module string of a 13-digit code: guards, the left digits in the number sets
// chosen by the leading digit, the right digits, 95 modules. The check digit is encoded as
// it stands. A shorter digit string is encoded as far as it goes (12 digits give 88
// modules, none the three guards only); digits after the 13th are ignored. Throws
// std::invalid_argument when a character is not a decimal digit.
std::string ean13_modules(std::string_view code);

// The Code 128 module string of `code` (UTF-8): code set C for an even count of at least
// four digits, else code set B, one value a character (code point − 32, held within 0 to
// 95; a byte that is no valid UTF-8 counts as one character above "~"); then the check
// value and the stop pattern. 11 × values + 35 modules. Never fails.
std::string code128_modules(std::string_view code);

// The width in modules of the symbol a label printer prints for `code`, quiet zones left
// out: 95 for an EAN-13 symbol; otherwise the Code 128 estimate, two digits a character
// for an even digit string, else one character each (n × 11 + 35). At least 35.
int bar_modules(std::string_view code);

// The look-alike the label previews draw for a code the printer encodes itself as Code
// 128: the Code 128 start B and stop patterns around bits of the MD5 digest of the code,
// `repeat` (at least 1) digests long, so that the pattern is `bar_modules(code)` wide (at
// most 24 + 128 × repeat). It encodes nothing and cannot be scanned.
std::string preview_code_modules(std::string_view code, int repeat);

// Each hexadecimal digit of `hex` (either case) as four bits, most significant first;
// "0f" gives "00001111". A character that is no hexadecimal digit counts as 0.
std::string hex_bits(std::string_view hex);

// Whether `code` can be printed as a scannable symbol: not empty and every character
// printable ASCII (space to "~") other than the quotation mark, which a TSPL string cannot
// hold. Any other code gets no bars, and its label is flagged.
bool barcode_printable(std::string_view code);

}  // namespace varokan::devices
