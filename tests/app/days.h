// Calendar days written briefly in the date tests.
#pragma once

#include "app/periods/date_range.h"

namespace varokan::app {

inline Day ymd(int y, unsigned m, unsigned d) {
    return Day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

}  // namespace varokan::app
