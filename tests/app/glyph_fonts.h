// Whether the fonts of this machine can draw a text: every character beyond ASCII must be
// in some installed font (fontconfig's list), else Tk draws a box in its place. For the
// window tests that check the signs at the front of button texts.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varokan::testing {

// The code points of the UTF-8 `text`; a broken byte stands for itself.
inline std::vector<char32_t> code_points(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += len;
    }
    return out;
}

// Whether some installed font holds the code point `c` (asked once per code point).
inline bool font_has(char32_t c) {
    static std::map<char32_t, bool> known;
    if (const auto it = known.find(c); it != known.end()) return it->second;
    char command[64];
    std::snprintf(command, sizeof command, "fc-list ':charset=%x' family 2>/dev/null", unsigned(c));
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    char buf[256];
    const bool found = pipe && fgets(buf, sizeof buf, pipe.get()) != nullptr;
    return known[c] = found;
}

// The texts of `texts` with a character no font draws, each followed by that character's
// code after two blanks ("... U+1F9FE"); empty when every text can be drawn. Variation selectors and
// joiners, which draw nothing themselves, are not asked about.
inline std::vector<std::string> undrawable(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts)
        for (const char32_t c : code_points(text)) {
            if (c < 0x80 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D) continue;
            if (font_has(c)) continue;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            out.push_back(text + "  " + code);
        }
    return out;
}

}  // namespace varokan::testing
