// The plain-text receipt, byte for byte: the shop and sale headers, the item forms of the
// narrow and the detailed templates, totals, payment and customer lines, the refund and
// return marks, notes, the footer and the social lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/receipts/receipt_fields.h"
#include "app/receipts/receipt_layout.h"
#include "devices/charsets.h"
#include "store/errors.h"
#include "tests/app/receipt_layout_cases.h"

namespace varokan::app {
namespace {

using kit_testing::cash_sale;
using kit_testing::customer_7;
using kit_testing::from_bars;
using kit_testing::sources_with;

// Passes on the reference from receipt_template_of, so the tests lay out with the application's
// own template rather than a copy of it.
const ReceiptTemplate& tpl(const char* key) { return receipt_template_of(key); }

// Splits with the application's own splitter, so a test sees the lines as the layout code itself
// would cut them.
Texts lines_of(const std::string& text) { return receipt::split_lines(text); }

// A label and a value that end at column `w`, as a person counts them out.
std::string row(const std::string& label, const std::string& value, size_t w = 40) {
    // The widths are unsigned and counted in characters: "Qalıq:" (6) and "5.00" (4) leave 30
    // spaces at 40 columns. A label and value together wider than `w` would wrap the count round
    // to a huge number and make std::string throw, so give a `w` that holds both.
    return label + std::string(w - receipt::width(label) - receipt::width(value), ' ') + value;
}

// Compares whole lines, padding included, so a line that is cut, shifted or one space short does
// not count as found.
bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

TEST(ReceiptText, CashSaleOnTheStandardTemplate) {
    // The bars show where each line begins and ends, which keeps trailing spaces visible: centred
    // lines are padded on both sides, left-aligned ones are not. The sums hang together: 2.0 x
    // 0.60 = 1.20, plus 1.85 gives 3.05, less 0.20 gives 2.85, and 5.00 given leaves 2.15.
    const std::string expected = from_bars(R"(|               MARKET 24                |
|            Mərkəzi küçə 10             |
|             012 555 00 00              |
|            VÖEN: 1234567890            |
|----------------------------------------|
|Tarix : 05.03.2025 14:07|
|Çek № : 3F9A0C1B2D4E|
|Kassir: Kassa 1|
|----------------------------------------|
|Çörək x2.0                          1.20|
|Süd 1 l x1.0                        1.85|
|   endirim                         -0.20|
|----------------------------------------|
|Ara cəm:                            3.05|
|Cəmi endirim:                      -0.20|
|Ödəniş: Nəğd|
|CƏMİ:                           2.85 AZN|
|Verilən:                            5.00|
|Qalıq:                              2.15|
|----------------------------------------|
|Müştəri: Alıcı 7|
|Bonus:                             +0.03|
|Bonus balansı:                      1.53|
|----------------------------------------|
|            Təşəkkür edirik!            |
)");
    EXPECT_EQ(receipt_text(cash_sale(), tpl("standart"), sources_with(customer_7())), expected);
    // A key not in the table lays the receipt out as the standard one.
    EXPECT_EQ(receipt_text(cash_sale(), tpl("90mm"), sources_with(customer_7())), expected);
}

TEST(ReceiptText, ShopNameHeadingIsInAzerbaijaniCapitals) {
    // The dotted i must become İ and the dotless ı must become I; an ordinary upper-casing would
    // turn both into I. The third name mixes small and capital forms of both letters, and an empty
    // name falls back to the heading VAROKAN.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"şirinlik", "ŞİRİNLİK"},
        {"ığdır çay evi", "IĞDIR ÇAY EVİ"},
        {"Ilıq İsti", "ILIQ İSTİ"},
        {"", "VAROKAN"},
    };
    for (const auto& [name, want] : cases) {
        ReceiptSources src = sources_with(customer_7());
        src.settings["business_name"] = name;
        // The heading is the first line. The expected text goes through receipt::centred as well,
        // so this comparison is about the capitals, while the cash sale test above pins the
        // padding itself.
        EXPECT_EQ(lines_of(receipt_text(cash_sale(), tpl("standart"), src))[0], receipt::centred(want, 40))
            << name;
    }
}

TEST(ReceiptText, DetailedItemsOnThe80mmTemplate) {
    // In the detailed form the name has its own line, a barcode follows in brackets where the item
    // has one, and the quantity and price share a line with the amount, which ends at column 48.
    // The rule above and the subtotal below belong to the fragment, so an extra line among the
    // items would break the match.
    const std::string items = from_bars(R"(|------------------------------------------------|
|Çörək|
|  2.0 x 0.60                                1.20|
|Süd 1 l|
|  [4760000000016]|
|  1.0 x 1.85                                1.85|
|   endirim                                 -0.20|
|------------------------------------------------|
|Ara cəm:                                    3.05|
)");
    const std::string text = receipt_text(cash_sale(), tpl("80mm"), sources_with(customer_7()));
    EXPECT_NE(text.find(items), std::string::npos) << text;
}

TEST(ReceiptText, CompactTemplateAndLongNames) {
    Record sale = cash_sale();
    // On 32 columns the amount "14814.00" takes 8 and the space before it 1, which leaves 23 for
    // the name: exactly "Şokoladlı peçenye Ülker".
    sale["items"][0]["name"] = "Şokoladlı peçenye Ülker 250 qram paket";
    sale["items"][0]["quantity"] = 12.0;
    // 12.0 x 1234.5 = 14814.00 is worked out from the item. The sale's own total stays at 2.85,
    // and the total line below still prints that, so the layout does not add the items up again.
    sale["items"][0]["price"] = 1234.5;
    ReceiptSources src = sources_with(customer_7());
    src.settings["business_name"] = "Çox uzun adlı iri ticarət mərkəzi MMC";
    src.settings["business_address"] = "Bakı şəhəri, Nərimanov rayonu, Təbriz küçəsi 44";
    const std::string text = receipt_text(sale, tpl("58mm"), src);
    // The heading has 37 characters, five more than the 32 columns of this template.
    const Texts lines = lines_of(text);
    // The shop name is never cut; the address is cut to the width and then centred.
    EXPECT_EQ(lines[0], "ÇOX UZUN ADLI İRİ TİCARƏT MƏRKƏZİ MMC");
    // The cut leaves exactly 32 characters, ending in the middle of a word, so centring has no
    // space left to add.
    EXPECT_EQ(lines[1], "Bakı şəhəri, Nərimanov rayonu, T");
    // The name is cut so that the amount keeps one space before it; the quantity is lost.
    EXPECT_TRUE(has_line(text, "Şokoladlı peçenye Ülker 14814.00")) << text;
    // 5 characters of label, 19 spaces and 8 of amount make up the 32 columns.
    EXPECT_TRUE(has_line(text, "CƏMİ:" + std::string(19, ' ') + "2.85 AZN")) << text;
    EXPECT_TRUE(has_line(text, std::string(32, '-')));
    // On 80 mm the name stands whole up to the width, the quantity on its own line.
    const std::string wide = receipt_text(sale, tpl("80mm"), src);
    EXPECT_TRUE(has_line(wide, "Şokoladlı peçenye Ülker 250 qram paket"));
    // 16 characters on the left and 8 on the right leave 24 spaces of the 48.
    EXPECT_TRUE(has_line(wide, row("  12.0 x 1234.50", "14814.00", 48))) << wide;
}

TEST(ReceiptText, TotalsAndPaymentLinesByKindOfSale) {
    // Each case lays its changes over the same cash sale and names lines that must and must not
    // appear in the receipt.
    struct Case {
        const char* what;
        Record changes;
        Texts present, absent;
    };
    // The changes are not balanced against each other: a discount of 0.5 still prints beside the
    // total of 2.85, because the stored figures are printed as they are. A subtotal appears once
    // there is a discount or bonus used, and a credit sale shows the customer's debt even at 0.00.
    const std::vector<Case> cases = {
        {"no discount, no bonus: no subtotal",
         {{"discount", 0.0}},
         {"Ödəniş: Nəğd"},
         {row("Ara cəm:", "3.05")}},
        {"cart and total discount",
         {{"cart_discount", 0.3}, {"discount", 0.5}},
         {row("Ara cəm:", "3.05"), row("Səbət endirimi:", "-0.30"),
          row("Cəmi endirim:", "-0.50")},
         {}},
        {"bonus only",
         {{"discount", 0.0}, {"bonus_used", 1.0}},
         {row("Ara cəm:", "3.05"), row("Bonusla ödənildi:", "-1.00")},
         {row("Cəmi endirim:", "-0.00")}},
        {"card to card: no method line",
         {{"payment_method", "Kartdan karta"}},
         {row("CƏMİ:", "2.85 AZN")},
         {"Ödəniş: KA"}},
        {"card",
         {{"payment_method", "Kart"}, {"cash_part", 0.0}, {"card_part", 2.85}},
         {"Ödəniş: Kart"},
         {}},
        {"mixed",
         {{"payment_method", "Qarışıq"}, {"cash_part", 1.0}, {"card_part", 1.85}},
         {"Ödəniş: Qarışıq", row("  Nağd:", "1.00"),
          row("  Kart:", "1.85")},
         {}},
        {"credit",
         {{"payment_method", "Nisyə"}, {"cash_part", 1.0}, {"credit_part", 1.85}},
         {row("  Ödənildi (nağd):", "1.00"), row("  Nisyə (borca):", "1.85"),
          row("Ümumi borc:", "0.00")},
         {}},
        {"gift card with cash",
         {{"gift_part", 2.0}, {"cash_part", 0.85}},
         {row("  Hədiyyə kartı:", "2.00"), row("  Ödənildi (nağd):", "0.85")},
         {}},
        {"a reprint has no cash given",
         {{"given", nullptr}, {"change", nullptr}},
         {},
         {row("Verilən:", "5.00")}},
        {"large total",
         {{"total", 1234567.5}},
         // The amount has more than its 12 columns: the line grows past the width.
         {"CƏMİ:" + std::string(23, ' ') + "1234567.50 AZN"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record sale = cash_sale();
        // Replaces a field or adds one the cash sale lacks. A nullptr leaves the key in place with
        // a null value, which is how the reprint case says that no cash given is known.
        for (const auto& [k, v] : c.changes.items()) sale[k] = v;
        const std::string text = receipt_text(sale, tpl("standart"), sources_with(customer_7()));
        for (const std::string& line : c.present) EXPECT_TRUE(has_line(text, line)) << line << "\n" << text;
        // An absent line is matched whole as well, so it has to be spelled with the exact amount
        // and padding it would have if printed.
        for (const std::string& line : c.absent) EXPECT_FALSE(has_line(text, line)) << line;
    }
}

TEST(ReceiptText, ReturnSlipPrintsNegativeAmountsWithOneSign) {
    Record slip = cash_sale();
    // The slip stores its quantities, discounts and totals as negative numbers while the prices
    // stay positive, so the item amount becomes -1.0 x 1.85 = -1.85.
    slip["items"][1]["quantity"] = -1.0;
    slip["items"][1]["discount"] = -0.2;
    slip["items"][0]["quantity"] = -2.0;
    slip["subtotal"] = -3.05;
    // A sale prints its positive discount of 0.20 as -0.20. The slip's discount is negative
    // already and must give the same text, not a second minus sign.
    slip["discount"] = -0.2;
    slip["total"] = -2.85;
    slip["given"] = nullptr;
    const std::string text = receipt_text(slip, tpl("standart"), sources_with(customer_7()));
    const Texts lines = lines_of(text);
    // The return mark comes directly below the shop name and pushes the address down to the third
    // line.
    EXPECT_EQ(lines[1], "            *** QAYTARMA ***            ");
    EXPECT_EQ(lines[2], "            Mərkəzi küçə 10             ");
    for (const std::string& line : {row("Süd 1 l x-1.0", "-1.85"),
                             row("   endirim", "-0.20"),
                             row("Cəmi endirim:", "-0.20"),
                             row("CƏMİ:", "-2.85 AZN")})
        EXPECT_TRUE(has_line(text, line)) << line << "\n" << text;
    // Putting a minus before an amount that already carries one would show as "--0.20".
    EXPECT_EQ(text.find("--0"), std::string::npos) << text;
    // A total of exactly zero is no return.
    slip["total"] = 0.0;
    // The items are still negative here, so it is the sign of the total that decides on the mark.
    EXPECT_NE(lines_of(receipt_text(slip, tpl("standart"), sources_with(customer_7())))[1],
              lines[1]);
}

TEST(ReceiptText, RefundBlockAfterTheCustomer) {
    Record sale = cash_sale();
    // The status brings in the refund block; the three fields after it fill its date, person and
    // reason lines.
    sale["status"] = "refunded";
    sale["refunded_at"] = "2025-03-06T09:05:00";
    sale["refunded_by"] = "Admin";
    // With its label this reason is 59 characters long. It is expected whole on one line, neither
    // cut nor wrapped at 40.
    sale["refund_reason"] = "Müştəri fikrini dəyişdi, məhsul qablaşdırmasında idi";
    const std::string text = receipt_text(sale, tpl("standart"), sources_with(customer_7()));
    // Starting from the last customer line fixes the place of the block, and the closing rule
    // shows that nothing else comes after the reason.
    const std::string block = from_bars(R"(|Bonus balansı:                      1.53|
|----------------------------------------|
|           *** QAYTARILIB ***           |
|Tarix: 06.03.2025 09:05|
|Kim  : Admin|
|Səbəb: Müştəri fikrini dəyişdi, məhsul qablaşdırmasında idi|
|----------------------------------------|
)");
    EXPECT_NE(text.find(block), std::string::npos) << text;
    // A refunded sale must say when it was refunded; the layout refuses it rather than print the
    // block without a date.
    sale.erase("refunded_at");
    EXPECT_THROW(receipt_text(sale, tpl("standart"), sources_with(customer_7())), ValidationError);
}

TEST(ReceiptText, CustomerBlockByWhatTheStoreKnows) {
    // A null `customer` stands for one the store does not know, and an empty `code` for a customer
    // without a bonus code. `block` is written between bars like the longer texts.
    struct Case {
        const char* what;
        Record customer;
        std::string code;
        Record sale_changes;
        std::string block;  // from the rule above "Müştəri:" to the footer's rule
    };
    // The name comes from the sale, so it prints even for an unknown customer, and an empty one
    // becomes a dash. Zero bonus earned drops its line, but a balance of 0.00 is printed for a
    // known customer. The code and the bonus page come and go together.
    const std::vector<Case> cases = {
        {"unknown customer: name and bonus earned only", nullptr, "", Record::object(),
         "|Müştəri: Alıcı 7|\n|Bonus:                             +0.03|\n"},
        {"bonus code and the bonus page", customer_7(), "0421", Record::object(),
         "|Müştəri: Alıcı 7|\n|Bonus:                             +0.03|\n"
         "|Bonus balansı:                      1.53|\n|Bonus kodu:                         0421|\n"
         "|Bonusunuz: bonus.example.az/bonus|\n"},
        {"a debt of one qəpik shows", customer_7(1.53, 0.01), "", Record{{"bonus_earned", 0.0}},
         "|Müştəri: Alıcı 7|\n|Bonus balansı:                      1.53|\n"
         "|Ümumi borc:                         0.01|\n"},
        {"no name on the sale", customer_7(0.0), "", Record{{"customer_name", ""}, {"bonus_earned", 0.0}},
         "|Müştəri: —|\n|Bonus balansı:                      0.00|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record sale = cash_sale();
        for (const auto& [k, v] : c.sale_changes.items()) sale[k] = v;
        const std::string text =
            receipt_text(sale, tpl("standart"), sources_with(c.customer, c.code));
        // The rules on both sides make the match exact: one line too many or too few in the block
        // and the text is not found. from_bars leaves off the last line end, so it is added back
        // before the lower rule.
        const std::string want = "\n" + std::string(40, '-') + "\n" + from_bars(c.block) + "\n" +
                                 std::string(40, '-') + "\n";
        EXPECT_NE(text.find(want), std::string::npos) << text;
    }
    // Without a customer on the sale there is no block and the store is not asked.
    Record alone = cash_sale();
    // An empty customer id marks a sale without a customer, even though the sale still carries the
    // name.
    alone["customer_id"] = "";
    ReceiptSources src = sources_with(customer_7());
    // The return type is written out because the body only throws; without it the lambda would
    // return void and not fit the callback.
    src.customer = [](const Record&) -> Record { throw std::logic_error("asked"); };
    EXPECT_EQ(receipt_text(alone, tpl("standart"), src).find("Müştəri"), std::string::npos);
}

TEST(ReceiptText, NotesFooterAndSocialLinesCloseTheReceipt) {
    ReceiptSources src = sources_with(customer_7());
    // The footer is cut at 32 characters, in the middle of "edirik", whereas the sale note below
    // is wrapped between words.
    src.settings["receipt_footer"] = "Bizi seçdiyiniz üçün təşəkkür edirik, yenə gəlin!";
    src.settings["social_instagram"] = "@market24";
    // Notes are asked for item by item; this one answers for the milk and gives the other item an
    // empty list.
    src.item_notes = [](const Record&, const Record& it) {
        return text_of(it["name"]) == "Süd 1 l" ? Texts{"IMEI 356938035643809"} : Texts{};
    };
    // One note with two paragraphs: the double line end has to survive the wrapping as an empty
    // line.
    src.sale_notes = [](const Record&) {
        return Texts{"Zəmanət: bir il ərzində pulsuz təmir-xidmət\n\nMəhsul qaytarılarkən çek təqdim olunmalıdır."};
    };
    const std::string text = receipt_text(cash_sale(), tpl("58mm"), src);
    // The two gaps differ: the one between the paragraphs is an empty line, the one before the
    // social heading is 32 spaces.
    const std::string tail = from_bars(R"(|--------------------------------|
|Zəmanət: bir il ərzində pulsuz|
|təmir-xidmət|
||
|Məhsul qaytarılarkən çek təqdim|
|olunmalıdır.|
|--------------------------------|
|Bizi seçdiyiniz üçün təşəkkür ed|
|                                |
|         Bizi izləyin:          |
|      Instagram: @market24      |
)");
    // Has to stop the test here, since a shorter text would wrap the subtraction below round and
    // make substr throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // An item note is indented by three spaces.
    EXPECT_TRUE(has_line(text, "   IMEI 356938035643809"));
    EXPECT_NE(text.back(), '\n');
}

TEST(ReceiptText, MissingFactsAreRefused) {
    // One field is removed at a time from an otherwise complete sale, so each is shown to be
    // required by itself.
    for (const char* key : {"id", "created_at", "items", "total", "payment_method"}) {
        Record sale = cash_sale();
        sale.erase(key);
        EXPECT_THROW(receipt_text(sale, tpl("standart"), sources_with(customer_7())), ValidationError)
            << key;
    }
    // Card to card prints no method line, yet it is a valid method and must not be taken for a
    // missing one.
    Record card_to_card = cash_sale();
    card_to_card["payment_method"] = "Kartdan karta";
    EXPECT_NO_THROW(receipt_text(card_to_card, tpl("standart"), sources_with(nullptr)));
    // The same holds inside an item, and one incomplete item is enough to refuse the whole
    // receipt.
    for (const char* key : {"name", "quantity", "price"}) {
        Record sale = cash_sale();
        sale["items"][0].erase(key);
        EXPECT_THROW(receipt_text(sale, tpl("standart"), sources_with(nullptr)), ValidationError) << key;
    }
    Record bad_date = cash_sale();
    // A date in another form is refused, not printed as it stands.
    bad_date["created_at"] = "05/03/2025";
    EXPECT_THROW(receipt_text(bad_date, tpl("standart"), sources_with(nullptr)), ValidationError);
}

// The receipt printer prints one character for each character of a line in either of its
// character sets, so a line that fits in characters fits on the paper; only the number sign
// takes two on a printer of plain Latin letters ("No").
TEST(ReceiptText, LinesAreAsWideOnThePrinterAsInCharacters) {
    // The bonus code and a social account add their lines, so more kinds of text pass through the
    // encoders.
    ReceiptSources src = sources_with(customer_7(), "0421");
    src.settings["social_tiktok"] = "tiktok.com/@Market24";
    const auto number_signs = [](const std::string& line) {
        size_t n = 0;
        // Positions are bytes. Moving on by one byte is enough, because a UTF-8 match cannot begin
        // inside another character.
        for (size_t at = line.find("№"); at != std::string::npos; at = line.find("№", at + 1)) ++n;
        return n;
    };
    for (const char* key : {"standart", "58mm", "80mm"}) {
        const std::string text = receipt_text(cash_sale(), tpl(key), src);
        for (const std::string& line : lines_of(text)) {
            EXPECT_EQ(devices::encode_receipt(line, "cp857").size(), receipt::width(line)) << line;
            // "Çek № : 3F9A0C1B2D4E" is 20 characters but 21 bytes here, as the number sign
            // becomes two letters.
            EXPECT_EQ(devices::encode_receipt(line, "ascii").size(),
                      receipt::width(line) + number_signs(line))
                << line;
            // The date and receipt number lines are left out of the width limit; the two size
            // checks above still cover them.
            if (line.find("Tarix") == std::string::npos && line.find("Çek") == std::string::npos) {
                EXPECT_LE(receipt::width(line), static_cast<size_t>(tpl(key).line_chars)) << line;
            }
        }
    }
}

}  // namespace
}  // namespace varokan::app
