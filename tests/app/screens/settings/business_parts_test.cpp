// The window-free parts of the business page: the receipt-head preview from the typed
// fields, and the shop logo fitted into 400 × 400 as a PNG that keeps its transparency,
// with pictures that declare too many pixels refused before they are decoded.
#include <gtest/gtest.h>

#include <gd.h>

#include <string>
#include <vector>

#include "app/screens/settings/business/receipt_head_preview.h"
#include "app/screens/settings/business/shop_logo_fit.h"
#include "tests/gd_pictures.h"
#include "ui/images.h"

namespace varokan::app {
namespace {

const std::string RULE(32, '-');
const std::string SALE = "Mal ............... 1 x 2.50";
const std::string BARCODE = "||| ||| qaytarma barkodu ||| |||";

std::string lines(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& p : parts) text += (text.empty() ? "" : "\n") + p;
    return text;
}

TEST(ReceiptHeadPreview, EmptyFieldsLeaveNoGapsButTheBlankSeparator) {
    EXPECT_EQ(receipt_head_preview(Record::object(), true),
              lines({"BİZNESİN ADI", RULE, SALE, RULE, " ", BARCODE}));
    // Blanks only count as empty; a lone "@" is no profile.
    const Record blank{{"business_name", "   "},   {"business_address", " \t"},
                       {"business_voen", "  "},    {"receipt_footer", ""},
                       {"social_instagram", " @ "}, {"social_tiktok", "   "}};
    EXPECT_EQ(receipt_head_preview(blank, true),
              lines({"BİZNESİN ADI", RULE, SALE, RULE, " ", BARCODE}));
}

TEST(ReceiptHeadPreview, TheTypedFieldsTrimmedAndTheProfilesWithTheirQrMarks) {
    const Record typed{{"business_name", "  Ulduz Market "},
                       {"business_address", "Bakı, Nizami küç. 5"},
                       {"business_phone", "+994 50 123 45 67"},
                       {"business_voen", " 1234567891 "},
                       {"receipt_footer", "Təşəkkür edirik!"},
                       {"social_instagram", "https://www.instagram.com/ulduz.market/?hl=az"},
                       {"social_tiktok", "@ulduz_tt"}};
    const std::vector<std::string> head = {"Ulduz Market", "Bakı, Nizami küç. 5",
                                           "+994 50 123 45 67", "VÖEN: 1234567891", RULE, SALE,
                                           RULE, "Təşəkkür edirik!", " ", "Bizi izləyin:"};
    std::vector<std::string> with_qr = head;
    with_qr.insert(with_qr.end(), {"Instagram: @ulduz.market  [QR]", "TikTok: @ulduz_tt  [QR]",
                                   " ", BARCODE});
    EXPECT_EQ(receipt_head_preview(typed, true), lines(with_qr));
    std::vector<std::string> without = head;
    without.insert(without.end(), {"Instagram: @ulduz.market", "TikTok: @ulduz_tt", " ", BARCODE});
    EXPECT_EQ(receipt_head_preview(typed, false), lines(without));
}

// A picture of width × height, transparent on its left half.
std::string half_clear_png(int width, int height) {
    gdImagePtr im = gdImageCreateTrueColor(width, height);
    gdImageAlphaBlending(im, 0);
    gdImageSaveAlpha(im, 1);
    gdImageFilledRectangle(im, 0, 0, width - 1, height - 1, gdTrueColorAlpha(200, 30, 30, 0));
    gdImageFilledRectangle(im, 0, 0, width / 2 - 1, height - 1, gdTrueColorAlpha(0, 0, 0, 127));
    std::string png = testing::png_bytes(im);
    gdImageDestroy(im);
    return png;
}

TEST(ShopLogoFit, LargePicturesShrinkIntoTheSquareSmallOnesKeepTheirSize) {
    struct Case {
        int width, height, want_w, want_h;
    };
    const std::vector<Case> cases = {
        {1000, 500, 400, 200}, {120, 120, 120, 120}, {500, 1000, 200, 400},
        {400, 400, 400, 400},  {4000, 3, 400, 1},    {401, 200, 400, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const FittedLogo logo = fit_shop_logo(half_clear_png(c.width, c.height));
        EXPECT_EQ(logo.width, c.want_w);
        EXPECT_EQ(logo.height, c.want_h);
        const ui::Pixels back = ui::decode_picture(logo.png);
        ASSERT_EQ(back.width, c.want_w);
        ASSERT_EQ(back.height, c.want_h);
        EXPECT_EQ(logo.png.substr(1, 3), "PNG");
    }
    // The transparency is kept: clear on the left, opaque red on the right.
    const ui::Pixels back = ui::decode_picture(fit_shop_logo(half_clear_png(1000, 500)).png);
    EXPECT_EQ(back.at(10, 100)[3], 0);
    EXPECT_EQ(back.at(390, 100)[3], 255);
    EXPECT_EQ(back.at(390, 100)[0], 200);
}

TEST(ShopLogoFit, AJpegBecomesAPngAtFullCompression) {
    gdImagePtr im = gdImageCreateTrueColor(800, 800);
    gdImageFilledRectangle(im, 0, 0, 799, 799, gdTrueColor(20, 120, 60));
    int size = 0;
    void* data = gdImageJpegPtr(im, &size, 90);
    const std::string jpeg = testing::gd_bytes(data, size);
    gdImageDestroy(im);
    const FittedLogo logo = fit_shop_logo(jpeg);
    EXPECT_EQ(logo.width, 400);
    // A flat picture compresses to a small file at level 9.
    EXPECT_LT(logo.png.size(), 4000u);
}

// A PNG signature and header chunk declaring width × height, with no picture data.
std::string declared_png(unsigned width, unsigned height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes + std::string(64, '\0');
}

TEST(ShopLogoFit, PicturesDeclaringTooManyPixelsOrNoPictureAreRefused) {
    struct Case {
        std::string what, bytes, message_part;
    };
    const std::vector<Case> cases = {
        {"50 000 × 50 000", declared_png(50000, 50000), "çox böyükdür: 50000 × 50000 piksel"},
        {"8000 × 8000", declared_png(8000, 8000), "çox böyükdür: 8000 × 8000 piksel"},
        {"one side too long", declared_png(30000, 2), "çox böyükdür"},
        {"text", "salam, bu şəkil deyil", "şəkil deyil"},
        {"empty", "", "şəkil deyil"},
        {"a header without its picture", declared_png(100, 100), "zədəlidir"},
    };
    for (const Case& c : cases) {
        try {
            fit_shop_logo(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const LogoFitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(fit_shop_logo_file("/yoxdur/loqo.png"), LogoFitError);
}

}  // namespace
}  // namespace varokan::app
