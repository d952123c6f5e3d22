#include "app/screens/history/sale_undo.h"

namespace varokan::app {

void refund_from_history(AppContext& ctx, const Record& sale, const std::function<void()>& done) {
    (void)ctx;
    (void)sale;
    (void)done;
}

}  // namespace varokan::app
