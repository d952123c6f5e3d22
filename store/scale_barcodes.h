// The weight-scale barcode format of the whole program and PLU comparison.
//
// Threads: any thread; the program's barcode format is guarded by a mutex.
#pragma once

#include <string>

#include "store/record.h"
#include "store/text_fold.h"

namespace varokan {

// The only scale barcode mode: the value digits of a weight barcode carry grams.
inline constexpr const char* SCALE_MODE = "weight";

struct ScaleFormat {
    Texts prefixes;  // e.g. {"22"}
    int code_len;    // digits of the PLU code inside the barcode
    std::string first_prefix() const { return prefixes.empty() ? "22" : prefixes.front(); }
};

// Normalises stored values; anything invalid falls back to prefix "22" and length 5.
ScaleFormat normalize_scale_format(const Record& prefixes, const Record& code_len);
// Makes a format the program-wide one and returns it.
ScaleFormat set_scale_format(const Record& prefixes, const Record& code_len);
ScaleFormat current_scale_format();
Record scale_format_record(const ScaleFormat& f);

// "00012", "12" and "12.0" are one PLU; a value that is not a number stays as it is.
std::string plu_key(const Record& plu);

}  // namespace varokan
