#include "devices/charsets.h"

#include <glib.h>
#include <iconv.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "store/text_fold.h"

namespace varokan::devices {

namespace {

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
        const char32_t cp = next_code_point(text, at);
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
    for (size_t at = 0; at < text.size();) out += page_byte(page, next_code_point(text, at));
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

std::string valid_utf8(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    gchar* clean = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out = clean;
    g_free(clean);
    return out;
}

std::string charset_title(const std::string& code) {
    for (const auto& [c, title] : CHARSETS)
        if (code == c) return std::string(title);
    return std::string(CHARSETS[0].second);
}

std::string charset_code(const std::string& title) {
    for (const auto& [c, t] : CHARSETS)
        if (title == t) return std::string(c);
    return "ascii";
}

std::vector<std::string> charset_titles() {
    std::vector<std::string> out;
    for (const auto& [c, title] : CHARSETS) out.emplace_back(title);
    return out;
}

}  // namespace varokan::devices
