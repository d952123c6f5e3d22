// The error of the printing services: its text is a complete message for the user, which
// the screen that catches it shows unchanged.
//
// Threads: any thread; a plain error type.
#pragma once

#include <stdexcept>

namespace varokan::devices {

class LabelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace varokan::devices
