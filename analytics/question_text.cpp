// Question text functions. The period and comparison patterns run on ICU's regular
// expressions, whose \b, \w, \d and \s take Azerbaijani and Cyrillic letters as letters.
#include "analytics/question_text.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "store/smart_reports/smart_helpers.h"
#include "store/text_fold.h"
#include "store/text_spaces.h"

namespace varokan::analytics {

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

const std::vector<std::string> LEGAL = {"şirkəti", "mmc-si", "qsc",    "ltd",     "mmc",
                                        "asc",     "llc",    "ooo",    "firma",   "şirkət",
                                        "firması", "mmc."};

const char* const PERIOD_RX =
    "\\b((bu gün|bugün|dünən|dunen|bu həftə|bu hefte|keçən həftə|ötən həftə|bu ay|keçən ay|"
    "ötən ay|bu il|keçən il|ötən il)\\w*|son\\s+\\d+\\s*(gün|gun|ay|həftə|hefte|il)\\w*|ümumi|"
    "bütün vaxt|yanvar\\w*|fevral\\w*|mart\\w*|aprel\\w*|may\\w*|iyun\\w*|iyul\\w*|avqust\\w*|"
    "sentyabr\\w*|oktyabr\\w*|noyabr\\w*|dekabr\\w*)\\b";

namespace {

const char* const COMPARE_RX =
    "(keçən|ötən|kecen|oten)\\s+(ay|həftə|hefte|il|gün|gun)\\w*(\\s+(ilə|ile|la|lə))?";

// A compiled pattern, built once; matchers are made per call, so any thread may use it.
std::unique_ptr<icu::RegexPattern> compile_rx(const char* rx, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    std::unique_ptr<icu::RegexPattern> p(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(rx), flags, parse, status));
    if (U_FAILURE(status)) throw std::logic_error(std::string("bad pattern: ") + rx);
    return p;
}

const icu::RegexPattern& period_rx() {
    static const auto p = compile_rx(PERIOD_RX, 0);
    return *p;
}
const icu::RegexPattern& period_rx_any_case() {
    static const auto p = compile_rx(PERIOD_RX, UREGEX_CASE_INSENSITIVE);
    return *p;
}
const icu::RegexPattern& compare_rx() {
    static const auto p = compile_rx(COMPARE_RX, UREGEX_CASE_INSENSITIVE);
    return *p;
}

std::string utf8_of(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string replace_all(const icu::RegexPattern& p, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> m(p.matcher(in, status));
    const icu::UnicodeString out = m->replaceAll(icu::UnicodeString(u" "), status);
    if (U_FAILURE(status)) throw std::runtime_error("pattern failed");
    return utf8_of(out);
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

std::string _name_key(const std::string& name) {
    const std::string low = pylower(name);
    std::string kept, piece;
    auto close_piece = [&] {
        if (!piece.empty() && !is_legal(piece)) kept += (kept.empty() ? "" : " ") + piece;
        piece.clear();
    };
    for (size_t i = 0; i < low.size();) {
        const size_t start = i;
        if (is_name_separator(next_code_point(low, i)))
            close_piece();
        else
            piece.append(low, start, i - start);
    }
    close_piece();
    std::string key;
    for (char c : smart::K(kept))
        if (c != ' ') key += c;
    return key;
}

bool _has_period(const std::string& q) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(pylower(q));
    std::unique_ptr<icu::RegexMatcher> m(period_rx().matcher(in, status));
    return U_SUCCESS(status) && m->find();
}

std::vector<std::string> period_words(const std::string& q) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(pylower(q));
    std::unique_ptr<icu::RegexMatcher> m(period_rx().matcher(in, status));
    std::vector<std::string> out;
    while (U_SUCCESS(status) && m->find()) out.push_back(utf8_of(m->group(status)));
    return out;
}

std::string _strip_period(const std::string& q) {
    return collapse_spaces(replace_all(period_rx_any_case(), q));
}

std::string _strip_compare(const std::string& q) { return replace_all(compare_rx(), q); }

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (is_py_space(next_code_point(text, i))) {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
        } else {
            word.append(text, start, i - start);
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

}  // namespace varokan::analytics
