// The product fields and the barcode helpers.
#include "store/product_fields.h"

#include <gtest/gtest.h>

#include "store/errors.h"

using namespace varokan;

TEST(ProductFields, EveryFieldHasADefaultAndTheEligibilityDefaultsDiffer) {
    ASSERT_EQ(PRODUCT_FIELDS.size(), 22u);
    EXPECT_EQ(PRODUCT_FIELDS.front(), "name");
    EXPECT_EQ(PRODUCT_FIELDS.back(), "box_barcode");
    for (const std::string& field : PRODUCT_FIELDS)
        EXPECT_TRUE(PRODUCT_DEFAULTS.contains(field)) << field;
    // The loop has shown that no field lacks a default; equal sizes add the reverse, that no
    // default is left without a field, provided no field is listed twice.
    EXPECT_EQ(PRODUCT_DEFAULTS.size(), PRODUCT_FIELDS.size());
    EXPECT_EQ(PRODUCT_DEFAULTS["discount_eligible"], 0);
    EXPECT_EQ(PRODUCT_DEFAULTS["bonus_eligible"], 1);
    EXPECT_EQ(PRODUCT_DEFAULTS["vat_eligible"], 1);
    EXPECT_EQ(PRODUCT_DEFAULTS["category"], "Digər");
    EXPECT_EQ(PRODUCT_DEFAULTS["unit"], "ədəd");
}

TEST(ProductFields, SplitBarcodesReadsCellsAsTypedOrFromASpreadsheet) {
    struct Case {
        Record input;
        Texts expected;
    };
    // A number cell and a text cell end as the same digits: 4760123456789.0 comes out without
    // fraction or exponent, and the text 111.0 loses its tail. The tail goes only after digits, so
    // ABC.0 and .0 stay whole, while 12.5 and 4.76E+12 are kept as they came.
    const std::vector<Case> cases = {
        {nullptr, {}},
        {"", {}},
        {"   ", {}},
        {4760123456789.0, {"4760123456789"}},
        {"4.76E+12", {"4.76E+12"}},
        {12.5, {"12.5"}},
        {555, {"555"}},
        {-0.0, {"0"}},  // a negative zero from a spreadsheet cell is the code 0
        {0.0, {"0"}},
        {"111, 222", {"111", "222"}},
        {"111;222/333|444 555", {"111", "222", "333", "444", "555"}},
        {" 111;;, 222 \t\n333 ", {"111", "222", "333"}},
        {"111\u00a0222\u3000333", {"111", "222", "333"}},
        {"111.0", {"111"}},
        {"ABC.0", {"ABC.0"}},
        {".0", {".0"}},
        {"-", {}},
        {"—", {}},
        {"111,111", {"111"}},
        {"111 — 222", {"111", "222"}},
        {"222 111 222.0", {"222", "111"}},
    };
    // Order counts in this comparison: a code keeps the place of its first appearance, and repeats
    // are found after the .0 is cut, so "222 111 222.0" gives 222, 111.
    for (const Case& c : cases) EXPECT_EQ(split_barcodes(c.input), c.expected) << c.input;
}

TEST(ProductFields, AdditionalAndAllBarcodes) {
    EXPECT_TRUE(alt_codes(nullptr).empty());
    EXPECT_TRUE(alt_codes(Record::object()).empty());
    EXPECT_TRUE(alt_codes({{"alt_barcodes", ""}}).empty());
    EXPECT_EQ(alt_codes({{"alt_barcodes", "111,222"}}), (Texts{"111", "222"}));

    // The additional codes follow the main one after a space. That space stays when the main
    // barcode is empty or absent, giving " 111", but none is left over when there are no
    // additional codes.
    EXPECT_EQ(bc_text({{"barcode", "999"}, {"alt_barcodes", "111, 222"}}), "999 111 222");
    EXPECT_EQ(bc_text({{"barcode", ""}, {"alt_barcodes", "111"}}), " 111");
    EXPECT_EQ(bc_text({{"alt_barcodes", "111"}}), " 111");
    EXPECT_EQ(bc_text({{"barcode", nullptr}}), "");
    EXPECT_EQ(bc_text(Record::object()), "");
}

TEST(ProductFields, DataThatTheRowCannotHoldIsRefused) {
    struct Case {
        Record product;
        std::string refusal;  // empty: taken
    };
    // The limit of 1000000000 is inclusive on both sides of zero, and a figure sent as text is
    // measured like a number, so "-1e308" is refused.
    const std::vector<Case> cases = {
        {{{"name", "Su"}, {"price", 0.6}, {"stock", 12}, {"barcode", 4760123456789.0}}, ""},
        {{{"name", "Su"}, {"price", "0.6"}, {"unknown", Record::object()}}, ""},  // not a field
        {{{"price", 1e9}, {"box_qty", -1e9}}, ""},
        {{{"name", Record::array({"Su"})}}, "Malın «name» sahəsi bir dəyər olmalıdır"},
        {{{"barcode", {{"a", 1}}}}, "Malın «barcode» sahəsi bir dəyər olmalıdır"},
        {{{"price", 1e12}}, "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər"},
        {{{"cost", "-1e308"}}, "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər"},
        {{{"min_stock", 1e10}}, "Say düzgün deyil: ən çoxu 1000000000 ola bilər"},
    };
    for (const Case& c : cases) {
        // Stays empty unless the check throws, so the one comparison below catches both a refusal
        // that did not come and one with another text.
        std::string refusal;
        try {
            check_product_fields(c.product);
        } catch (const ValidationError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, c.refusal) << c.product.dump();
    }
}
