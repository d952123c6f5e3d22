// JSON texts of the fiscal module: compact, fields in their record's own order, letters
// outside ASCII written as themselves (the journal, the register bodies).
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::fiscal {

// `r` as compact JSON text; bytes that are not valid UTF-8 become U+FFFD rather than
// stopping the write.
std::string json_text(const Record& r);

// The record a JSON text holds; an empty or unreadable text gives an empty record.
Record json_record(const std::string& text);

}  // namespace varokan::fiscal
