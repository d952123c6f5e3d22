// Period words found with Unicode word boundaries, stripped, and the comparison phrases
// taken out.
#include "analytics/period_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace varokan::testing {
namespace {

using analytics::_has_period;
using analytics::_strip_compare;
using analytics::_strip_period;

// Checks how period words are recognised in a question and cut out of it. _has_period tells
// whether one is there, _strip_period removes them and tidies the blanks, and _strip_compare
// removes only the phrase naming the earlier period. Many cases set a real period beside a word
// that merely contains or begins with the same letters, so loosening a pattern for one tends to
// break the other.
TEST(PeriodWords, FoundOnWordBoundariesInAnyCase) {
    struct Case {
        const char* q;
        bool has;
    };
    for (const Case& c : std::vector<Case>{{"Bu gün nə satıldı", true},
                                           {"KEÇƏN AYIN satışı", true},
                                           {"son 3 ayın xeyri", true},
                                           {"Martda", true},
                                           {"ümumi", true},
                                           // inside a longer word: no period
                                           {"Sumaya dəyəri", false},
                                           {"xammart", false},
                                           {"banan satışı", false}})
        EXPECT_EQ(_has_period(c.q), c.has) << c.q;
}

// Period words count with their case endings only; a longer word that merely begins with
// one is no period, and the cost word "maya" is May only beside a day number or "ayı".
TEST(PeriodWords, CaseEndingsCountButLongerWordsDoNot) {
    struct Case {
        const char* q;
        bool has;
    };
    // The endings decide: "bu ayın" counts and "bu ayaqqabı" does not, "maydan bəri" counts and
    // "Maydanoz" does not. "maya" depends on its neighbour: "15 maya" and "maya ayı" are dates,
    // "maya dəyəri" is a cost.
    for (const Case& c : std::vector<Case>{{"bu ayaqqabı nə qədər satılıb", false},
                                           {"bu ayın satışı", true},
                                           {"bu aydakı xeyir", true},
                                           {"keçən həftədən bəri", true},
                                           {"bu həftəlik satış", true},
                                           {"keçən ilin qazancı", true},
                                           {"dünənki satış", true},
                                           {"bu ilan satılmır", false},
                                           {"bu ilk satış", false},
                                           {"bugünkü kassa", true},
                                           {"son 30 gündə satış", true},
                                           {"martda satış", true},
                                           {"martın satışı", true},
                                           {"aprelə qədər", true},
                                           {"iyunlar", false},
                                           {"malların mayası", false},
                                           {"maya dəyəri yüksək mallar", false},
                                           {"mayaya görə sırala", false},
                                           {"15 maya qədər satış", true},
                                           {"maya ayı satış", true},
                                           {"may ayında satış", true},
                                           {"mayda satış", true},
                                           {"mayın satışı", true},
                                           {"maydan bəri", true},
                                           {"Maydanoz satışı", false}})
        EXPECT_EQ(_has_period(c.q), c.has) << c.q;
}

TEST(PeriodWords, StrippingKeepsWordsThatOnlyBeginLikeAPeriod) {
    // Only "bu ayın" goes, although both phrases start with "bu ay".
    EXPECT_EQ(_strip_period("bu ayaqqabı bu ayın satışı"), "bu ayaqqabı satışı");
    // The day number goes together with the month, while "qədər" stays.
    EXPECT_EQ(_strip_period("malların mayası 15 maya qədər"), "malların mayası 15 qədər");
}

TEST(PeriodWords, StrippedAndComparePhrasesRemoved) {
    // Double blanks become single ones and the question mark is kept.
    EXPECT_EQ(_strip_period("Bəs  keçən ayın  satışı?"), "Bəs satışı?");
    EXPECT_EQ(_strip_period("son 10 gündə Sahil"), "Sahil");
    // The phrase is replaced by a blank and the blanks around it stay, hence three in a row here
    // and two at the end of the next case; unlike _strip_period, this one does not tidy up.
    EXPECT_EQ(_strip_compare("Bu ayı Keçən ayla müqayisə et"), "Bu ayı   müqayisə et");
    EXPECT_EQ(_strip_compare("bu həftəni keçən həftə ilə"), "bu həftəni  ");
    EXPECT_EQ(_strip_compare("müqayisə"), "müqayisə");
}

}  // namespace
}  // namespace varokan::testing
