// JSON text as the store writes it into the database: one line, ", " between elements,
// ": " after keys, keys in the record's own order, non-ASCII letters unescaped.
//
// Threads: any thread; no shared state.
#pragma once

#include "store/record.h"

namespace varokan {

// Null gives null (so a JSON column stays null); anything else its JSON text.
Record _jdump(const Record& v);
// The text form alone (null gives "null").
std::string json_line(const Record& v);
// Null or empty text gives null; other text is parsed, a parse error is thrown.
Record _jload(const Record& v);
// Parses without throwing: invalid text gives `fallback`.
Record json_or(const std::string& text, Record fallback);

}  // namespace varokan
