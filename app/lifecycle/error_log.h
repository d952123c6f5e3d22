// The log of failed window callbacks and the text of the error dialog that shows one.
#pragma once

#include <cstdint>
#include <string>

namespace varokan::ui {
struct CallbackError;
}  // namespace varokan::ui

namespace varokan::app {

// The log of failed callbacks in the data folder. It is kept below a size limit: when a
// record would pass it, the log moves to "zuvu.log.1" (replacing an older one).
std::string error_log_path();
constexpr uintmax_t ERROR_LOG_LIMIT = 1024 * 1024;
// Writes a dated note for support into the log: "<date time>  <version of `mode`>  <text>".
// A log that cannot be written loses the note, and nothing else happens.
void log_note(const std::string& mode, const std::string& text);
// The message of the error dialog.
std::string error_dialog_text(const ui::CallbackError& error);
// Whether a failure is a Tk error that is only logged (a late callback of a widget that is
// gone).
bool silent_error(const ui::CallbackError& error);

}  // namespace varokan::app
