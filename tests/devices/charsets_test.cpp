#include "devices/charsets.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/devices/bytes.h"

namespace varokan::devices {
namespace {

using testing::hex;
using testing::spaced_hex;

TEST(AsciiText, TransliteratesAzerbaijaniLettersAndDropsOtherCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Şəkər, çörək", "Seker, corek"},
        {"ƏəIıİiÖöÜüÇçŞşĞğ", "EeIiIiOoUuCcSsGg"},
        {"Çay · 1 kq", "Cay - 1 kq"},
        {"12,50 ₼", "12,50 "},  // the manat sign has no Latin form
        {"Привет abc", " abc"},   // other scripts are dropped
        {"tab\there\n", "tab\there\n"},
        {"bad \xff\xfe byte", "bad  byte"},  // bytes that are no UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(ascii_text(c.in), c.out) << c.in;
}

TEST(EncodeReceipt, AsciiWritesMissingLettersAsQuestionMarks) {
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"Şəkər, çörək, ğ ı ö ü — 12,50 ₼", "Seker, corek, g i o u - 12,50 AZN"},
        {"Ələddin", "Eleddin"},
        {"日本", "??"},
        {"\xc3", "?"},  // a cut-off sequence
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode_receipt(c.in, "ascii"), c.out) << c.in;
    // An unknown set is treated as ascii rather than sending UTF-8 bytes to the printer.
    EXPECT_EQ(encode_receipt("çay", "utf8"), "cay");
}

TEST(EncodeReceipt, AsciiWritesTypographicSignsInPlainCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Çek № 12", "Cek No 12"},
        {"Müştəri: —", "Musteri: -"},
        {"10–12, −5, a‑b, 1‒2", "10-12, -5, a-b, 1-2"},
        {"“Nar” „Üzüm” «Alma»", "\"Nar\" \"Uzum\" \"Alma\""},
        {"‘a’ ‚b′", "'a' 'b'"},
        {"Bir…", "Bir..."},
        {"• 2 × 3", "* 2 x 3"},
        {"12,50 ₼", "12,50 AZN"},
        {"1\u00a0000", "1 000"},
        {"№№", "NoNo"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode_receipt(c.in, "ascii"), c.out) << c.in;
    // A label keeps one character for each character it is laid out with.
    EXPECT_EQ(ascii_text("№ 5 — ₼"), " 5  ");
}

TEST(EncodeReceipt, Cp857HasTheTurkishLettersAndWritesSchwaAsE) {
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        // Code page 857: Ç 80, ü 81, ç 87, ı 8D, İ 98, ö 94, Ö 99, Ü 9A, Ş 9E, ş 9F, Ğ A6, ğ A7.
        {"ÇüçıİöÖÜŞşĞğ", hex("80 81 87 8D 98 94 99 9A 9E 9F A6 A7")},
        {"Əə", "Ee"},
        {"Şəkər", hex("9E 65 6B 65 72")},
        {"₼ — x", "? ? x"},  // neither the manat sign nor the dash is in 857
        {"\xff", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spaced_hex(encode_receipt(c.in, "cp857")), spaced_hex(c.out)) << c.in;
}

TEST(EncodeCodePage, Cp437AndAnUnknownPage) {
    EXPECT_EQ(spaced_hex(encode_code_page("ç ə", "CP437")), spaced_hex(hex("87") + " ?"));
    EXPECT_THROW(encode_code_page("a", "NO-SUCH-PAGE"), std::invalid_argument);
}

TEST(Charsets, TitlesInOrder) {
    ASSERT_EQ(CHARSETS.size(), 2u);
    EXPECT_EQ(CHARSETS[0].first, "ascii");
    EXPECT_EQ(CHARSETS[0].second, "Latın hərfləri (ə→e, ş→s ...) — bütün printerlərdə");
    EXPECT_EQ(CHARSETS[1].first, "cp857");
    EXPECT_EQ(CHARSETS[1].second, "Türk kod cədvəli (ç ş ğ ı ö ü; ə→e)");
}

}  // namespace
}  // namespace varokan::devices
