#include "app/kits/wrap_to_room.h"

#include <algorithm>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::app {

void wrap_to_room(ui::Widget* container, const std::vector<ui::Widget*>& labels,
                  const std::function<int()>& reserved, int min_width) {
    if (labels.empty()) {
        container->unbind("<Configure>");
        return;
    }
    container->bind("<Configure>", [container, labels, reserved, min_width](const ui::Event&) {
        // Tk measures in screen pixels; wrap lengths are logical ones.
        const double scale = container->scaling() > 0 ? container->scaling() : 1.0;
        const int room = std::max(min_width, static_cast<int>((container->width() - reserved()) / scale));
        for (ui::Widget* l : labels) l->configure(Record{{"wraplength", room}});
        return ui::Flow::Go;
    });
}

}  // namespace varokan::app
