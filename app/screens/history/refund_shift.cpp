#include "app/screens/history/refund_shift.h"

namespace varokan::app {

std::optional<Record> choose_refund_shift(AppContext& ctx, const Record& sale) {
    (void)ctx;
    (void)sale;
    return Record();
}

}  // namespace varokan::app
