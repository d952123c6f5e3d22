/*
 * Checks how recipes are saved, refused, searched for cycles and costed. The saves go through the
 * store's own checks, while line() and sql() put rows in place directly, which is how a test
 * reaches states that a save would refuse, such as a cycle. Results are read back from the recipe
 * map, the product row, the audit log and the costed recipe, so a test sees what was stored as
 * well as what was returned. Recipe maps are snapshots and have to be read again after a change.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::RecipeMap;
using varokan::restaurant::RestoranStore;

namespace {

// The net key is left out when no net is given, which lets the save fall back on the gross. A null
// gross is still put in the record, so that its refusal can be tested.
Record item(const std::string& ing, const Record& gross, const Record& net = nullptr) {
    Record r = {{"ingredient_id", ing}, {"qty_gross", gross}};
    if (!net.is_null()) r["qty_net"] = net;
    return r;
}

class Recipes : public RestoranTest {
  protected:
    // The base set-up runs first because make() needs the store. Only rice and butter get a
    // purchase cost, 2 and 12 per kq; the semi-finished sauce and broth can both own a recipe and
    // be an ingredient, which the nesting and cycle tests rely on.
    void SetUp() override {
        RestoranTest::SetUp();
        plov = make("Plov", "dish", "porsiya");
        rice = make("Düyü", "raw", "kq", 2.0);
        butter = make("Kərə yağı", "raw", "kq", 12.0);
        sauce = make("Sous", "semi", "l");
        broth = make("Bulyon", "semi", "l");
        tea = make("Çay", "dish", "stəkan");
    }
    // With the default yield of 1 the returned unit cost is the cost of the whole recipe.
    double save(const std::string& pid, Record items, const Record& yield = 1) {
        return rs().rs_save_recipe(pid, items, yield);
    }
    std::string plov, rice, butter, sauce, broth, tea;
};

TEST_F(Recipes, SaveStoresLinesInOrderAndReturnsTheUnitCost) {
    const double cost =
        save(plov, Record::array({item(rice, "0.2"), item(butter, 0.05, 0.04)}), "2,5");
    // The cost is taken from the gross and divided by the yield: (0.4 + 0.6) / 2.5 = 0.4. Using
    // butter's net of 0.04 would give 0.352 instead.
    EXPECT_DOUBLE_EQ(cost, (0.2 * 2.0 + 0.05 * 12.0) / 2.5);
    EXPECT_TRUE(rs().rs_has_recipe(plov));
    const RecipeMap map = rs()._rs_recipe_rows();
    ASSERT_EQ(map.at(plov).size(), 2u);
    EXPECT_EQ(map.at(plov)[0]["ingredient_id"], rice);
    EXPECT_EQ(map.at(plov)[0]["qty_net"], 0.2);  // no net: the gross
    EXPECT_EQ(map.at(plov)[1]["qty_net"], 0.04);
    // The sort value counts from zero, so the second line has 1.
    EXPECT_EQ(map.at(plov)[1]["sort"], 1);
    // A product without lines has no key in the map at all, so at() on it would throw; use count()
    // or find() when that is possible.
    EXPECT_EQ(map.count(rice), 0u);
    EXPECT_EQ((*store->product_by_id(plov))["rs_yield"], 2.5);
    EXPECT_EQ((*store->product_by_id(plov))["cost"], 0.4);
    EXPECT_EQ(audit_details("Kalkulyasiya"), (Texts{"Plov: 2 tərkib, çıxış 2.5 porsiya"}));
    // An empty list removes the recipe; the yield stays as given.
    save(plov, Record::array(), 10);
    EXPECT_FALSE(rs().rs_has_recipe(plov));
    EXPECT_EQ((*store->product_by_id(plov))["rs_yield"], 10.0);
    EXPECT_EQ(audit_details("Kalkulyasiya").back(), "Plov: 0 tərkib, çıxış 10 porsiya");
}

TEST_F(Recipes, SaveRoundsAndCutsWhatItStores) {
    Record it = item(rice, 0.1234567);
    it["unit"] = "kiloqramlar";
    it["note"] = std::string(150, 'n');
    save(plov, Record::array({it}));
    const Record stored = rs()._rs_recipe_rows().at(plov)[0];
    // Quantities are kept to six decimals, the unit to 10 characters and the note to 100. The unit
    // given here has 11 letters and loses its last one.
    EXPECT_EQ(stored["qty_gross"], 0.123457);
    EXPECT_EQ(text_of(stored["unit"]), "kiloqramla");
    EXPECT_EQ(text_of(stored["note"]).size(), 100u);
}

TEST_F(Recipes, EveryRefusalComesBeforeAnyWrite) {
    save(plov, Record::array({item(rice, 0.2)}));
    // The sauce now contains broth, which is what makes the later attempt to put sauce into broth
    // a cycle.
    save(sauce, Record::array({item(broth, 1)}));
    const std::string old = make("Köhnə", "raw");
    store->archive_products(Record::array({old}));
    // Each case holds the owner, its lines, the yield and the expected message. The owner's kind
    // is checked even for an empty list, and a quantity such as "0,15" is refused although the
    // yield accepts a decimal comma.
    const std::vector<std::tuple<std::string, Record, Record, std::string>> cases = {
        {rice, Record::array(), 1, "Resept yalnız yemək və yarımfabrikat üçün yazılır"},
        {"yoxdur", Record::array(), 1, "Resept yalnız yemək və yarımfabrikat üçün yazılır"},
        {plov, Record::array(), "abc", "Çıxış rəqəm olmalıdır"},
        {plov, Record::array(), nullptr, "Çıxış rəqəm olmalıdır"},
        {plov, Record::array(), 0, "Çıxış 0-dan böyük olmalıdır"},
        {plov, Record::array(), "-1", "Çıxış 0-dan böyük olmalıdır"},
        {plov, Record::array({item(old, 1)}), 1, "Tərkibdə tapılmayan məhsul var"},
        {plov, Record::array({item(plov, 1)}), 1, "Plov öz reseptinə tərkib ola bilməz"},
        {plov, Record::array({item(tea, 1)}), 1,
         "Çay yeməkdir — tərkib yalnız xammal, yarımfabrikat və ya hazır mal ola bilər"},
        {plov, Record::array({item(rice, 1), item(rice, 2)}), 1, "Düyü reseptdə iki dəfə var"},
        {broth, Record::array({item(sauce, 1)}), 1,
         "Sous özü Bulyon-dan hazırlanır — dövrə alınır"},
        {plov, Record::array({item(rice, "0,15")}), 1, "Düyü: miqdar rəqəm olmalıdır"},
        {plov, Record::array({item(rice, 1, "x")}), 1, "Düyü: miqdar rəqəm olmalıdır"},
        {plov, Record::array({item(rice, nullptr)}), 1, "Düyü: brutto 0-dan böyük olmalıdır"},
        {plov, Record::array({item(rice, 0)}), 1, "Düyü: brutto 0-dan böyük olmalıdır"},
        {plov, Record::array({item(rice, 1, 1.1)}), 1,
         "Düyü: netto 0 ilə brutto arasında olmalıdır"},
        {plov, Record::array({item(rice, 1, -0.1)}), 1,
         "Düyü: netto 0 ilə brutto arasında olmalıdır"},
    };
    for (const auto& [owner, items, yield, message] : cases)
        EXPECT_EQ(refusal([&] { save(owner, items, yield); }), message) << message;
    // Nothing of the refused saves was written.
    EXPECT_EQ(count("rs_recipe_items WHERE product_id = ?", {plov}), 1);
    // The one line of plov and the two audit entries come from the saves at the top. A refusal
    // that came after the old lines were removed would show here as a count of 0.
    EXPECT_EQ(count("rs_recipe_items WHERE product_id = ?", {broth}), 0);
    EXPECT_EQ(audit_details("Kalkulyasiya").size(), 2u);
}

TEST_F(Recipes, NetJustAboveGrossAndZeroNetAreAccepted) {
    // The net may pass the gross by a tiny floating-point margin and is then stored as 0.3,
    // whereas 1.1 against 1 is refused. A net of 0 is a real value and is not replaced by the
    // gross.
    save(plov, Record::array({item(rice, 0.3, 0.3 + 5e-10), item(butter, 0.1, 0)}));
    const Records lines = rs()._rs_recipe_rows().at(plov);
    EXPECT_EQ(lines[0]["qty_net"], 0.3);
    EXPECT_EQ(lines[1]["qty_net"], 0.0);
}

TEST_F(Recipes, UsesFollowsNestedRecipesAndEndsOnStoredCycles) {
    const std::string c = make("C", "semi");
    line(sauce, broth, 1);
    line(broth, c, 1);
    RecipeMap map = rs()._rs_recipe_rows();
    // The question has a direction: sauce reaches C through broth, but C has no lines and so
    // reaches nothing.
    EXPECT_TRUE(RestoranStore::_rs_uses(sauce, c, map));
    EXPECT_FALSE(RestoranStore::_rs_uses(c, sauce, map));
    // A cycle already in the data (C uses the sauce) still ends.
    line(c, sauce, 1);
    map = rs()._rs_recipe_rows();
    // Rice is in none of the looped recipes, so no match can stop the walk early; it has to notice
    // by itself that it has come back to a product already visited.
    EXPECT_FALSE(RestoranStore::_rs_uses(sauce, rice, map));
    // Saving A with C as an extra ingredient is fine when C does not lead back to A.
    sql("DELETE FROM rs_recipe_items WHERE product_id = ?", {c});
    // C is now reached both directly and through broth. Meeting a product twice on separate paths
    // is no cycle; only a path back to the owner is.
    EXPECT_NO_THROW(save(sauce, Record::array({item(broth, 1), item(c, 1)})));
    EXPECT_EQ(refusal([&] { save(c, Record::array({item(sauce, 1)})); }),
              "Sous özü C-dan hazırlanır — dövrə alınır");
}

TEST_F(Recipes, CostedRecipeShowsIngredientsAlsoArchivedOrDeleted) {
    const std::string flour = make("Un", "raw", "kq", 12.5);
    save(plov, Record::array({item(flour, 0.15), item(rice, 0.1), item(butter, 0.01)}));
    // The ingredients are archived and deleted after the save, since a save would refuse them as
    // not found.
    store->archive_products(Record::array({rice}));
    sql("DELETE FROM products WHERE id = ?", {butter});
    const Records lines = rs().rs_recipe(plov);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "Un");
    EXPECT_EQ(lines[0]["ing_unit"], "kq");
    EXPECT_EQ(lines[0]["ing_kind"], "raw");
    // 0.15 kq at 12.5 gives 1.875.
    EXPECT_EQ(lines[0]["line_cost"], 1.875);
    EXPECT_EQ(lines[1]["archived"], true);
    // A line whose product row is gone is still listed, with a placeholder name, an empty unit,
    // the kind raw and zero costs, so the other lines keep their places.
    EXPECT_EQ(lines[2]["name"], "— silinib —");
    EXPECT_EQ(lines[2]["ing_unit"], "");
    EXPECT_EQ(lines[2]["ing_kind"], "raw");
    EXPECT_EQ(lines[2]["archived"], false);
    EXPECT_EQ(lines[2]["unit_cost"], 0.0);
    EXPECT_EQ(lines[2]["line_cost"], 0.0);
    EXPECT_TRUE(rs().rs_recipe(tea).empty());
}

}  // namespace

namespace {

// A recipe read alone (its nested recipes fetched through its lines) is the one the whole
// map gives, and a cycle already in the data still ends.
TEST_F(Recipes, ARecipeReadAloneMatchesTheWholeMapAndEndsOnStoredCycles) {
    line(sauce, butter, 0.1);
    line(sauce, broth, 0.5);
    line(broth, rice, 2);
    line(broth, sauce, 1);  // a cycle written behind the store's checks
    line(plov, sauce, 0.25);
    // Reading starts from plov alone and adds the recipes of its ingredients: plov leads to sauce,
    // sauce to broth, and broth back to sauce, which must not be fetched endlessly.
    const RecipeMap alone = varokan::restaurant::recipe_rows_from(rs().conn(), {plov});
    const RecipeMap all = rs()._rs_recipe_rows();
    EXPECT_EQ(alone.size(), 3u);  // plov, sauce, broth; not the raw materials
    for (const auto& [pid, rows] : alone) EXPECT_EQ(rows, all.at(pid)) << pid;
    // Without the cycle (whose worth depends on where its valuing starts) the line's unit
    // cost is the whole map's.
    sql("DELETE FROM rs_recipe_items WHERE product_id = ? AND ingredient_id = ?", {broth, sauce});
    const Records lines = rs().rs_recipe(plov);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(lines[0]["unit_cost"]), number_of(rs().rs_unit_costs()[sauce]));
}

// The costs of a few products are those of the whole map, nested recipes included; an id
// not in the catalogue is left out, and a repeated one answered once.
TEST_F(Recipes, TheCostsOfAskedProductsAreThoseOfTheWholeMap) {
    save(sauce, Record::array({item(butter, 0.1)}), 2);
    save(plov, Record::array({item(rice, 0.2), item(sauce, 0.5)}));
    const Record all = rs().rs_unit_costs();
    const Record some = rs().rs_unit_costs_of(Record::array({plov, sauce, "yoxdur", plov}));
    EXPECT_EQ(some.size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(some[plov]), number_of(all[plov]));
    // The sauce costs 0.1 * 12 / 2 = 0.6 per litre, so plov costs 0.4 + 0.5 * 0.6 = 0.7.
    EXPECT_DOUBLE_EQ(number_of(some[plov]), 0.2 * 2.0 + 0.5 * 0.1 * 12.0 / 2);
    EXPECT_DOUBLE_EQ(number_of(some[sauce]), number_of(all[sauce]));
    // The whole map has an entry for each catalogue product, including those without a recipe.
    EXPECT_EQ(all.size(), rs().products()->size());
    EXPECT_TRUE(rs().rs_unit_costs_of(Record::array()).empty());
}

}  // namespace
