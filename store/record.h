// The name-value record that carries every row, argument and result of the store.
// Key order is kept, as the stored JSON texts and the LAN replies require.
//
// Threads: any thread; a record is a plain value with no shared state: threads may read one at
// once, but a record that changes belongs to one thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace varokan {

using Record = nlohmann::ordered_json;
using Records = std::vector<Record>;
using Texts = std::vector<std::string>;

// Text of a value as the store writes it into text columns and messages:
// a text stays as it is, null gives the empty text, numbers their shortest decimal form.
std::string text_of(const Record& v);

// Number of a value: numbers as they are, numeric texts parsed, anything else `fallback`.
double number_of(const Record& v, double fallback = 0.0);

// Truth of a value the way a caller means it: null, false, 0, "" and "0" are false.
bool truth_of(const Record& v);

// Member `key` of record `r`, or null when `r` is not an object or lacks the key.
const Record& member(const Record& r, const std::string& key);

}  // namespace varokan
