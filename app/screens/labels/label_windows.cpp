#include "app/screens/labels/label_windows.h"

#include "app/app_context.h"
#include "app/screens/labels/label_dialog.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/receiving/label_request.h"
#include "app/shell/screen_memory.h"

namespace varokan::app {

void install_label_windows(AppContext& ctx) {
    AppContext* c = &ctx;
    product_windows().label_dialog = [c](const Records& items) { LabelDialog::_label_dialog(*c, items); };
    ctx.memory().recv.label_print = [c](const LabelRequests& requests) {
        Records items;
        items.reserve(requests.size());
        for (const LabelRequest& r : requests) items.push_back(Record{{"product", r.product}, {"qty", r.qty}});
        LabelDialog::_label_dialog(*c, items);
    };
}

}  // namespace varokan::app
