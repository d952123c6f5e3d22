/*
 * Reads the fields of a sale record and turns them into text that fits a receipt's columns.
 * Reading comes in two kinds: `is_set` and `num` put up with missing data, while `required` and
 * `required_number` throw a ValidationError. The text helpers measure through `char_len`, so
 * widths, cuts and padding agree and a letter of several bytes is not split. Wrapping passes a
 * paragraph through characters, then chunks of spaces or words, then lines. No state is kept
 * between calls.
 */
#include "app/receipts/receipt_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/text_fold.h"

namespace varokan::app::receipt {

namespace {

// The length of the UTF-8 character that starts at `at`; an ill-formed start is read
// as one character.
size_t char_len(const std::string& text, size_t at) {
    // `next_code_point` has to move `next` by at least one byte even on ill-formed input; the
    // loops built on this length would not end otherwise.
    size_t next = at;
    next_code_point(text, next);
    return next - at;
}

std::vector<std::string> chars_of(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t len = char_len(text, at);
        out.push_back(text.substr(at, len));
        at += len;
    }
    return out;
}

// Takes one whole character, as the wider spaces are two or three bytes long. The no-break space
// "\xc2\xa0" is among them, so a line may break there too.
bool blank(const std::string& c) {
    static const char* const SPACES[] = {"\t", "\n", "\v", "\f", "\r", " ", "\xc2\x85",
                                         "\xc2\xa0", "\xe3\x80\x80", "\xe2\x80\xa8",
                                         "\xe2\x80\xa9", "\xe2\x80\xaf", "\xe2\x81\x9f"};
    for (const char* s : SPACES)
        if (c == s) return true;
    // U+2000 to U+200A.
    return c.size() == 3 && c[0] == '\xe2' && c[1] == '\x80' &&
           static_cast<unsigned char>(c[2]) >= 0x80 && static_cast<unsigned char>(c[2]) <= 0x8a;
}

// Every character of more than one byte counts, a dash such as "—" included. `c` must not be
// empty.
bool word_char(const std::string& c) {
    if (c.size() > 1) return true;  // letters of other scripts
    const auto b = static_cast<unsigned char>(c[0]);
    return std::isalnum(b) || b == '_';
}

bool digit_char(const std::string& c) {
    return c.size() == 1 && std::isdigit(static_cast<unsigned char>(c[0]));
}

// The paragraph's characters with tabs expanded and all white space made spaces.
std::vector<std::string> spaced_chars(const std::string& paragraph) {
    std::vector<std::string> out;
    for (const std::string& c : chars_of(paragraph)) {
        if (c == "\t") {
            // At least one space, then on to the next multiple of 8: after "ab" a tab adds 6,
            // after 8 characters it adds 8. Stops are counted from the paragraph's start, not from
            // a wrapped line's.
            do out.push_back(" ");
            while (out.size() % 8 != 0);
        } else {
            out.push_back(blank(c) ? " " : c);
        }
    }
    return out;
}

using Chunk = std::vector<std::string>;

// Runs of spaces and words, the words also broken after a hyphen that stands between a
// letter and a word character ("iki-üç" gives "iki-" and "üç").
std::vector<Chunk> chunks_of(const std::vector<std::string>& cs) {
    std::vector<Chunk> out;
    for (size_t i = 0; i < cs.size();) {
        Chunk chunk;
        const bool space = cs[i] == " ";
        while (i < cs.size() && (cs[i] == " ") == space) {
            chunk.push_back(cs[i]);
            // "A-4" may break after its hyphen, but "10-20" stays whole because a digit stands
            // before it, and so does "-5", whose hyphen opens the chunk. The size test also keeps
            // `chunk.size() - 2` from going below zero.
            const bool hyphen_break = !space && cs[i] == "-" && chunk.size() > 1 &&
                                      word_char(chunk[chunk.size() - 2]) &&
                                      !digit_char(chunk[chunk.size() - 2]) && i + 1 < cs.size() &&
                                      word_char(cs[i + 1]);
            ++i;
            if (hyphen_break) break;
        }
        out.push_back(chunk);
    }
    return out;
}

std::string joined(const std::vector<Chunk>& line) {
    std::string out;
    for (const Chunk& chunk : line)
        for (const std::string& c : chunk) out += c;
    return out;
}

// A chunk is all spaces or has none, so its first character decides.
bool is_space_chunk(const Chunk& chunk) { return !chunk.empty() && chunk[0] == " "; }

size_t chunk_chars(const std::vector<Chunk>& line) {
    size_t n = 0;
    for (const Chunk& chunk : line) n += chunk.size();
    return n;
}

}  // namespace

// Text is judged by its length alone: "0" counts as set, the number 0 does not.
bool is_set(const Record& v) {
    if (v.is_null()) return false;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    return !v.empty();
}

double num(const Record& v) { return number_of(v, 0.0); }

// Null is refused like an absent key. The result refers into `record`, which must outlive it.
const Record& required(const Record& record, const std::string& key) {
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        throw ValidationError("Çek üçün satışın \"" + key + "\" məlumatı yoxdur");
    return record[key];
}

double required_number(const Record& record, const std::string& key) {
    const Record& v = required(record, key);
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        double out = 0;
        // The whole text must be a number with a point, whatever the locale: "12.5" is read, while
        // "12,5" stops at the comma and is refused.
        const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (err == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
    }
    throw ValidationError("Çek üçün satışın \"" + key + "\" məlumatı rəqəm deyil");
}

std::string amount(double v) { return plain_money(money(v)); }

std::string deduction(double v) {
    const double m = money(v);
    return m < 0 ? plain_money(m) : "-" + plain_money(m);
}

std::string quantity_text(const Record& q) {
    if (q.is_number_integer()) return std::to_string(q.get<long long>());
    const double v = q.is_number() ? q.get<double>() : num(q);
    // These two have no exponent, and the search for "e" below relies on one.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char digits[64];
    // The shortest digits that read back as the same value, as "d.ddde±x".
    const auto res = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::scientific);
    std::string sci(digits, res.ptr);
    const size_t e = sci.find('e');
    const int exp = std::atoi(sci.c_str() + e + 1);
    std::string sign;
    std::string mant = sci.substr(0, e);
    if (mant[0] == '-') sign = "-", mant.erase(0, 1);
    std::string ds;
    for (char c : mant)
        if (c != '.') ds += c;
    // Plain form covers exponents from -4 to 15: 0.0001 stays "0.0001", while ten times less goes
    // to the exponent form.
    if (exp < -4 || exp >= 16) {
        // Exponent form: at least two exponent digits ("1e-05", "1.5e+16").
        std::string m = ds.substr(0, 1) + (ds.size() > 1 ? "." + ds.substr(1) : "");
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return sign + m + tail;
    }
    // The digits are placed around the point by `exp`: 0.05 has "5" and -2, giving "0" and "05";
    // 250.0 has "25" and 2, giving "250" and, with an empty fraction, "250.0"; 1.591 has "1591"
    // and 0, giving "1" and "591".
    std::string whole, frac;
    if (exp < 0) {
        whole = "0";
        frac = std::string(static_cast<size_t>(-exp - 1), '0') + ds;
    } else if (static_cast<size_t>(exp) + 1 >= ds.size()) {
        whole = ds + std::string(static_cast<size_t>(exp) + 1 - ds.size(), '0');
    } else {
        whole = ds.substr(0, static_cast<size_t>(exp) + 1);
        frac = ds.substr(static_cast<size_t>(exp) + 1);
    }
    return sign + whole + "." + (frac.empty() ? "0" : frac);
}

std::string receipt_date(const std::string& iso, const std::string& gap) {
    // A day alone is printed at 00:00.
    const std::optional<std::string> shown = dmy_hm(iso.size() == 10 ? iso + "T00:00" : iso, gap);
    if (!shown) throw ValidationError("Çekin tarixi oxunmur: " + iso);
    return *shown;
}

size_t width(const std::string& text) {
    size_t n = 0;
    for (size_t at = 0; at < text.size(); at += char_len(text, at)) ++n;
    return n;
}

// Counts characters but cuts at a byte position: "Çek" cut to 1 keeps both bytes of "Ç".
std::string cut(const std::string& text, size_t n) {
    size_t at = 0;
    for (size_t k = 0; k < n && at < text.size(); ++k) at += char_len(text, at);
    return text.substr(0, at);
}

std::string pad(const std::string& text, size_t n) {
    const size_t w = width(text);
    return w >= n ? text : text + std::string(n - w, ' ');
}

std::string right(const std::string& text, size_t n) {
    const size_t w = width(text);
    return w >= n ? text : std::string(n - w, ' ') + text;
}

std::string centred(const std::string& text, size_t n) {
    const size_t w = width(text);
    if (w >= n) return text;
    const size_t free = n - w;
    // Width 2 in 5 leaves 3 free, split 2 and 1; width 3 in 6 also leaves 3, but `n` is even, so
    // the split is 1 and 2.
    const size_t left = free / 2 + (free & n & 1);
    return std::string(left, ' ') + text + std::string(free - left, ' ');
}

std::string rule(size_t n, char c) { return std::string(n, c); }

Texts wrap(const std::string& paragraph, size_t n) {
    // A limit of 0 would take no character in any round, and the loop below would never end.
    const size_t limit = n < 1 ? 1 : n;
    std::vector<Chunk> chunks = chunks_of(spaced_chars(paragraph));
    Texts lines;
    size_t next = 0;
    while (next < chunks.size()) {
        if (!lines.empty() && is_space_chunk(chunks[next])) ++next;
        std::vector<Chunk> line;
        while (next < chunks.size() && chunk_chars(line) + chunks[next].size() <= limit)
            line.push_back(chunks[next++]);
        if (next < chunks.size() && chunks[next].size() > limit) {
            // A word longer than a line: its first piece fills what the line has left.
            Chunk& word = chunks[next];
            // For limit 5, "ab cdefghij" fills "ab " with "cd", then gives "efghi" and "j". The
            // word is longer than the limit, so at least one character remains after the erase and
            // `next` stays on it.
            const size_t room = limit - chunk_chars(line);
            if (room > 0) {
                line.push_back(Chunk(word.begin(), word.begin() + static_cast<long>(room)));
                word.erase(word.begin(), word.begin() + static_cast<long>(room));
            }
        }
        // A line of nothing but spaces becomes empty here and is not stored.
        if (!line.empty() && is_space_chunk(line.back())) line.pop_back();
        if (!line.empty()) lines.push_back(joined(line));
    }
    if (lines.empty()) lines.push_back("");
    return lines;
}

// There is one more piece than there are breaks: "a\n" gives "a" and "", and an empty text gives
// one empty piece.
Texts split_lines(const std::string& text) {
    Texts out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

std::string site_host(const std::string& site) {
    std::string host = site;
    for (const char* scheme : {"https://", "http://"})
        if (host.rfind(scheme, 0) == 0) host.erase(0, std::string(scheme).size());
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

}  // namespace varokan::app::receipt
