// The reading order: ICU's collator for Azerbaijani, with w after v, at the strength
// that tells letters and accents apart but not case. Blank runs are made one blank and
// the ends trimmed before collation, so that spacing never decides the order.
#include "store/reading_order.h"

#include <unicode/coll.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace varokan {
namespace {

// The Azerbaijani collation rules with w moved from after z to after v, where the
// lists of this program have always had it.
std::unique_ptr<icu::Collator> make_collator() {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> az(icu::Collator::createInstance(icu::Locale("az"), err));
    auto* rules_of = dynamic_cast<icu::RuleBasedCollator*>(az.get());
    if (U_FAILURE(err) || rules_of == nullptr) throw std::runtime_error("ICU collator for az is missing");
    icu::UnicodeString rules = rules_of->getRules();
    rules += icu::UnicodeString::fromUTF8("&V<w<<<W");
    auto ours = std::make_unique<icu::RuleBasedCollator>(rules, icu::Collator::SECONDARY, err);
    if (U_FAILURE(err)) throw std::runtime_error("ICU collator rules are refused");
    return ours;
}

// This thread's copy of the collator (one shared copy built once, cloned per thread).
icu::Collator& collator() {
    static const std::unique_ptr<icu::Collator> shared = make_collator();
    thread_local const std::unique_ptr<icu::Collator> mine(shared->clone());
    return *mine;
}

// The text as UTF-16 with each run of blanks one space and no blanks at the ends;
// ill-formed bytes become U+FFFD.
icu::UnicodeString spaced_once(const std::string& text) {
    icu::UnicodeString out;
    bool blank = false;
    const char* s = text.data();
    const int32_t n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) c = 0xFFFD;
        if (u_isUWhiteSpace(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty()) out.append(static_cast<UChar>(' '));
        blank = false;
        out.append(c);
    }
    return out;
}

// Whether the text can go to the collator as it is: well-formed, no blank at either end, no
// two blanks together, and only the blank among white space. Checked byte by byte on ASCII and
// two-byte letters (Azerbaijani and Cyrillic), leaving the rare rest to `spaced_once`; U+0085
// and U+00A0 (after 0xC2) are white space, so that lead byte is left out.
bool collates_as_is(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    if (n > 0 && (s[0] == ' ' || s[n - 1] == ' ')) return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if ((c >= 0x09 && c <= 0x0D) || (c == ' ' && s[i + 1] == ' ')) return false;
        } else if (c >= 0xC3 && c <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string reading_key(const std::string& text) {
    const icu::UnicodeString spaced = spaced_once(text);
    icu::Collator& coll = collator();
    std::string key(static_cast<size_t>(spaced.length()) * 4 + 16, '\0');
    int32_t len = coll.getSortKey(spaced, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (len > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(len));
        len = coll.getSortKey(spaced, reinterpret_cast<uint8_t*>(key.data()), len);
    }
    key.resize(len > 0 ? static_cast<size_t>(len) - 1 : 0);  // without the closing zero
    return key;
}

int reading_compare(const std::string& a, const std::string& b) {
    UErrorCode err = U_ZERO_ERROR;
    const UCollationResult r = collates_as_is(a) && collates_as_is(b)
                                   ? collator().compareUTF8(a, b, err)
                                   : collator().compare(spaced_once(a), spaced_once(b), err);
    if (U_FAILURE(err)) return reading_key(a).compare(reading_key(b));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

bool reading_less(const std::string& a, const std::string& b) { return reading_compare(a, b) < 0; }

}  // namespace varokan
