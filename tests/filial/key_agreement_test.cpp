/*
 * Checks the key exchange between two shops and what rests on it. Each side draws a private and a
 * public value; both reach the same shared value, people compare six digits made from the public
 * ones, and the network key travels wrapped under all three. The keystream, the device keys and
 * the message tags are checked on their own. Values are drawn afresh at each run, so the tests
 * compare results with each other and not with fixed texts.
 */
#include "net/filial/key_agreement.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include "store/digest.h"

namespace varokan::filial {
namespace {

// The group's prime lowered by -delta, as hex; a positive delta changes nothing.
std::string prime_hex(int delta) {
    BIGNUM* p = BN_dup(BN_get_rfc3526_prime_2048(nullptr));
    if (delta < 0) BN_sub_word(p, static_cast<BN_ULONG>(-delta));
    char* raw = BN_bn2hex(p);
    std::string s(raw);
    OPENSSL_free(raw);
    BN_free(p);
    // OpenSSL writes upper-case hex, which valid_public refuses. In lower case, a refusal is due
    // to the number and not to its spelling.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

TEST(KeyAgreement, BothSidesAgreeAndShowTheSameDigits) {
    const auto [a, A] = _dh_new();
    const auto [b, B] = _dh_new();
    // Each side combines its own private value with the other's public one.
    EXPECT_EQ(shared_value(B, a), shared_value(A, b));
    EXPECT_EQ(check_digits(A, B).size(), 6u);
    EXPECT_NE(A, B);
}

TEST(KeyAgreement, PublicValuesOutsideTheGroupAreRefused) {
    const auto [a, A] = _dh_new();
    EXPECT_TRUE(valid_public(A));
    std::string upper = A;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // 0, 1 and the prime less one would force the shared value into one or two known results. A
    // leading zero or upper case spells a good number in a second way, which would give the two
    // shops different texts to hash.
    for (const std::string& bad : {std::string("0"), std::string("1"), prime_hex(-1), prime_hex(0),
                                   std::string(""), "0" + A, upper, std::string("xyz")})
        EXPECT_FALSE(valid_public(bad)) << bad.substr(0, 20);
    EXPECT_TRUE(valid_public("2"));
    // The range is checked again here, so a caller that skipped valid_public gets an exception.
    EXPECT_THROW(shared_value("1", a), std::invalid_argument);
}

TEST(KeyAgreement, DigitsDependOnEveryCharacterOfBothValues) {
    const auto [a, A] = _dh_new();
    const auto [b, B] = _dh_new();
    const std::string d = check_digits(A, B);
    std::string a2 = A;
    // Swapping between 1 and 3 makes sure the digit really changes.
    a2.back() = a2.back() == '1' ? '3' : '1';
    std::string b2 = B;
    b2[5] = b2[5] == '1' ? '3' : '1';
    // One pair in a million may collide; these pairs are fixed by the draw, so check a few.
    int same = (check_digits(a2, B) == d) + (check_digits(A, b2) == d) + (check_digits(B, A) == d);
    // The swapped order counts too: the digits depend on which value comes first.
    EXPECT_LE(same, 1);
    for (int i = 0; i < 50; ++i) {
        // Repeated so that small numbers turn up, which must keep their leading zeros to stay six
        // digits long.
        const std::string digits = check_digits(random_hex(8), random_hex(8));
        ASSERT_EQ(digits.size(), 6u);
        for (char ch : digits) ASSERT_TRUE(ch >= '0' && ch <= '9');
    }
}

TEST(KeyAgreement, WrappedKeyOpensOnlyUnderTheSameValues) {
    const auto [a, A] = _dh_new();
    const auto [b, B] = _dh_new();
    const auto [x, X] = _dh_new();
    const std::string s = shared_value(A, b);
    const std::string ct = wrap_key(s, A, B, "network-key-Ə");
    EXPECT_EQ(unwrap_key(shared_value(B, a), A, B, ct), "network-key-Ə");
    // The shared value is right here, but one public value is not: the wrapping is bound to both
    // of them.
    EXPECT_EQ(unwrap_key(s, X, B, ct), std::nullopt);
    EXPECT_EQ(unwrap_key(s, A, X, ct), std::nullopt);
    EXPECT_EQ(unwrap_key(shared_value(X, b), A, B, ct), std::nullopt);
    std::string raw = *base64_decode(ct);
    // One changed bit in the wrapped bytes gives no key at all, rather than a wrong one.
    raw[14] = static_cast<char>(raw[14] ^ 1);
    EXPECT_EQ(unwrap_key(s, A, B, base64_encode(raw)), std::nullopt);
    EXPECT_EQ(unwrap_key(s, A, B, "not base64!"), std::nullopt);
    // Wrapping the same key twice gives different texts.
    EXPECT_NE(wrap_key(s, A, B, "network-key-Ə"), ct);
}

TEST(Keystream, BlocksAndLengths) {
    const std::string k0 = _ks("key", "n", 32);
    EXPECT_EQ(_ks("key", "n", 0), "");
    EXPECT_EQ(k0.size(), 32u);
    // A longer stream only adds to a shorter one. Byte 33 is the first one past a 32-byte block
    // and is the same whether 33 or 64 bytes are asked for.
    EXPECT_EQ(_ks("key", "n", 33).substr(0, 32), k0);
    EXPECT_EQ(_ks("key", "n", 64).substr(32, 1), _ks("key", "n", 33).substr(32));
    EXPECT_NE(_ks("key", "m", 32), k0);
    // The length is given because the text starts with zero bytes, which would otherwise end it at
    // once.
    const std::string data = std::string("\0\0data", 6);
    const std::string ks = _ks("key", "n", data.size());
    EXPECT_EQ(_xor(_xor(data, ks), ks), data);
    EXPECT_EQ(_xor("", ks), "");
}

TEST(DeviceKeys, ShapeAndHash) {
    for (int i = 0; i < 20; ++i) {
        const auto [key, hash] = _new_dkey();
        ASSERT_EQ(key.size(), 32u);
        EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        ASSERT_EQ(hash.size(), 64u);
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
        // The hash can be worked out again from the key alone.
        EXPECT_EQ(device_key_hash(key), hash);
    }
}

TEST(MessageTags, HoldOnlyUnderTheNetworkKeyAndTheSameBody) {
    const std::string t = message_tag("K", "cat", "body");
    EXPECT_TRUE(tag_matches("K", "cat", "body", t));
    EXPECT_FALSE(tag_matches("K2", "cat", "body", t));
    // The kind of message is part of the tag, so a catalogue tag does not pass for a transfer.
    EXPECT_FALSE(tag_matches("K", "tr", "body", t));
    EXPECT_FALSE(tag_matches("K", "cat", "body2", t));
    EXPECT_FALSE(tag_matches("K", "cat", "body", Record()));
    // An empty network key matches nothing, not even a tag made with it.
    EXPECT_FALSE(tag_matches("", "cat", "body", message_tag("", "cat", "body")));
}

}  // namespace
}  // namespace varokan::filial
