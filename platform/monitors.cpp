#include "platform/monitors.h"

#include <algorithm>

namespace varokan::platform {

namespace {

std::vector<MonitorArea> with_size(const std::vector<MonitorArea>& list) {
    std::vector<MonitorArea> out;
    for (const MonitorArea& m : list)
        if (m.width > 0 && m.height > 0) out.push_back(m);
    return out;
}

bool holds_origin(const MonitorArea& m) {
    return m.x <= 0 && m.y <= 0 && m.x + m.width > 0 && m.y + m.height > 0;
}

}  // namespace

std::vector<MonitorArea> usable_monitors(const std::vector<MonitorArea>& randr,
                                         const std::vector<MonitorArea>& xinerama) {
    std::vector<MonitorArea> rr = with_size(randr), heads = with_size(xinerama);
    std::vector<MonitorArea> out = rr.size() < 2 && heads.size() > rr.size() ? heads : rr;
    if (out.empty()) return out;
    auto primary =
        std::find_if(out.begin(), out.end(), [](const MonitorArea& m) { return m.primary; });
    if (primary == out.end()) primary = std::find_if(out.begin(), out.end(), holds_origin);
    if (primary == out.end()) primary = out.begin();
    for (auto it = out.begin(); it != out.end(); ++it) it->primary = it == primary;
    return out;
}

}  // namespace varokan::platform
