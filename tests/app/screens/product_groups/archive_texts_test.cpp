// The archive's texts and rows without a window: the question naming the goods (up to
// eight, the rest counted), the rows and the search of the archive window, the count line
// and the restore report (at most ten refusals).
#include "app/screens/product_groups/archive_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace varokan::app {
namespace {

// Compares whole strings and row values from the archive's text functions with expected ones
// written out here, so a changed space, line break or symbol fails a test. The helpers build
// matching halves: named() makes the numbered goods passed in, lines_of() the bullet lines those
// goods should give, and CLOSING the ending shared by the questions. No window or store is
// involved.
Records named(size_t n) {
    Records out;
    for (size_t i = 1; i <= n; ++i) out.push_back(Record{{"id", std::to_string(i)}, {"name", "Mal " + std::to_string(i)}});
    return out;
}

// The line break goes before each line except the first, so the result has none at its end and the
// caller adds whatever follows.
std::string lines_of(size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i <= to; ++i) out += (i > from ? "\n• Mal " : "• Mal ") + std::to_string(i);
    return out;
}

const std::string CLOSING =
    "\n\nArxivdəki mal siyahılarda, axtarışda və kassada görünmür; satış tarixçəsində adı qalır. "
    "Lazım olanda \"🗄 Arxiv\" düyməsi ilə geri qaytarılır.";

TEST(ArchiveTexts, TheQuestionNamesEightGoodsAndCountsTheRest) {
    EXPECT_EQ(archive_question(named(1)), "1 mal arxivə köçürülsün?\n\n• Mal 1" + CLOSING);
    EXPECT_EQ(archive_question(named(8)), "8 mal arxivə köçürülsün?\n\n" + lines_of(1, 8) + CLOSING);
    // Nine is the first count past the limit: eight goods are named and 9 - 8 = 1 is counted.
    // Twelve leaves 4.
    EXPECT_EQ(archive_question(named(9)),
              "9 mal arxivə köçürülsün?\n\n" + lines_of(1, 8) + "\n… və daha 1 mal" + CLOSING);
    EXPECT_EQ(archive_question(named(12)),
              "12 mal arxivə köçürülsün?\n\n" + lines_of(1, 8) + "\n… və daha 4 mal" + CLOSING);
    EXPECT_EQ(archive_done_line(12), "🗄  12 mal arxivə köçürüldü");
}

TEST(ArchiveTexts, RowsShowWhatTheRecordLacksPlainly) {
    const TableRow full = archive_row(Record{{"id", "p1"}, {"name", "Süd"}, {"category", "Süd məhsulları"},
                                             {"barcode", "4760001"}, {"price", 2.5}, {"stock", 12.5}, {"unit", "əd"}});
    EXPECT_EQ(full.iid, "p1");
    EXPECT_EQ(full.values, Record::array({"Süd", "Süd məhsulları", "4760001", "2.50 ₼", "12.5 əd"}));
    EXPECT_TRUE(full.tags.empty());
    // The keys are present but null or empty, and the fallbacks differ by column: a null category
    // stays blank, an empty barcode becomes a dash, a null price reads as zero. The null unit
    // leaves the space after the stock number, hence "0 ".
    const TableRow bare = archive_row(Record{{"id", "p2"}, {"name", "Çay"}, {"category", nullptr}, {"barcode", ""},
                                             {"price", nullptr}, {"stock", nullptr}, {"unit", nullptr}});
    EXPECT_EQ(bare.values, Record::array({"Çay", "", "—", "0.00 ₼", "0 "}));
}

TEST(ArchiveTexts, SearchByNameOrPartOfTheBarcode) {
    const Record choco{{"name", "Şokolad Alpen"}, {"barcode", "AB12CD"}, {"category", "Süd"}};
    const Record milk{{"name", "Süd Atena"}, {"barcode", "4760001000011"}};
    struct Case {
        const char* typed;
        bool choco, milk;
    } cases[] = {
        {"", true, true},           {"   ", true, true},   {"  ŞOKO ", true, false},
        {"sokolad", true, false},   {"0001", false, true}, {"ab12", true, false},
        {"süd", false, true},  // the category is not searched
        {"999", false, false},
    };
    for (const Case& c : cases) {
        // The typed text must pass through archive_query first, as archive_shows takes its result.
        // Together they ignore outer blanks, case and diacritics: "sokolad" finds "Şokolad".
        const std::string q = archive_query(c.typed);
        EXPECT_EQ(archive_shows(choco, q), c.choco) << c.typed;
        EXPECT_EQ(archive_shows(milk, q), c.milk) << c.typed;
    }
    EXPECT_EQ(archive_count_line(0, 0, false), "0 mal");
    EXPECT_EQ(archive_count_line(0, 7, true), "0 mal (cəmi 7)");
}

TEST(ArchiveTexts, TheRestoreReportListsTenRefusalsAtMost) {
    EXPECT_EQ(restore_report(3, {}), "✅ 3 mal geri qaytarıldı.");
    Texts refusals;
    // Eleven refusals are one more than the report lists; the expected text stops after the tenth,
    // with no line counting the rest.
    for (int i = 1; i <= 11; ++i) refusals.push_back("Mal " + std::to_string(i) + ": barkod " + std::to_string(i) + " başqa malda var");
    std::string expected = "✅ 0 mal geri qaytarıldı.\n\nQaytarılmadı:\n";
    for (int i = 1; i <= 10; ++i)
        expected += (i > 1 ? "\n" : "") + refusals[i - 1];
    EXPECT_EQ(restore_report(0, refusals), expected);
}

}  // namespace
}  // namespace varokan::app
