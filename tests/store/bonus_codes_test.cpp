// The customer's identity on the bonus page: nine phone digits, their salted hash (the
// salt a setting of the shop, written once), and the four-digit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bonus_codes.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

const std::string HASH_OF_501234567 =
    "f3f2594e150e495dad06487d59812d6db2e607e2d306539713636ff2be264393";

}  // namespace

TEST(BonusPhone, NineDigitsOfEveryWayOfWritingAPhone) {
    const struct {
        Record phone;
        const char* nine;
    } cases[] = {
        {"+994 50 123 45 67", "501234567"},
        {"(050) 123-45-67", "501234567"},
        {"501234567", "501234567"},
        {"50 123 45 6", ""},  // eight digits
        {"", ""},
        {nullptr, ""},
        {"٥٠١٢٣٤٥٦٧", "٥٠١٢٣٤٥٦٧"},  // digits of another script stay as written
        {994501234567LL, "501234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone.dump());
        EXPECT_EQ(bonus_phone9(c.phone), c.nine);
    }
}

TEST(BonusPhone, HashIsTheSaltedDigestOfTheNineDigits) {
    EXPECT_EQ(bonus_phone_hash_with("ZKH4|", "+994 50 123 45 67"), HASH_OF_501234567);
    EXPECT_EQ(bonus_phone_hash_with("ZKH4|", "0501234567"), HASH_OF_501234567);
    EXPECT_EQ(bonus_phone_hash_with("Q7x!#", "501234567"),
              "bdd7846f16d3195ed8eb08612d0068677d7722853388a2d1e3c61bf524328c6a");
    EXPECT_EQ(bonus_phone_hash_with("ZKH4|", "12345"), "");
}

TEST(BonusPhone, CodeIsFourDigitsOfTheKeyedDigestOfTheId) {
    const std::string key = "00112233445566778899aabbccddeeff";
    EXPECT_EQ(bonus_code_with(key, "c1"), "8108");
    EXPECT_EQ(bonus_code_with(key, "3f9a0c1b2d4e"), "6254");
    EXPECT_EQ(bonus_code_with(key, ""), "0688");  // leading zero kept
    EXPECT_EQ(bonus_code_with("00112233445566778899AABBCCDDEEFF", "c1"), "8108");
    for (const char* bad : {"abc", "zz112233445566778899aabbccddeeff"})
        EXPECT_THROW(bonus_code_with(bad, "c1"), ValidationError) << bad;
}

TEST_F(StoreTest, PhoneHashSaltIsTheShopsSettingWrittenOnce) {
    open("market");
    EXPECT_TRUE(store->get_meta("bonus_hash_prefix").is_null());
    // A phone without a hash leaves the setting alone.
    EXPECT_EQ(store->bonus_phone_hash("123"), "");
    EXPECT_TRUE(store->get_meta("bonus_hash_prefix").is_null());
    EXPECT_EQ(store->bonus_phone_hash("050 123 45 67"), HASH_OF_501234567);
    EXPECT_EQ(store->get_meta("bonus_hash_prefix"), BONUS_HASH_PREFIX_DEFAULT);
    // The shop's own salt, once stored, is what every hash uses from then on.
    store->set_meta("bonus_hash_prefix", "Q7x!#");
    reopen();
    EXPECT_EQ(store->bonus_phone_hash("501234567"),
              "bdd7846f16d3195ed8eb08612d0068677d7722853388a2d1e3c61bf524328c6a");
}

TEST_F(StoreTest, BonusCodeKeyIsMadeOnceAndKept) {
    open("market");
    EXPECT_EQ(store->bonus_web_on(), false);
    store->set_meta("bonus_web", "1");
    EXPECT_EQ(store->bonus_web_on(), true);
    const std::string code = text_of(store->bonus_code("c1"));
    ASSERT_EQ(code.size(), 4u);
    const std::string key = text_of(store->get_meta("bonus_web_key"));
    EXPECT_EQ(key.size(), 32u);
    reopen();
    EXPECT_EQ(store->bonus_code("c1"), code);
    EXPECT_EQ(store->get_meta("bonus_web_key"), key);
    // A short stored key is replaced by a new one; a long one is used as it stands.
    store->set_meta("bonus_web_key", "00112233445566778899aabbccddeeff");
    EXPECT_EQ(store->bonus_code("c1"), "8108");
    store->set_meta("bonus_web_key", "abcd");
    store->bonus_code("c1");
    EXPECT_EQ(text_of(store->get_meta("bonus_web_key")).size(), 32u);
}
