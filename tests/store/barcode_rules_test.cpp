// The product card's barcode and PLU rules: cleaning PLUs, EAN-13 digits, in-store and
// weight barcodes, and the products that already hold a PLU or a code.
#include "store/barcode_rules.h"

#include <gtest/gtest.h>

#include "store/errors.h"
#include "store/product_codes.h"

namespace varokan {
namespace {

// The scale format belongs to the whole process, not to the fixture, so it is put back to prefix
// 22 and a five-digit code before and after each test. Otherwise a test that sets 27 or 2 would
// change the barcodes a later one expects.
class BarcodeRules : public ::testing::Test {
  protected:
    void SetUp() override { set_scale_format("22", "5"); }
    void TearDown() override { set_scale_format("22", "5"); }
};

TEST_F(BarcodeRules, APluIsCleanedToItsDigitsAndFilledToTheCodeLength) {
    // Length 0 fills to five digits here, and a longer PLU stays whole. A number ending in .0
    // loses that ending first, so 12.0 gives 00012 and not 00120.
    struct Case {
        Record raw;
        int len;
        std::string want;
    } cases[] = {
        {nullptr, 0, ""},       {"", 0, ""},          {"abc", 0, ""},           {"12", 0, "00012"},
        {12.0, 0, "00012"},     {" 12.0 ", 0, "00012"}, {"1-2 x", 0, "00012"},  {"123456", 0, "123456"},
        {"7", 3, "007"},        {Record(12), 0, "00012"},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_plu(c.raw, c.len), c.want) << c.raw.dump();
}

TEST_F(BarcodeRules, Ean13CheckDigitsAndWeightBarcodes) {
    // Digits weigh 1 and 3 in turn from the left: 4 + 21 + 6 + 1 + 3 = 35, and 5 more reach the
    // next ten.
    EXPECT_EQ(ean13_check_digit("476000100001"), '5');
    EXPECT_TRUE(is_valid_ean13("4760001000015"));
    // In turn: a wrong check digit, twelve digits, a letter, fourteen digits.
    for (const char* bad : {"4760001000011", "476000100001", "47600010000A1", "47600010000111"})
        EXPECT_FALSE(is_valid_ean13(bad)) << bad;
    // Prefix 22, code 00012, five value digits, then the check digit; a value left out is written
    // as zeros.
    EXPECT_EQ(make_weight_barcode("12"), "2200012000007");
    EXPECT_EQ(make_weight_barcode("00012", 1250), "2200012012505");
    // Both the PLU and the value are too long for their fields, yet the result must keep thirteen
    // digits.
    EXPECT_TRUE(is_valid_ean13(make_weight_barcode("999999", 123456789)));
    set_scale_format("27", "4");
    EXPECT_EQ(make_weight_barcode("12").substr(0, 12), "270012000000");
}

TEST_F(BarcodeRules, AnInStoreBarcodeIsAValidTwentyCodeNotAlreadyTaken) {
    std::set<std::string> taken;
    for (int i = 0; i < 200; ++i) {
        const std::string code = generate_internal_barcode(taken);
        EXPECT_EQ(code.substr(0, 2), "20");
        EXPECT_TRUE(is_valid_ean13(code)) << code;
        // Looked up before the insert below, so the generator must leave the recording of a code
        // to its caller.
        EXPECT_FALSE(taken.count(code));
        taken.insert(code);
    }
}

TEST_F(BarcodeRules, TheOtherHolderOfAPluOrACodeIsFound) {
    // Products 1 and 3 hold the same PLU written in two ways, so a match has to compare cleaned
    // values.
    const Records list = {
        Record{{"id", "1"}, {"name", "Pendir"}, {"plu", "00012"}, {"barcode", "4760001000011"}},
        Record{{"id", "2"}, {"name", "Su"}, {"plu", ""}, {"alt_barcodes", "111,222"}, {"box_barcode", "14760001000400"}},
        Record{{"id", "3"}, {"name", "Kolbasa"}, {"plu", "12"}},
    };
    EXPECT_EQ(text_of(member(*plu_conflict(list, "12"), "id")), "1");
    // The last argument is the id to pass over, so a product being edited does not conflict with
    // itself.
    EXPECT_EQ(text_of(member(*plu_conflict(list, "12.0", "1"), "id")), "3");
    // An empty PLU conflicts with nothing, although product 2 has an empty one too.
    EXPECT_FALSE(plu_conflict(list, "", "9"));
    EXPECT_FALSE(plu_conflict(list, "13"));
    EXPECT_EQ(text_of(member(*barcode_owner(list, " 222 "), "id")), "2");
    // The literal is split because \x1d222 would be read as one long hex escape.
    EXPECT_EQ(text_of(member(*barcode_owner(list, "\x1d" "222\x1d"), "id")), "2");
    EXPECT_EQ(text_of(member(*barcode_owner(list, "14760001000400"), "id")), "2");
    EXPECT_FALSE(barcode_owner(list, "4760001000011", "1"));
    EXPECT_FALSE(barcode_owner(list, "  "));
    // The lowest gap is taken, not the number after the largest: 1 and 2 are used, so 3 is next.
    EXPECT_EQ(next_free_plu({"00001", "2", "x7", "4.0"}), "00003");
    EXPECT_EQ(next_free_plu({}), "00001");
}

TEST_F(BarcodeRules, CheckDigitTakesEveryDigitGivenAndRefusesOthers) {
    // A sum that is already a multiple of ten gives 0, not 10: the last case adds 1 + 3×3.
    const std::pair<std::string, char> cases[] = {
        {"400638133393", '1'}, {"200000000000", '8'}, {"000000000000", '0'}, {"100000000003", '0'},
    };
    for (const auto& [d12, want] : cases) EXPECT_EQ(ean13_check_digit(d12), want) << d12;
    EXPECT_TRUE(is_valid_ean13("4006381333931"));
    for (const char* bad : {"", "4006381333932", " 4006381333931", "4006381333931 ", "400638133393A"})
        EXPECT_FALSE(is_valid_ean13(bad)) << bad;
    EXPECT_THROW(ean13_check_digit("40063813339A"), ValidationError);
    // A PLU that is no number makes no weight barcode rather than a wrong one.
    EXPECT_THROW(make_weight_barcode("A12"), ValidationError);
}

TEST_F(BarcodeRules, ScaleCodeIsAShortOwnBarcodeOfAWeighedProductElseThePlu) {
    // The barcode wins only for a weighed product and up to six digits. The PLU is returned as
    // stored, 7 and not 00007.
    struct Case {
        Record product;
        std::string want;
    } cases[] = {
        {Record{{"barcode", "10004"}, {"plu", "00007"}, {"weighed", 1}}, "10004"},
        {Record{{"barcode", " 42 "}, {"plu", "7"}, {"weighed", 1}}, "42"},
        {Record{{"barcode", "10004"}, {"plu", "7"}, {"weighed", 0}}, "7"},
        {Record{{"barcode", "4760001000011"}, {"plu", ""}, {"weighed", 1}}, ""},
        {Record{{"barcode", "1234567"}, {"plu", "00012"}, {"weighed", 1}}, "00012"},
        {Record{{"weighed", 1}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(scale_code_of(c.product), c.want) << c.product.dump();
    for (const char* yes : {"10004", " 42 ", "1", "123456"}) EXPECT_TRUE(is_scale_code(yes)) << yes;
    for (const char* no : {"", "1234567", "12a", "  "}) EXPECT_FALSE(is_scale_code(no)) << no;
}

TEST_F(BarcodeRules, WeightBarcodesCarryTheValueInTheDigitsLeft) {
    // The value gets what twelve digits leave after the prefix and the code: 12 - 1 - 5 = 6, or 12
    // - 2 - 6 = 4.
    struct Case {
        std::string prefixes;
        int len;
        Record plu;
        long long value;
        std::string want;
    } cases[] = {
        {"22", 5, "12", 0, "2200012000007"},
        {"22", 5, "00012", 0, "2200012000007"},
        {"22", 5, 12.0, 0, "2200012000007"},
        {"22", 5, "123456", 0, "2223456000006"},  // the last five digits of a longer code
        {"2", 5, "12", 1, "2000120000011"},       // six value digits
        {"22", 6, "12", 1, "2200001200013"},      // four value digits
    };
    for (const Case& c : cases) {
        set_scale_format(c.prefixes, c.len);
        const std::string code = make_weight_barcode(c.plu, c.value);
        EXPECT_EQ(code.substr(0, 12), c.want.substr(0, 12)) << c.plu.dump() << " " << c.prefixes;
        EXPECT_TRUE(is_valid_ean13(code)) << code;
    }
}

}  // namespace
}  // namespace varokan
