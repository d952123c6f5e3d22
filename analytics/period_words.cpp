// Period words found and removed with ICU patterns: std::regex knows neither Unicode word
// boundaries nor Azerbaijani letters as word characters.
#include "analytics/period_words.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "store/text_fold.h"

namespace varokan::analytics {

// A period word takes its case endings and nothing else: "bu ayın", "keçən həftədən",
// "martda" are periods, "bu ayaqqabı" is not. The endings chain (ay-da-kı), each a piece of
// the noun's declension. May needs more care: "maya" (cost) and its forms are the month only
// after a day number ("15 maya qədər") or before "ayı"; the month's other forms ("mayda",
// "mayın", "maydan") are not cost words and count alone.
#define VR_END "(?:y?[ıiuüaə]|n[ıiuüaə]|[ıiuü]?n[ıiuü]n|[ıiuü]n|[dt][aə]n?|n[dt][aə]n?|y?l[aə]|k[ıiuü]|l[ıiuü][kqğ]|s[ıiuü]|c[aə]k)*"
const char* const PERIOD_RX =
    "\\b((bu gün|bugün|dünən|dunen|bu həftə|bu hefte|keçən həftə|ötən həftə|bu ay|keçən ay|"
    "ötən ay|bu il|keçən il|ötən il)" VR_END "|son\\s+\\d+\\s*(gün|gun|ay|həftə|hefte|il)" VR_END
    "|ümumi|bütün vaxt|(yanvar|fevral|mart|aprel|iyun|iyul|avqust|sentyabr|oktyabr|noyabr|"
    "dekabr)" VR_END "|may(?!a)" VR_END "|(?<=\\d\\s{1,3})maya" VR_END "|maya" VR_END "(?=\\s+ayı))\\b";
#undef VR_END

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
