// The reconciliation statement's text: the period's rows, the opening and closing balances,
// the 64 columns, and the name it is printed and saved under.
#include <gtest/gtest.h>

#include <cstring>

#include "app/screens/supplier_docs/reconciliation_text.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Checks the reconciliation statement as text, built from a supplier record, ledger rows and two
// days. One shared ledger runs across both edges of September 2026, and the tests take all of it
// or its first rows. The expected text is spelled out with its spaces because the column positions
// are part of the result. The same kind of lines is then refitted for a narrow receipt printer,
// and the file name is checked separately.
Day ymd(int y, unsigned m, unsigned d) { return Day{year{y}, month{m}, day{d}}; }

Record ledger_row(const char* date, const char* kind, const Record& no, double debit, double credit,
                  double balance) {
    return Record{{"date", date}, {"kind", kind}, {"no", no},
                  {"debit", debit}, {"credit", credit}, {"balance", balance}};
}

// The lines joined as the statement joins them.
std::string joined(const Texts& lines) {
    // The line break goes between lines, so the text has none at its end.
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// Each balance follows from the row before it: 60 + 250.50 - 50 = 260.50. Keep that chain when
// changing a row, since the statement's opening and closing figures are compared with these
// balances. The dates sit on the edges on purpose: the last second of August, a bare 1 September
// without a time, the last millisecond of September and the first moment of October.
const Records LEDGER = {
    ledger_row("2026-08-20T10:00:00.5", "Mal qəbulu", "7", 100, 0, 100),
    ledger_row("2026-08-31T23:59:59", "Ödəniş", "Nağd", 0, 40, 60),
    ledger_row("2026-09-01", "Mal qəbulu", "QA-12345678901", 250.5, 50, 260.5),
    ledger_row("2026-09-10T12:00:00", "Firmaya qaytarma", "R-9876", 0, 20.25, 240.25),
    ledger_row("2026-09-12T09:00:00", "Mal qəbulu", "8", 0, 0, 240.25),  // cancelled
    ledger_row("2026-09-30T23:59:59.999", "Ödəniş", "Kart", 0, 10000000, -9999759.75),
    ledger_row("2026-10-01T00:00:00", "Mal qəbulu", "9", 5, 0, -9999754.75),
};

TEST(ReconciliationText, TheStatementOfAPeriodLineByLine) {
    // The empty third field is the buyer's name, for which the statement prints "Varokan".
    const StatementInput in{Record{{"name", "Azərsun Holdinq MMC filialı"}, {"phone", "050 111 22 33"}},
                            LEDGER, "", ymd(2026, 9, 1), ymd(2026, 9, 30)};
    // The opening 60.00 is the last balance before the period. Kind and number share 21
    // characters, so "QA-12345678901" ends as "QA-1234567". The credit total is 50 + 20.25 +
    // 10000000 = 10000070.25. The supplier's name is whole in the header but cut to 20 characters
    // beside the signature.
    const Texts expected = {
        "                          ÜZLƏŞMƏ AKTI                          ",
        "                    01.09.2026 — 30.09.2026                     ",
        "",
        "Alıcı    : Varokan",
        "Firma    : Azərsun Holdinq MMC filialı",
        "Telefon  : 050 111 22 33",
        std::string(64, '-'),
        "Tarix       Sənəd                       Borc  Ödə/qayt     Qalıq",
        std::string(64, '-'),
        "Dövrün əvvəlinə qalıq                                      60.00",
        "01.09.2026  Mal qəbulu QA-1234567     250.50     50.00    260.50",
        "10.09.2026  Firmaya qaytarma R-98       0.00     20.25    240.25",
        "12.09.2026  Mal qəbulu 8                0.00      0.00    240.25",
        "30.09.2026  Ödəniş Kart                 0.0010000000.00-9999759.75",
        std::string(64, '-'),
        "Dövr ərzində dövriyyə                 250.5010000070.25",
        "Dövrün sonuna qalıq (borc)                            -9999759.75",
        std::string(64, '-'),
        "",
        "Qalıq müsbətdirsə — firmaya borcumuz, mənfidirsə — firmanın bizə borcu.",
        "",
        "Varokan: ________________        Azərsun Holdinq MMC : ________________",
    };
    EXPECT_EQ(reconciliation_text(in), joined(expected));
    for (size_t i : {0u, 1u, 6u, 7u, 9u, 10u, 11u, 12u})
        EXPECT_EQ(char_count(expected[i]), 64u) << "line " << i + 1;
}

TEST(ReconciliationText, PeriodsWithoutMoves) {
    struct Case {
        const char* what;
        Records ledger;
        Day from, to;
        const char* opening;
        const char* closing;
    };
    // Without moves, the closing balance equals the opening one. With the days reversed, the
    // opening is still the last balance before the first day: the row of 1 September comes before
    // the 2nd, hence 260.50.
    const Case cases[] = {
        {"no ledger rows", {}, ymd(2026, 9, 1), ymd(2026, 9, 30), "0.00", "0.00"},
        {"only earlier documents", Records(LEDGER.begin(), LEDGER.begin() + 5), ymd(2026, 11, 1),
         ymd(2026, 11, 30), "240.25", "240.25"},
        {"from after to", LEDGER, ymd(2026, 9, 2), ymd(2026, 9, 1), "260.50", "260.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = reconciliation_text(
            {Record{{"name", "Şərq"}, {"phone", ""}}, c.ledger, "Market 1", c.from, c.to});
        const std::string rule(64, '-');
        // The paddings restate the layout: a 21-character label filled up to 54 columns, then an
        // amount right-aligned in 10. The first part also proves that an empty phone leaves no
        // phone line between the name and the rule.
        for (const std::string& part :
             {"Alıcı    : Market 1\nFirma    : Şərq\n" + rule + "\n",
              std::string("qalıq") + std::string(54 - 21, ' ') + std::string(10 - std::strlen(c.opening), ' ') +
                  c.opening + "\n   (bu dövrdə hərəkət yoxdur)\n" + rule + "\n",
              std::string("Dövr ərzində dövriyyə") + std::string(13 + 6, ' ') + "0.00      0.00\n",
              std::string("(borc)") + std::string(28 + 10 - std::strlen(c.closing), ' ') + c.closing + "\n",
              std::string("\nMarket 1: ________________        Şərq: ________________")})
            EXPECT_NE(got.find(part), std::string::npos) << part << "\n" << got;
    }
}

TEST(ReconciliationText, TheOutputNameIsAlwaysAFileName) {
    EXPECT_EQ(statement_file_name("Şərq"), "uzlesme_Şərq");
    EXPECT_EQ(statement_file_name("../../etc/passwd"), "uzlesme_.._.._etc_passwd");
    EXPECT_EQ(statement_file_name("A:B\\C|D*E?F\"G<H>I"), "uzlesme_A_B_C_D_E_F_G_H_I");
    // The name is cut to 20 characters after the prefix, and the space that happens to fall last
    // is kept.
    EXPECT_EQ(statement_file_name("Azərsun Holdinq MMC filialı"), "uzlesme_Azərsun Holdinq MMC ");
}

// Laid out for a narrow receipt printer, no figure is cut off.
TEST(ReconciliationText, ANarrowPrinterGetsEveryFigureWhole) {
    struct Case {
        std::string line;
        std::string printed;
    };
    // At 32 columns a row's amounts move together to a line of their own, aligned right. A rule is
    // shortened, a title is centred again with (32 - 12) / 2 = 10 spaces, and prose wraps between
    // words. A line that already fits keeps its inner spaces.
    const Case cases[] = {
        {"01.12.2026  Mal qəbulu QA-77           12.50      5.00      7.50",
         "01.12.2026  Mal qəbulu QA-77\n       12.50      5.00      7.50"},
        {"Dövrün sonuna qalıq (borc)                                  3.00",
         "Dövrün sonuna qalıq (borc)\n                            3.00"},
        {"----------------------------------------------------------------", std::string(32, '-')},
        {"                          ÜZLƏŞMƏ AKTI                          ", "          ÜZLƏŞMƏ AKTI"},
        {"Qısa sətir   1.00", "Qısa sətir   1.00"},
        {"Qalıq müsbətdirsə firmaya borcumuz, mənfidirsə firmanın bizə borcu",
         "Qalıq müsbətdirsə firmaya\nborcumuz, mənfidirsə firmanın\nbizə borcu"},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_to_width(c.line, 32), c.printed) << c.line;
    // Lines are fitted one at a time, so the neighbours of a split line stay as they were.
    const std::string whole = "a\n" + cases[0].line + "\nb";
    EXPECT_EQ(fit_to_width(whole, 32), "a\n" + cases[0].printed + "\nb");
    EXPECT_EQ(fit_to_width(whole, 64), whole) << "a wide printer gets the statement as it is";
}

}  // namespace
}  // namespace varokan::app
