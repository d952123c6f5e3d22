// The barcode and PLU rules of the product card: cleaning a typed PLU, the EAN-13 check
// digit, in-store and weight barcodes, and which other product already holds a PLU or a
// code. The look-ups read the loaded product list (also on a LAN client, whose list is the
// server's), so they cost no query.
//
// Threads: any thread; the look-ups read only the list they are given, and the internal
// barcode's random draw uses a generator of each thread's own.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "store/record.h"
#include "store/scale_barcodes.h"

namespace varokan {

// A PLU as typed or read: trimmed, a whole number's ".0" dropped, every non-digit removed;
// "" when no digit is left; else the digits left-filled with zeros up to `code_len` (the
// program-wide format's length when 0) when fewer, unchanged when more.
std::string clean_plu(const Record& raw, int code_len = 0);

// The EAN-13 check digit of the 12 leading digits (weights 1, 3, 1, 3... from the left):
// every character given counts, none is cut or added. A character that is no digit raises
// ValidationError, so no barcode is made of it.
char ean13_check_digit(const std::string& d12);
// Exactly 13 digits whose last one is the check digit of the first twelve.
bool is_valid_ean13(const std::string& code);

// A new in-store barcode: "20", ten random digits and the check digit, drawn again while
// it is one of `existing`.
std::string generate_internal_barcode(const std::set<std::string>& existing);

// The 13-digit scale barcode of `plu` with `value` (grams) in the program-wide format:
// the first prefix, the PLU in the code length, the value in the digits left, the check
// digit. Prefix "22", length 5, PLU 12, value 0: "2200012000007".
std::string make_weight_barcode(const Record& plu, long long value = 0);

// The code the scale prints into a weighed product's barcode: its own barcode when that is
// a short scale code (1 to 6 digits, stripped), else its PLU as stored; "" when neither.
std::string scale_code_of(const Record& p);

// The first product of `products` other than `exclude_id` holding the same PLU (compared
// by `plu_key`); none for an empty PLU.
std::optional<Record> plu_conflict(const Records& products, const Record& plu, const std::string& exclude_id = "");
// The first product of `products` other than `exclude_id` whose barcode, one of whose extra
// barcodes or whose box barcode is `code` stripped of white space and the separators 28..31;
// none for an empty code.
std::optional<Record> barcode_owner(const Records& products, const std::string& code,
                                    const std::string& exclude_id = "");

// The smallest PLU from 1 up that none of `plus` holds (compared by `plu_key`, only
// all-digit ones count), left-filled with zeros to the program-wide code length.
std::string next_free_plu(const Texts& plus);

}  // namespace varokan
