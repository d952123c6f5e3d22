// Finding the supplier, customer or product a question names: the longest name key that
// begins at a word of the question, the first-word step, legal words and minimum lengths.
#include <gtest/gtest.h>

#include "analytics/question_find.h"

namespace varokan::analytics {
namespace {

std::vector<NamedParty> rows_named(std::initializer_list<const char*> names) {
    std::vector<NamedParty> out;
    int id = 1;
    for (const char* n : names) out.push_back({id++, n});
    return out;
}

std::string found(std::initializer_list<const char*> names, const std::string& q,
                  size_t min_len = 3) {
    const auto hit = _find(rows_named(names), q, min_len);
    return hit ? hit->name : "none";
}

TEST(FindTest, TheWorkedExamples) {
    const struct {
        std::initializer_list<const char*> names;
        const char* q;
        size_t min_len;
        const char* found;
    } cases[] = {
        {{"Sahil", "«Sahil Market» MMC"}, "Sahil Marketdən nə qədər mal gəlib", 3,
         "«Sahil Market» MMC"},
        {{"Sahil", "«Sahil Market» MMC"}, "Sahil market", 3, "«Sahil Market» MMC"},
        {{"«Günəş Holding» MMC"}, "Günəşdən nə sifariş edim", 3, "«Günəş Holding» MMC"},
        {{"Günəş Holding", "Günəş"}, "günəşdən", 3, "Günəş"},
        {{"Günəş", "Günəş Holding"}, "günəş holding", 3, "Günəş Holding"},
        {{"Ayran", "Ayran Kənd 1L"}, "ayran kənd", 5, "Ayran"},
        {{"Çay"}, "çay satışı", 4, "none"},
        {{"Çay"}, "çay satışı", 3, "Çay"},
        {{"ООО Ромашка"}, "ооо ромашка", 3, "ООО Ромашка"},
        {{"MMC"}, "mmc", 3, "none"},
        {{}, "Sahil", 3, "none"},
        {{"Sahil"}, "", 3, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.names, c.q, c.min_len), c.found) << c.q;
}

// A name key begins where a word of the question begins: the supplier "Ana" is not the one
// asked about in "banan satışı", yet "Ana" is found where it begins a word, also with an
// ending, and a name typed across two words still counts.
TEST(FindTest, ANameKeyBeginsAtAWordOfTheQuestion) {
    const struct {
        std::initializer_list<const char*> names;
        const char* q;
        const char* found;
    } cases[] = {
        {{"Ana"}, "banan satışı", "none"},
        {{"Ana"}, "Anadan nə gəlib", "Ana"},
        {{"Ana"}, "bu ay ana", "Ana"},
        {{"Kənd"}, "ayrankənd", "none"},
        {{"Sahil Market"}, "bu ay sahil market", "Sahil Market"},
        {{"Ana", "Banan Ltd"}, "banan satışı", "Banan Ltd"},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.names, c.q), c.found) << c.q;
}

TEST(FindTest, TheIdComesBackUntouched) {
    const std::vector<NamedParty> rows = {{"s-7", "Azərsud MMC"}};
    const auto hit = _find(rows, "azərsuddan");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, "s-7");
}

}  // namespace
}  // namespace varokan::analytics
