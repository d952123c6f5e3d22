// Reading the intent of a question: the worked examples, ties by table order, bonus words,
// and the second pass that forgives one typing error in a long enough keyword.
#include <gtest/gtest.h>

#include "analytics/question_classify.h"
#include "analytics/question_text.h"

namespace varokan::analytics {
namespace {

TEST(ClassifyTest, TheWorkedExamples) {
    const struct {
        const char *q, *intent;
    } cases[] = {
        {"Hansı firmanın malları çox satılır", "top_firms"},
        {"Firmalara borc", "firm_debts"},
        {"Nisyə borcu olan alıcılar", "cust_debts"},
        {"Ən çox alış-veriş edən alıcılar", "top_customers"},
        {"Hansı firmalar qiymət qaldırıb", "price_up"},
        {"nəyə diqqət etməli", "problems"},
        {"Hansı mallar nə vaxt bitəcək", "forecast"},
        {"Qalığı minimumdan az olan mallar", "low_stock"},
        {"Son 3 ayda satılmayan mallar", "dead"},
        {"Kassirlərə görə bu ayın satışı", "cashier"},
        {"Saatlara görə satış", "hourly"},
        {"Aylara görə satış (bu il)", "monthly"},
        {"Bu gün üçün xülasə", "insights"},
        {"Bu ayı keçən ayla müqayisə et", "compare"},
        {"Ay sonuna qədər satış proqnozu", "forecast"},
        {"Problemləri tap", "problems"},
        {"Azərsuddan nə sifariş edim", "order"},
        {"Bu ay ən çox satılan 10 mal", "top_products"},
        {"Son 30 gündə günlük satış", "daily"},
        {"Kateqoriyalara görə satış", "category"},
        {"Ödəniş növlərinə görə satış", "payment"},
        {"прогноз продаж", "forecast"},
        {"prognoz", "forecast"},  // the Latin spelling of the Cyrillic keyword
        {"kasir", "cashier"},     // doubled letters do not matter
        // a synonym phrase reaches the keywords only through normalize
        {"Bu ay nə qədər qazandıq qazanc", "profit"},
    };
    for (const auto& c : cases) EXPECT_EQ(classify(c.q).value_or("none"), c.intent) << c.q;
}

TEST(ClassifyTest, QuestionsWithoutAnIntent) {
    for (const char* q : {"satış", "", "salam necəsən", "xülasa", "Bu ay nə qədər qazandıq"})
        EXPECT_FALSE(classify(q).has_value()) << q;
    // ... and the same question once normalized finds its intent
    EXPECT_EQ(classify(normalize("Bu ay nə qədər qazandıq")).value_or(""), "profit");
}

TEST(ClassifyTest, TheSecondPassForgivesATypingError) {
    const struct {
        const char *q, *intent;
    } cases[] = {
        {"porqnoz", "forecast"},       // two letters swapped: 12/14
        {"bitr", "low_stock"},         // one letter missing: 8/9
        {"Firmalara borx", "top_firms"},  // "borc" is too short to be forgiven
        {"kateqorya üzrə", "category"},
        {"xülasa", "none"},            // 10/12 is below 0.85
        {"porqnozlar", "none"},        // the suffix counts against it
        // the benchmark's twelve words: nothing in the first pass
        {"zəhmət olmasa mənə deyin gələcək günlərdə porqnoz necə olacaq bizim mağazada indi",
         "forecast"},
    };
    for (const auto& c : cases) EXPECT_EQ(classify(c.q).value_or("none"), c.intent) << c.q;
}

TEST(ClassifyTest, FuzzyMatchingSkipsPhrasesShortKeysAndShortTokens) {
    // the tokens are those of the question's search key: "porqnoz" keys to "porknoz"
    EXPECT_TRUE(_fuzzy_in({"porknoz"}, "proqnoz"));
    EXPECT_FALSE(_fuzzy_in({"ay", "sonuna"}, "ay sonuna"));  // a phrase
    EXPECT_FALSE(_fuzzy_in({"borx"}, "borc"));              // a key of four characters
    EXPECT_FALSE(_fuzzy_in({"bit", "xyz"}, "bitir"));       // tokens under four characters
    EXPECT_TRUE(_fuzzy_in({"salam", "bitr"}, "bitir"));
    EXPECT_FALSE(_fuzzy_in({}, "proqnoz"));
}

TEST(ClassifyTest, SimilarityIsTheGestaltRatio) {
    EXPECT_DOUBLE_EQ(similarity(U"porknoz", U"proknoz"), 12.0 / 14);
    EXPECT_DOUBLE_EQ(similarity(U"xulasa", U"xulase"), 10.0 / 12);
    EXPECT_DOUBLE_EQ(similarity(U"bitr", U"bitir"), 8.0 / 9);
    EXPECT_DOUBLE_EQ(similarity(U"abcd", U"abcd"), 1.0);
    EXPECT_DOUBLE_EQ(similarity(U"abc", U"xyz"), 0.0);
    EXPECT_DOUBLE_EQ(similarity(U"", U""), 1.0);
    // blocks on both sides of the longest one: "ab" + "cd" around "XY"/"Z"
    EXPECT_DOUBLE_EQ(similarity(U"abXYcd", U"abZcd"), 8.0 / 11);
}

}  // namespace
}  // namespace varokan::analytics
