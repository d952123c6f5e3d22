/*
 * Checks how products are sorted into the kinds dish, goods, raw and semi, and how lists, counts
 * and categories are drawn from that. Most tests run the plain functions on a small list in
 * memory; the last one goes through the store to see that archived products are left out. Every
 * filter and count rests on the rule tested first, by which anything but the four exact keys is a
 * dish.
 */
#include "restaurant/store/product_kinds.h"

#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::restaurant;

namespace {

// A null kind leaves the key out altogether, which is a different case from a key holding empty
// text.
Record with_kind(const Record& kind) {
    Record p = {{"name", "x"}};
    if (!kind.is_null()) p["rs_kind"] = kind;
    return p;
}

TEST(ProductKinds, KindRuleReadsOnlyTheFourExactKeys) {
    const std::vector<std::pair<Record, std::string>> cases = {
        {"dish", "dish"},  {"goods", "goods"}, {"raw", "raw"},  {"semi", "semi"},
        {nullptr, "dish"}, {"", "dish"},       {"Raw", "dish"}, {" raw", "dish"},
        {"drink", "dish"}, {5, "dish"},
    };
    for (const auto& [kind, want] : cases) EXPECT_EQ(rs_kind_of(with_kind(kind)), want) << kind;
    EXPECT_EQ(rs_kind_of(nullptr), "dish");
}

// The list holds the awkward cases on purpose: an unknown kind (4), an empty category (6), a
// category repeated exactly (1 and 8) and one that differs only in case (5).
Records catalogue() {
    return {
        {{"id", "1"}, {"rs_kind", "raw"}, {"category", "Ət"}},
        {{"id", "2"}, {"rs_kind", "dish"}, {"category", "Şorbalar"}},
        {{"id", "3"}, {"rs_kind", "semi"}, {"category", "Zəfəran"}},
        {{"id", "4"}, {"rs_kind", "foreign"}, {"category", "zeytun"}},
        {{"id", "5"}, {"rs_kind", "raw"}, {"category", "ət"}},
        {{"id", "6"}, {"rs_kind", "raw"}, {"category", ""}},
        {{"id", "7"}, {"rs_kind", "goods"}, {"category", "7Up"}},
        {{"id", "8"}, {"rs_kind", "raw"}, {"category", "Ət"}},
        {{"id", "9"}, {"rs_kind", "semi"}, {"category", "Ayran"}},
    };
}

Texts ids(const Records& list) {
    Texts out;
    for (const Record& p : list) out.push_back(p["id"]);
    return out;
}

TEST(ProductKinds, ProductsByKindKeepListOrder) {
    const Records list = catalogue();
    EXPECT_EQ(ids(rs_products_in(list)).size(), list.size());
    EXPECT_EQ(ids(rs_products_in(list, "semi")), (Texts{"3", "9"}));
    EXPECT_EQ(ids(rs_products_in(list, Record::array({"semi"}))), (Texts{"3", "9"}));
    // The result follows the list, not the order of the kinds asked for. Product 4 is included
    // because its unknown kind counts as dish.
    EXPECT_EQ(ids(rs_products_in(list, Record::array({"semi", "dish"}))),
              (Texts{"2", "3", "4", "9"}));
    // Empty text is a filter that matches nothing, unlike leaving the argument out, which returns
    // the whole list.
    EXPECT_TRUE(rs_products_in(list, "").empty());
    EXPECT_TRUE(rs_products_in(list, "drink").empty());
    EXPECT_TRUE(rs_products_in(list, Record::array()).empty());
}

TEST(ProductKinds, CountsHaveAllFourKindsInOrder) {
    const Record counts = rs_kind_counts_in(catalogue());
    // Comparing the dumped text fixes the key order too. The two dishes are 2 and 4, the latter
    // through its unknown kind.
    EXPECT_EQ(counts.dump(), R"({"dish":2,"goods":1,"raw":4,"semi":2})");
    EXPECT_EQ(rs_kind_counts_in({}).dump(), R"({"dish":0,"goods":0,"raw":0,"semi":0})");
}

TEST(ProductKinds, CategoriesAreDistinctAndInReadingOrder) {
    // Both spellings of Ət stay, in list order; a digit comes before a letter, Ə after E and
    // Ş after S, and "ze" before "zə".
    const Texts all = rs_categories_in(catalogue());
    EXPECT_EQ(all, (Texts{"7Up", "Ayran", "Ət", "ət", "Şorbalar", "zeytun", "Zəfəran"}));
    const Texts raw = rs_categories_in(catalogue(), "raw");
    ASSERT_EQ(raw.size(), 2u);
    // Either order of the two spellings is accepted here; what matters is that both are present
    // and the empty category of product 6 is not.
    EXPECT_EQ(raw[0] == "Ət" ? raw[1] : raw[0], "ət");
}

using RestoranCatalogue = varokan::testing::RestoranTest;

TEST_F(RestoranCatalogue, StoreReadsSkipArchivedProductsAndListOwnersInCreationOrder) {
    const std::string soup = make("Şorba", "dish");
    const std::string flour = make("Un", "raw");
    const std::string sauce = make("Sous", "semi");
    const std::string old = make("Köhnə", "semi");
    store->archive_products(Record::array({old}));
    // Dishes and semi products can own recipes, raw ones cannot. Şorba comes before Sous because
    // it was created first, although Ş sorts after S.
    EXPECT_EQ(ids(rs().rs_recipe_owners()), (Texts{soup, sauce}));
    EXPECT_EQ(rs().rs_kind_counts().dump(), R"({"dish":1,"goods":0,"raw":1,"semi":1})");
    EXPECT_EQ(ids(rs().rs_products(Record::array({"raw"}))), (Texts{flour}));
    EXPECT_EQ(rs().rs_categories("raw"), (Texts{"Digər"}));
}

}  // namespace
