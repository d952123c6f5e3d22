#include "store/version_order.h"

#include <algorithm>
#include <limits>

namespace varokan {

std::vector<uint64_t> ver_tuple(const std::string& version) {
    std::vector<uint64_t> out;
    uint64_t n = 0;
    bool digits = false;
    for (const char c : version) {
        if (c == '.') {
            if (!digits) return {};
            out.push_back(n);
            n = 0;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            const uint64_t d = static_cast<uint64_t>(c - '0');
            // A number too large to hold is no version number.
            if (n > (std::numeric_limits<uint64_t>::max() - d) / 10) return {};
            n = n * 10 + d;
            digits = true;
        } else {
            return {};
        }
    }
    if (!digits) return {};
    out.push_back(n);
    return out;
}

bool version_lower(const std::string& a, const std::string& b) {
    const std::vector<uint64_t> x = ver_tuple(a), y = ver_tuple(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace varokan
