#include "devices/charsets.h"

#include <iconv.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace varokan::devices {

namespace {

constexpr char32_t INVALID = 0xFFFFFFFF;

// Reads one UTF-8 character at `at` and moves past it; an invalid sequence gives INVALID
// and moves past its first byte only, so that what follows is read again.
char32_t next_char(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        ++at;
        return INVALID;
    }
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return INVALID;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return INVALID;
    }
    at += extra + 1;
    return cp;
}

template <size_t N>
using Replacements = std::array<std::pair<std::string_view, std::string_view>, N>;

// The replacement in `table` of the character at `at`, moving past it; nullptr when the
// text there is none of the table's characters.
template <size_t N>
const std::string_view* replacement_at(const Replacements<N>& table, std::string_view text,
                                       size_t& at) {
    for (const auto& [from, to] : table) {
        if (text.compare(at, from.size(), from) == 0) {
            at += from.size();
            return &to;
        }
    }
    return nullptr;
}

using CodePage = std::unordered_map<char32_t, char>;

// The characters of a single-byte code page, read from iconv once per page.
CodePage load_code_page(const std::string& name) {
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("Kod cədvəli tanınmır: " + name);
    CodePage page;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inleft = 1;
        size_t outleft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1) &&
            sizeof out - outleft == 4) {
            const char32_t cp =
                out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
            page.emplace(cp, in);  // the first byte of a character wins
        }
    }
    iconv_close(cd);
    return page;
}

const CodePage& code_page(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, CodePage> pages;
    std::lock_guard guard(lock);
    auto found = pages.find(name);
    if (found == pages.end()) found = pages.emplace(name, load_code_page(name)).first;
    return found->second;
}

// The character as a byte of `page`, "?" when the page lacks it.
char page_byte(const CodePage& page, char32_t cp) {
    if (cp == INVALID) return '?';
    if (cp < 0x80) return static_cast<char>(cp);
    const auto found = page.find(cp);
    return found == page.end() ? '?' : found->second;
}

// The text with every letter of the transliteration table in its Latin form (and, with
// `signs`, every sign of RECEIPT_SIGNS in its ASCII form) and every other ASCII character as
// it is; any other character becomes `other` ('\0': left out).
std::string transliterated(std::string_view text, char other, bool signs) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const std::string_view* plain = replacement_at(TRANSLIT, text, at);
        if (!plain && signs) plain = replacement_at(RECEIPT_SIGNS, text, at);
        if (plain) {
            out += *plain;
            continue;
        }
        const char32_t cp = next_char(text, at);
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (other != '\0')
            out += other;
    }
    return out;
}

}  // namespace

std::string ascii_text(std::string_view text) { return transliterated(text, '\0', false); }

std::string encode_code_page(std::string_view text, const std::string& name) {
    const CodePage& page = code_page(name);
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) out += page_byte(page, next_char(text, at));
    return out;
}

std::string encode_receipt(std::string_view text, std::string_view charset) {
    if (charset != "cp857") return transliterated(text, '?', true);
    // Code page 857 has every Azerbaijani letter except the schwa.
    std::string prepared;
    prepared.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 2, "ə") == 0) {
            prepared += 'e', at += 2;
        } else if (text.compare(at, 2, "Ə") == 0) {
            prepared += 'E', at += 2;
        } else {
            prepared += text[at++];
        }
    }
    return encode_code_page(prepared, "CP857");
}

}  // namespace varokan::devices
