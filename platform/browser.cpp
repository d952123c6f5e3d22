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

std::string link_scheme(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    const std::string scheme = url.substr(0, colon);
    const bool word = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    return word && scheme[0] >= 'a' && scheme[0] <= 'z' ? scheme : std::string();
}

bool is_app_link(const std::string& url) {
    const std::string scheme = link_scheme(url);
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return !scheme.empty() && scheme != "http" && scheme != "https" && scheme != "file" && clean &&
           url.size() > scheme.size() + 3;
}

std::string file_url(const std::string& path) {
    if (path.empty() || path[0] != '/') return {};
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' ||
                           c == '_' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    return url;
}

}  // namespace varokan::platform
