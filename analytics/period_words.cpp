// Period words found and removed with ICU patterns: std::regex knows neither Unicode word
// boundaries nor Azerbaijani letters as word characters.
#include "analytics/period_words.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "store/text_fold.h"

namespace varokan::analytics {

const char* const PERIOD_RX =
    "\\b((bu gün|bugün|dünən|dunen|bu həftə|bu hefte|keçən həftə|ötən həftə|bu ay|keçən ay|"
    "ötən ay|bu il|keçən il|ötən il)\\w*|son\\s+\\d+\\s*(gün|gun|ay|həftə|hefte|il)\\w*|ümumi|"
    "bütün vaxt|yanvar\\w*|fevral\\w*|mart\\w*|aprel\\w*|may\\w*|iyun\\w*|iyul\\w*|avqust\\w*|"
    "sentyabr\\w*|oktyabr\\w*|noyabr\\w*|dekabr\\w*)\\b";

namespace {

const char* const COMPARE_RX =
    "(keçən|ötən|kecen|oten)\\s+(ay|həftə|hefte|il|gün|gun)\\w*(\\s+(ilə|ile|la|lə))?";

std::unique_ptr<icu::RegexPattern> compiled(const char* rx, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(rx), flags | UREGEX_UWORD, where, status));
    if (U_FAILURE(status)) throw std::logic_error("Nümunə yığılmadı");
    return p;
}

const icu::RegexPattern& period_pattern() {
    static const auto p = compiled(PERIOD_RX, UREGEX_CASE_INSENSITIVE);
    return *p;
}

// Every match of `p` in `text` replaced by one blank.
std::string blanked(const icu::RegexPattern& p, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> m(p.matcher(in, status));
    const icu::UnicodeString out = m->replaceAll(icu::UnicodeString(u" "), status);
    if (U_FAILURE(status)) throw std::logic_error("Nümunə tətbiq olunmadı");
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

}  // namespace

bool _has_period(const std::string& q) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(pylower(q));
    std::unique_ptr<icu::RegexMatcher> m(period_pattern().matcher(in, status));
    return U_SUCCESS(status) && m->find();
}

std::string _strip_period(const std::string& q) {
    return collapse_spaces(blanked(period_pattern(), q));
}

std::string _strip_compare(const std::string& q) {
    static const auto p = compiled(COMPARE_RX, UREGEX_CASE_INSENSITIVE);
    return blanked(*p, q);
}

}  // namespace varokan::analytics
