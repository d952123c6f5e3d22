// Error kinds of the store. Each carries the Azerbaijani text shown to the user;
// the LAN protocol sends the kind by its name (see `kind()`).
//
// Threads: any thread; plain error types.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

// An error reported by the database library, with its result code. `what()` is always an
// Azerbaijani text for the user; the library's own (English) text stays in `sqlite_text()`,
// for the error log only, and never reaches a window or another computer.
class DbError : public std::runtime_error {
  public:
    DbError(int code, const std::string& message, std::string sqlite_text = "")
        : std::runtime_error(message), code_(code), sqlite_text_(std::move(sqlite_text)) {}
    int code() const { return code_; }
    const std::string& sqlite_text() const { return sqlite_text_; }

  private:
    int code_;
    std::string sqlite_text_;
};

// A database file the store cannot open because it is damaged. The message names the file,
// its copy set aside and the newest sound backup: it is meant to be shown whole.
class DamagedFileError : public DbError {
  public:
    using DbError::DbError;
};

// The error for a failure the library reported with result code `code` and its own text:
// the user's message says what happened in plain words (the file is damaged, the disk is
// full, the database is busy...), the library's text is kept beside it.
DbError db_library_error(int code, const std::string& sqlite_text);

// A line in the error log for a figure that could not be read and is shown as unread:
// `what` names the figure, the error's text follows, and for a database error the
// library's own text too.
void log_unread(const std::string& what, const std::exception& e);

// The database holds a value the opening cannot work with (a schema version that is empty
// or not a whole number). The opening stops before it changes anything.
class SchemaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace varokan
