// The styled receipt for ESC/POS printers, line by line and style by style, and what the
// printer makes of it: every text line prints whole within the printer's column limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/receipts/receipt_fields.h"
#include "app/receipts/receipt_layout.h"
#include "devices/charsets.h"
#include "devices/escpos.h"
#include "store/errors.h"
#include "tests/app/receipt_layout_cases.h"

namespace varokan::app {
namespace {

using devices::EscposLine;
using Lines = std::vector<EscposLine>;
using kit_testing::cash_sale;
using kit_testing::customer_7;
using kit_testing::sources_with;

// A label and a value that end at column `l`, as a person counts them out.
EscposLine row(const std::string& label, const std::string& value, const std::string& style = "",
               size_t l = 39) {
    // Widths count characters, not bytes, so "Ödəniş" takes six columns. Label and value must fit
    // in l together, because the unsigned subtraction would wrap otherwise. "Kassir" (6) and
    // "Kassa 1" (7) leave 26 spaces at 39.
    return {label + std::string(l - receipt::width(label) - receipt::width(value), ' ') + value,
            style};
}

std::string shown(const Lines& lines) {
    std::string out;
    for (const EscposLine& l : lines) out += "[" + l.style + "] " + l.text + "\n";
    return out;
}

// The words of a line, one space between each.
std::string words_of(const std::string& line) {
    std::string out;
    for (size_t at = 0; at < line.size();) {
        // Runs of spaces vanish here: "a   b " gives "a b", and a tail of spaces ends the loop
        // with nothing added.
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const size_t end = std::min(line.find(' ', start), line.size());
        out += (out.empty() ? "" : " ") + line.substr(start, end - start);
        at = end;
    }
    return out;
}

bool has(const Lines& lines, const EscposLine& want) {
    for (const EscposLine& l : lines)
        if (l.text == want.text && l.style == want.style) return true;
    return false;
}

TEST(ReceiptEscpos, CashSaleAt40Columns) {
    const Lines expected = {
        {"MARKET 24", "CBHW"},
        {"Mərkəzi küçə 10", "C"},
        {"012 555 00 00", "C"},
        {"VÖEN: 1234567890", "C"},
        {"", ""},
        {"Çek №" + std::string(22, ' ') + "3F9A0C1B2D4E", ""},
        {"Tarix" + std::string(17, ' ') + "05.03.2025  14:07", ""},
        row("Kassir", "Kassa 1"),
        {std::string(39, '='), ""},
        {"Çörək", "B"},
        row("   2 x 0.60", "1.20"),
        {"Süd 1 l", "B"},
        row("   1 x 1.85", "1.85"),
        row("   endirim", "-0.20"),
        {std::string(39, '-'), ""},
        row("Ara cəm", "3.05"),
        row("Cəmi endirim", "-0.20"),
        row("CƏMİ", "2.85 AZN", "BH"),
        row("Ödəniş", "Nəğd"),
        row("Verilən:", "5.00"),
        row("Qalıq:", "2.15"),
        {std::string(39, '-'), ""},
        row("Müştəri", "Alıcı 7"),
        row("Qazanılan bonus", "+0.03"),
        row("Bonus balansı", "1.53", "B"),
        {std::string(39, '='), ""},
        {"Təşəkkür edirik!", "CB"},
        {"", ""},
        {"3F9A0C1B2D4E", "BAR"},
    };
    const Lines got = receipt_escpos(cash_sale(), 40, sources_with(customer_7()));
    ASSERT_EQ(got.size(), expected.size()) << shown(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].style, expected[i].style) << i;
    }
}

// A double-width letter takes two columns, so the name has (w − 1) / 2 places: 19 on 40 columns,
// 15 on 32. A longer name loses the W and keeps the rest of its style. Capitals follow
// Azerbaijani, i becoming İ and ı becoming I, and an empty name gives way to a built-in one.
TEST(ReceiptEscpos, ShopNameIsDoubleWidthOnlyWhenItFits) {
    struct Case {
        std::string name;
        int w;
        EscposLine first;
    };
    const std::vector<Case> cases = {
        {"", 32, {"VAROKAN", "CBHW"}},
        {"", 48, {"VAROKAN", "CBHW"}},
        {"ümid", 32, {"ÜMİD", "CBHW"}},
        {"şirinlik", 32, {"ŞİRİNLİK", "CBHW"}},
        {"çinar ışıq mərkəzi", 40, {"ÇİNAR IŞIQ MƏRKƏZİ", "CBHW"}},        // 18 of 19
        {"çinar ışıq mərkəzi 1", 40, {"ÇİNAR IŞIQ MƏRKƏZİ 1", "CBH"}},      // 20 of 19
        {"abcdefghijklmno", 32, {"ABCDEFGHİJKLMNO", "CBHW"}},              // 15 of 15
        {"abcdefghijklmnop", 32, {"ABCDEFGHİJKLMNOP", "CBH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptSources src = sources_with(customer_7());
        src.settings["business_name"] = c.name;
        const Lines got = receipt_escpos(cash_sale(), c.w, src);
        EXPECT_EQ(got[0].text, c.first.text);
        EXPECT_EQ(got[0].style, c.first.style);
    }
}

// The value keeps its full length and the label is cut. A 36-character cashier leaves 3 of 39
// columns, two letters and the gap. A 38-character seller leaves one, which goes to the label's
// first letter with no gap.
TEST(ReceiptEscpos, PairGivesWayFromTheLabel) {
    Record sale = cash_sale();
    sale["cashier"] = "Məmmədova Gülnarə Əliheydər qızı Baş";  // 36 of 39
    sale["seller"] = std::string(38, 'x');
    sale["items"][0]["name"] = std::string(45, 'n');
    const Lines got = receipt_escpos(sale, 40, sources_with(customer_7()));
    EXPECT_TRUE(has(got, {"Ka Məmmədova Gülnarə Əliheydər qızı Baş", ""})) << shown(got);
    EXPECT_TRUE(has(got, {"S" + std::string(38, 'x'), ""})) << shown(got);
    EXPECT_TRUE(has(got, {std::string(39, 'n'), "B"}));
}

TEST(ReceiptEscpos, BonusCodeAndItsQrCode) {
    // The QR text takes just the first 20 characters of the hash, followed by the bonus code, so
    // neither the rest of the 64 nor the added "bcd" may show up in it.
    const std::string hash(64, 'a');
    // The debt of 12.40 adds the "Ümumi borc" row; with a debt of zero, as in the cash sale test,
    // there is none.
    const Lines got = receipt_escpos(cash_sale(), 48,
                                     sources_with(customer_7(1.53, 12.4), "0421", hash + "bcd"));
    const Lines block = {
        row("Bonus balansı", "1.53", "B", 47),
        row("Bonus kodu", "0421", "B", 47),
        {"Bonusunuz: bonus.example.az/bonus", "C"},
        {"https://bonus.example.az/bonus/#q=" + std::string(20, 'a') + "0421", "QRS"},
        row("Ümumi borc", "12.40", "B", 47),
    };
    // The five lines must stand together and in this order, wherever the block begins.
    auto at = std::search(got.begin(), got.end(), block.begin(), block.end(),
                          [](const EscposLine& a, const EscposLine& b) {
                              return a.text == b.text && a.style == b.style;
                          });
    EXPECT_NE(at, got.end()) << shown(got);

    // A hash that cannot be made leaves the code but not the QR code.
    ReceiptSources failing = sources_with(customer_7(), "0421");
    failing.phone_hash = [](const Record&) -> std::string { throw std::runtime_error("away"); };
    // The thrown error has to stay inside receipt_escpos; if it came out, this call would fail the
    // test.
    const Lines without = receipt_escpos(cash_sale(), 48, failing);
    EXPECT_TRUE(has(without, row("Bonus kodu", "0421", "B", 47)));
    for (const EscposLine& l : without) EXPECT_NE(l.style, "QRS");
    // A phone without a hash, likewise.
    for (const EscposLine& l : receipt_escpos(cash_sale(), 48, sources_with(customer_7(), "0421")))
        EXPECT_NE(l.style, "QRS");
}

TEST(ReceiptEscpos, RefundReturnAndSocialLines) {
    Record sale = cash_sale();
    sale["status"] = "refunded";
    sale["refunded_at"] = "2025-03-06T09:05:00";
    // Longer than the row: "Səbəb: " takes 7 of 31 columns, so 24 of the 50 letters are left.
    sale["refund_reason"] = std::string(50, 'r');
    sale["total"] = -2.85;
    sale["items"][1]["discount"] = -0.2;
    ReceiptSources src = sources_with(nullptr);
    // Stored without "@": the printed handle gains one, while the QR link uses the bare name.
    src.settings["social_instagram"] = "market24";
    const Lines got = receipt_escpos(sale, 32, src);
    EXPECT_EQ(got[1].text, "*** QAYTARMA ***");
    EXPECT_EQ(got[1].style, "CB");
    const Lines tail = {
        {std::string(31, '-'), ""},
        {"*** QAYTARILIB ***", "CBH"},
        row("Tarix", "06.03.2025 09:05", "", 31),
        row("Kim", "", "", 31),  // who refunded is not on the record: an empty value
        {"Səbəb: " + std::string(24, 'r'), ""},
        {std::string(31, '='), ""},
        {"Təşəkkür edirik!", "CB"},
        {"", ""},
        {"Bizi izləyin:", "CB"},
        {"Instagram: @market24", "C"},
        {"https://www.instagram.com/market24", "QR"},
    };
    // Without this check a short receipt would make got.size() - tail.size() wrap, as both are
    // unsigned.
    ASSERT_GE(got.size(), tail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        const EscposLine& l = got[got.size() - tail.size() + i];
        EXPECT_EQ(l.text, tail[i].text) << i;
        EXPECT_EQ(l.style, tail[i].style) << i;
    }
    // The refunded sale has no return barcode; its negative discount has one sign.
    for (const EscposLine& l : got) EXPECT_NE(l.style, "BAR");
    EXPECT_TRUE(has(got, row("   endirim", "-0.20", "", 31))) << shown(got);
}

// A line can grow when encoded: "№" becomes the two letters "No" in ASCII, so a full row of w − 1
// characters comes out one byte too long. fitted_line has to take the excess from the padding, and
// comparing only the words shows that no text was lost.
TEST(ReceiptEscpos, EveryTextLinePrintsWhole) {
    ReceiptSources src = sources_with(customer_7(1.53, 3.0), "0421", std::string(64, 'f'));
    src.settings["social_tiktok"] = "@market24";
    src.settings["receipt_footer"] = std::string(60, 'f');
    for (int w : {32, 40, 48}) {
        for (const char* charset : {"ascii", "cp857"}) {
            const Lines lines = receipt_escpos(cash_sale(), w, src);
            devices::EscposOptions options;
            options.cols = w;
            options.charset = charset;
            const std::string job = devices::build_escpos_styled(lines, options);
            for (const EscposLine& l : lines) {
                if (l.style == "BAR" || l.style == "QR" || l.style == "QRS" || l.text.empty())
                    continue;
                // Double-width letters fill two columns, so a limit counted in bytes does not
                // measure these lines.
                if (l.style.find('W') != std::string::npos || l.text == "MARKET 24") continue;
                const std::string encoded = devices::encode_receipt(l.text, charset);
                const std::string bytes = devices::fitted_line(encoded, static_cast<size_t>(w - 1));
                // Held to the printer's w − 1 bytes, the line loses at most padding.
                EXPECT_EQ(words_of(bytes), words_of(encoded)) << charset << ": " << l.text;
                EXPECT_LE(bytes.size(), static_cast<size_t>(w - 1)) << l.text;
                // This ties the fitted bytes to the real job: the line must be in it, directly
                // followed by a line feed.
                EXPECT_NE(job.find(bytes + "\n"), std::string::npos) << charset << ": " << l.text;
            }
        }
    }
}

// On a printer of plain Latin letters the number sign prints as "No" and the dash of a
// customer without a name as "-", and the sale number beside the sign is printed whole.
TEST(ReceiptEscpos, AsciiPrinterBytesOfTheNumberSignAndTheDash) {
    Record sale = cash_sale();
    // The name is taken from the sale: the customer record still says "Alıcı 7", yet a dash is
    // expected.
    sale["customer_name"] = "";
    devices::EscposOptions options;
    options.cols = 40;
    const std::string job = devices::build_escpos_styled(
        receipt_escpos(sale, 40, sources_with(customer_7())), options);
    // Each line comes right after its plain size command (GS ! 0).
    const std::string plain_size("\x1d!\0", 3);
    // The explicit length of plain_size keeps its zero byte, which would otherwise end the string.
    // "Cek No" (6), 21 spaces and 12 characters fill 39 columns, one space fewer than the 22
    // beside "№".
    EXPECT_NE(job.find(plain_size + "Cek No" + std::string(21, ' ') + "3F9A0C1B2D4E\n"),
              std::string::npos);
    EXPECT_NE(job.find(plain_size + "Musteri" + std::string(31, ' ') + "-\n"), std::string::npos);
    EXPECT_EQ(job.find('?'), std::string::npos);
}

TEST(ReceiptEscpos, MissingFactsAreRefused) {
    for (const char* key : {"id", "created_at", "items", "total"}) {
        // A fresh copy for each key leaves the sale lacking one fact at a time, so a refusal can
        // be traced to that key.
        Record sale = cash_sale();
        sale.erase(key);
        EXPECT_THROW(receipt_escpos(sale, 40, sources_with(nullptr)), ValidationError) << key;
    }
    Record priced = cash_sale();
    // A price that is present but not a number is refused with the same error as a missing fact.
    priced["items"][0]["price"] = "bir manat";
    EXPECT_THROW(receipt_escpos(priced, 40, sources_with(nullptr)), ValidationError);
}

}  // namespace
}  // namespace varokan::app
