// Editing a model into its variants, adding colours and sizes, the cells goods receiving
// needs, and archiving.
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

class ModelEditsTest : public GeyimTest {
  protected:
    // Row order is the order the products were made in. Archived variants are included, and the
    // names come from the products, not from the model.
    Texts variant_names(const std::string& mid) {
        Texts out;
        for (const Record& r : store->conn().column(
                 "SELECT p.name FROM gy_variants v JOIN products p ON p.id = v.product_id "
                 "WHERE v.model_id = ? ORDER BY p.rowid",
                 {mid}))
            out.push_back(text_of(r));
        return out;
    }
};

TEST_F(ModelEditsTest, AnEditWritesNameCategoryAndPriceIntoEveryVariant) {
    // The second size is the one-size value, which is left out of the variant's name: `Köynək ·
    // Ağ` and not `Köynək · Ağ · Tək ölçü`.
    const std::string mid = shirt("Köynək", "Ağ", "M, Tək ölçü", {{"code", "K-1"}});
    // Puts values into the products that differ from the model's: the edit must overwrite the name
    // but leave this cost and stock alone.
    sql("UPDATE products SET name = 'başqa', cost = 7, stock = 4");
    // An archived variant is edited along with the others, which is why both products are counted
    // below.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {variant(mid, "Ağ", "M")});
    // Empty category and season fall back to their defaults, a key that is not given (the code)
    // keeps its value, and `grid` and `cost` are ignored: the model stays in its grid at cost 20.
    gy().gy_update_model(mid, {{"name", "Köynək Slim"}, {"price", 35}, {"category", ""},
                               {"season", ""}, {"grid", "tek"}, {"cost", 1}});
    EXPECT_EQ(variant_names(mid), (Texts{"Köynək Slim · Ağ · M", "Köynək Slim · Ağ"}));
    EXPECT_EQ(count("products WHERE price = 35 AND category = 'Digər' AND cost = 7 AND stock = 4"), 2);
    const Record row = gy()._model_row(mid);
    EXPECT_EQ(row["season"], "Bütün il");
    EXPECT_EQ(row["grid"], "geyim");
    EXPECT_EQ(row["code"], "K-1");
    EXPECT_DOUBLE_EQ(number_of(row["cost"]), 20);
    EXPECT_EQ(audit_details("Model dəyişdirildi"),
              Texts{"Köynək Slim: ad Köynək → Köynək Slim; qiymət 30.00 → 35.00"});
    // Only a brand: the variants get the model's values again, and nothing is logged.
    sql("UPDATE products SET price = 1");
    gy().gy_update_model(mid, {{"brand", " Zara "}});
    EXPECT_EQ(count("products WHERE price = 35"), 2);
    EXPECT_EQ(gy()._model_row(mid)["brand"], "Zara");
    // 35.004 rounds to the 35.00 already stored, so this is no change of price and the log stays
    // at one entry.
    gy().gy_update_model(mid, {{"price", 35.004}});
    EXPECT_EQ(audit_details("Model dəyişdirildi").size(), 1u);
}

TEST_F(ModelEditsTest, EditRefusals) {
    const std::string mid = shirt("Köynək", "Ağ", "M", {{"code", "K-1"}});
    shirt("Polo", "Ağ", "M", {{"code", "P-1"}});
    const std::string old = shirt("Köhnə", "Ağ", "M", {{"code", "X-1"}});
    gy().gy_archive_model(old);
    struct Case {
        Record data;
        std::string message;
    };
    // The cases run in order on one model, and those with an empty message really change it. One
    // letter is too short for a name and two are enough; names clash whatever their case. The
    // archived model's code and name are both free to take again. A null price, an empty one and a
    // negative one each have their own message.
    const std::vector<Case> cases = {
        {{{"name", "K"}}, "Modelin adını yazın"},
        {{{"name", "POLO"}}, "\"POLO\" adlı model artıq var"},
        {{{"code", "P-1"}}, "Artikul P-1 artıq var"},
        {{{"price", nullptr}}, "Satış qiyməti rəqəmlə yazılmalıdır"},
        {{{"price", "-5"}}, "Satış qiyməti mənfi ola bilməz"},
        {{{"price", ""}}, "Satış qiymətini yazın"},
        {{{"name", "Ko"}, {"code", "X-1"}}, ""},
        {{{"code", ""}}, ""},
        {{{"name", "Köhnə"}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal([&] { gy().gy_update_model(mid, c.data); }), c.message) << c.data.dump();
    EXPECT_EQ(refusal([&] { gy().gy_update_model("none", {}); }), "Model tapılmadı");
    // The code taken in the `X-1` case was cleared by the case after it, and the later rename left
    // it empty.
    EXPECT_EQ(gy()._model_row(mid)["code"], "");
}

TEST_F(ModelEditsTest, AddingColoursAndSizesMakesTheMissingCells) {
    const std::string mid = shirt("Köynək", "Ağ", "S, M");
    // Colours Ağ and Qara by sizes S, M and L make 6 cells; 2 exist already, so 4 are made, the
    // missing L of the old colour among them.
    EXPECT_EQ(gy().gy_add_variants(mid, "Qara", Record::array({"L"})), 4);
    EXPECT_EQ(variant_names(mid),
              (Texts{"Köynək · Ağ · S", "Köynək · Ağ · M", "Köynək · Ağ · L", "Köynək · Qara · S",
                     "Köynək · Qara · M", "Köynək · Qara · L"}));
    // All of these cells exist, so nothing is made and nothing is logged. Semicolons separate
    // sizes just as commas do.
    EXPECT_EQ(gy().gy_add_variants(mid, "Ağ", "S; M, L"), 0);
    EXPECT_EQ(audit_details("Modelə variant əlavə edildi"), Texts{"Köynək: +4"});
    const std::string scarf = gy().gy_create_model(
        {{"name", "Şərf"}, {"grid", "tek"}, {"price", 15}, {"colors", "Bej"}});
    // In the one-size grid the given sizes are ignored, and Bej is there already, which leaves a
    // single new cell.
    EXPECT_EQ(gy().gy_add_variants(scarf, "Qara, Bej", "S, M"), 1);
    EXPECT_EQ(variant_names(scarf), (Texts{"Şərf · Bej", "Şərf · Qara"}));
    const std::string plain = shirt("Cins", "", "30");
    EXPECT_EQ(refusal([&] { gy().gy_add_variants("none"); }), "Model tapılmadı");
    // With its one variant archived the model has no live size to combine with the new colour, so
    // a size must be given.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {variant(plain, "", "30")});
    store->reload_products();
    EXPECT_EQ(refusal([&] { gy().gy_add_variants(plain, "Ağ"); }), "Ölçü seçin");
}

TEST_F(ModelEditsTest, EnsuringCellsForGoodsReceiving) {
    const std::string mid = shirt("Köynək", "Ağ", "M");
    // The variant's cost now differs from the model's 20; new cells must take 25 from the existing
    // variant.
    sql("UPDATE products SET cost = 25");
    // Four pairs but two new cells: colour and size are trimmed, the repeated Qara L counts once,
    // null means no colour, and Ağ M exists already.
    const Record pairs = Record::array({Record::array({" Qara ", " L "}), Record::array({"Qara", "L"}),
                                        Record::array({nullptr, "XL"}), Record::array({"Ağ", "M"})});
    // The result lists the model's live cells, not just the pairs asked for, so an empty request
    // further down still gives all 3.
    const Records cells = gy().gy_ensure_variants(mid, pairs);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1], (Record{{"color", "Qara"}, {"size", "L"}, {"product_id", variant(mid, "Qara", "L")}}));
    EXPECT_EQ(cells[2]["color"], "");
    EXPECT_EQ(count("products WHERE cost = 25"), 3);
    EXPECT_EQ(audit_details("Modelə variant əlavə edildi"), Texts{"Köynək: +2 (mal qəbulunda)"});
    EXPECT_EQ(gy().gy_ensure_variants(mid, Record::array()).size(), 3u);
    // A size of blanks is refused after trimming, although an empty colour is allowed.
    EXPECT_EQ(refusal([&] { gy().gy_ensure_variants(mid, Record::array({Record::array({"Ağ", " "})})); }),
              "Ölçü boş ola bilməz");
    // An entry that is not a list of colour and size is refused too; the wording of the message is
    // left open here.
    EXPECT_NE(refusal([&] { gy().gy_ensure_variants(mid, Record::array({"Ağ"})); }), "");
    // An archived cell is made again; the map gives the new product.
    const std::string old = variant(mid, "Ağ", "M");
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old});
    const Records again = gy().gy_ensure_variants(mid, Record::array({Record::array({"Ağ", "M"})}));
    // Still 3 cells: the new product stands in the archived one's place and the old one is not
    // listed beside it.
    EXPECT_EQ(again.size(), 3u);
    for (const Record& c : again) EXPECT_NE(c["product_id"], old);
    // A model without any variant gives its new cells the model's own cost.
    sql("INSERT INTO gy_models(id, name, cost, created_at) VALUES ('bare', 'Boş', 9, '2026-01-01T00:00:00')");
    gy().gy_ensure_variants("bare", Record::array({Record::array({"", "M"})}));
    EXPECT_EQ(count("products WHERE name = 'Boş · M' AND cost = 9"), 1);
}

TEST_F(ModelEditsTest, ArchivingTakesTheModelAndItsVariantsOutOfEveryList) {
    const std::string mid = shirt("Köynək", "Ağ", "M, L");
    sql("UPDATE products SET quick = 1, stock = 3");
    // Archiving twice is allowed and logged both times, while an unknown id does nothing and
    // leaves no entry.
    gy().gy_archive_model(mid);
    gy().gy_archive_model(mid);
    gy().gy_archive_model("none");
    // Archiving clears the quick flag but keeps the stock figure.
    EXPECT_EQ(count("products WHERE archived = 1 AND quick = 0 AND stock = 3"), 2);
    EXPECT_EQ(store->products()->size(), 0u);
    // The links from variant to model stay, so earlier sales of these products can still be
    // reported by size.
    EXPECT_EQ(count("gy_variants"), 2);
    EXPECT_EQ(audit_details("Model arxivə köçürüldü"), (Texts{"Köynək", "Köynək"}));
}

}  // namespace
}  // namespace varokan::testing
