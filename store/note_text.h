// Two small text forms the notes and audit rows of several operations share: ids and
// codes in capitals, and amounts with exactly two decimals.
//
// Threads: any thread; pure functions.
#pragma once

#include <cstdio>
#include <string>

namespace varokan {

// The text with the ASCII letters a..z in capitals; every other byte (UTF-8 included)
// stays as it is: "a1b2c3" -> "A1B2C3".
inline std::string upper_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace varokan
