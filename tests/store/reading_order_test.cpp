// The reading order of names: the Azerbaijani alphabet, case and the dotted and dotless i,
// blanks, signs and digits, and the SQL collation that lists read from the store use.
#include "store/reading_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

TEST(ReadingOrder, FollowsTheAzerbaijaniAlphabet) {
    const Texts alphabet = {"a", "b", "c", "ç", "d", "e", "ə", "f", "g", "ğ", "h", "x", "ı",
                            "i", "j", "k", "q", "l", "m", "n", "o", "ö", "p", "r", "s", "ş",
                            "t", "u", "ü", "v", "w", "y", "z"};
    for (size_t i = 1; i < alphabet.size(); ++i) {
        EXPECT_TRUE(reading_less(alphabet[i - 1], alphabet[i])) << alphabet[i - 1] << " " << alphabet[i];
        EXPECT_FALSE(reading_less(alphabet[i], alphabet[i - 1])) << alphabet[i] << " " << alphabet[i - 1];
    }
}

TEST(ReadingOrder, PairsOfNames) {
    // Each first name comes before the second.
    const std::pair<std::string, std::string> cases[] = {
        {"Çay", "Yağ"},
        {"Cem", "Çörək"},            // ç after c, whatever follows
        {"Çörək", "Dovğa"},          // and before d
        {"Sabun", "Şəkər"},          // ş after s
        {"Şəkər", "Tərəvəz"},        // and before t
        {"Emal", "Əriştə"},          // ə after e
        {"Həlva", "Xama"},           // x right after h
        {"Kərə yağı", "Qatıq"},      // q right after k
        {"Qatıq", "Lavaş"},
        {"Işıq", "İçki"},            // I is the capital of ı, İ that of i
        {"ıspanaq", "İsgəndər"},
        {"Oxra", "Özbək"},
        {"Özbək", "Pendir"},
        {"Un", "Üzüm"},
        {"Üzüm", "Vafli"},
        {"alma", "Armud"},           // case does not decide the letter order
        {"Su", "Su 0.5 L"},          // a shorter text first
        {"Su 5 L", "Su5"},           // a blank before anything else
        {"Su  5", "Su 6"},           // a run of blanks counts once
        {"7Up", "Ayran"},            // digits before letters
        {"-10% Kofe", "7Up"},        // signs before digits
        {"Zəfəran", "Бублик"},       // other scripts after the Latin letters
        {"Ёлка", "Яблоко"},          // ё in the Cyrillic alphabet, not after я
        {"ёж", "жук"},
        {"Бублик", "ёлка"},
    };
    for (const auto& [first, second] : cases) {
        EXPECT_TRUE(reading_less(first, second)) << first << " < " << second;
        EXPECT_FALSE(reading_less(second, first)) << second << " < " << first;
    }
    for (const auto& [a, b] : {std::pair<std::string, std::string>{"Süd", "Süd"}, {"Alma", "alma"},
                               {"İLKİN", "ilkin"}, {"IŞIQ", "ışıq"}, {"Su  5", "Su 5"}})
        EXPECT_FALSE(reading_less(a, b) || reading_less(b, a)) << a << " = " << b;  // equal
}

// The SQL collation compares without making keys: its sign must be the keys' sign, or a
// list sorted in SQL and one sorted in memory would disagree.
TEST(ReadingOrder, ComparingAgreesWithTheKeys) {
    const Texts texts = {"Çay", "çay", "Cem", "Işıq", "ışıq", "İçki", "ilkin", "Su  5", "Su 5", "Su5",
                         "7Up", "-10% Kofe", "Бублик", "ёлка", "", " ", "w", "V", "Zəfəran", "\xff\xfe",
                         "Su\xc2\xa0" "5", "Su\t5", "Çay ", "Şəkər\xd1", "ə"};
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const std::string& a : texts)
        for (const std::string& b : texts)
            EXPECT_EQ(sign(reading_compare(a, b)), sign(reading_key(a).compare(reading_key(b)))) << a << " ? " << b;
}

TEST(ReadingOrder, SortsAGoodsListOnceEach) {
    struct Row {
        std::string name;
        int id;
    };
    std::vector<Row> rows = {{"Yumurta", 1}, {"Şokolad", 2}, {"çay", 3}, {"Çay", 4},
                             {"Zeytun", 5}, {"Cips", 6},    {"Çay", 7}, {"Su", 8}};
    sort_for_reading(rows, [](const Row& r) { return r.name; });
    std::vector<int> ids;
    for (const Row& r : rows) ids.push_back(r.id);
    // The three spellings of "çay" keep their order.
    EXPECT_EQ(ids, (std::vector<int>{6, 3, 4, 7, 8, 2, 1, 5}));
}

TEST(ReadingOrder, CyrillicNamesReadInTheirAlphabet) {
    Texts names = {"яблоко", "Ёлка", "жук", "еда", "Абрикос", "юла", "щука", "Zəfəran"};
    sort_for_reading(names);
    EXPECT_EQ(names, (Texts{"Zəfəran", "Абрикос", "еда", "Ёлка", "жук", "щука", "юла", "яблоко"}));
}

class ReadingCollation : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
    }
};

TEST_F(ReadingCollation, CustomerListsReadInTheAlphabet) {
    for (const char* name : {"Yusif", "Şahin", "Zaur", "Çingiz", "Səbinə", "Cavid", "İlkin", "Xəyal"})
        store->add_customer(name, "", "", "1");  // wholesale: no phone needed
    Texts listed, found;
    for (const Record& c : store->list_customers()) listed.push_back(text_of(c["name"]));
    EXPECT_EQ(listed, (Texts{"Cavid", "Çingiz", "Xəyal", "İlkin", "Səbinə", "Şahin", "Yusif", "Zaur"}));
    for (const Record& c : store->find_customers("i", 30)) found.push_back(text_of(c["name"]));
    EXPECT_EQ(found, (Texts{"Cavid", "Çingiz", "İlkin", "Səbinə", "Şahin", "Yusif"}));
}

}  // namespace
}  // namespace varokan
