// The question text functions: synonym phrases, period words found, listed and stripped,
// the wording of an earlier period to compare with, and the matching key of a name.
#include <gtest/gtest.h>

#include "analytics/question_text.h"

namespace varokan::analytics {
namespace {

TEST(QuestionTextTest, NormalizeAppendsThePhrasesOfTheQuestionAsItCameIn) {
    const struct {
        const char *q, *out;
    } cases[] = {
        {"Bu ay nə qədər qazandıq", "Bu ay nə qədər qazandıq qazanc"},
        // a trigger beside its phrase adds nothing
        {"qazandıq qazanc", "qazandıq qazanc"},
        // two triggers of one phrase: the phrase twice, as the tests see the question only
        {"Necə satmışıq, satışlar?", "Necə satmışıq, satışlar? satış nə qədər satış nə qədər"},
        {"FƏRQ nədir", "FƏRQ nədir müqayisə"},
        {"nə vaxt qurtaracaq", "nə vaxt qurtaracaq bitəcək"},
        {"salam", "salam"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize(c.q), c.out) << c.q;
}

TEST(QuestionTextTest, PeriodWordsStandBetweenUnicodeWordBoundaries) {
    const struct {
        const char* q;
        bool has;
        const char* stripped;
    } cases[] = {
        {"Bu ay ən çox satılan 10 mal", true, "ən çox satılan 10 mal"},
        {"bəs dünən?", true, "bəs ?"},
        {"bəs keçən ayın?", true, "bəs ?"},
        {"son 3 ayda satılmayan mallar", true, "satılmayan mallar"},
        {"KEÇƏN HƏFTƏ satış", true, "satış"},
        {"maya dəyəri", false, "maya dəyəri"},   // the cost word, not May
        {"15 maya qədər", true, "15 qədər"},     // May beside a day number
        {"bu ayaqqabı", false, "bu ayaqqabı"},   // "bu ay" and a longer word, no ending
        {"bu ayın satışı", true, "satışı"},      // "bu ay" with its case ending
        {"ümumi", true, ""},
        {"ən çox satılan mallar", false, "ən çox satılan mallar"},
        {"sumart", false, "sumart"},             // "mart" inside a word is no month
        {"ümumiyyətlə", false, "ümumiyyətlə"},   // "ümumi" needs a boundary after it
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_has_period(c.q), c.has) << c.q;
        EXPECT_EQ(_strip_period(c.q), c.stripped) << c.q;
    }
}

TEST(QuestionTextTest, PeriodWordsAreListedInOrderFromTheLowerCasedText) {
    EXPECT_EQ(period_words("Bu ay ən çox satılan mallar, son 3 gündə də"),
              (std::vector<std::string>{"bu ay", "son 3 gündə"}));
    EXPECT_TRUE(period_words("ən çox satılan").empty());
}

TEST(QuestionTextTest, CompareWordingIsReplacedByOneBlank) {
    const struct {
        const char *q, *out;
    } cases[] = {
        {"Bu ayı keçən ayla müqayisə et", "Bu ayı   müqayisə et"},
        {"bu həftəni ötən həftə ilə tutuşdur", "bu həftəni   tutuşdur"},
        {"KEÇƏN AY ilə", " "},
        {"bu ay və bu həftə", "bu ay və bu həftə"},
    };
    for (const auto& c : cases) EXPECT_EQ(_strip_compare(c.q), c.out) << c.q;
}

TEST(QuestionTextTest, NameKeysDropLegalWordsQuotesAndBlanks) {
    const struct {
        const char *name, *key;
    } cases[] = {
        {"Firma X MMC", "x"},
        {"(ABC) ltd", "abc"},
        {"ABC", "abc"},
        {"«Sahil Market» MMC", "saxilmarket"},
        {"\"Günəş Holding\" MMC.", "gunesxolding"},
        {"Coca-Cola", "cocacola"},  // a hyphen is no separator; the key drops it
        {"ООО Ромашка", "oromaska"},  // the Cyrillic ООО is no legal word: its "o" stays
        {"Ромашка", "romaska"},
        {"MMC", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(_name_key(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace varokan::analytics
