// What a call by name may pass in each argument, checked before the operation runs.
//
// A LAN client sends JSON, so any argument may arrive as any kind of value: an object where
// an id belongs, a word where a number belongs, a text of a megabyte. Every parameter has
// a kind; a value that does not fit it is refused here with a ValidationError naming the
// parameter, so that no operation meets it half way through its work and no database,
// JSON or file error reaches the caller in place of a message a person can read.
//
// Threads: any thread; the checks read only their arguments and the fixed parameter kinds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

enum class ArgKind {
    Text,    // a text, or a number or truth value that stands for one; null for nothing
    Number,  // a number, or a text that reads as one (a decimal comma too); null or ""
    Flag,    // a truth value: true/false, 0/1, a text; never a list or a record
    Ids,     // one id, or a list of ids
    List,    // a list, or null
    Record,  // a name–value record, or null
    Bytes,   // the bytes of a file, or null
    Any,     // anything the operation itself reads (a stored setting, audit details)
};

// Longest text one text argument may hold, and longest text inside a list or a record.
// The operations cut names and notes far shorter; these keep a flood out of searches and
// of the database.
inline constexpr size_t TEXT_MAX_CHARS = 2000;
inline constexpr size_t NESTED_TEXT_MAX_CHARS = 20000;
// Largest magnitude of a number argument: whole numbers up to it are exact in a double,
// and nothing a shop counts comes near it. Money and quantities have tighter bounds of
// their own (money.h).
inline constexpr double NUMBER_ARG_MAX = 1e15;

// The kind of a parameter passed as a plain record, by operation and parameter name;
// nothing for a parameter that has not been given a kind.
std::optional<ArgKind> record_argument_kind(const std::string& op, const std::string& param);

// Refuses `value` for parameter `param` of kind `kind` with a ValidationError.
void check_argument(ArgKind kind, const std::string& param, const Record& value);

}  // namespace varokan
