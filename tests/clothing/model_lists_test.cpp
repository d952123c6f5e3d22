// The model list with its search and filter, the model card, the till's variant map, brands
// and categories, all read from the product list as it stands.
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

class ModelListsTest : public GeyimTest {
  protected:
    // Keeps the order in which gy_models returns the entries, so comparing with an expected list
    // checks the sorting too.
    Texts names(const Record& q = "", const Record& category = "") {
        Texts out;
        for (const Record& m : gy().gy_models(q, category)) out.push_back(text_of(m["name"]));
        return out;
    }
};

TEST_F(ModelListsTest, NothingStoredGivesEmptyAnswers) {
    EXPECT_TRUE(gy().gy_models("", "").empty());
    const Record map = gy().gy_variant_map();
    EXPECT_TRUE(map["v"].empty());
    EXPECT_TRUE(map["m"].empty());
    EXPECT_TRUE(gy().gy_brands().empty());
    EXPECT_TRUE(gy().gy_categories().empty());
}

TEST_F(ModelListsTest, AnEntrySumsStockAndValueOfItsActiveVariants) {
    // Colours that differ only in case stay apart, so three colours and two sizes make the six
    // variants expected below.
    const std::string mid = shirt("Köynək", "Qara, Ağ, ağ", "M, XS");
    set_stock(variant(mid, "Qara", "M"), -2);
    set_stock(variant(mid, "Ağ", "XS"), 5);
    sql("UPDATE products SET cost = 10");
    // A blank cost must not break the sum. This variant gets one piece, which adds 1 to the stock
    // and nothing to the value.
    sql("UPDATE products SET cost = '' WHERE id = ?", {variant(mid, "ağ", "M")});
    set_stock(variant(mid, "ağ", "M"), 1);
    const Record m = gy().gy_models("", "").at(0);
    // Colours keep the order they were entered in, while the sizes, entered as "M, XS", follow the
    // order of the grid.
    EXPECT_EQ(m["colors"], Record::array({"Qara", "Ağ", "ağ"}));
    EXPECT_EQ(m["sizes"], Record::array({"XS", "M"}));
    // -2 + 5 + 1 = 4.
    EXPECT_DOUBLE_EQ(number_of(m["stock"]), 4);
    // Only the five pieces at a cost of 10 count. The negative stock is left out of the value;
    // taking it in would give 30.
    EXPECT_DOUBLE_EQ(number_of(m["value"]), 50);
    EXPECT_EQ(m["variants"], 6);
    // Variants whose products are all archived leave an empty entry.
    sql("UPDATE products SET archived = 1");
    // The lists are answered from the store's loaded products, so a change made by direct SQL
    // needs a reload before it shows.
    store->reload_products();
    const Record empty = gy().gy_models("", "").at(0);
    EXPECT_TRUE(empty["colors"].empty());
    EXPECT_TRUE(empty["sizes"].empty());
    EXPECT_EQ(empty["variants"], 0);
    EXPECT_DOUBLE_EQ(number_of(empty["stock"]), 0);
    EXPECT_EQ(gy().gy_model(mid)["variants"], Record::array());
    // The map goes by the model being active, so it keeps the six variants that the list and the
    // card have dropped.
    EXPECT_EQ(gy().gy_variant_map()["v"].size(), 6u);
}

TEST_F(ModelListsTest, SearchAndCategoryFilter) {
    const std::string shirt_id = shirt("Köynək Slim", "Ağ", "M", {{"code", "K-101"}, {"category", "Kişi"}});
    shirt("Polo", "Ağ", "M", {{"brand", "Lacoste"}, {"category", "Kişi"}});
    shirt("polo qadın", "Ağ", "M", {{"category", "Qadın"}});
    shirt("Şalvar", "", "M", {{"category", "Kişi"}});
    const std::string barcode = text_of(store->product_by_id(variant(shirt_id, "Ağ", "M"))->at("barcode"));
    struct Case {
        Record q, category;
        Texts names;
    };
    // The search ignores case and outer spaces. It looks for the text as one piece, so "Slim
    // Köynək" finds nothing, and a barcode must be complete: its first six digits do not match.
    // The category is compared exactly, so "kişi" is not "Kişi".
    const std::vector<Case> cases = {
        {"", "", {"Köynək Slim", "Polo", "polo qadın", "Şalvar"}},  // text order: capitals first, Ş last
        {"Köynək", "", {"Köynək Slim"}},
        {" KÖYNƏK ", "", {"Köynək Slim"}},
        {"k-101", "", {"Köynək Slim"}},
        {"Slim Köynək", "", {}},
        {"lacoste", "", {"Polo"}},
        {barcode, "", {"Köynək Slim"}},
        {barcode.substr(0, 6), "", {}},
        {"", "Kişi", {"Köynək Slim", "Polo", "Şalvar"}},
        {"", "kişi", {}},
        {"polo", "Kişi", {"Polo"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.q, c.category), c.names) << c.q << " / " << c.category;
}

TEST_F(ModelListsTest, TheCardListsActiveVariantsWithTheirProductFields) {
    // An empty colour list still gives variants: they share one colour, the empty text, which the
    // card returns as such.
    const std::string mid = shirt("Şalvar", Record::array(), "L, S");
    const std::string s = variant(mid, "", "S");
    sql("UPDATE products SET stock = 3, wh_stock = 1, cost = 12.5 WHERE id = ?", {s});
    store->reload_products();
    const Record card = gy().gy_model(mid);
    EXPECT_EQ(card["colors"], Record::array({""}));
    EXPECT_EQ(card["sizes"], Record::array({"S", "L"}));
    ASSERT_EQ(card["variants"].size(), 2u);
    // The variants stand in the order they were created, L then S, while the card's sizes are
    // sorted by the grid. S is therefore second here and first there.
    const Record& second = card["variants"][1];
    EXPECT_EQ(second["product_id"], s);
    EXPECT_EQ(second["size"], "S");
    EXPECT_DOUBLE_EQ(number_of(second["stock"]), 3);
    EXPECT_DOUBLE_EQ(number_of(second["wh_stock"]), 1);
    EXPECT_DOUBLE_EQ(number_of(second["cost"]), 12.5);
    EXPECT_EQ(second["name"], "Şalvar · S");
    EXPECT_EQ(text_of(second["barcode"]).size(), 13u);
    // The total takes the stock field alone; the 1 in wh_stock is not added to it.
    EXPECT_DOUBLE_EQ(number_of(card["stock"]), 3);
    EXPECT_TRUE(gy().gy_model("none").is_null());
    gy().gy_archive_model(mid);
    // An archived model can still be opened by its id. Its variants are gone from the card, but
    // its own colours remain.
    const Record archived = gy().gy_model(mid);
    EXPECT_EQ(number_of(archived["archived"]), 1);
    EXPECT_TRUE(archived["variants"].empty());
    EXPECT_EQ(archived["colors"], Record::array({""}));
}

TEST_F(ModelListsTest, TheVariantMapCoversActiveModelsOnly) {
    const std::string a = shirt("Köynək", "Ağ", "M, L", {{"season", "Yaz-Yay"}, {"brand", "Zara"}});
    const std::string b = shirt("Polo", "Ağ", "M");
    // Written directly, because creating a model refuses a grid that is not known.
    sql("UPDATE gy_models SET grid = 'nagrid' WHERE id = ?", {b});
    const std::string gone = shirt("Köhnə", "Ağ", "M");
    gy().gy_archive_model(gone);
    const Record map = gy().gy_variant_map();
    EXPECT_EQ(map["m"].size(), 2u);
    EXPECT_EQ(map["v"].size(), 3u);
    const Record& entry = map["v"][variant(a, "Ağ", "L")];
    // The whole entry is compared, so an added or renamed key fails here as well as a wrong value.
    EXPECT_EQ(entry, (Record{{"m", a}, {"c", "Ağ"}, {"s", "L"}}));
    EXPECT_EQ(map["m"][a]["season"], "Yaz-Yay");
    EXPECT_EQ(map["m"][a]["brand"], "Zara");
    // These are the eight sizes of the model's grid, not just the M and L it was created with.
    EXPECT_EQ(map["m"][a]["sizes"].size(), 8u);
    EXPECT_EQ(map["m"][b]["sizes"], Record::array());
    EXPECT_FALSE(map["m"].contains(gone));
    // The model's sizes still sort for a grid no table has.
    EXPECT_EQ(gy().gy_models("Polo", "").at(0)["sizes"], Record::array({"M"}));
}

TEST_F(ModelListsTest, BrandsAndCategoriesOfActiveModels) {
    shirt("Köynək", "Ağ", "M", {{"brand", "Zara"}, {"category", "Köynək"}});
    const std::string gone = shirt("Polo", "Ağ", "M", {{"brand", "Adidas"}, {"category", "Polo"}});
    // No category is given, so this model supplies the "Digər" below. Its brand repeats the first
    // model's and is listed once.
    shirt("Şalvar", "Ağ", "M", {{"brand", "Zara"}});
    gy().gy_archive_model(gone);
    EXPECT_EQ(gy().gy_brands(), Texts{"Zara"});
    EXPECT_EQ(gy().gy_categories(), (Texts{"Digər", "Köynək"}));
}

}  // namespace
}  // namespace varokan::testing
