// The shift that pays a refund back: the user's own open shift, else the only open shift,
// else one the user chooses.
#pragma once

#include <optional>

#include "app/app_context.h"
#include "store/record.h"

namespace varokan::app {

// A shift id; null when no shift is open and the user agreed to go on (the store books into
// the sale's own shift); none when the user declined, on which the caller stops.
std::optional<Record> choose_refund_shift(AppContext& ctx, const Record& sale);

}  // namespace varokan::app
