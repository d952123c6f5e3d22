// Reading a JSON text that holds a large map (the birthday greetings and the coupon book,
// thousands of keys) into a record that keeps the keys in the text's order, in time that
// grows with the text: the record's own parser looks each new key up among those before
// it, which for thousands of keys costs more than everything else a screen does.
//
// Threads: any thread; no shared state.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

// The record of `text`, keys in their order (a repeated key keeps its first place and its
// last value, as the record's own parser gives it); `fallback` for text that is no JSON.
Record json_map_or(const std::string& text, Record fallback);

}  // namespace varokan
