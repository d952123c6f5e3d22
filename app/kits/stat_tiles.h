// Statistic tiles: a strip of small figures above a list, one grid column each.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::app {

class Look;

// A tile at column `col` of the strip `parent`: the muted `title`, the figure in big bold
// type (in `color`, or the text colour of `look` when it is empty) and, when `value` is a
// pair [figure, caption] with a caption, the caption under it. With a `command` the whole
// tile takes clicks and shows a green border under the pointer. Callers refresh a strip
// by destroying its tiles and laying them again.
void _mini_stat(Look& look, ui::Widget* parent, int col, const std::string& title,
                const Record& value, const std::string& color = "", ui::Callback command = {});

}  // namespace varokan::app
