/*
 * Measures label texts in character cells, breaks them into lines and builds the elements that a
 * layout collects. Widths count bytes, so a text should have gone through `label_text` first,
 * where one byte is one printed character. Sizes come from `tspl_font` or from the wider table in
 * `wide_advance`; an unknown font name throws in both. Nothing is kept between calls.
 */
#include "devices/label_metrics.h"

#include <array>

#include "devices/charsets.h"
#include "devices/label_jobs.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_space(text[at])) ++at;
        const size_t start = at;
        while (at < text.size() && !is_space(text[at])) ++at;
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

// A negative `n` gives an empty string; without the `max` the cast would turn it into a huge
// length and return the whole text.
std::string first_chars(std::string_view s, int n) {
    return std::string(s.substr(0, static_cast<size_t>(std::max(0, n))));
}

// Whether the character at `at` is one ascii_text keeps (ASCII, or a letter it writes in
// Latin); moves past it.
bool kept_by_ascii(std::string_view text, size_t& at) {
    // The table comes first because its letters lie outside ASCII and would fail the test below; a
    // match steps over its whole byte sequence.
    for (const auto& [from, to] : TRANSLIT) {
        if (text.compare(at, from.size(), from) == 0) {
            at += from.size();
            return true;
        }
    }
    return next_code_point(text, at) < 0x80;
}

}  // namespace

std::string shop_font(std::string_view shop, int W, int level) {
    static constexpr std::array<std::string_view, 4> ROWS = {"21", "321", "4321", "54321"};
    const std::string_view row = level >= 1 && level <= 4 ? ROWS[level - 1] : ROWS[0];
    const int len = static_cast<int>(shop.size());
    // The row runs from the largest font down, so the first that fits is the largest allowed;
    // level 3 tries "4", "3", "2", "1".
    for (char f : row)
        if (len * tspl_font(std::string(1, f)).width <= W - 16) return std::string(1, f);
    return "1";
}

std::vector<std::string> wrap_label_text(std::string_view text, int n, int lines) {
    if (lines <= 1 || static_cast<int>(text.size()) <= n) return {first_chars(text, n)};
    std::vector<std::string> out;
    std::string cur;
    for (const std::string& w : words_of(text)) {
        if (cur.empty()) {
            cur = first_chars(w, n);
        } else if (static_cast<int>(cur.size() + 1 + w.size()) <= n) {
            cur += ' ' + w;
        } else {
            out.push_back(cur);
            cur = first_chars(w, n);
            // Only the lines before the last are built from words; `cur` is dropped here and the
            // last line is cut from `text` below.
            if (static_cast<int>(out.size()) == lines - 1) break;
        }
    }
    // The last line is found by position in the text, not from `cur`.
    std::string rest(text);
    if (!out.empty()) {
        // Counts the characters of the finished lines plus one space between each two. "Alma suyu
        // tebii 1L" with n = 10 and two lines gives "Alma suyu", used = 9, and the rest is "tebii
        // 1L". A word longer than `n` carries on in the last line in the same way.
        size_t used = out.size() - 1;
        for (const std::string& line : out) used += line.size();
        rest = used < text.size() ? trim_ascii(text.substr(used)) : std::string();
    }
    out.push_back(trim_ascii(first_chars(rest, n)));
    if (static_cast<int>(out.size()) > lines) out.resize(static_cast<size_t>(lines));
    return out;
}

LabelText label_text(std::string_view text) {
    LabelText out{ascii_text(text), false};
    // Checks the original text, since the reduced one no longer shows what was dropped; stops at
    // the first loss.
    for (size_t at = 0; at < text.size() && !out.lost;) out.lost = !kept_by_ascii(text, at);
    // A control character prints as a space (a line break would end the printer's command):
    // the layouts measure and the previews draw what prints.
    for (char& c : out.text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

std::string without(std::string text, std::string_view what) {
    // An empty `what` is found at every position and erases nothing, so the loop below would never
    // end.
    if (what.empty()) return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

LabelElement text_element(int x, int y, const std::string& font, int mul, std::string text,
                          const char* kind) {
    return {.kind = kind, .x = x, .y = y, .font = font, .mul = mul, .text = std::move(text)};
}

LabelElement bar_element(const char* kind, int x, int y, int w) {
    return {.kind = kind, .x = x, .y = y, .w = w};
}

LabelElement box_element(int x, int y, int w, int h) {
    return {.kind = "box", .x = x, .y = y, .w = w, .h = h};
}

LabelElement barcode_element(int x, int y, int h, int mod, std::string code) {
    return {.kind = "barcode",
            .x = x,
            .y = y,
            .h = h,
            .mod = mod,
            .code = std::move(code),
            .digits = false};
}

int text_width(std::string_view text, const std::string& font, int mul) {
    return static_cast<int>(text.size()) * tspl_font(font).width * mul;
}

int cell_height(const std::string& font) { return tspl_font(font).height; }

int wide_advance(const std::string& font) {
    static constexpr std::array<int, 5> ADVANCE = {10, 14, 18, 24, 32};
    tspl_font(font);  // refuses a font that is none of "1" to "5"
    // The throw above keeps the index within 0 to 4: font "4" gives index 3, 24 dots.
    return ADVANCE[static_cast<size_t>(font[0] - '1')];
}

int wide_width(std::string_view text, const std::string& font, int mul) {
    return static_cast<int>(text.size()) * wide_advance(font) * mul;
}

void cut_to(std::string& text, int n) {
    // A negative `n` leaves the text whole, unlike `first_chars`, which returns an empty one.
    if (n >= 0 && text.size() > static_cast<size_t>(n)) text.resize(static_cast<size_t>(n));
}

bool place_barcode(std::vector<LabelElement>& elements, LabelElement bars,
                   const LabelElement* code_line) {
    // Checked before anything is added, so a refused code leaves `elements` unchanged and no code
    // line stands without its bars.
    if (!barcode_printable(bars.code)) return false;
    elements.push_back(std::move(bars));
    if (code_line) elements.push_back(*code_line);
    return true;
}

}  // namespace varokan::devices
