// The texts of the receipt window's rows, the logo's size and grey levels, and the rules of
// the receipt by WhatsApp (the number, the message and its link), without a window.
#include "app/screens/receipt/receipt_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/receipt/receipt_logo_image.h"
#include "app/screens/receipt/whatsapp.h"

namespace varokan::app {
namespace {

using namespace receipt_rows;

// Each text has a built-in default for a shop that has not filled in its settings, except the
// details, which stay empty.
TEST(ReceiptRows, ShopHeadAndFooter) {
    EXPECT_EQ(shop_name(Record::object()), "Varokan");
    EXPECT_EQ(shop_name(Record{{"business_name", "Bərəkət"}}), "Bərəkət");
    struct Case {
        Record shop;
        std::string details;
    };
    // The parts come in the order address, phone, VÖEN, three spaces between them. A part that is
    // not set takes its separator with it, and only the VÖEN carries a label.
    const std::vector<Case> cases = {
        {Record::object(), ""},
        {Record{{"business_voen", "123"}}, "VÖEN: 123"},
        {Record{{"business_address", "Bakı, Nizami 5"}, {"business_phone", "012 555 11 22"}},
         "Bakı, Nizami 5   012 555 11 22"},
        {Record{{"business_address", "Gəncə"}, {"business_phone", ""}, {"business_voen", "1700"}},
         "Gəncə   VÖEN: 1700"},
    };
    for (const Case& c : cases) EXPECT_EQ(shop_details(c.shop), c.details) << c.shop.dump();
    EXPECT_EQ(footer(Record::object()), "Təşəkkür edirik!");
    EXPECT_EQ(footer(Record{{"receipt_footer", "Yenə gəlin!"}}), "Yenə gəlin!");
}

// The receipt number is the first eight characters of the sale's id in capitals: 3fa9c2e07b1d
// becomes 3FA9C2E0. The time is cut to minutes.
TEST(ReceiptRows, DateNumberAndCashier) {
    const Record sale{
        {"id", "3fa9c2e07b1d"}, {"created_at", "2026-03-05T09:07:44"}, {"cashier", "Aysel"}};
    EXPECT_EQ(date_and_number(sale), "05.03.2026 09:07   •   № 3FA9C2E0");
    EXPECT_EQ(cashier_line(sale), "Kassir: Aysel");
    // A copy, so that the same sale is seen with and without a seller; the second part of the line
    // appears only with one.
    Record with_seller = sale;
    with_seller["seller"] = "Murad";
    EXPECT_EQ(cashier_line(with_seller), "Kassir: Aysel   •   Satıcı: Murad");
    // A time that is no ISO timestamp is shown as it stands.
    EXPECT_EQ(shown_date("dünən"), "dünən");
}

TEST(ReceiptRows, ItemsAndDeductions) {
    struct Case {
        Record quantity;
        std::string text;
    };
    // A whole quantity is shown without decimals, a weighed one keeps its digits up to the gram.
    const std::vector<Case> cases = {
        {2, "Çörək × 2"}, {1.5, "Çörək × 1.5"}, {1.591, "Çörək × 1.591"}};
    for (const Case& c : cases)
        EXPECT_EQ(item_text(Record{{"name", "Çörək"}, {"quantity", c.quantity}}), c.text);
    EXPECT_DOUBLE_EQ(line_amount(Record{{"price", 2.35}, {"quantity", 3}}), 7.05);
    // 0.333 × 1.5 is 0.4995, so the amount of a line is rounded to two decimals before it is
    // shown.
    EXPECT_DOUBLE_EQ(line_amount(Record{{"price", 0.333}, {"quantity", 1.5}}), 0.5);
    // A return gives its discount back: one minus sign, never two.
    EXPECT_EQ(minus_money(1.5), "−1.50 ₼");
    // The two signs are different characters: a positive amount gets the typographic minus put
    // before it, a negative one keeps the plain hyphen of its own number. A text comparison has to
    // tell them apart.
    EXPECT_EQ(minus_money(-0.2), "-0.20 ₼");
    EXPECT_EQ(minus_money(1234.5), "−1,234.50 ₼");
}

// A zero and a missing field mean the same here, and one of the two amounts is enough to show the
// block.
TEST(ReceiptRows, TotalsBlockShowsOnlyForADiscountOrBonus) {
    EXPECT_FALSE(has_totals_block(Record{{"discount", 0}, {"bonus_used", 0}}));
    EXPECT_FALSE(has_totals_block(Record::object()));
    EXPECT_TRUE(has_totals_block(Record{{"discount", 0.5}}));
    EXPECT_TRUE(has_totals_block(Record{{"bonus_used", 2}}));
}

// The balance comes from the customer's record, not from the sale, so it is left out when no
// record is given. The bonus part likewise needs an earned bonus in the sale.
TEST(ReceiptRows, CustomerAndRefundLines) {
    const Record sale{{"customer_id", "c1"}, {"customer_name", "Leyla"}, {"bonus_earned", 0.12}};
    EXPECT_EQ(customer_line(sale, Record{{"bonus", 5}}),
              "👤 Leyla   •   bonus +0.12 ₼   •   balans 5.00 ₼");
    EXPECT_EQ(customer_line(sale, nullptr), "👤 Leyla   •   bonus +0.12 ₼");
    EXPECT_EQ(customer_line(Record{{"customer_id", "c1"}, {"customer_name", ""}}, nullptr), "👤 —");

    // The reason gets a third line only once it is set; until then the text ends with the name and
    // no line break.
    Record refunded{{"refunded_at", "2026-03-06T18:30:00"}, {"refunded_by", "Admin"}};
    EXPECT_EQ(refund_lines(refunded), "Qaytarıldı: 06.03.2026 18:30\nKim: Admin");
    refunded["refund_reason"] = "Xarab";
    EXPECT_EQ(refund_lines(refunded), "Qaytarıldı: 06.03.2026 18:30\nKim: Admin\nSəbəb: Xarab");
}

// The height follows the width in proportion: 110 × 220 / 440 = 55. A very flat logo, 1 × 220 /
// 4000 = 0.055, would round to nothing and is raised to 1, while a picture without width gives 0
// instead of a division by zero.
TEST(ReceiptLogoImage, HeightRoundsHalvesToEvenAndIsNeverZero) {
    EXPECT_EQ(logo_height(440, 110, 220), 55);
    EXPECT_EQ(logo_height(440, 3, 220), 2);  // 1.5
    EXPECT_EQ(logo_height(440, 5, 220), 2);  // 2.5
    EXPECT_EQ(logo_height(4000, 1, 220), 1);
    EXPECT_EQ(logo_height(0, 10, 220), 0);
}

// The grey is weighted by colour: pure red gives 76, where a plain average would give 85.
// Transparency is laid on white first, and the result is opaque.
TEST(ReceiptLogoImage, GreyOnWhiteAndInvertedWhenDark) {
    ui::Pixels picture(2, 1);
    unsigned char* red = picture.at(0, 0);
    red[0] = 255, red[1] = 0, red[2] = 0, red[3] = 255;
    unsigned char* clear = picture.at(1, 0);
    clear[0] = clear[1] = clear[2] = 0, clear[3] = 0;  // transparent black counts as white
    const ui::Pixels light = logo_grey(picture, false);
    EXPECT_EQ(light.at(0, 0)[0], 76);
    EXPECT_EQ(light.at(1, 0)[0], 255);
    EXPECT_EQ(light.at(1, 0)[3], 255);
    // Inversion comes after the white background is applied, so a transparent pixel turns black in
    // the dark theme and red becomes 179.
    const ui::Pixels dark = logo_grey(picture, true);
    EXPECT_EQ(dark.at(0, 0)[0], 255 - 76);
    EXPECT_EQ(dark.at(1, 0)[0], 0);
    // Bytes that cannot be decoded give an empty image rather than an error.
    EXPECT_TRUE(receipt_logo_image("not a picture", 220, false).empty());
    EXPECT_TRUE(receipt_logo_image("", 220, false).empty());
}

// Spaces, brackets, dashes and the plus sign are dropped first. Then a leading 00 goes, a local
// number loses its single 0 and gets 994, and nine bare digits get 994 as well. A number that fits
// no form gives an empty text.
TEST(WhatsAppNumber, LocalAndInternationalFormsGiveTheSameDigits) {
    struct Case {
        Record raw;
        std::string number;
    };
    // The last case is a JSON number, not a text: a phone stored that way must still be read.
    const std::vector<Case> cases = {
        {"050 123 45 67", "994501234567"},
        {"+994 50 123 45 67", "994501234567"},
        {"00994501234567", "994501234567"},
        {"501234567", "994501234567"},
        {"(050) 123-45-67", "994501234567"},
        {"1234567890", ""},  // ten digits not starting with 0
        {"+7 912 345 67 89", "79123456789"},
        {"0049 1512 3456789", "4915123456789"},
        {"12345", ""},
        {"", ""},
        {nullptr, ""},
        {"1234567890123456", ""},  // sixteen digits
        {501234567, "994501234567"},
    };
    // The dump keeps the quotes of a text, so a failure shows which of the two 501234567 cases it
    // was.
    for (const Case& c : cases) EXPECT_EQ(_wa_number(c.raw), c.number) << c.raw.dump();
}

// The fences make WhatsApp show the receipt in a fixed-width font, which keeps its columns in
// line.
TEST(WhatsAppMessage, TheReceiptBetweenFencesAndTheLinkEncoded) {
    const std::string message = whatsapp_message("Bərəkət\nCəmi: 2.35 AZN");
    EXPECT_EQ(message, "```\nBərəkət\nCəmi: 2.35 AZN\n```");
    // Encoding works on UTF-8 bytes, so ə becomes the two codes %C9%99; a space becomes %20 and
    // not a plus, and ~ stays as it is.
    EXPECT_EQ(url_query_encode("a b&c=d/ə~"), "a%20b%26c%3Dd%2F%C9%99~");
    // The link encodes the text itself, so it must be handed the plain message; encoding it
    // beforehand would do it twice.
    EXPECT_EQ(wa_link("994501234567", "a b", ""),
              "https://web.whatsapp.com/send?phone=994501234567&text=a%20b");
    EXPECT_EQ(wa_link("994501234567", "x", "web"),
              "https://web.whatsapp.com/send?phone=994501234567&text=x");
    // Only the desktop mode changes the start of the link; the phone and text parameters stay the
    // same.
    EXPECT_EQ(wa_link("994501234567", "x", "desktop"),
              "whatsapp://send?phone=994501234567&text=x");
}

}  // namespace
}  // namespace varokan::app
