/*
 * Checks Ed25519 key derivation, signing and verification against fixed vectors, then gives the
 * verifier damaged input and expects a plain false, not an exception. Keys, messages and
 * signatures stand as hexadecimal in one table and become raw byte strings before each call. The
 * malformed cases start from a single good vector and change the key, the message or the
 * signature, so a wrong answer points to that part.
 */
#include "update/ed25519.h"

#include <gtest/gtest.h>

#include <string>

#include "store/digest.h"

namespace varokan::update {
namespace {

// Dereferences the decoder's result without a check, so it fits only text known to be well-formed
// hexadecimal. The empty message of the first vector passes through here too.
std::string hex(const std::string& h) { return *bytes_of_hex(h); }

struct Vector {
    const char* name;
    const char* secret;
    const char* pub;
    std::string msg;
    const char* sig;
};

// RFC 8032 section 7.1.
const Vector VECTORS[] = {
    {"empty", "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b4"
     "6bd25bf5f0595bbe24655141438e7a100b"},
    {"one byte", "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d"
     "8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"two bytes", "c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6"
     "594a7c15e9716ed28dc027beceea1ec40a"},
    {"SHA(abc)", "833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42",
     "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebb"
     "d454d4423643ce80e2a9ac94fa54ca49f",
     "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c66431e0"
     "303dca179c138ac17ad9bef1177331a704"},
};

TEST(Ed25519, ReproducesTheStandardVectors) {
    for (const Vector& v : VECTORS) {
        SCOPED_TRACE(v.name);
        const std::string secret = hex(v.secret), msg = hex(v.msg);
        EXPECT_EQ(hex_of(ed25519_public_key(secret)), v.pub);
        EXPECT_EQ(hex_of(ed25519_sign(secret, msg)), v.sig);
        // Two signatures over the same input must be equal: Ed25519 derives its nonce from the
        // secret and the message, not from a random source.
        EXPECT_EQ(ed25519_sign(secret, msg), ed25519_sign(secret, msg));
        EXPECT_TRUE(ed25519_verify(hex(v.pub), msg, hex(v.sig)));
    }
}

TEST(Ed25519, SecretOfAnotherLengthIsRefused) {
    // Empty, one byte short and one byte long. The exact text is checked for key derivation, and
    // only the exception type for signing.
    for (size_t n : {0, 31, 33}) {
        const std::string secret(n, 'k');
        try {
            ed25519_public_key(secret);
            // FAIL returns from the test, so a length that is wrongly accepted also ends the loop.
            FAIL() << n;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Gizli açar 32 bayt olmalıdır");
        }
        EXPECT_THROW(ed25519_sign(secret, "m"), std::invalid_argument);
    }
}

// Little-endian 32 bytes of a number given as big-endian hexadecimal.
std::string le(const std::string& be_hex) {
    // Reversal puts the least significant byte first: for p below, the trailing ed lands in byte 0
    // and the leading 7f in byte 31.
    std::string b = hex(be_hex);
    return std::string(b.rbegin(), b.rend());
}

// S + L as 32 little-endian bytes (S below L, so the sum fits in 253 bits).
std::string plus_order(const std::string& s) {
    // L times the base point is the identity, so S + L fits the same curve equation as S, and only
    // a range check on S can refuse it.
    const std::string l = le("1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed");
    std::string out(32, '\0');
    unsigned carry = 0;
    for (int i = 0; i < 32; ++i) {
        // The casts keep bytes of 0x80 and above from turning negative. In byte 1 of the vector
        // used below, 0x5a + 0xd3 = 0x12d, which stores 0x2d and carries 1.
        const unsigned sum = static_cast<unsigned char>(s[i]) + static_cast<unsigned char>(l[i]) + carry;
        out[i] = static_cast<char>(sum & 0xff);
        carry = sum >> 8;
    }
    return out;
}

TEST(Ed25519, MalformedInputGivesFalse) {
    // This vector has a one-byte message, so the "message changed" case has a byte to flip; the
    // first vector's message is empty.
    const Vector& v = VECTORS[1];
    const std::string pub = hex(v.pub), msg = hex(v.msg), sig = hex(v.sig);
    const std::string r = sig.substr(0, 32), s = sig.substr(32);
    const std::string p = le("7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffed");
    std::string p_minus_1 = p;
    // The lowest byte of p is 0xed, so writing 0xec subtracts one without a borrow.
    p_minus_1[0] = static_cast<char>(0xec);
    std::string one(32, '\0');
    one[0] = 1;
    // The top bit of byte 31 holds the sign of x. For y = 1 and y = p - 1 the only x is 0, which
    // has no negative form, so that bit makes the encoding invalid.
    auto signed_x = [](std::string e) {
        e[31] = static_cast<char>(static_cast<unsigned char>(e[31]) | 0x80);
        return e;
    };
    std::string two(32, '\0');
    two[0] = 2;  // y = 2 has no x on the curve
    // Works on a copy, so the good values stay whole for later cases. Index 3 of the signature
    // falls in R (bytes 0 to 31) and index 40 in S (bytes 32 to 63).
    auto flip = [](std::string b, size_t i) {
        b[i] = static_cast<char>(b[i] ^ 0x01);
        return b;
    };
    struct Case {
        const char* name;
        std::string pub, msg, sig;
    } cases[] = {
        {"empty key", "", msg, sig},
        {"31-byte key", pub.substr(1), msg, sig},
        {"33-byte key", pub + "x", msg, sig},
        {"empty signature", pub, msg, ""},
        {"63-byte signature", pub, msg, sig.substr(1)},
        {"65-byte signature", pub, msg, sig + "x"},
        {"S = L", pub, msg, r + le("1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed")},
        {"S + L", pub, msg, r + plus_order(s)},
        {"key y = p", p, msg, sig},
        {"R y = p", pub, msg, p + s},
        {"key y = 1 with sign bit", signed_x(one), msg, sig},
        {"key y = p - 1 with sign bit", signed_x(p_minus_1), msg, sig},
        {"R y = 1 with sign bit", pub, msg, signed_x(one) + s},
        {"key off the curve", two, msg, sig},
        {"R off the curve", pub, msg, two + s},
        {"message changed", pub, flip(msg, 0), sig},
        {"R changed", pub, msg, flip(sig, 3)},
        {"S changed", pub, msg, flip(sig, 40)},
        {"another key", hex(VECTORS[0].pub), msg, sig},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ed25519_verify(c.pub, c.msg, c.sig));
    }
    // The unchanged triple still verifies, so the refusals above come from the changes and not
    // from bad starting data.
    EXPECT_TRUE(ed25519_verify(pub, msg, sig));
}

}  // namespace
}  // namespace varokan::update
