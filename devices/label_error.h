// The error of the printing services: its text is a complete message for the user, which
// the screen that catches it shows unchanged, in the shop's words. What a technician needs
// beyond it (the print service's own reason, what installs a missing part) is its detail,
// which the program writes to its log.
//
// Threads: any thread; a plain error type.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace varokan::devices {

class LabelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    LabelError(const std::string& message, std::string detail)
        : std::runtime_error(message), detail_(std::move(detail)) {}

    // The technical detail behind the message; empty when the message says all.
    const std::string& detail() const noexcept { return detail_; }

  private:
    std::string detail_;
};

}  // namespace varokan::devices
