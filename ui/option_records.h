// The option records many screens hand to the widget set: a widget with no colour of its
// own (it shows its parent's), and a padding pair (before, after) for pack and grid.
#pragma once

#include "store/record.h"

namespace varokan {

inline const Record TRANSPARENT{{"fg_color", "transparent"}};
inline Record transparent() { return TRANSPARENT; }
inline Record pad(int before, int after) { return Record::array({before, after}); }

}  // namespace varokan
