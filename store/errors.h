// Error kinds of the store. Each carries the Azerbaijani text shown to the user;
// the LAN protocol sends the kind by its name (see `kind()`).
#pragma once

#include <stdexcept>
#include <string>

namespace varokan {

// A refusal for the user's reasons: bad input, a name already taken.
class ValidationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static constexpr const char* kind() { return "ValueError"; }
};

// A refusal for rights.
class PermissionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static constexpr const char* kind() { return "PermissionError"; }
};

// A call that does not fit the operation: unknown or missing arguments.
class CallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static constexpr const char* kind() { return "TypeError"; }
};

// An error reported by the database library, with its result code.
class DbError : public std::runtime_error {
public:
    DbError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace varokan
