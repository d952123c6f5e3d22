// Printer bytes written out in tests: hexadecimal bytes and plain text pieces.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace varokan::testing {

// "1B 40 0A" → the three bytes.
inline std::string hex(std::string_view spaced) {
    std::string out;
    for (size_t at = 0; at < spaced.size();) {
        if (spaced[at] == ' ') {
            ++at;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(spaced.substr(at, 2)), nullptr, 16));
        at += 2;
    }
    return out;
}

// The bytes as "1B 40 ..." for readable failure messages.
inline std::string spaced_hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

}  // namespace varokan::testing
