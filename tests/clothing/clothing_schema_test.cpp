// The clothing store's tables: made on a new file and on a retail file, left as they are on
// every later opening, with their defaults; and the fixed grid tables.
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

using clothing::GY_GRIDS;
using clothing::grid_of;

class ClothingSchemaTest : public GeyimTest {};

TEST_F(ClothingSchemaTest, MakesTablesAndIndexesAndKeepsRowsOnReopening) {
    // SQLite lists tables and indexes alike in `sqlite_master`, so one query checks both kinds; a
    // count of 1 also shows that the name exists just once.
    for (const char* name : {"gy_models", "gy_variants", "gy_promos", "gy_exchanges",
                             "idx_gy_variants_model", "idx_gy_exch_orig"})
        EXPECT_EQ(count("sqlite_master WHERE name = ?", {name}), 1) << name;
    const std::string mid = shirt("Köynək Slim", "Ağ", "M, L");
    sql("INSERT INTO gy_promos(id, name, pct, start_day, end_day, created_at) "
        "VALUES ('p1', 'Yay', 10, '2026-06-01', '2026-06-30', '2026-05-01T00:00:00')");
    // Opening runs the table set-up again on a file that already has the tables; the rows written
    // above must survive it.
    reopen();
    EXPECT_EQ(count("gy_models"), 1);
    EXPECT_EQ(count("gy_variants WHERE model_id = ?", {mid}), 2);
    EXPECT_EQ(count("gy_promos"), 1);
}

TEST_F(ClothingSchemaTest, ARetailFileGainsEmptyTablesWithItsDataKept) {
    // The fixture has already opened the clothing file. It is closed here because the copy below
    // replaces that file, and the retail store is closed in turn before its file is copied.
    store.reset();
    open("market");
    const std::string kept = store->add_product(product("Çörək", 0.7));
    store.reset();
    // The clothing store opens the file of the same name beside it: the edition's own file.
    std::filesystem::copy_file(db_file("market"), db_file("geyim"),
                               std::filesystem::copy_options::overwrite_existing);
    open("geyim");
    // The cast gives null if the opened store were of another class, so this checks which edition
    // was made before its tables are counted.
    EXPECT_NE(dynamic_cast<clothing::GeyimStore*>(store.get()), nullptr);
    EXPECT_EQ(count("gy_models"), 0);
    EXPECT_EQ(count("products WHERE id = ?", {kept}), 1);
}

TEST_F(ClothingSchemaTest, AModelRowTakesTheColumnDefaults) {
    // Written straight into the table with three columns, so the other values come from the column
    // defaults and not from `gy_create_model`.
    sql("INSERT INTO gy_models(id, name, created_at) VALUES ('m1', 'Kəmər', '2026-01-01T10:00:00')");
    const Record row = gy()._model_row("m1");
    EXPECT_EQ(row["code"], "");
    EXPECT_EQ(row["category"], "Digər");
    EXPECT_EQ(row["brand"], "");
    EXPECT_EQ(row["grid"], "geyim");
    EXPECT_EQ(row["season"], "Bütün il");
    EXPECT_EQ(number_of(row["price"]), 0);
    EXPECT_EQ(number_of(row["cost"]), 0);
    EXPECT_EQ(number_of(row["archived"]), 0);
    // An unknown id gives a null record rather than an exception.
    EXPECT_TRUE(gy()._model_row("none").is_null());
}

TEST_F(ClothingSchemaTest, GridTablesHoldTheirSizesInOrder) {
    ASSERT_EQ(GY_GRIDS.size(), 7u);
    const Texts jeans = grid_of("cins")->sizes;
    EXPECT_EQ(jeans, (Texts{"26", "27", "28", "29", "30", "31", "32", "33", "34", "36", "38", "40"}));
    const Texts kids = grid_of("usaq")->sizes;
    ASSERT_EQ(kids.size(), 19u);
    // Steps of 6 from 56: the 19 sizes end at 56 + 6 × 18 = 164.
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i], std::to_string(56 + 6 * i));
    EXPECT_EQ(grid_of("tek")->sizes, Texts{clothing::GY_ONE});
    // An unknown key gives a null pointer, so a caller must check the result before reading
    // `sizes` unless the key is known to exist.
    EXPECT_EQ(grid_of("nothing"), nullptr);
}

}  // namespace
}  // namespace varokan::testing
