#include "pdf/text_units.h"

namespace varokan::pdf {

std::u32string utf8_points(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8_of(const std::u32string& points) {
    std::string out;
    out.reserve(points.size());
    for (char32_t cp : points) append_utf8(out, cp);
    return out;
}

char32_t fold_point(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z') return cp + 32;
    if (cp == U'İ' || cp == U'ı' || cp == U'I') return U'i';
    if (cp == U'Ə') return U'ə';
    // Latin-1 capitals (Ç, Ö, Ü ...) lie 32 below their small letters; × is no letter.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    // Latin Extended-A pairs capitals and small letters as even and odd (Ğ ğ, Ş ş).
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x178) {
        const bool odd_pairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (odd_pairs) return cp % 2 == 1 ? cp + 1 : cp;
        return cp % 2 == 0 ? cp + 1 : cp;
    }
    if (cp >= 0x410 && cp <= 0x42F) return cp + 32;  // Cyrillic А-Я
    if (cp >= 0x400 && cp <= 0x40F) return cp + 80;  // Ё, Ј, Ў ...
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 32;  // Greek
    // Full-width Latin of East Asian documents (ＱＴＹ) is read as plain Latin.
    if (cp >= 0xFF21 && cp <= 0xFF3A) return cp - 0xFF21 + U'a';
    if (cp >= 0xFF41 && cp <= 0xFF5A) return cp - 0xFF41 + U'a';
    if (cp >= 0xFF10 && cp <= 0xFF19) return cp - 0xFF10 + U'0';
    return cp;
}

std::string fold(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : utf8_points(s)) append_utf8(out, fold_point(cp));
    return out;
}

bool is_digit(char32_t cp) { return cp >= U'0' && cp <= U'9'; }

bool is_blank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B);
}

bool is_letter(char32_t cp) {
    if (cp < 0x80) return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
    if (cp == 0xD7 || cp == 0xF7) return false;
    if (cp >= 0xC0 && cp <= 0x2AF) return true;              // Latin with accents, Ə
    if (cp >= 0x370 && cp <= 0x52F) return true;             // Greek, Cyrillic
    if (cp >= 0x4E00 && cp <= 0x9FFF) return true;           // CJK ideographs
    if (cp >= 0x3040 && cp <= 0x30FF) return true;           // kana
    if (cp >= 0xAC00 && cp <= 0xD7AF) return true;           // Hangul
    if (cp >= 0xFF21 && cp <= 0xFF5A) return !(cp > 0xFF3A && cp < 0xFF41);
    return false;
}

std::vector<std::string> folded_words(std::string_view s) {
    std::vector<std::string> words;
    std::string cur;
    for (char32_t cp : utf8_points(s)) {
        const char32_t f = fold_point(cp);
        if (is_letter(f) || is_digit(f)) {
            append_utf8(cur, f);
        } else if (!cur.empty()) {
            words.push_back(std::move(cur));
            cur.clear();
        }
    }
    if (!cur.empty()) words.push_back(std::move(cur));
    return words;
}

}  // namespace varokan::pdf
