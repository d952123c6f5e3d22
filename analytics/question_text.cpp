// Question text functions. The period words are listed with ICU's regular expressions, whose
// \b, \w, \d and \s take Azerbaijani and Cyrillic letters as letters.
#include "analytics/question_text.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "store/smart_reports/smart_helpers.h"
#include "store/text_fold.h"
#include "store/text_spaces.h"

namespace varokan::analytics {

// `normalize` tests every pair against the original question, so an appended phrase never triggers
// or blocks a later pair. "pul qazandım" meets two wordings and becomes "pul qazandım qazanc
// qazanc".
const std::vector<std::pair<std::string, std::string>> SYN = {
    {"qazandım", "qazanc"},
    {"qazanmışıq", "qazanc"},
    {"qazandıq", "qazanc"},
    {"pul qazan", "qazanc"},
    {"necə satmışıq", "satış nə qədər"},
    {"neçəyə satmışıq", "satış nə qədər"},
    {"satışlar", "satış nə qədər"},
    {"satış necədir", "satış nə qədər"},
    {"kassa nə qədər", "satış nə qədər"},
    {"nə qədər pul", "satış nə qədər"},
    {"tutuşdur", "müqayisə"},
    {"fərq", "müqayisə"},
    {"qurtaracaq", "bitəcək"},
};

// Entries are compared with whole pieces of a name. Dots and hyphens do not split a name, which is
// why "mmc." and "mmc-si" stand beside "mmc".
const std::vector<std::string> LEGAL = {"şirkəti", "mmc-si", "qsc",    "ltd",     "mmc",
                                        "asc",     "llc",    "ooo",    "firma",   "şirkət",
                                        "firması", "mmc."};

namespace {

// A compiled pattern, built once; matchers are made per call, so any thread may use it.
std::unique_ptr<icu::RegexPattern> compile_rx(const char* rx, uint32_t flags) {
    // ICU calls do nothing when the status already holds a failure, so it must start as
    // U_ZERO_ERROR. A pattern that does not compile is a programming error and throws.
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    std::unique_ptr<icu::RegexPattern> p(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(rx), flags, parse, status));
    if (U_FAILURE(status)) throw std::logic_error(std::string("bad pattern: ") + rx);
    return p;
}

// Matched as `_has_period` matches, on the lower-cased question.
const icu::RegexPattern& period_rx() {
    // Compiled on the first call; C++ guarantees that this static is initialised once even when
    // several threads arrive together.
    static const auto p = compile_rx(PERIOD_RX, UREGEX_CASE_INSENSITIVE | UREGEX_UWORD);
    return *p;
}

std::string utf8_of(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

bool holds_text(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool is_name_separator(char32_t c) {
    return is_py_space(c) || c == U'"' || c == U'\'' || c == U'«' || c == U'»' || c == U'(' ||
           c == U')';
}

bool is_legal(const std::string& piece) {
    for (const std::string& w : LEGAL)
        if (w == piece) return true;
    return false;
}

}  // namespace

std::string normalize(const std::string& q) {
    const std::string low = pylower(q);
    std::string out = q;
    for (const auto& [phrase, canonical] : SYN)
        if (holds_text(low, phrase) && !holds_text(low, canonical)) out += " " + canonical;
    return out;
}

// Legal words are dropped before `K` is applied, because LEGAL holds lower-case spellings and not
// key spellings. «Sahil Market» MMC is cut to "sahil market", which is then keyed and joined
// without its blank.
std::string _name_key(const std::string& name) {
    const std::string low = pylower(name);
    std::string kept, piece;
    // Two separators in a row, such as » and a blank, leave an empty piece, which is skipped.
    auto close_piece = [&] {
        if (!piece.empty() && !is_legal(piece)) kept += (kept.empty() ? "" : " ") + piece;
        piece.clear();
    };
    // `next_code_point` moves `i` past one character, so the bytes from `start` to `i` are that
    // whole character, and multi-byte letters are never cut.
    for (size_t i = 0; i < low.size();) {
        const size_t start = i;
        if (is_name_separator(next_code_point(low, i)))
            close_piece();
        else
            piece.append(low, start, i - start);
    }
    // The last piece has no separator after it and would be lost without this call.
    close_piece();
    std::string key;
    for (char c : smart::K(kept))
        if (c != ' ') key += c;
    return key;
}

std::vector<std::string> period_words(const std::string& q) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(pylower(q));
    // The matcher refers to `in` without copying it, so `in` must be a named variable that
    // outlives the matcher.
    std::unique_ptr<icu::RegexMatcher> m(period_rx().matcher(in, status));
    std::vector<std::string> out;
    while (U_SUCCESS(status) && m->find()) out.push_back(utf8_of(m->group(status)));
    return out;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (is_py_space(next_code_point(text, i))) {
            if (!word.empty()) out.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is cleared before the next word
            // is collected.
            word.clear();
        } else {
            word.append(text, start, i - start);
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

}  // namespace varokan::analytics
