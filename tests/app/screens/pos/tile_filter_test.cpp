// The goods the tile grid shows: chips, the quick-pick list and its stored order, the
// search over names (folded) and codes (as stored), and the order of the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/screens/pos/tile_page.h"
#include "store/product_folds.h"

namespace varokan::app {
namespace {

// A small shop: ids a..g in store order.
Records shop() {
    return {
        Record{{"id", "a"}, {"name", "Çörək"}, {"category", "Çörək"}, {"barcode", "4760001000011"},
               {"quick", 1}},
        Record{{"id", "b"}, {"name", "Süd 1 L"}, {"category", "Süd"}, {"barcode", "4760001000028"},
               {"alt_barcodes", "2000000123456, 2000000999999"}},
        Record{{"id", "c"}, {"name", "Çay Azərçay"}, {"category", "Çay"}, {"quick", true}},
        Record{{"id", "d"}, {"name", "Şokolad"}, {"category", "Şirniyyat"}, {"quick", 1}},
        Record{{"id", "e"}, {"name", ""}, {"category", "Süd"}, {"barcode", "7770001"}},
        Record{{"id", "f"}, {"name", "Kefir"}, {"category", "süd"}, {"barcode", "ABC123"},
               {"quick", 0}},
        Record{{"id", "g"}, {"name", "Pendir"}, {"category", "Süd"}, {"alt_barcodes", 55501}},
    };
}

std::string ids(const std::vector<const Record*>& goods) {
    std::string out;
    for (const Record* p : goods) out += p->at("id").get<std::string>();
    return out;
}

const std::string QUICK(QUICK_TAB);

// The folded search texts of `list`, as the store keeps them beside its product list.
ProductFolds folds_of(const Records& list) { return fold_products(list); }

TEST(TileFilter, ChipAndSearchChooseTheGoodsInStoreOrder) {
    const Records list = shop();
    struct Case {
        std::string chip, query, want;
    };
    const Case cases[] = {
        {"", "", "abcdefg"},  // no chip yet counts as all goods
        {"Hamısı", "", "abcdefg"},
        {"Hamısı", "  \t ", "abcdefg"},  // only blanks: no search
        {QUICK, "", "acd"},
        {QUICK, "süd", "b"},  // a search under quick pick looks through every product
        {QUICK, "kefir", "f"},
        {"Süd", "", "beg"},  // exact category, case and all: "süd" is not "Süd"
        {"süd", "", "f"},
        {"Süd", "pendir", "g"},
        {"Süd", "çay", ""},
        {"Yoxdur", "", ""},
        {"Hamısı", "  SÜD  ", "b"},  // trimmed and in small letters
        {"Hamısı", "sokolad", "d"},  // the search key meets Şokolad
        {"Hamısı", "0999", "b"},     // the middle of another barcode
        {"Hamısı", "3456", "b"},     // its end
        {"Hamısı", "777", "e"},      // a product without a name, by its code
        {"Hamısı", "5550", "g"},     // other barcodes stored as a number
        {"Hamısı", "abc", ""},       // codes are not folded: ABC123 is not found by abc
        {"Hamısı", "ABC", ""},       // nor by ABC, since the search is in small letters
        {"Hamısı", "123", "bf"},     // a digit fragment of it still finds it (and b's code)
        {"Hamısı", "4760001000028 2000000123456", "b"},  // codes joined by one space
    };
    // The same goods whether each product's texts are folded during the search or were
    // folded beforehand; folds made for another list of as many goods are not used.
    const ProductFolds folded = folds_of(list);
    const Records renamed(list.size(), Record{{"name", "Çay"}, {"barcode", "4760001000028"}});
    const ProductFolds foreign = folds_of(renamed);
    for (const ProductFolds* folds : {static_cast<const ProductFolds*>(nullptr), &folded, &foreign}) {
        for (const Case& c : cases) {
            EXPECT_EQ(ids(filter_goods(list, TileFilter{c.chip, c.query}, {}, folds)), c.want)
                << "chip '" << c.chip << "' search '" << c.query << "' folds "
                << (folds == &folded ? "of the list" : folds ? "of another list" : "none");
        }
    }
}

TEST(TileFilter, TheQuickPickChipFollowsTheStoredOrder) {
    const Records list = shop();
    struct Case {
        std::vector<std::string> order;
        std::string query, want;
    };
    const Case cases[] = {
        {{}, "", "acd"},                        // no stored order: store order
        {{"d", "a", "c"}, "", "dac"},           // the stored order
        {{"c"}, "", "cad"},                     // goods without a place follow in store order
        {{"x", "b", "d"}, "", "dac"},           // unknown and unstarred ids are ignored
        {{"a", "d", "a"}, "", "dac"},           // an id listed twice takes its later place
        {{"d", "a", "c"}, "ç", "ac"},           // no order with a search
    };
    // The same with the folds the store keeps, which know the quick-pick goods' places.
    const ProductFolds folded = folds_of(list);
    for (const ProductFolds* folds : {static_cast<const ProductFolds*>(nullptr), &folded}) {
        for (const Case& c : cases) {
            EXPECT_EQ(ids(filter_goods(list, TileFilter{QUICK, c.query}, c.order, folds)), c.want)
                << ::testing::PrintToString(c.order) << " / " << c.query << (folds ? " folded" : "");
        }
        EXPECT_EQ(ids(filter_goods(list, TileFilter{"Hamısı", ""}, {"g", "a"}, folds)), "abcdefg")
            << "the stored order is only the quick-pick chip's";
    }
    Records none = shop();
    for (Record& p : none) p["quick"] = 0;
    EXPECT_TRUE(filter_goods(none, TileFilter{QUICK, ""}, {"a"}).empty());
    EXPECT_TRUE(filter_goods(none, TileFilter{QUICK, ""}, {"a"}, &folded).empty())
        << "folds of another list are not used";
}

TEST(TileFilter, TheAnswerPointsIntoTheListAndPagesAreCutFromIt) {
    const Records list = shop();
    const auto goods = filter_goods(list, TileFilter{"Süd", ""});
    ASSERT_EQ(goods.size(), 3u);
    EXPECT_EQ(goods[0], &list[1]) << "the store's own records, not copies";
    const TilePage second = tile_page(goods, 1, 2);
    EXPECT_EQ(second.page, 1);
    EXPECT_EQ(second.pages, 2);
    ASSERT_EQ(second.items.size(), 1u);
    EXPECT_EQ(second.items[0], &list[6]);
    EXPECT_EQ(tile_page(goods, 9, 2).page, 1) << "past the end: the last page";
    EXPECT_EQ(tile_page(goods, -1, 2).page, 0);
    const TilePage empty = tile_page(std::vector<const Record*>{}, 3, 6);
    EXPECT_EQ(empty.pages, 1);
    EXPECT_EQ(empty.page, 0);
}

}  // namespace
}  // namespace varokan::app
