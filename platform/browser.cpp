#include "platform/browser.h"

#include <algorithm>
#include <cctype>

namespace varokan::platform {

bool is_web_address(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool web = head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return web && clean && url.size() > 8;
}

}  // namespace varokan::platform
