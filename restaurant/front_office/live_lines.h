// The live lines of a bill as the front office reads it: the lines that are not void.
#pragma once

#include <algorithm>
#include <vector>

#include "store/record.h"

namespace varokan::restaurant::fo {

// The bill's lines that are not void, in the bill's order.
inline std::vector<Record> live_lines(const Record& order) {
    std::vector<Record> live;
    const Record& items = member(order, "items");
    if (items.is_array())
        for (const Record& line : items)
            if (!truth_of(member(line, "void"))) live.push_back(line);
    return live;
}

// Whether the bill holds a line that is not void.
inline bool has_live_line(const Record& order) {
    const Record& items = member(order, "items");
    return items.is_array() && std::any_of(items.begin(), items.end(), [](const Record& line) {
               return !truth_of(member(line, "void"));
           });
}

}  // namespace varokan::restaurant::fo
