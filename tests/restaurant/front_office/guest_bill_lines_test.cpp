// The guest's documents of a bill: the pre-bill "HESAB", the receipt "ÇEK" and its copy
// "ÇEK — SURƏT", line by line as they go to the printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "store/clock.h"
#include "store/text_fold.h"
#include "tests/restaurant/front_office/fo_fixture.h"

namespace varokan::restaurant {
namespace {

using devices::EscposLine;
using Lines = std::vector<EscposLine>;

// Freezes the clock at 18:30:15 while the sample bill closes at 14:05:09 on the same day, so a
// printed time shows which of the two was used. The static helpers build sample bills and the
// expected lines, which are padded by hand to 39 letters.
class GuestBillLines : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        set_fake_now(local_time(2026, 12, 27, 18, 30, 15));
    }
    void TearDown() override {
        // The fake time outlives the fixture object, so it must be lifted here or later tests
        // would run at the frozen hour.
        set_fake_now(std::nullopt);
        FoTest::TearDown();
    }
    // The caller counts the spaces, so the expected text does not lean on the layout code it
    // checks. Label, spaces and value must come to 39 letters on the standard width: "Stol" (4) +
    // 23 + "Masa 3 (Zal)" (12). Letters count, not bytes, so № is one.
    static std::string lr(const std::string& label, int spaces, const std::string& value) {
        return label + std::string(spaces, ' ') + value;
    }
    static Record line(const std::string& name, double price, double qty, bool voided = false) {
        return Record{{"name", name}, {"price", price}, {"qty", qty}, {"void", voided},
                      {"note", ""},   {"sent", true}};
    }
    // A paid bill of Masa 3: two portions of Plov (sent at different times, a third one
    // voided), two teas at one price and one at another, 10 % off and 5 % service, paid
    // part by card.
    static Record paid_bill() {
        // The amounts fit together: 2 x 8.50 + 2 x 2.00 + 1 x 2.50 = 23.50 without the voided
        // portion; 10 % off is 2.35 and leaves 21.15; 5 % of that is 1.0575, stored as 1.06; 21.15
        // + 1.06 = 22.21, paid as 12.21 + 10. Whoever changes one must change the others.
        return Record{{"id", "b1"},
                      {"number", 12},
                      {"table_name", "Masa 3"},
                      {"hall_name", "Zal"},
                      {"waiter_name", "Nigar Əliyeva"},
                      {"guests", 2},
                      {"closed_at", "2026-12-27T14:05:09"},
                      {"items", Record::array({line("Plov", 8.5, 1), line("Çay", 2, 2),
                                               line("Plov", 8.5, 1), line("Plov", 8.5, 1, true),
                                               line("Çay", 2.5, 1)})},
                      {"subtotal", 23.5},
                      {"discount_pct", 10},
                      {"discount", 2.35},
                      {"service_pct", 5},
                      {"service", 1.06},
                      {"total", 22.21},
                      {"payment", "Qarışıq"},
                      {"cash_part", 12.21},
                      {"card_part", 10}};
    }
    static Texts texts(const Lines& lines) {
        Texts out;
        for (const EscposLine& l : lines) out.push_back(l.text);
        return out;
    }
    // The lines from the one whose text starts with `from` up to (without) the next rule of
    // "=".
    static Texts section(const Lines& lines, const std::string& from) {
        // rfind with position 0 tests for a prefix. If no line starts with from, the iterator is
        // already at the end and the result is empty, which the callers' comparisons report as a
        // mismatch.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const EscposLine& l) { return l.text.rfind(from, 0) == 0; });
        Texts out;
        for (; it != lines.end() && it->text.rfind("===", 0) != 0; ++it) out.push_back(it->text);
        return out;
    }
    static std::string rule(char c, int w = 39) { return std::string(w, c); }
    // `piece` written `n` times (a letter of several bytes too).
    static std::string times(const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    }
};

TEST_F(GuestBillLines, AReceiptOfAMixedPaymentLineByLine) {
    // Groups stand in the order of their first line in the bill. The two live Plov lines, though
    // apart in the bill, merge into 2 x 8.50, while tea at 2.00 and at 2.50 stays two groups under
    // the same name.
    const Lines expected = {
        {"ÇİNAR", "CBHW"},
        {"", ""},
        {"ÇEK", "CBH"},
        {lr("Stol", 23, "Masa 3 (Zal)"), ""},
        {lr("Hesab №", 30, "12"), ""},
        {lr("Ofisiant", 18, "Nigar Əliyeva"), ""},
        {lr("Qonaq", 33, "2"), ""},
        {lr("Tarix", 17, "27.12.2026  14:05"), ""},
        {rule('='), ""},
        {"Plov", "B"},
        {lr("   2 x 8.50", 23, "17.00"), ""},
        {"Çay", "B"},
        {lr("   2 x 2.00", 24, "4.00"), ""},
        {"Çay", "B"},
        {lr("   1 x 2.50", 24, "2.50"), ""},
        {rule('-'), ""},
        {lr("Ara cəm", 27, "23.50"), ""},
        {lr("Endirim 10%", 23, "-2.35"), ""},
        {lr("Xidmət haqqı 5%", 20, "1.06"), ""},
        {lr("CƏMİ", 26, "22.21 AZN"), "BH"},
        {lr("Ödəniş", 26, "Qarışıq"), ""},
        {lr("  Nağd", 28, "12.21"), ""},
        {lr("  Kart", 28, "10.00"), ""},
        {rule('='), ""},
        {"Təşəkkür edirik!", "CB"},
    };
    const Lines got = fo()._fo_check_lines(paid_bill());
    ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(texts(got));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << "line " << i;
        EXPECT_EQ(got[i].style, expected[i].style) << "line " << i;
    }
}

TEST_F(GuestBillLines, TheThreeKindsDifferInTitleTimeAndPayment) {
    const std::string now_text = "27.12.2026  18:30";
    // pre-bill, copy, closing time, title, the time shown, whether the payment is shown
    const std::vector<std::tuple<bool, bool, std::string, std::string, std::string, bool>> cases = {
        {true, false, "2026-12-27T14:05:09", "HESAB", now_text, false},
        {true, true, "", "HESAB", now_text, false},
        {false, false, "2026-12-27T14:05:09", "ÇEK", "27.12.2026  14:05", true},
        {false, false, "", "ÇEK", now_text, true},
        {false, true, "2026-12-26T23:59:59", "ÇEK — SURƏT", "26.12.2026  23:59", true},
    };
    // An empty closing time falls back to the current time. The pre-bill shows the current time
    // even when a closing time is stored, and its title wins over the copy flag.
    for (const auto& [bill, copy, closed, title, time, paid] : cases) {
        Record o = paid_bill();
        o["closed_at"] = closed;
        o["given"] = 30;
        const Lines lines = fo()._fo_check_lines(o, bill, copy);
        const Texts t = texts(lines);
        EXPECT_EQ(lines[2].text, title);
        EXPECT_EQ(lines[2].style, "CBH");
        EXPECT_TRUE(app::contains(t, lr("Tarix", 34 - static_cast<int>(char_count(time)), time)))
            << title << " " << closed;
        const Texts after_total = section(lines, "CƏMİ");
        // With 30 handed over, a paid document has six lines from the total on: CƏMİ, Ödəniş,
        // Verilən, Qalıq and the cash and card parts. A pre-bill stops at CƏMİ, although the
        // record carries a payment.
        EXPECT_EQ(after_total.size(), paid ? 6u : 1u) << title;
        for (const char* label : {"Ödəniş", "Verilən", "Qalıq", "  Nağd"})
            EXPECT_EQ(std::any_of(t.begin(), t.end(),
                                  [&](const std::string& s) { return s.rfind(label, 0) == 0; }),
                      paid)
                << title << " " << label;
    }
}

TEST_F(GuestBillLines, PaymentLinesFollowTheMethodAndTheCashHandedOver) {
    // payment, cash part, card part, given (null: none), the lines from "Ödəniş" on
    const std::vector<std::tuple<Record, double, double, Record, Texts>> cases = {
        {"Kart", 0, 47.85, nullptr, {lr("Ödəniş", 29, "Kart")}},
        {"Nağd", 47.85, 0, 50,
         {lr("Ödəniş", 29, "Nağd"), lr("Verilən", 27, "50.00"), lr("Qalıq", 30, "2.15")}},
        {"Nağd", 47.85, 0, 47.85,
         {lr("Ödəniş", 29, "Nağd"), lr("Verilən", 27, "47.85"), lr("Qalıq", 30, "0.00")}},
        {"Nağd", 47.85, 0, 0, {lr("Ödəniş", 29, "Nağd")}},
        {"Nağd", 47.85, 0, nullptr, {lr("Ödəniş", 29, "Nağd")}},
        {"Qarışıq", 37.85, 10, nullptr,
         {lr("Ödəniş", 26, "Qarışıq"), lr("  Nağd", 28, "37.85"), lr("  Kart", 28, "10.00")}},
        {nullptr, 0, 0, nullptr, {lr("Ödəniş", 33, "")}},
    };
    for (const auto& [payment, cash, card, given, expected] : cases) {
        Record o = paid_bill();
        o["total"] = 47.85;
        o["payment"] = payment;
        o["cash_part"] = cash;
        o["card_part"] = card;
        // A null case leaves the key out of the record altogether, so the layout has to cope with
        // a missing amount as well as with 0. Both suppress Verilən and Qalıq, whereas exactly
        // 47.85 still prints a change of 0.00.
        if (!given.is_null()) o["given"] = given;
        EXPECT_EQ(section(fo()._fo_check_lines(o), "Ödəniş"), expected) << payment << given;
    }
}

TEST_F(GuestBillLines, TheShopNamePrintsDoubleWideWhileHalfTheLineHoldsIt) {
    // template, length of the name, its style
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"standart", 19, "CBHW"}, {"standart", 20, "CBH"}, {"58mm", 15, "CBHW"},
        {"58mm", 16, "CBH"},      {"80mm", 23, "CBHW"},    {"80mm", 24, "CBH"},
        {"standart", 45, "CBH"},
    };
    for (const auto& [key, length, style] : cases) {
        window->_set_meta("receipt_template", key);
        // Two-byte letters show that the limit counts letters: 19 of them take 38 bytes. Printed
        // double wide, 19 letters fill 38 of the 39 places and fit, while 20 would need 40.
        window->settings["business_name"] = times("ə", length);
        const Lines lines = fo()._fo_check_lines(paid_bill(), true);
        EXPECT_EQ(lines[0].style, style) << key << " " << length;
        EXPECT_EQ(char_count(lines[0].text), static_cast<size_t>(length)) << "never cut";
        EXPECT_EQ(lines[0].text.substr(0, 2), "Ə") << "in capitals";
    }
    window->settings["business_name"] = "";
    EXPECT_EQ(fo()._fo_check_lines(paid_bill())[0].text, "RESTORAN");
}

TEST_F(GuestBillLines, TheShopsAddressPhoneAndTaxNumberAreCentredWhenGiven) {
    const std::string street(50, 's');
    const std::vector<std::tuple<std::string, std::string, std::string, Texts>> cases = {
        {"", "", "", {"ÇİNAR", "", "ÇEK"}},
        {street, "+994 12 555 55 55", "1234567890",
         {"ÇİNAR", std::string(39, 's'), "+994 12 555 55 55", "VÖEN: 1234567890", "", "ÇEK"}},
        {"", "", "77", {"ÇİNAR", "VÖEN: 77", "", "ÇEK"}},
    };
    for (const auto& [address, phone, voen, head] : cases) {
        window->settings["business_address"] = address;
        window->settings["business_phone"] = phone;
        window->settings["business_voen"] = voen;
        const Lines lines = fo()._fo_check_lines(paid_bill());
        const Texts t = texts(lines);
        EXPECT_EQ(Texts(t.begin(), t.begin() + static_cast<long>(head.size())), head) << voen;
        // Index 0 is the shop name and the last two entries of head are the blank line and the
        // title, so just the detail lines between them are checked. Without details head has 3
        // entries and the loop does not run.
        for (size_t i = 1; i + 2 < head.size(); ++i) EXPECT_EQ(lines[i].style, "C");
    }
}

TEST_F(GuestBillLines, ItemsGroupByDishAndPriceWithoutVoidedLines) {
    Record o = paid_bill();
    o["items"] = Record::array({line("Plov", 8.5, 0.5), line("Ayran", 1.5, 3, true),
                                line("Plov", 8.5, 1), line("Plov", 9, 1),
                                line("Ayran", 1.5, 0.25)});
    // Plov at 8.50 adds up to 0.5 + 1 = 1.5 portions, 12.75; Plov at 9.00 is a group of its own;
    // 0.25 x 1.50 = 0.375 prints as 0.38. The voided Ayran neither adds its 3 portions nor holds a
    // place: Ayran comes after the second Plov, where its first live line stands.
    Texts expected = {"Plov",
                      lr("   1.5 x 8.50", 21, "12.75"),
                      "Plov",
                      lr("   1 x 9.00", 24, "9.00"),
                      "Ayran",
                      lr("   0.25 x 1.50", 21, "0.38")};
    const Texts t = texts(fo()._fo_check_lines(o));
    auto first = std::find(t.begin(), t.end(), rule('='));
    // The first "=" rule is the one above the items. Finding the "-" rule right after the six
    // expected lines shows that nothing else was printed between them.
    EXPECT_EQ(Texts(first + 1, first + 1 + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(*(first + 1 + static_cast<long>(expected.size())), rule('-'));

    o["items"] = Record::array({line("Plov", 8.5, 1, true), line("Çay", 2, 1, true)});
    const Texts none = texts(fo()._fo_check_lines(o));
    first = std::find(none.begin(), none.end(), rule('='));
    ASSERT_NE(first, none.end());
    EXPECT_EQ(*(first + 1), rule('-')) << "every line voided: the rules meet";
}

TEST_F(GuestBillLines, AmountsKeepTwoDecimalsHoweverLarge) {
    Record o = paid_bill();
    o["items"] = Record::array({line("Ziyafət", 12345.67, 1)});
    o["subtotal"] = 12345.67;
    // Just the amounts are set to 0; discount_pct and service_pct stay at 10 and 5. Whether the
    // two lines appear must therefore depend on the amount, not on the percentage.
    o["discount"] = 0;
    o["service"] = 0;
    o["total"] = 12345.67;
    o["payment"] = "Nağd";
    // The change is 20000 - 12345.67 = 7654.33, taken from the total: cash_part still holds 12.21
    // from the sample bill.
    o["given"] = 20000;
    const Texts t = texts(fo()._fo_check_lines(o));
    for (const std::string& expected :
         {lr("   1 x 12345.67", 16, "12345.67"), lr("Ara cəm", 24, "12345.67"),
          lr("CƏMİ", 23, "12345.67 AZN"), lr("Verilən", 24, "20000.00"),
          lr("Qalıq", 27, "7654.33")})
        EXPECT_TRUE(app::contains(t, expected)) << expected;
    for (const std::string& s : t) {
        EXPECT_NE(s.rfind("Endirim", 0), 0u) << "no discount, no discount line";
        EXPECT_NE(s.rfind("Xidmət", 0), 0u);
    }
}

TEST_F(GuestBillLines, TheTableFooterAndSocialLinesKeepToTheWidth) {
    Record o = paid_bill();
    o["table_name"] = std::string(30, 'M');
    window->settings["receipt_footer"] = "";
    Lines lines = fo()._fo_check_lines(o);
    // At least two spaces stay between label and value, so "Stol" leaves 39 - 4 - 2 = 33 letters:
    // the 30 of the name, a space, the bracket and the Z.
    const std::string place = std::string(30, 'M') + " (Z";  // cut at 39 - 6
    EXPECT_TRUE(app::contains(texts(lines), lr("Stol", 2, place)));
    const Lines tail(lines.end() - 2, lines.end());
    EXPECT_EQ(tail[1].text, "Nuş olsun!");
    EXPECT_EQ(tail[1].style, "CB");

    // These are 50 letters but 80 bytes. Cut at 39 letters, 20 a and 19 ş remain; a cut at 39
    // bytes would leave 9 ş and half of a tenth, a broken letter.
    window->settings["receipt_footer"] = times("a", 20) + times("ş", 30);
    lines = fo()._fo_check_lines(o, true);
    EXPECT_EQ(lines.back().text, times("a", 20) + times("ş", 19));
}

}  // namespace
}  // namespace varokan::restaurant
