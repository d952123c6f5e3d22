// Ranking receipt lines against the find bar's text, and the plain match: names by start,
// by word, inside, through the search key (Latin and Cyrillic alike); barcodes and series
// in any letter case.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/match_rank.h"

namespace varokan::app {
namespace {

// The name comes in as a Record rather than a string, so a case can also give a number or null as
// the product name. Further barcodes share one text, separated by blanks.
ReceivingLine ranked_line(const Record& name, const std::string& barcode = "", const std::string& alt = "") {
    ReceivingLine ln;
    ln.product = Record{{"id", "1"}, {"name", name}, {"barcode", barcode}, {"alt_barcodes", alt}};
    return ln;
}

TEST(RecvMatchRank, RanksNameStartWordStartCodesThenInside) {
    using R = MatchRank;
    struct Case {
        Record name;
        std::string barcode, alt, series, text;
        std::optional<R> rank;
    };
    // In these rows nullopt means the text is not found at all. A hyphen or an opening bracket
    // starts a new word just as a blank does. In the first Süd row "0123" stands only in the
    // second barcode, 476-0123-456789, so the other codes have to be searched too.
    const std::vector<Case> cases = {
        {"Tarxun limonadı", "", "", "", "tarxun", R::NameStart},
        {"Limonad-Tarxun 0.5", "", "", "", "tarxun", R::WordStart},
        {"Şirin tarxun", "", "", "", "tarxun", R::WordStart},
        {"Молоко 1 л", "", "", "", "moloko", R::NameStart},
        {"Хорватия", "", "", "", "ат", R::Inside},
        {"Süd", "4760000000001", "4760123456789", "", "0123", R::Code},
        {"Aspirin", "", "", "AB-1204", "b-12", R::Code},
        {"Çay (Limon)", "", "", "", "limon", R::WordStart},
        {"Şokolad", "", "", "", "SOKOLAD", R::NameStart},
        // Codes with letters are found in any case, in the main and the other codes.
        {"Vitamin", "AbC-77x", "", "", "abc-77", R::Code},
        {"Vitamin", "", "QR9 zz-41", "", "ZZ-4", R::Code},
        {"Su", "", "", "", "  su  ", R::NameStart},
        {42, "", "", "", "42", R::NameStart},
        {nullptr, "", "", "", "su", std::nullopt},
        {"Çörək", "4760001", "", "", "9999", std::nullopt},
        {"Süd", "", "", "", "", R::NameStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + c.name.dump());
        const ReceivingLine ln = ranked_line(c.name, c.barcode, c.alt);
        // Main and other barcodes go in as one blank-separated text. With no main barcode that
        // text starts with a blank, as in the "ZZ-4" case, and the code must still be found.
        EXPECT_EQ(find_rank(c.name, c.barcode + (c.alt.empty() ? "" : " " + c.alt), c.series, c.text), c.rank);
        // ranked_line() sets no series, so the version taking a whole line can be held to the same
        // rank only where the case has none.
        if (c.series.empty()) {
            EXPECT_EQ(_recv_find_rank(ln, c.text), c.rank);
        }
    }
}

TEST(RecvMatchRank, PlainMatchFindsNamesAndCodesInAnyCase) {
    struct Case {
        ReceivingLine line;
        std::string text;
        bool match;
    };
    ReceivingLine no_product;
    // An empty text matches every line, even one without a product, but three blanks are not taken
    // as empty and match nothing here. find_rank() differs: it finds "Su" from "  su  ".
    const std::vector<Case> cases = {
        {ranked_line("Süd Atena"), "", true},
        {no_product, "", true},
        {ranked_line("Süd Atena", "4760001000011"), "0001000", true},
        {ranked_line("Süd Atena", "XY-55"), "xy-5", true},
        {ranked_line("Süd Atena", "", "AA1 BB2"), "bb2", true},
        {ranked_line("Süd Atena", "4760001000011"), "yoxdur", false},
        {no_product, "süd", false},
        {ranked_line("Süd Atena"), "   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(_recv_find_match(c.line, c.text), c.match);
    }
}

}  // namespace
}  // namespace varokan::app
