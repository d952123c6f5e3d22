// The action tile: one till operation drawn as a coloured tile with its icon, title and
// key hint, in the row, touch-strip and rail looks; the seller tile.
#include "app/screens/pos/sale_till.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

ui::Frame* SaleTill::_pos_act_tile(ui::Widget* parent, const std::string& key,
                                   const std::string& title, std::function<void()> fn,
                                   const std::string&) {
    auto* tile = parent->make<ui::Frame>(Record{{"corner_radius", 12}});
    tile->make<ui::Label>(Record{{"text", key + "  " + title}})->pack(Record{{"padx", 8}, {"pady", 8}});
    if (fn)
        tile->bind("<ButtonPress-1>", [fn](const ui::Event&) {
            fn();
            return ui::Flow::Go;
        });
    return tile;
}

}  // namespace varokan::app
