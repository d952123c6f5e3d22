/*
 * Shortens a sale id to its shown number and reads such a number back, both in capitals so that
 * the two can be compared directly.
 */
#include "store/sale_number.h"

#include "store/note_text.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

const char* const NUMBER_SIGN = "№";
const char* const BLANKS = " \t\r\n";

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(BLANKS);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(BLANKS) - first + 1);
}

}  // namespace

std::string sale_number(const std::string& sale_id) { return upper_ascii(cut_chars(sale_id, SALE_NUMBER_CHARS)); }

std::optional<std::string> typed_sale_number(const std::string& text) {
    std::string s = trimmed(text);
    const std::string sign = NUMBER_SIGN;
    // Trimming again after the sign drops the blank in "№ cb18b9f4", which ends as "CB18B9F4".
    if (s.rfind(sign, 0) == 0) s = trimmed(s.substr(sign.size()));
    // A sign with nothing after it leaves empty text and fails the length test.
    if (s.size() != SALE_NUMBER_CHARS || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    return upper_ascii(s);
}

}  // namespace varokan
