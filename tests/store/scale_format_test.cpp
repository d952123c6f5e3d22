// Tests of store/scale_barcodes: normalising the scale barcode format, the program-wide
// format set from the shop's settings, and the comparable form of PLU numbers.
#include <gtest/gtest.h>

#include "store/meta_table.h"
#include "store/scale_barcodes.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

// Feeds raw settings and PLU values to the normalising functions in tables, then checks the same
// rules through an opened store. The fixture tests write settings into the store's meta data and
// read back the program-wide format. That format is one value shared by the whole process, so the
// fixture puts back prefix 22 and length 5 before the base class tears down.
class ScaleFormatTest : public StoreTest {
  protected:
    void TearDown() override {
        set_scale_format("22", 5);  // the program-wide format outlives a test
        StoreTest::TearDown();
    }
};

TEST(ScaleFormat, NormalizeTakesValidPiecesAndFallsBack) {
    struct Case {
        Record prefixes;
        Record code_len;
        Texts want_prefixes;
        int want_len;
    };
    // Prefixes and length fall back separately: "23" with "4.5" keeps its prefix and gets length
    // 5. Pieces are judged one by one, so "22,22,3,123,29,2a," loses the repeat, 3, 123 and 2a and
    // leaves 22 and 29.
    const Case cases[] = {
        {"22", "5", {"22"}, 5},
        {"21, 22;23  24", 4, {"21", "22", "23", "24"}, 4},
        {"2", " 6 ", {"2"}, 6},
        {"22,22,3,123,29,2a,", "+4", {"22", "29"}, 4},
        {Record::array({"27", 28, "x"}), 6.0, {"27", "28"}, 6},
        {28, "05", {"28"}, 5},
        {"abc", "7", {"22"}, 5},
        {"", "", {"22"}, 5},
        {nullptr, nullptr, {"22"}, 5},
        {"23", "-5", {"23"}, 5},
        {"23", "4.5", {"23"}, 5},
        {"23", 5.5, {"23"}, 5},
        {"23", true, {"23"}, 5},
        {"23", "99999999999999999999", {"23"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefixes.dump() + " / " + c.code_len.dump());
        ScaleFormat f = normalize_scale_format(c.prefixes, c.code_len);
        EXPECT_EQ(f.prefixes, c.want_prefixes);
        EXPECT_EQ(f.code_len, c.want_len);
    }
}

TEST(ScaleFormat, RecordIsThePrefixListAndLength) {
    ScaleFormat f{{"27", "28"}, 4};
    EXPECT_EQ(scale_format_record(f), Record::parse(R"([["27", "28"], 4])"));
    EXPECT_EQ(f.first_prefix(), "27");
}

// Zeros are dropped just for plain whole numbers: "00012" and "12.0" both give "12", while "12.50"
// and "12a" stay as they are.
TEST(ScaleFormat, PluKeyMakesOneFormPerNumber) {
    const std::pair<Record, std::string> cases[] =
        {
            {"00012", "12"}, {"12", "12"},       {"12.0", "12"},     {" 007 ", "7"},
            {"000", "0"},    {"0.0", "0"},       {12, "12"},         {12.0, "12"},
            {"12a", "12a"},  {"12.50", "12.50"}, {"abc.0", "abc.0"}, {".0", ".0"},
            {" x ", "x"},    {"", ""},           {nullptr, ""},      {"12.0.0", "12.0.0"},
            {"-12", "-12"},  {-0.0, "0"},        {0.0, "0"},  // a negative zero is the PLU 0
        };
    for (const auto& [plu, key] : cases) EXPECT_EQ(plu_key(plu), key) << plu.dump();
}

TEST_F(ScaleFormatTest, ShopSettingsBecomeTheProgramFormat) {
    open();
    EXPECT_EQ(store->scale_format(), Record::parse(R"([["22"], 5])"));
    EXPECT_EQ(current_scale_format().prefixes, Texts{"22"});

    store->set_meta("scale_prefixes", "27; 28");
    store->set_meta("scale_code_len", "4");
    // No apply call stands between the writes and this read, so set_meta itself has to put the new
    // format in force.
    ScaleFormat now_in_force = current_scale_format();
    EXPECT_EQ(now_in_force.prefixes, (Texts{"27", "28"}));
    EXPECT_EQ(now_in_force.code_len, 4);
    EXPECT_EQ(now_in_force.first_prefix(), "27");
    EXPECT_EQ(store->scale_format(), Record::parse(R"([["27", "28"], 4])"));
    EXPECT_EQ(store->apply_scale_format(), store->scale_format());

    // Another program-wide format is replaced by the shop's at the next opening.
    set_scale_format("21", 6);
    reopen();
    EXPECT_EQ(current_scale_format().prefixes, (Texts{"27", "28"}));
    EXPECT_EQ(current_scale_format().code_len, 4);
}

TEST_F(ScaleFormatTest, BadStoredValuesFallBackWithoutError) {
    open();
    // write_meta goes straight to the connection, so the format is applied explicitly below. No
    // piece of "9x;;" is a valid prefix, which leaves the default 22.
    write_meta(store->conn(), "scale_prefixes", "9x;;");
    write_meta(store->conn(), "scale_code_len", "lots");
    EXPECT_EQ(store->apply_scale_format(), Record::parse(R"([["22"], 5])"));
    EXPECT_EQ(current_scale_format().code_len, 5);
    EXPECT_EQ(store->scale_mode(), "weight");
}

}  // namespace
}  // namespace varokan::testing
