// Labels that wrap at the room their container leaves them: whenever the container changes
// size, each label's wrap length becomes the container's width less what `reserved` says
// the rest of it takes, so that a narrow card cuts no text short.
//
// Window thread only.
#pragma once

#include <functional>
#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

// `reserved` gives the screen pixels of `container` that are not the labels' (its other
// parts and paddings); the labels never wrap narrower than `min_width` logical pixels. With
// no labels the container's earlier wrapping, whose labels may have ended, is dropped.
void wrap_to_room(ui::Widget* container, const std::vector<ui::Widget*>& labels,
                  const std::function<int()>& reserved, int min_width);

}  // namespace varokan::app
