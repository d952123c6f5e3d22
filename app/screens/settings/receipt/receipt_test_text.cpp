/*
 * Joins six text lines with newlines, none after the last. Padding and cutting go by char_count,
 * not bytes, since letters such as Ə take more than one byte. cols must not be negative.
 */
#include "app/screens/settings/receipt/receipt_test_text.h"

#include "store/text_fold.h"

namespace varokan::app {

namespace {

// `text` centred in `cols` columns (the odd spare column after it), cut to `cols`.
std::string centred(const std::string& text, int cols) {
    const int n = static_cast<int>(char_count(text));
    if (n >= cols) return cut_chars(text, static_cast<size_t>(cols));
    // For the 9-character title in 32 columns, 11 spaces go before it and 12 after.
    const int before = (cols - n) / 2;
    return std::string(before, ' ') + text + std::string(cols - n - before, ' ');
}

std::string ruler(int cols) {
    const std::string ten = "1234567890";
    std::string out;
    for (int i = 0; i < cols / 10; ++i) out += ten;
    // For 48 columns, four tens and then "12345678".
    return out + ten.substr(0, static_cast<size_t>(cols % 10));
}

}  // namespace

std::string test_receipt_text(int cols) {
    const std::string rule(static_cast<size_t>(cols), '-');
    return centred("TEST ÇEKİ", cols) + "\n" + rule + "\nƏ ə Ğ ğ Ş ş Ç ç Ö ö Ü ü İ ı\n" + ruler(cols) + "\n" + rule +
           "\n" + centred("En: " + std::to_string(cols) + " simvol — sətir kağıza tam sığmalıdır", cols);
}

}  // namespace varokan::app
