// Undoing a sale from the sales history: the full refund and the administrator's delete.
// Each asks what it needs, runs the store's operation and calls `done` after a change.
#pragma once

#include <functional>

#include "app/app_context.h"
#include "store/record.h"

namespace varokan::app {

void refund_from_history(AppContext& ctx, const Record& sale, const std::function<void()>& done);
void delete_from_history(AppContext& ctx, const Record& sale, const std::function<void()>& done);

}  // namespace varokan::app
