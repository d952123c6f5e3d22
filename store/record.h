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

// An optional value becomes its value, or null when it is empty. Declared with the record
// itself, so that every file sees it before its first use of an optional in a record.
namespace nlohmann {
template <typename T>
struct adl_serializer<std::optional<T>> {
    static void to_json(ordered_json& j, const std::optional<T>& v) {
        if (v)
            j = *v;
        else
            j = nullptr;
    }
    static void to_json(json& j, const std::optional<T>& v) {
        if (v)
            j = *v;
        else
            j = nullptr;
    }
};
}  // namespace nlohmann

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

// Whether a value names something: neither null nor the empty text.
inline bool given(const Record& v) { return !text_of(v).empty(); }

// Text of member `key` of record `r` (text_of of member): "" when it is missing or null.
std::string field(const Record& r, const std::string& key);

}  // namespace varokan
