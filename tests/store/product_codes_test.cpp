// The code tables of a product list: barcodes and their twins, additional and box barcodes,
// GS1 texts, PLU numbers, scale item codes and weight barcodes; and the store operations
// that answer from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/gs1_fields.h"
#include "store/product_codes.h"
#include "store/scale_barcodes.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;

namespace {

Record product_with(const std::string& id, const Record& fields) {
    Record p{{"id", id}, {"name", id}, {"price", 1.0}, {"barcode", ""}, {"alt_barcodes", ""},
             {"plu", ""}, {"weighed", 0}};
    for (const auto& [k, v] : fields.items()) p[k] = v;
    return p;
}

// A shop's list in creation order; ids name what each product is there for.
ProductList shop() {
    return std::make_shared<const Records>(Records{
        product_with("alt_first", {{"alt_barcodes", "4760000000999 111222333"}}),
        product_with("bread", {{"barcode", "4760001000011"}, {"box_barcode", "14760001000018"}}),
        product_with("bread_twin", {{"barcode", "4760001000011"}}),
        product_with("main_x", {{"barcode", "4760000000999"}}),
        product_with("upc12", {{"barcode", "036000291452"}}),
        product_with("ean0", {{"barcode", "0012345678905"}}),
        product_with("alt_only", {{"alt_barcodes", "2900000000017"}}),
        product_with("gs1_ean", {{"barcode", "4006381333931"}}),
        product_with("gs1_gtin", {{"barcode", "14006381333938"}}),
        product_with("apples", {{"barcode", "12"}, {"weighed", 1}, {"price", 2.5}}),
        product_with("cheese", {{"barcode", "2200034000000"}, {"weighed", 1}}),
        product_with("plu_nuts", {{"plu", "00056"}, {"weighed", 1}}),
        product_with("plu_piece", {{"plu", 77}}),
        product_with("scale_prefix_piece", {{"barcode", "2200099012504"}}),
    });
}

std::string id_of(const Record* p) { return p ? text_of(member(*p, "id")) : ""; }

class ProductCodesTest : public ::testing::Test {
  protected:
    void SetUp() override { set_scale_format("22", 5); }
    void TearDown() override { set_scale_format("22", 5); }
    ProductCodes codes{shop()};
};

TEST_F(ProductCodesTest, FindByBarcodeCases) {
    struct Case {
        std::string code, id;
    } cases[] = {
        {"4760001000011", "bread"},             // the first of two products with one barcode
        {"  4760001000011\t", "bread"},         // blanks around a scan
        {"\x1d" "4760001000011\x1d", "bread"},  // group separators around a scan
        {"4760000000999", "main_x"},            // a main barcode beats an earlier additional one
        {"111222333", "alt_first"},             // an additional barcode
        {"2900000000017", "alt_only"},
        {"0036000291452", "upc12"},             // EAN-13 form of a stored UPC-A code
        {"012345678905", "ean0"},               // UPC-A form of a stored EAN-13 code
        {"0104006381333931172512311010A", "gs1_ean"},    // GS1 text by its EAN
        {"]d20104006381333931\x1d" "21SER1", "gs1_ean"}, // symbology id and separator
        {"0114006381333938172512311010A", "gs1_gtin"},   // a GTIN without a leading 0
        {"0109999999999999172512311010A", ""},           // a GTIN nobody carries
        {"476000100001", ""},                   // a truncated scan matches nothing
        {"14760001000018", ""},                 // a box barcode is no product barcode
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(id_of(codes.find_by_barcode(c.code)), c.id) << c.code;
}

TEST_F(ProductCodesTest, ResolveCases) {
    struct Case {
        std::string code, id;
        double qty;
    } cases[] = {
        {"4760001000011", "bread", 1.0},
        {"2200012012505", "apples", 1.25},   // scale code 12, 1250 g
        {"2200012000007", "apples", 1.0},    // the base weight barcode: value 0
        {"2200012000014", "apples", 0.001},  // 1 g is the least quantity
        // A weight barcode as a product's own barcode is no scale code (only 1 to 6 digits are).
        {"2200034005004", "", 0.0},
        {"2200056007505", "plu_nuts", 0.75}, // a PLU number as the fallback
        {"2200034000000", "cheese", 1.0},    // a weighed product's own barcode
        {"2200099012504", "scale_prefix_piece", 1.0},  // a piece product with a scale prefix
        {"2200088012508", "", 0.0},          // an item code of nobody
        // A wrong check digit is a misread: no weight is read from it.
        {"2200012012500", "", 0.0},
        {"2200056007502", "", 0.0},
        {"2200012012505 ", "apples", 1.25},  // blanks go before the digit is checked
        {"", "", 0.0},
    };
    for (const Case& c : cases) {
        const ProductCodes::Resolved r = codes.resolve(c.code, current_scale_format());
        EXPECT_EQ(id_of(r.product), c.id) << c.code;
        EXPECT_DOUBLE_EQ(r.qty, c.qty) << c.code;
    }
}

TEST_F(ProductCodesTest, ScaleBarcodesFollowTheFormatLongestPrefixFirst) {
    const ScaleFormat f = normalize_scale_format("2,27", 4);
    const auto r = parse_scale_barcode("2712340012345", f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->item, "1234");
    EXPECT_EQ(r->value, 1234);
    EXPECT_EQ(parse_scale_barcode("2112340012345", f)->item, "1123");
    for (const char* no : {"220001201250", "22000120125051", "2200012O12505", "4760001000011"})
        EXPECT_FALSE(parse_scale_barcode(no, normalize_scale_format("22", 5))) << no;
}

// Readings of one code under several formats: the longest matching prefix decides, the check
// digit is not looked at here (the settings page's test shows a wrong one itself).
TEST_F(ProductCodesTest, WeightBarcodeReadingsByFormat) {
    struct Case {
        std::string code, prefixes;
        int len;
        std::string item;
        long long value;
    } cases[] = {
        {"2200012012505", "22", 5, "00012", 1250},
        {"2200012012505", "2,22", 5, "00012", 1250},
        {"2200012012505", "2", 5, "20001", 201250},
        {"2200012012500", "22", 5, "00012", 1250},  // a wrong last digit still reads
        {" 2200012012505 ", "22", 5, "00012", 1250},
        {"2200012012505", "23,22", 4, "0001", 201250},
        {"2712345000017", "27", 6, "123450", 1},
    };
    for (const Case& c : cases) {
        const auto r = parse_scale_barcode(c.code, normalize_scale_format(c.prefixes, c.len));
        ASSERT_TRUE(r) << c.code << " " << c.prefixes;
        EXPECT_EQ(r->item, c.item) << c.code << " " << c.prefixes;
        EXPECT_EQ(r->value, c.value) << c.code << " " << c.prefixes;
    }
    for (const char* no : {"2200012012", "22000120125050", "22000120a2505", "3200012012505"})
        EXPECT_FALSE(parse_scale_barcode(no, normalize_scale_format("22", 5))) << no;
}

TEST_F(ProductCodesTest, PluAndScaleCodeCompareByPluKey) {
    EXPECT_EQ(id_of(codes.find_by_plu("56")), "plu_nuts");
    EXPECT_EQ(id_of(codes.find_by_plu(56.0)), "plu_nuts");
    EXPECT_EQ(id_of(codes.find_by_plu("0077")), "plu_piece");
    EXPECT_EQ(id_of(codes.find_by_plu("")), "");
    EXPECT_EQ(id_of(codes.find_by_plu(nullptr)), "");
    EXPECT_EQ(id_of(codes.find_by_scale_code("00012")), "apples");
    EXPECT_EQ(id_of(codes.find_by_scale_code("00056")), "plu_nuts");
    EXPECT_EQ(id_of(codes.find_by_scale_code("")), "");
}

// A weighed product known to the scale by a short code in its barcode field wins over a PLU
// of the same number; only 1 to 6 digits count as such a code.
TEST_F(ProductCodesTest, ScaleCodeLooksAtShortBarcodesOfWeighedGoodsBeforePlus) {
    const ProductCodes list{std::make_shared<const Records>(Records{
        product_with("plu_10004", {{"plu", "10004"}, {"weighed", 1}}),
        product_with("piece_10004", {{"barcode", "10004"}}),
        product_with("short_10004", {{"barcode", "10004"}, {"weighed", 1}}),
        product_with("long_weighed", {{"barcode", "2200777000008"}, {"weighed", 1}}),
        product_with("piece_555", {{"barcode", "555"}, {"plu", "00555"}}),
    })};
    const std::pair<std::string, std::string> cases[] = {
        {"10004", "short_10004"},
        {"00555", "piece_555"},  // no weighed short code: the PLU look-up answers
        {"777", ""},             // a weight barcode in the barcode field is no scale code
        {"00777", ""},
    };
    for (const auto& [code, id] : cases) EXPECT_EQ(id_of(list.find_by_scale_code(code)), id) << code;
}

TEST_F(ProductCodesTest, BoxBarcodesAndGs1Reading) {
    EXPECT_EQ(id_of(codes.by_box("14760001000018")), "bread");
    EXPECT_EQ(id_of(codes.by_box("4760001000011")), "");
    // Seventeen characters are never read as GS1; without a field after the GTIN neither.
    EXPECT_FALSE(parse_gs1("01040063813339311"));
    EXPECT_FALSE(parse_gs1("010400638133393199"));
    const auto g = parse_gs1("|0104006381333931|21ABC");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->gtin, "04006381333931");
    EXPECT_EQ(g->ean, "4006381333931");
}

TEST_F(ProductCodesTest, TheCacheBuildsAgainOnlyForAnotherListOrFormat) {
    ProductCodesCache cache;
    const ProductList list = shop();
    const ProductCodes* first = &cache.of(list);
    EXPECT_EQ(&cache.of(list), first);
    EXPECT_EQ(cache.of(list).list(), list);
    const ProductList other = shop();
    EXPECT_EQ(cache.of(other).list(), other);
    set_scale_format("22", 6);
    EXPECT_EQ(id_of(cache.of(other).find_by_scale_code("000012")), "apples");
}

// A new list whose codes are all as they were (a sale moved stock) is taken over without
// building the tables again; any changed code builds them anew.
TEST_F(ProductCodesTest, ANewListWithTheSameCodesIsTakenOver) {
    ProductCodesCache cache;
    const ProductList list = shop();
    const ProductCodes* built = &cache.of(list);
    Records sold = *list;
    sold[1]["stock"] = 3;
    const ProductList after_sale = std::make_shared<const Records>(sold);
    EXPECT_EQ(&cache.of(after_sale), built);
    const Record* bread = cache.of(after_sale).find_by_barcode("4760001000011");
    EXPECT_EQ(bread, &(*after_sale)[1]);  // answers point into the list in force
    Records recoded = sold;
    recoded[1]["barcode"] = "4760001000998";
    const ProductList changed = std::make_shared<const Records>(recoded);
    EXPECT_EQ(id_of(cache.of(changed).find_by_barcode("4760001000998")), "bread");
    EXPECT_EQ(id_of(cache.of(changed).find_by_barcode("4760001000011")), "bread_twin");
    Records shorter(recoded.begin(), recoded.end() - 1);
    const ProductList fewer = std::make_shared<const Records>(shorter);
    EXPECT_EQ(id_of(cache.of(fewer).find_by_barcode("2200099012504")), "");
}

// The store operations answer from the list it holds: archived goods are not found.
class StoreCodes : public varokan::testing::StoreTest {};

TEST_F(StoreCodes, OperationsAnswerFromTheActiveList) {
    open("market");
    using varokan::testing::add_product_with;
    const std::string kept =
        add_product_with(*store, Record{{"name", "Alma"}, {"barcode", "4760002000010"}, {"weighed", 1},
                                        {"plu", "00031"}, {"price", 2.0}},
                         Record{{"stock", 5}});
    const std::string gone =
        add_product_with(*store, Record{{"name", "Köhnə"}, {"barcode", "4760002000027"}, {"price", 1.0}},
                         Record{{"stock", 5}});
    store->archive_products(Record::array({gone}));
    EXPECT_EQ(store->find_by_barcode("4760002000010")["id"], kept);
    EXPECT_TRUE(store->find_by_barcode("4760002000027").is_null());
    EXPECT_EQ(store->find_by_plu("31")["id"], kept);
    EXPECT_EQ(store->find_by_scale_code("00031")["id"], kept);
    const Record r = store->resolve_barcode("2200031002501");
    EXPECT_EQ(r[0]["id"], kept);
    EXPECT_DOUBLE_EQ(r[1].get<double>(), 0.25);
    EXPECT_EQ(store->resolve_barcode(nullptr), Record::array({nullptr, 0.0}));
}

}  // namespace
