// Creating a model: its checks in order, its variants (names, order, barcodes, product
// fields), the audit line, and finding a model by name or article code.
#include <set>

#include "store/barcode_rules.h"
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

using clothing::variant_name;

// Adds nothing to the fixture and only names the group. The plain TEST cases below call free
// functions and need no store.
class ModelsTest : public GeyimTest {};

TEST(VariantNames, LeaveOutAnEmptyColourAndTheOneSize) {
    EXPECT_EQ(variant_name("Köynək Slim", "Ağ", "M"), "Köynək Slim · Ağ · M");
    EXPECT_EQ(variant_name("Şərf ipək", "Bej", "Tək ölçü"), "Şərf ipək · Bej");
    EXPECT_EQ(variant_name("Kəmər", "", "Tək ölçü"), "Kəmər");
    // Spaces around the model name are cut before the parts are joined.
    EXPECT_EQ(variant_name(" Cins ", "", "32"), "Cins · 32");
}

TEST(SplitList, ReadsTextsAndListsWithoutBlanksOrRepeats) {
    // Commas and semicolons both separate, and the gap between two commas gives no entry.
    EXPECT_EQ(clothing::_split_list("Ağ; Qara, Ağ,, "), (Texts{"Ağ", "Qara"}));
    // Numbers become text before repeats are dropped, so 30 and " 30 " are the same size.
    EXPECT_EQ(clothing::_split_list(Record::array({30, 32, " 30 "})), (Texts{"30", "32"}));
    EXPECT_EQ(clothing::_split_list(nullptr), Texts{});
    // Repeats are found by exact text, so a different case makes a different colour.
    EXPECT_EQ(clothing::_split_list("ağ,Ağ"), (Texts{"ağ", "Ağ"}));
}

TEST(MoneyReading, RoundsHalfUpAndRefusesWhatIsNoAmount) {
    struct Case {
        Record in;
        double out;
    };
    // 2.675 has no exact binary form and lies slightly below the half, so 2.68 comes only from
    // rounding its decimal text. 0.125 is an exact half, where rounding to even would give 0.12.
    for (const Case& c : std::vector<Case>{{"12,5", 12.5}, {"12.345", 12.35}, {2.675, 2.68},
                                           {"", 0}, {"  7 ", 7}, {0.125, 0.13}})
        EXPECT_DOUBLE_EQ(clothing::_money(c.in, "Satış qiyməti"), c.out) << c.in.dump();
    // An empty text is an amount of 0, but null is refused, as is a number with both a thousands
    // dot and a decimal comma.
    for (const Record& bad : {Record("1.234,50"), Record("abc"), Record(nullptr), Record("inf")})
        EXPECT_THROW(clothing::_money(bad, "X"), ValidationError) << bad.dump();
    try {
        clothing::_money("-1", "Alış qiyməti");
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const ValidationError& e) {
        // The label handed in opens the message, which is how the refusals below name the sale
        // price or the cost.
        EXPECT_STREQ(e.what(), "Alış qiyməti mənfi ola bilməz");
    }
}

TEST_F(ModelsTest, RefusalsComeInOrderAndWriteNothing) {
    shirt("Köynək Slim", "Ağ", "M", {{"code", "K-101"}});
    const int64_t products = count("products");
    struct Case {
        Record data;
        std::string message;
    };
    // These values pass the checks, so a refusal below comes from the fields that its case
    // changes.
    const Record base = {{"name", "Polo"}, {"grid", "geyim"}, {"price", 30}, {"sizes", "M"}};
    // Each case works on its own copy, so the changes of one do not reach the next.
    auto with = [&](Record change) {
        Record d = base;
        d.update(change);
        return d;
    };
    // Merging can replace a value but not remove it, so the case of a missing price needs a
    // separate record.
    Record no_price = base;
    no_price.erase("price");
    // Cases with two faults fix the order: the name comes before the grid, the grid before the
    // sizes, and a price of 0 before a taken article code. A missing price is refused as not being
    // a number, while an empty one counts as 0 and asks for the price.
    const std::vector<Case> cases = {
        {with({{"name", " P "}}), "Modelin adını yazın"},
        {with({{"name", "P"}, {"grid", "xyz"}}), "Modelin adını yazın"},
        {with({{"grid", "xyz"}, {"sizes", ""}}), "Ölçü cədvəlini seçin"},
        {with({{"sizes", " , ;"}}), "Ən azı bir ölçü seçin"},
        {no_price, "Satış qiyməti rəqəmlə yazılmalıdır"},
        {with({{"price", "-3"}}), "Satış qiyməti mənfi ola bilməz"},
        {with({{"cost", "iyirmi"}}), "Alış qiyməti rəqəmlə yazılmalıdır"},
        {with({{"cost", -1}}), "Alış qiyməti mənfi ola bilməz"},
        {with({{"price", ""}}), "Satış qiymətini yazın"},
        {with({{"price", 0}, {"code", "K-101"}}), "Satış qiymətini yazın"},
        {with({{"code", " K-101 "}}), "Artikul K-101 artıq var"},
        {with({{"name", "KÖYNƏK SLIM"}}), "\"KÖYNƏK SLIM\" adlı model artıq var"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal([&] { gy().gy_create_model(c.data); }), c.message) << c.data.dump();
    // The only model and products left are those made before the cases ran.
    EXPECT_EQ(count("products"), products);
    EXPECT_EQ(count("gy_models"), 1);
}

TEST_F(ModelsTest, VariantsAreProductsInColourThenSizeOrder) {
    // The second Ağ is dropped, so two colours and two sizes give four products.
    const std::string mid = shirt("Köynək Slim", "Ağ; Qara, Ağ", "M, L",
                                  {{"code", "K-101"}, {"category", " Köynək "}, {"price", "30,5"},
                                   {"min_stock", 2}});
    // Ordering by rowid returns the products in the order they were inserted, which is what the
    // name check below is about.
    const Records rows = store->conn().query(
        "SELECT p.* FROM gy_variants v JOIN products p ON p.id = v.product_id "
        "WHERE v.model_id = ? ORDER BY p.rowid",
        {mid});
    Texts names;
    for (const Record& r : rows) names.push_back(text_of(r["name"]));
    EXPECT_EQ(names, (Texts{"Köynək Slim · Ağ · M", "Köynək Slim · Ağ · L", "Köynək Slim · Qara · M",
                            "Köynək Slim · Qara · L"}));
    for (const Record& r : rows) {
        EXPECT_EQ(r["category"], "Köynək");
        EXPECT_DOUBLE_EQ(number_of(r["price"]), 30.5);
        EXPECT_DOUBLE_EQ(number_of(r["cost"]), 20);
        EXPECT_DOUBLE_EQ(number_of(r["stock"]), 0);
        EXPECT_DOUBLE_EQ(number_of(r["min_stock"]), 2);
        EXPECT_EQ(r["type"], "geyim");
        EXPECT_EQ(r["unit"], "ədəd");
        EXPECT_EQ(number_of(r["discount_eligible"]), 1);
        EXPECT_EQ(number_of(r["bonus_eligible"]), 1);
    }
    // The new variants are in the till's product list at once.
    EXPECT_NE(store->product_by_id(text_of(rows[0]["id"])), nullptr);
    EXPECT_EQ(audit_details("Model yaradıldı"), Texts{"Köynək Slim · K-101 — 2 rəng × 2 ölçü"});
    const Record model = gy()._model_row(mid);
    // No season was given, so the default is stored.
    EXPECT_EQ(model["season"], "Bütün il");
    EXPECT_EQ(model["category"], "Köynək");
}

TEST_F(ModelsTest, ColourlessAndOneSizeModels) {
    // The sizes are sent as numbers and there is no colour at all: each size gives one variant
    // with an empty colour.
    const std::string jeans = gy().gy_create_model(
        {{"name", "Cins"}, {"grid", "cins"}, {"price", 50}, {"sizes", Record::array({30, 32})}});
    EXPECT_EQ(count("gy_variants WHERE model_id = ? AND color = ''", {jeans}), 2);
    EXPECT_EQ(count("products WHERE name IN ('Cins · 30', 'Cins · 32')"), 2);
    // The one-size grid overrides the sizes sent: "S, M" gives a single variant, not two.
    const std::string scarf = gy().gy_create_model(
        {{"name", "Şərf ipək"}, {"grid", "tek"}, {"price", 15}, {"colors", "Bej"}, {"sizes", "S, M"}});
    EXPECT_EQ(count("gy_variants WHERE model_id = ?", {scarf}), 1);
    // The one size is stored with the variant even though the product name leaves it out.
    EXPECT_EQ(count("gy_variants WHERE model_id = ? AND size = ?", {scarf, clothing::GY_ONE}), 1);
    EXPECT_EQ(count("products WHERE name = 'Şərf ipək · Bej'"), 1);
    EXPECT_EQ(audit_details("Model yaradıldı").back(), "Şərf ipək — 1 rəng × 1 ölçü");
}

TEST_F(ModelsTest, BarcodesAreNewValidAndDistinct) {
    store->add_product(product("Köhnə mal"));
    // Has no condition, so it must run while this is the only product. Being archived, the product
    // shows that a barcode stays taken after its goods leave the list.
    sql("UPDATE products SET barcode = '2000000000008', archived = 1");
    const std::string mid = shirt("Köynək", "Ağ, Qara, Boz", "XS, S, M, L, XL");
    // A set drops repeats, so 15 entries for 3 colours × 5 sizes prove that no two variants share
    // a code.
    std::set<std::string> codes;
    for (const Record& b : store->conn().column(
             "SELECT p.barcode FROM gy_variants v JOIN products p ON p.id = v.product_id "
             "WHERE v.model_id = ?",
             {mid})) {
        const std::string code = text_of(b);
        EXPECT_TRUE(is_valid_ean13(code)) << code;
        // EAN-13 prefixes from 20 to 29 are set aside for numbering inside a shop, so these codes
        // do not collide with manufacturers' ones.
        EXPECT_EQ(code.substr(0, 2), "20");
        EXPECT_NE(code, "2000000000008");
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 15u);
}

TEST_F(ModelsTest, ArchivedModelsFreeTheirNameAndEmptyCodesNeverClash) {
    const std::string first = shirt("Polo", "Ağ", "M");
    shirt("Köynək", "Ağ", "M");  // two models without article codes
    gy().gy_archive_model(first);
    // Differs from the archived Polo only in case, which would be refused if that model were still
    // active.
    EXPECT_EQ(refusal([&] { shirt("polo", "Qara", "L"); }), "");
    // Another model without a code. Two letters are also enough for a name, where the single "P"
    // above is refused.
    EXPECT_EQ(refusal([&] { shirt("Ab", "Qara", "L"); }), "");
}

TEST_F(ModelsTest, FindingByNameInAnyCaseOrByTheExactCode) {
    const std::string mid = shirt("Köynək Slim", "Ağ", "M", {{"code", "K-101"}});
    EXPECT_EQ(gy().gy_find_model("KÖYNƏK SLIM"), mid);
    EXPECT_EQ(gy().gy_find_model("K-101"), mid);
    // The code must match in case, unlike the search of the model list, where "k-101" finds this
    // model.
    EXPECT_TRUE(gy().gy_find_model("k-101").is_null());
    // The text is not trimmed here, so a caller has to do that before looking up a name.
    EXPECT_TRUE(gy().gy_find_model(" Köynək Slim").is_null());
    // An empty text names no model, though this one has no article code.
    shirt("Polo", "Ağ", "M");
    EXPECT_TRUE(gy().gy_find_model("").is_null());
    EXPECT_TRUE(gy().gy_find_model(nullptr).is_null());
    gy().gy_archive_model(mid);
    EXPECT_TRUE(gy().gy_find_model("K-101").is_null());
    // Archiving only hides the model from the lookup; its row stays and can be read by id.
    EXPECT_EQ(number_of(gy()._model_row(mid)["archived"]), 1);
}

}  // namespace
}  // namespace varokan::testing
