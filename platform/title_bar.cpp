#include "platform/title_bar.h"

#include <algorithm>
#include <cctype>

namespace varokan::platform {

int titlebar_value(const std::string& color_mode) {
    std::string m = color_mode;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
    return m == "dark" ? 1 : 0;
}

int set_dark_titlebar_attribute(const std::function<bool(int attribute)>& set_attribute) {
    for (int attribute : {20, 19})  // DWMWA_USE_IMMERSIVE_DARK_MODE, then its older number
        if (set_attribute(attribute)) return attribute;
    return 0;
}

}  // namespace varokan::platform
