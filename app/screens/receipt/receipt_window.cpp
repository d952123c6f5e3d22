#include "app/screens/receipt/receipt_window.h"

namespace varokan::app {

void open_receipt_window(AppContext& ctx, const Record& sale) {
    (void)ctx;
    (void)sale;
}

}  // namespace varokan::app
