// The rights wording: one ICU pattern over the text, whose word boundaries know every
// alphabet, and a table of the seven forms it admits.
#include "restaurant/screens/roles/rs_wording.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <exception>
#include <memory>
#include <utility>

#include "store/record.h"
#include "store/text_fold.h"
#include "ui/widget.h"

namespace varokan::restaurant {

namespace {

// The endings are tried longest first, and the match must end at a word boundary.
constexpr const char* PATTERN = "\\b[Rr]ol(?:ları|lar|un|da|a|u)?\\b";

const std::array<std::pair<const char*, const char*>, 7> WORDS = {{
    {"rolları", "hüquqları"},
    {"rollar", "hüquqlar"},
    {"rolun", "hüququn"},
    {"rolda", "hüquqda"},
    {"rola", "hüquqa"},
    {"rolu", "hüququ"},
    {"rol", "hüquq"},
}};

// The replacement of one match; the pattern admits only table words, but a word it does
// not list would stay as it is.
icu::UnicodeString replacement(const icu::UnicodeString& found) {
    std::string lower;
    icu::UnicodeString(found).toLower(icu::Locale::getRoot()).toUTF8String(lower);
    for (const auto& [word, right] : WORDS)
        if (lower == word) {
            icu::UnicodeString out = icu::UnicodeString::fromUTF8(right);
            if (u_isupper(found.char32At(0))) out.replace(0, 1, icu::UnicodeString("H"));
            return out;
        }
    return found;
}

const icu::RegexPattern& pattern() {
    static const std::unique_ptr<icu::RegexPattern> compiled = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parse{};
        std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(PATTERN), 0, parse, status));
        if (U_FAILURE(status)) throw std::runtime_error("rights wording pattern");
        return p;
    }();
    return *compiled;
}

}  // namespace

std::string _rs_huquq(const std::string& text) {
    if (text.empty()) return text;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern().matcher(in, status));
    if (U_FAILURE(status)) return text;
    icu::UnicodeString out;
    int32_t from = 0;
    while (m->find(status) && U_SUCCESS(status)) {
        const int32_t start = m->start(status);
        const int32_t end = m->end(status);
        out.append(in, from, start - from);
        out.append(replacement(in.tempSubStringBetween(start, end)));
        from = end;
    }
    if (U_FAILURE(status)) return text;
    out.append(in, from, in.length() - from);
    std::string result;
    out.toUTF8String(result);
    return result;
}

std::string _rs_wtext(const ui::Widget& w) {
    try {
        const Record text = w.cget("text");
        return text.is_string() ? text.get<std::string>() : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

void _rs_relabel(ui::Widget& root) {
    for (const auto& child : root.children()) {
        try {
            const Record text = child->cget("text");
            if (text.is_string()) {
                const std::string caption = text.get<std::string>();
                if (pylower(caption).find("rol") != std::string::npos)
                    child->configure(Record{{"text", _rs_huquq(caption)}});
            }
        } catch (const std::exception&) {
            // A widget kind without a caption; its children are still walked.
        }
        _rs_relabel(*child);
    }
}

}  // namespace varokan::restaurant
