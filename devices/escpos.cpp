#include "devices/escpos.h"

#include <algorithm>

#include "devices/charsets.h"

namespace varokan::devices {

namespace {

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char LF = 0x0a;

// The most bytes a QR code holds at error correction level M (version 40).
constexpr size_t QR_CAPACITY = 2331;
// GS k with m = 73 carries its data length in one byte, "{B" included.
constexpr size_t CODE128_MAX_BYTES = 255;

std::string cmd(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

std::string align(int n) { return cmd({ESC, 'a', n}); }

bool has(std::string_view style, char letter) {
    return style.find(letter) != std::string_view::npos;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trim_end(s);
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    return s;
}

// Control bytes inside a text would be taken as printer commands (a cut, a drawer pulse, a
// code page switch): each becomes a space.
std::string printable(std::string bytes) {
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return bytes;
}

// The width of a line in characters for its style: half for double width, a third more
// for the small font.
long long line_chars(int cols, std::string_view style) {
    if (has(style, 'W')) return cols / 2;
    if (has(style, 'S')) return static_cast<long long>(cols) * 4 / 3;
    return cols;
}

std::string text_line(const EscposLine& line, const EscposOptions& options) {
    const std::string_view style = line.style;
    const bool centred = has(style, 'C');
    const bool right = !centred && has(style, 'R');
    const int size = (has(style, 'W') ? 0x10 : 0) | (has(style, 'H') ? 0x01 : 0);
    std::string out = align(centred ? 1 : right ? 2 : 0);
    out += cmd({ESC, 'E', has(style, 'B') ? 1 : 0});
    out += cmd({ESC, 'M', has(style, 'S') ? 1 : 0});
    out += cmd({GS, '!', size});
    const std::string_view text = centred || right ? trim(line.text) : trim_end(line.text);
    const auto limit = static_cast<size_t>(std::max(1LL, line_chars(options.cols, style) - 1));
    out += fitted_line(printable(encode_receipt(text, options.charset)), limit);
    out += LF;
    return out;
}

std::string special_line(const EscposLine& line, int cols) {
    if (line.style == "BAR") return escpos_code128(line.text);
    if (line.style == "QR") return escpos_qr(line.text, cols >= 40 ? 5 : 4);
    return escpos_qr(line.text, 3);
}

bool is_special(std::string_view style) {
    return style == "BAR" || style == "QR" || style == "QRS";
}

}  // namespace

std::string fitted_line(std::string bytes, size_t limit) {
    while (bytes.size() > limit) {
        // The widest run of two or more spaces between words (an indent stays).
        size_t best_at = 0, best_len = 1;
        for (size_t at = std::min(bytes.find_first_not_of(' '), bytes.size()); at < bytes.size();) {
            if (bytes[at] != ' ') {
                ++at;
                continue;
            }
            const size_t end = std::min(bytes.find_first_not_of(' ', at), bytes.size());
            if (end - at > best_len) best_at = at, best_len = end - at;
            at = end;
        }
        if (best_len < 2) break;
        bytes.erase(best_at, std::min(best_len - 1, bytes.size() - limit));
    }
    if (bytes.size() > limit) bytes.resize(limit);
    return bytes;
}

std::string escpos_code128(std::string_view text) {
    std::string data = "{B";
    for (char c : text) {
        // One "?" for each character outside ASCII: its continuation bytes add nothing.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        const bool ascii = c >= 0x20 && c < 0x7f;
        // "{" starts a code set change in the data, so a literal one is written twice.
        const std::string symbol = c == '{' ? "{{" : std::string(1, ascii ? c : '?');
        if (data.size() + symbol.size() > CODE128_MAX_BYTES) break;
        data += symbol;
    }
    if (text.empty()) return std::string(1, LF);
    std::string out = align(1);
    out += cmd({GS, 'h', 80});
    out += cmd({GS, 'w', 2});
    out += cmd({GS, 'H', 2});
    out += cmd({GS, 'k', 73, static_cast<int>(data.size())});
    out += data;
    out += LF;
    out += align(0);
    return out;
}

std::string escpos_qr(std::string_view data, int module) {
    if (data.empty() || data.size() > QR_CAPACITY) return std::string(1, LF);
    const size_t stored = data.size() + 3;
    std::string out = align(1);
    out += cmd({GS, '(', 'k', 4, 0, '1', 'A', '2', 0});  // model 2
    out += cmd({GS, '(', 'k', 3, 0, '1', 'C', module});  // module size
    out += cmd({GS, '(', 'k', 3, 0, '1', 'E', '1'});     // error correction M
    out += cmd({GS, '(', 'k', static_cast<int>(stored & 0xff), static_cast<int>(stored >> 8), '1',
                'P', '0'});
    out += data;
    out += cmd({GS, '(', 'k', 3, 0, '1', 'Q', '0'});  // print it
    out += LF;
    out += align(0);
    return out;
}

std::string build_escpos_styled(const std::vector<EscposLine>& lines,
                                const EscposOptions& options) {
    std::string out = cmd({ESC, '@'});
    out += options.logo;
    if (options.charset == "cp857") out += cmd({ESC, 't', 13});
    if (options.drawer) out += std::string(DRAWER_JOB.substr(2));
    for (const EscposLine& line : lines)
        out += is_special(line.style) ? special_line(line, options.cols) : text_line(line, options);
    out += align(0);
    out += cmd({ESC, 'E', 0});
    out += cmd({ESC, 'M', 0});
    out += cmd({GS, '!', 0});
    out += cmd({ESC, 'd', 4});
    if (options.cut) out += cmd({GS, 'V', 'B', 0});
    return out;
}

std::vector<EscposLine> plain_lines(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r') clean += c;
    std::vector<EscposLine> lines;
    size_t start = 0;
    while (start < clean.size()) {
        size_t end = clean.find('\n', start);
        if (end == std::string::npos) end = clean.size();
        lines.push_back({clean.substr(start, end - start), ""});
        start = end + 1;
    }
    return lines;
}

int receipt_dots(int cols) { return cols <= 34 ? 384 : 576; }

}  // namespace varokan::devices
