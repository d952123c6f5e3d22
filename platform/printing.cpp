#include "platform/printing.h"

namespace varokan::platform {

SpoolerError::SpoolerError(Stage stage, std::string reason)
    : std::runtime_error(reason), stage_(stage), reason_(std::move(reason)) {}

}  // namespace varokan::platform
