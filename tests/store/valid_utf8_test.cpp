// Text from another computer made well-formed: every ill-formed or cut sequence one U+FFFD.
#include <gtest/gtest.h>

#include "store/text_fold.h"

namespace varokan {
namespace {

TEST(ValidUtf8, IllFormedSequencesBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"mətn ₼ 😀", "mətn ₼ 😀"},
        {"a\xff" "b", "a" + r + "b"},
        {"xəta \xC9", "xəta " + r},                 // cut in the middle of a two-byte letter
        {"\xE2\x82", r},                             // a cut three-byte sequence
        {"\xC0\xAF", r + r},                         // an overlong form
        {"\xED\xA0\x80", r + r + r},                 // a surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(valid_utf8(in), out) << in;
}

}  // namespace
}  // namespace varokan
