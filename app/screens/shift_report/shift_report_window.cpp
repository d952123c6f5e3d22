#include "app/screens/shift_report/shift_report_window.h"

namespace varokan::app {

void open_shift_report(AppContext& ctx, const Record& shift, const Record& summ, bool final) {
    (void)ctx;
    (void)shift;
    (void)summ;
    (void)final;
}

}  // namespace varokan::app
