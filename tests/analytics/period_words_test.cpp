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

TEST(PeriodWords, StrippedAndComparePhrasesRemoved) {
    EXPECT_EQ(_strip_period("Bəs  keçən ayın  satışı?"), "Bəs satışı?");
    EXPECT_EQ(_strip_period("son 10 gündə Sahil"), "Sahil");
    EXPECT_EQ(_strip_compare("Bu ayı Keçən ayla müqayisə et"), "Bu ayı   müqayisə et");
    EXPECT_EQ(_strip_compare("bu həftəni keçən həftə ilə"), "bu həftəni  ");
    EXPECT_EQ(_strip_compare("müqayisə"), "müqayisə");
}

}  // namespace
}  // namespace varokan::testing
