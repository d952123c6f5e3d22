// The font option of a themed widget: the default family at `size`, bold when asked.
#pragma once

#include "store/record.h"

namespace varokan::app {

inline Record font_spec(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

}  // namespace varokan::app
