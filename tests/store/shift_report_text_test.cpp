// The printed X and Z report of a shift: the whole text, line by line, for the kinds of
// shift a till meets, and the rules of its lines (width, centring, times and amounts).
#include "store/shift_report_text.h"

#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "store/text_fold.h"

using namespace varokan;

namespace {

// Cuts the text at its newlines, so a text with n newlines gives n + 1 lines and an empty text
// gives one empty line. Empty pieces are kept: a stray blank line or a trailing newline in a
// report shows up as an extra element and fails the comparison with the wanted lines.
Texts lines_of(const std::string& text) {
    Texts out;
    size_t from = 0;
    // Before each search, from stands just past the last newline found, so a line is taken without
    // its newline. Leaving the loop means that no newline remains.
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    // What follows the last newline has to be added here, because the loop adds only pieces that
    // end in one. Without this the closing separator of a report would be lost.
    out.push_back(text.substr(from));
    return out;
}

// One line of the printout to a line here, as the printer puts it on paper.
// clang-format off
const Texts NO_SALES_X = {
    "                VAROKAN                 ",
    "           X HESABAT · aralıq           ",
    "----------------------------------------",
    "Kassir                   Aynur Məmmədova",
    "Açılış                  05.03.2025 09:07",
    "Çap                     05.03.2025 15:45",
    "----------------------------------------",
    "DÖVRİYYƏ                            0.00",
    "Satış sayı                             0",
    "  Nağd                              0.00",
    "  Kart                              0.00",
    "----------------------------------------",
    "KASSADAKI NAĞD",
    "Açılış nağdı                       50.00",
    "+ Nağd satış                        0.00",
    "OLMALI                             50.00",
    "----------------------------------------",
    "Qaytarma (0)                        0.00",
    "Endirim                             0.00",
    "----------------------------------------",
};

// The figures agree with one another, so keep them in step when changing one. Turnover is 150.00 +
// 80.50 = 230.50, and the drawer should hold 50.00 + 150.00 + 30.00 - 12.25 = 217.75. Putting
// 200.00 into the safe leaves 17.75. The 20.00 printed near the end is already inside the card
// amount and is not added to the turnover.
const Texts CASH_CARD_SAFE_Z = {
    "               ƏLİ MARKET               ",
    "       Z HESABAT · növbə bağlandı       ",
    "----------------------------------------",
    "Kassir                   Aynur Məmmədova",
    "Açılış                  05.03.2025 09:07",
    "Bağlanış                05.03.2025 21:30",
    "----------------------------------------",
    "DÖVRİYYƏ                          230.50",
    "Satış sayı                            15",
    "  Nağd (12)                       150.00",
    "  Kart (3)                         80.50",
    "----------------------------------------",
    "KASSADAKI NAĞD",
    "Açılış nağdı                       50.00",
    "+ Nağd satış                      150.00",
    "+ Kassaya mədaxil                  30.00",
    "- Kassadan ödəniş (firma, xərc)    12.25",
    "OLMALI                            217.75",
    "Sayılan                           217.75",
    "Fərq                               +0.00",
    "Seyfə qoyuldu                     200.00",
    "Kassada qaldı                      17.75",
    "----------------------------------------",
    "Qaytarma (0)                        0.00",
    "Endirim                             4.50",
    "Kartın içində KA (1)               20.00",
    "----------------------------------------",
};

// Turnover is the sum of five ways of paying: 140 + 50 + 60 + 15 + 25 = 290. The drawer comes to
// 20 + 140 + 18 + 40 + 50 - 10 = 258, and 254.80 counted against it gives -3.20. Debt and gift
// card money taken by card stands below the drawer block because it does not enter that sum. The
// summary has no to_safe, so the two safe lines are absent.
const Texts RETURNS_CREDIT_GIFT_Z = {
    "                 MARKET                 ",
    "       Z HESABAT · növbə bağlandı       ",
    "----------------------------------------",
    "Kassir                   Aynur Məmmədova",
    "Açılış                  05.03.2025 09:07",
    "Bağlanış                05.03.2025 21:30",
    "----------------------------------------",
    "DÖVRİYYƏ                          290.00",
    "Satış sayı                             9",
    "  Nağd (5)                        140.00",
    "  Kart (2)                         50.00",
    "  Nisyə (2)                        60.00",
    "  Behdən (bron)                    15.00",
    "  Hədiyyə kartı                    25.00",
    "----------------------------------------",
    "KASSADAKI NAĞD",
    "Açılış nağdı                       20.00",
    "+ Nağd satış                      140.00",
    "+ Borc ödənişi (nağd)              18.00",
    "+ Bron behi (nağd)                 40.00",
    "+ Hədiyyə kartı satışı (nağd)      50.00",
    "- Bron behi qaytarılıb             10.00",
    "OLMALI                            258.00",
    "Sayılan                           254.80",
    "Fərq                               -3.20",
    "----------------------------------------",
    "Qaytarma (2)                       35.00",
    "  o cümlədən köhnə çeklər (1)      10.00",
    "Endirim                             0.00",
    "Bonusla ödənilib                    3.20",
    "Alıcılara bonus yazılıb             4.75",
    "Borc ödənişi (kartla)               7.00",
    "Hədiyyə kartı satışı (kartla)      20.00",
    "Satıcı bonusu                       9.00",
    "  Aygün (4)                         6.00",
    "  Rəşad (1)                         3.00",
    "----------------------------------------",
};

// The two offline lines stand between the times and the separator, and the rest keeps the layout
// of an ordinary X report. The second of them has 39 letters, so centring leaves one space at its
// right end.
const Texts OFFLINE_X = {
    "               BAKI ƏRZAQ               ",
    "           X HESABAT · aralıq           ",
    "----------------------------------------",
    "Kassir                        Kassir Bir",
    "Açılış                  05.03.2025 08:00",
    "Çap                     05.03.2025 15:45",
    "       ** OFLAYN — İLKİN HESAB **       ",
    "bu kassanın satışları; dəqiq Z serverdə ",
    "----------------------------------------",
    "DÖVRİYYƏ                           42.60",
    "Satış sayı                             3",
    "  Nağd (3)                         42.60",
    "  Kart                              0.00",
    "----------------------------------------",
    "KASSADAKI NAĞD",
    "Açılış nağdı                       20.00",
    "+ Nağd satış                       42.60",
    "OLMALI                             62.60",
    "----------------------------------------",
    "Qaytarma (0)                        0.00",
    "Endirim                             1.40",
    "----------------------------------------",
};

// Three cuts are at work. The shop name is cut to 40 letters. The cashier's name takes 34, which
// with one space leaves 5 for the label, hence "Kassi". The seller's label is cut to 32 letters to
// make room for a space and "1234.50", and so loses its count. The empty closing time prints as a
// dash, and a difference of 0.004 prints as +0.00.
const Texts LONG_NAMES_Z = {
    "GƏNCƏ ŞƏHƏRİ MƏRKƏZİ UNİVERMAĞI VƏ ƏRZAQ",
    "       Z HESABAT · növbə bağlandı       ",
    "----------------------------------------",
    "Kassi Abdulrəhmanova Gülnarə Əliağa qızı",
    "Açılış                  31.12.2025 23:59",
    "Bağlanış                               —",
    "----------------------------------------",
    "DÖVRİYYƏ                      1234567.89",
    "Satış sayı                          1200",
    "  Nağd (1200)                 1234567.89",
    "  Kart                              0.00",
    "----------------------------------------",
    "KASSADAKI NAĞD",
    "Açılış nağdı                        0.00",
    "+ Nağd satış                  1234567.89",
    "OLMALI                        1234567.89",
    "Sayılan                       1234567.89",
    "Fərq                               +0.00",
    "----------------------------------------",
    "Qaytarma (0)                        0.00",
    "Endirim                             0.00",
    "Satıcı bonusu                    1234.50",
    "  Məmmədova Gülnarə Əliağa qızı  1234.50",
    "----------------------------------------",
};
// clang-format on

const Record SHIFT = {{"full_name", "Aynur Məmmədova"},
                      {"opened_at", "2025-03-05T09:07:41.123456"},
                      {"closed_at", "2025-03-05T21:30:59"}};

// Pins the clock for the tests that build whole reports. Without it the "Çap" line of an X report
// would change from run to run and the fixed texts could not match.
class ShiftReportText : public ::testing::Test {
  protected:
    // The X report prints the moment it is made.
    void SetUp() override { set_fake_now(local_time(2025, 3, 5, 15, 45, 10)); }
    // The fake time is set outside the fixture object, so it has to be cleared here or it would
    // carry over into later tests of the same program.
    void TearDown() override { set_fake_now(std::nullopt); }
};

// Compares whole texts, so a line that is missing, added, moved or padded differently fails the
// case. The member want is a reference, which is sound because the wanted texts are constants that
// outlive the table.
TEST_F(ShiftReportText, WholeReportsLineByLine) {
    struct Case {
        const char* what;
        Record shift;
        Record summ;
        bool final;
        std::string business_name;
        const Texts& want;
    };
    // Keys left out of a summary are part of what is tested. The first case gives no cash, card,
    // refund or discount figures, yet those lines print 0.00, while lines such as credit or gift
    // cards drop out. A payment count of zero leaves the brackets off, as in "  Kart", but returns
    // keep theirs, as in "Qaytarma (0)".
    const std::vector<Case> cases = {
        {"no sales, X report, no shop name",
         SHIFT,
         {{"total", 0}, {"expected_cash", 50}, {"opening_cash", 50}, {"sales_count", 0}},
         false,
         "",
         NO_SALES_X},
        {"cash and card, counted to the cent, part of it put into the safe",
         SHIFT,
         {{"total", 230.5},
          {"sales_count", 15},
          {"cash", 150},
          {"cash_count", 12},
          {"card", 80.5},
          {"card_count", 3},
          {"c2c", 20},
          {"c2c_count", 1},
          {"opening_cash", 50},
          {"cash_in", 30},
          {"paid_out", 12.25},
          {"expected_cash", 217.75},
          {"counted_cash", 217.75},
          {"difference", 0},
          {"to_safe", 200},
          {"discount", 4.5},
          {"refund_count", 0},
          {"refund_total", 0}},
         true,
         "Əli market",
         CASH_CARD_SAFE_Z},
        {"returns, credit, deposits, gift cards, bonus and a shortage",
         SHIFT,
         {{"total", 290},
          {"sales_count", 9},
          {"cash", 140},
          {"cash_count", 5},
          {"card", 50},
          {"card_count", 2},
          {"credit", 60},
          {"credit_count", 2},
          {"prepaid", 15},
          {"gift_paid", 25},
          {"refund_count", 2},
          {"refund_total", 35},
          {"old_refund_count", 1},
          {"old_refund_total", 10},
          {"discount", 0},
          {"opening_cash", 20},
          {"debt_paid_cash", 18},
          {"deposit_in_cash", 40},
          {"gift_sold_cash", 50},
          {"deposit_out_cash", 10},
          {"expected_cash", 258},
          {"counted_cash", 254.8},
          {"difference", -3.2},
          {"debt_paid_card", 7},
          {"gift_sold_card", 20},
          {"bonus_used", 3.2},
          {"bonus_earned", 4.75},
          {"cashier_bonus", 9},
          {"seller_bonus",
           {{{"seller", "Aygün"}, {"count", 4}, {"bonus", 6}},
            {{"seller", "Rəşad"}, {"count", 1}, {"bonus", 3}}}}},
         true,
         "Market",
         RETURNS_CREDIT_GIFT_Z},
        {"offline preliminary summary, which lacks many keys",
         {{"full_name", "Kassir Bir"}, {"opened_at", "2025-03-05T08:00:00"}},
         {{"offline", true},
          {"total", 42.6},
          {"expected_cash", 62.6},
          {"sales_count", 3},
          {"cash", 42.6},
          {"cash_count", 3},
          {"card", 0},
          {"card_count", 0},
          {"refund_count", 0},
          {"refund_total", 0},
          {"discount", 1.4},
          {"opening_cash", 20}},
         false,
         "Bakı Ərzaq",
         OFFLINE_X},
        {"long names are cut to the width, large amounts written in full",
         {{"full_name", "Abdulrəhmanova Gülnarə Əliağa qızı"},
          {"opened_at", "2025-12-31T23:59:59"},
          {"closed_at", ""}},
         {{"total", 1234567.89},
          {"expected_cash", 1234567.89},
          {"sales_count", 1200},
          {"cash", 1234567.89},
          {"cash_count", 1200},
          {"opening_cash", 0},
          {"counted_cash", 1234567.89},
          {"difference", 0.004},
          {"to_safe", 0},
          {"cashier_bonus", 1234.5},
          {"seller_bonus",
           {{{"seller", "Məmmədova Gülnarə Əliağa qızı (baş satıcı)"},
             {"count", 1200},
             {"bonus", 1234.5}}}}},
         true,
         "Gəncə şəhəri mərkəzi univermağı və ərzaq mağazası",
         LONG_NAMES_Z},
    };
    // The checks are EXPECT, not ASSERT, so one failing case does not hide the others. The text in
    // what tells which one failed.
    for (const Case& c : cases) {
        // The final flag chooses between X and Z. The first case passes a shift that has a closing
        // time, yet its X report prints the fixture's 15:45 under "Çap" and not the closing 21:30.
        const std::string text = shift_report_text(c.shift, c.summ, c.final, c.business_name);
        EXPECT_EQ(lines_of(text), c.want) << c.what;
        // The report ends with its separator and no newline, so whoever prints it must add the
        // last line feed if one is needed.
        EXPECT_NE(text.back(), '\n') << c.what;
        // The limit is in letters, not bytes, since letters such as "ə" take two bytes in UTF-8.
        // It is an upper bound because the heading "KASSADAKI NAĞD" is not padded to the full
        // width.
        for (const std::string& line : lines_of(text))
            EXPECT_LE(char_count(line), REPORT_WIDTH) << c.what << ": " << line;
    }
}

// Azerbaijani has two pairs of the letter i: "i" becomes "İ" and "ı" becomes "I". An ordinary
// upper-casing would turn "şirinlik" into a word with a dotless I. Digits pass unchanged, and an
// empty name falls back to "VAROKAN".
TEST_F(ShiftReportText, ShopNameHeadsTheReportInAzerbaijaniCapitals) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"şirinlik", "ŞİRİNLİK"},
        {"ığdır çay evi", "IĞDIR ÇAY EVİ"},
        {"İlkin və oğulları", "İLKİN VƏ OĞULLARI"},
        {"Kitab 24", "KİTAB 24"},
        {"", "VAROKAN"},
    };
    // The smallest summary that still makes a report: these two figures are required, and the
    // other keys may be absent.
    const Record summ = {{"total", 0}, {"expected_cash", 0}};
    // The wanted heading goes through report_centred, so this test covers the letters and leaves
    // the padding to the centring test.
    for (const auto& [name, want] : cases)
        EXPECT_EQ(lines_of(shift_report_text(SHIFT, summ, false, name)).front(), report_centred(want))
            << name;
}

// Which of the counted-cash lines a report carries.
Texts count_lines(const Record& summ, bool final) {
    Texts out;
    // Finding the label at position 0 with rfind means the line starts with it. No label begins
    // another, so a line is taken at most once, and the lines come out in report order. The match
    // is case-sensitive, so the heading "KASSADAKI NAĞD" is not mistaken for "Kassada qaldı".
    for (const std::string& line : lines_of(shift_report_text(SHIFT, summ, final, "")))
        for (const char* label : {"Sayılan", "Fərq", "Seyfə qoyuldu", "Kassada qaldı"})
            if (line.rfind(label, 0) == 0) out.push_back(line);
    return out;
}

// Two conditions decide these lines: the report must be a Z, and counted_cash must hold a value.
// The safe lines need a to_safe other than zero as well.
TEST_F(ShiftReportText, CountedCashAndSafeLinesOnlyOnAZReportThatHoldsThem) {
    const Record base = {{"total", 500}, {"expected_cash", 500}};
    // Works on a copy of base, so keys added for one check do not leak into the next.
    auto with = [&](const Record& more) {
        Record s = base;
        s.update(more);
        return s;
    };
    // The same record is used for both kinds of report, so only the final flag can account for the
    // difference. As a Z, what stays in the drawer is the counted cash less the safe: 500 - 400 =
    // 100.
    const Record counted = with({{"counted_cash", 500}, {"difference", 0}, {"to_safe", 400}});
    EXPECT_TRUE(count_lines(counted, false).empty()) << "an X report never shows them";
    EXPECT_EQ(count_lines(counted, true), (Texts{"Sayılan                           500.00",
                                                 "Fərq                               +0.00",
                                                 "Seyfə qoyuldu                     400.00",
                                                 "Kassada qaldı                     100.00"}));
    EXPECT_TRUE(count_lines(base, true).empty()) << "no counted cash: straight to the separator";
    // A null counted_cash is treated like an absent key, and not as zero, which would print a
    // count and ask for a difference.
    EXPECT_TRUE(count_lines(with({{"counted_cash", nullptr}}), true).empty());
    // Zero and null both mean that nothing went into the safe, and then "Kassada qaldı" goes too,
    // since it would only repeat the counted 510.30.
    for (const Record& no_safe : {Record(0), Record(nullptr)})
        EXPECT_EQ(
            count_lines(with({{"counted_cash", 510.3}, {"difference", 10.3}, {"to_safe", no_safe}}),
                        true),
            (Texts{"Sayılan                           510.30",
                   "Fərq                              +10.30"}))
            << no_safe;
    // What is left in the drawer is rounded once, as money.
    EXPECT_EQ(count_lines(with({{"counted_cash", 0.3}, {"difference", 0}, {"to_safe", 0.1}}), true)
                  .back(),
              "Kassada qaldı                       0.20");
}

// A report lacking a needed figure must throw instead of printing a zero that looks real. The
// second half draws the line between a missing key, which is an error, and a key that is present
// but null, which prints as empty or as a dash.
TEST_F(ShiftReportText, AMissingRequiredFigureMakesNoText) {
    const Record summ = {{"total", 1}, {"expected_cash", 1}};
    // Takes the record by value, so erasing a key leaves SHIFT and summ whole for the other cases.
    auto without = [](Record r, const char* key) {
        r.erase(key);
        return r;
    };
    struct Case {
        const char* what;
        Record shift, summ;
        bool final;
    };
    // Apart from the one fault, a case has to be valid, or it could throw for another reason. The
    // closing time case may use an empty opened_at because an empty time is accepted, so the
    // number 20250305 is what fails. The difference is needed once counted_cash is present, so
    // that case is a Z, where the two are printed.
    const std::vector<Case> cases = {
        {"total", SHIFT, without(summ, "total"), false},
        {"expected cash", SHIFT, without(summ, "expected_cash"), true},
        {"total that is no number", SHIFT, {{"total", "çox"}, {"expected_cash", 1}}, false},
        {"cashier's name", without(SHIFT, "full_name"), summ, false},
        {"opening time", without(SHIFT, "opened_at"), summ, true},
        {"difference beside counted cash",
         SHIFT,
         {{"total", 1}, {"expected_cash", 1}, {"counted_cash", 1}},
         true},
        {"opening time that is no date", {{"full_name", "A"}, {"opened_at", "dünən"}}, summ, false},
        {"closing time that is no date",
         {{"full_name", "A"}, {"opened_at", ""}, {"closed_at", 20250305}},
         summ,
         true},
        {"summary that is no record", SHIFT, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_THROW(shift_report_text(c.shift, c.summ, c.final, ""), ValidationError) << c.what;
    // Empty values are no failure: an empty name prints empty, an empty time as a dash.
    const Texts lines = lines_of(
        shift_report_text({{"full_name", nullptr}, {"opened_at", nullptr}}, summ, true, ""));
    EXPECT_EQ(lines[3], "Kassir" + std::string(34, ' '));
    EXPECT_EQ(lines[4], "Açılış                                 —");
    // This shift has no closed_at key at all, and a dash is still printed. The opening time is
    // stricter: without its key the report throws.
    EXPECT_EQ(lines[5], "Bağlanış                               —");
}

// The value is kept whole and the label gives way. The label is cut to 40 less the value's length
// less one space, but at least one letter of it stays.
TEST(ReportLine, LabelIsCutSoTheValueStandsAtTheRightEdge) {
    const std::string label = "Qaytarma ve daha uzun bir etiket burada ";  // 40 characters
    struct Case {
        std::string value, want;
    };
    // With "150.00" the label keeps 40 - 6 - 1 = 33 letters, the last of them a space, hence the
    // two spaces before the value. With 38 digits one letter and one space fit. With 39 the sum
    // gives 0, the one letter stays and the space goes. With 41 the line grows to 42 letters,
    // because the value is not cut.
    const std::vector<Case> cases = {
        {"", "Qaytarma ve daha uzun bir etiket burada "},
        {"150.00", "Qaytarma ve daha uzun bir etiket  150.00"},
        {std::string(38, '9'), "Q " + std::string(38, '9')},
        {std::string(39, '9'), "Q" + std::string(39, '9')},
        {std::string(41, '9'), "Q" + std::string(41, '9')},
    };
    for (const Case& c : cases) EXPECT_EQ(report_line(label, c.value), c.want) << c.value;
    // Short labels are padded; widths count letters, not bytes.
    EXPECT_EQ(report_line("  Nağd (12)", "150.00"),
              "  Nağd (12)" + std::string(23, ' ') + "150.00");
    // The label has 8 letters in 16 bytes and the dash is one letter in 3 bytes, so 31 spaces make
    // 40 letters. Padding by bytes would put the dash too far left.
    EXPECT_EQ(report_line("ƏŞĞÇÖÜİı", "—"), "ƏŞĞÇÖÜİı" + std::string(31, ' ') + "—");
}

// The left side gets half of the free width, rounded down, and the right side gets the rest.
// "VAROKAN" leaves 33 free places, so 16 go to the left and 17 to the right.
TEST(ReportLine, CentringPutsTheOddSpaceOnTheRight) {
    // A text of 45 letters comes back uncut, so report_centred does not keep a line within the
    // width by itself. A long shop name has to be shortened before it is centred.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"VAROKAN", std::string(16, ' ') + "VAROKAN" + std::string(17, ' ')},
        {"** OFLAYN — İLKİN HESAB **",
         std::string(7, ' ') + "** OFLAYN — İLKİN HESAB **" + std::string(7, ' ')},
        {"bu kassanın satışları; dəqiq Z serverdə", "bu kassanın satışları; dəqiq Z serverdə "},
        {std::string(40, 'A'), std::string(40, 'A')},
        {std::string(45, 'A'), std::string(45, 'A')},
        {"", std::string(40, ' ')},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(report_centred(text), want) << text;
}

TEST(ReportLine, StoredTimes) {
    // The date and time may be joined by "T" or by a space, and the seconds may be missing. A date
    // alone counts as midnight. Null and the empty string both give a dash.
    const std::vector<std::pair<Record, std::string>> cases = {
        {"2025-03-05T09:07:59.999999", "05.03.2025 09:07"},  // seconds dropped, not rounded
        {"2025-03-05T09:07:00", "05.03.2025 09:07"},
        {"2025-03-05 23:59:01", "05.03.2025 23:59"},
        {"2025-03-05T09:07", "05.03.2025 09:07"},
        {"2025-03-05", "05.03.2025 00:00"},
        {"", "—"},
        {nullptr, "—"},
    };
    for (const auto& [v, want] : cases) EXPECT_EQ(report_time(v), want) << v;
    // The values are checked as real dates and hours, not just by shape: 30 February and hour 24
    // are refused. The printed form is not accepted back as input, and a number or a boolean
    // throws instead of becoming a dash.
    for (const Record& bad : {Record("2025-02-30T10:00:00"), Record("2025-03-05T24:00:00"),
                              Record("05.03.2025 09:07"), Record(12), Record(true)})
        EXPECT_THROW(report_time(bad), ValidationError) << bad;
}

TEST(ReportLine, AmountsHaveTwoDecimalsAndNoGrouping) {
    struct Case {
        double v;
        std::string plain, signed_text;
    };
    // The sign is chosen after rounding, so -0.004 and -0.0 give "0.00" and "+0.00" without a
    // minus. The double nearest to 2.675 lies slightly below it, so plain two-decimal formatting
    // would give 2.67, while money must round to 2.68.
    const std::vector<Case> cases = {
        {1234.5, "1234.50", "+1234.50"},
        {0, "0.00", "+0.00"},
        {-0.0, "0.00", "+0.00"},
        {-3.2, "-3.20", "-3.20"},
        {2.675, "2.68", "+2.68"},
        {-0.004, "0.00", "+0.00"},
        {1234567.891, "1234567.89", "+1234567.89"},
        {999999999.99, "999999999.99", "+999999999.99"},
    };
    // The two functions differ only in the plus sign before zero and positive amounts; a negative
    // amount such as -3.20 reads the same from both.
    for (const Case& c : cases) {
        EXPECT_EQ(report_amount(c.v), c.plain) << c.v;
        EXPECT_EQ(report_signed_amount(c.v), c.signed_text) << c.v;
    }
}

}  // namespace
