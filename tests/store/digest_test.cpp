// Random bytes, base64 and the slow salted hashes of passwords, PINs and codes.
#include "store/digest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "store/editions.h"
#include "store/installation.h"
#include "store/users_audit.h"

namespace varokan {
namespace {

// Stored checks as the program has long written them (salt, hash), worked out apart from it
// with PBKDF2-HMAC-SHA256 at each use's rounds.
const char* const USER_SALT = "00112233445566778899aabbccddeeff";
const char* const USER_HASH = "02afbdb06563d9653fae9e6da20200e559cdde39bc090a0937d968aeda1901ac";
const char* const SERVICE_SALT = "ffeeddccbbaa99887766554433221100";
const char* const SERVICE_HASH = "29d6cbc156d18b6ca1463e09030ec77285329476424677a88cda78866907beb0";
const char* const FISCAL_SALT = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
const char* const FISCAL_HASH = "e1b5e2499858538144f6425afce1cab7c79be9d6a69bd7135a0960ae73e14fec";

TEST(StoredSecrets, UserPasswordsKeptInTheOldFormStillVerify) {
    EXPECT_TRUE(verify_password("şifrə", USER_SALT, USER_HASH));
    // Only the first letter's case differs, so passwords are not folded before hashing.
    EXPECT_FALSE(verify_password("Şifrə", USER_SALT, USER_HASH));
    // With the salt given, hashing is repeatable, and the salt comes back in hex beside the hash,
    // ready to be stored.
    EXPECT_EQ(hash_password("şifrə", *bytes_of_hex(USER_SALT)),
              std::make_pair(std::string(USER_SALT), std::string(USER_HASH)));
    // A salt that is not hex throws here instead of counting as a wrong password.
    EXPECT_THROW(verify_password("şifrə", "zz", USER_HASH), std::invalid_argument);
}

TEST(StoredSecrets, AnInstallationFileOfTheOldFormStillOpensItsLocks) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "digest_test_installation";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when it is loaded below.
    std::ofstream(dir / INSTALLATION_FILE)
        << R"({"db_secret": ")" << std::string(64, 'a') << R"(",
               "starting_users": [],
               "service_login": {"salt": ")" << SERVICE_SALT << R"(", "hash": ")" << SERVICE_HASH << R"("},
               "fiscal_lock": {"salt": ")" << FISCAL_SALT << R"(", "hash": ")" << FISCAL_HASH << R"("}})";
    const Installation inst = load_or_create_installation(dir.string());
    // Everything needed is in `inst` by now, so the folder can go before the checks; a failed
    // check then leaves nothing behind.
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(verify_password("12345678", inst.service.salt_hex, inst.service.hash_hex));
    EXPECT_FALSE(verify_password("12345679", inst.service.salt_hex, inst.service.hash_hex));
    EXPECT_TRUE(fiscal_lock_ok(" Kassa 1 ", inst.fiscal_lock));
    EXPECT_FALSE(fiscal_lock_ok("Kassa 2", inst.fiscal_lock));
}

// ---- Base64 ----

TEST(DigestNames, Sha1OfTheKnownTexts) {
    EXPECT_EQ(sha1_hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestBase64, EncodesAndStrictlyDecodesEveryTail) {
    std::string all;
    // Every byte value once, so that zero bytes and those above 127 are covered as well.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // "f" is 01100110: its first six bits are 25, "Z", the other two filled with zeros are 32,
    // "g", and two "=" complete the group. Texts with a zero byte carry their length, or they
    // would end at it.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},    // one byte in the last group
        {"fo", "Zm8="},   // two
        {"foo", "Zm9v"},  // three
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\x10", 3), "AP8Q"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
        {all.substr(0, 4), "AAECAw=="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64_encode(bytes), text);
        EXPECT_EQ(base64_decode(text), bytes) << text;
    }
    // The start moves by growing steps (0, 1, 2, 3, 5, 7, 10 and so on). The first three leave
    // 256, 255 and 254 bytes, whose remainders by 3 are 1, 0 and 2, so each form of ending is met
    // at once.
    for (size_t n = 0; n <= all.size(); n += 1 + n / 3)
        EXPECT_EQ(base64_decode(base64_encode(all.substr(n))), all.substr(n)) << n;
}

TEST(DigestBase64, UrlFormSwapsTheTwoSignsAndDropsThePadding) {
    // The bits of fb ff give 62, 63 and 60: "+/8=" in the usual alphabet, "-_8" in this one.
    EXPECT_EQ(base64url_encode(std::string("\xfb\xff", 2)), "-_8");
    EXPECT_EQ(base64url_encode("f"), "Zg");
    EXPECT_EQ(base64url_encode(""), "");
}

TEST(DigestBase64, StrictDecodingRefusesAnythingButWholePaddedGroups) {
    const char* bad[] = {
        "Zg",        // no padding
        "Zg=",       // half the padding
        "Z===",      // three "=" leave one character: no byte
        "====",      // padding alone
        "Zg==Zm9v",  // padding before the end
        "Zm8=Zm9v",
        "Zg=A",  // data after a "="
        "=Zg=",
        "Zm9v\n",  // white space anywhere
        " Zm9v",    "Zm 9v",
        "Zm9v!!!!",  // characters outside the alphabet
        "Zm-_",      // the URL-safe alphabet is another one
        "Zm9vY",     // a cut group
    };
    // The answer is nullopt and not an empty text, because an empty text is itself a valid
    // decoding, that of "".
    for (const char* text : bad) EXPECT_EQ(base64_decode(text), std::nullopt) << text;
}

// ---- Random ----

// A random source that has failed, for as long as the object lives.
class FailingRandomSource {
  public:
    FailingRandomSource() {
        // The source is shared by the whole process, so every draw fails from here on, also those
        // made deep inside other functions.
        detail::set_random_source([](unsigned char*, size_t) { return false; });
    }
    // nullptr brings the normal source back. Done in a destructor, it happens even when the test
    // is left early; otherwise later tests could draw nothing.
    ~FailingRandomSource() { detail::set_random_source(nullptr); }
};

TEST(DigestRandom, AFailingSourceIsAnErrorAtEveryDrawNeverAWait) {
    FailingRandomSource failing;
    // From the plain draws up to functions that draw on the way, such as those for a salt or a
    // record id: none may swallow the failure and go on with a predictable value.
    const std::pair<const char*, std::function<void()>> draws[] = {
        {"bytes", [] { random_bytes(16); }},
        {"hex", [] { random_hex(6); }},
        {"number", [] { random_below(900); }},
        {"digits", [] { random_digits(12); }},
        {"record id", [] { uid(); }},
        {"new installation", [] { new_installation(); }},
        {"password salt", [] { hash_password("şifrə"); }},
        {"fiscal lock", [] { make_fiscal_lock("Kassa 1"); }},
    };
    for (const auto& [what, draw] : draws) {
        try {
            draw();
            ADD_FAILURE() << what << ": drew without a random source";
        } catch (const RandomSourceError& e) {
            // The word is Azerbaijani for "random": the message must tell the user what failed.
            EXPECT_NE(std::string(e.what()).find("təsadüfi"), std::string::npos) << what;
        }
    }
}

TEST(DigestRandom, DrawsHaveTheirShapeAndDiffer) {
    EXPECT_EQ(random_bytes(0), "");
    EXPECT_EQ(random_bytes(33).size(), 33u);
    EXPECT_NE(random_bytes(16), random_bytes(16));
    // The argument counts bytes, so 6 gives 12 hex digits, whereas random_digits below counts
    // characters.
    const std::string hex = random_hex(6);
    EXPECT_EQ(hex.size(), 12u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    const std::string digits = random_digits(12);
    EXPECT_EQ(digits.size(), 12u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    std::set<uint32_t> seen;
    // With three values, the chance that 300 fair draws miss one is about 3 × (2/3)^300, below one
    // in 10^50, so a failure here means a real fault in the range.
    for (int i = 0; i < 300; ++i) {
        const uint32_t n = random_below(3);
        EXPECT_LT(n, 3u);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Only 0 lies below 1.
    EXPECT_EQ(random_below(1), 0u);
}

// ---- Slow salted hashes ----

TEST(DigestSecretHash, EachUsesRoundsGiveTheKnownHashAndCheckOnlyWithThem) {
    struct Case {
        const char* use;
        std::string secret;
        int rounds;
        const char* salt_hex;
        const char* hash_hex;
    };
    const Case cases[] = {
        {"user password", "şifrə", PASSWORD_ITERATIONS, USER_SALT, USER_HASH},
        {"offline login", "Şifrə-1", 120000, "a1b2c3d4e5f60718293a4b5c6d7e8f90",
         "5cfd56cc8aa931958be47a52586ec6209890ac00ff9c9e6f610e1d6c75944cff"},
        {"staff PIN", "2468", 20000, "0123456789abcdef",
         "461a4a55f6f95f8c4780668c49dd1f09d68d402c5db8f27343bf0025ec28cb99"},
    };
    for (const Case& c : cases) {
        // The salt is fixed, so the hash can be compared with the known one; the rounds and the
        // algorithm are kept in the result, because a later check has to repeat exactly the same
        // work.
        const SecretHash made = hash_secret(c.secret, c.rounds, *bytes_of_hex(c.salt_hex));
        EXPECT_EQ(made.algorithm, PBKDF2_SHA256) << c.use;
        EXPECT_EQ(made.rounds, c.rounds) << c.use;
        EXPECT_EQ(made.salt_hex, c.salt_hex) << c.use;
        EXPECT_EQ(made.hash_hex, c.hash_hex) << c.use;
        EXPECT_TRUE(secret_matches(c.secret, made)) << c.use;
        // One space more is another secret: nothing is trimmed before hashing.
        EXPECT_FALSE(secret_matches(c.secret + " ", made)) << c.use;

        SecretHash other = made;
        // One round less gives another hash, and zero, negative or too many rounds, as a damaged
        // record might hold, are answered with false and not with an exception.
        for (int rounds : {c.rounds - 1, 0, -5, SECRET_HASH_MAX_ROUNDS + 1}) {
            other.rounds = rounds;
            EXPECT_FALSE(secret_matches(c.secret, other)) << c.use << " " << rounds;
        }
        other = made;
        other.algorithm = "pbkdf2_sha1";
        EXPECT_FALSE(secret_matches(c.secret, other)) << c.use;
        // Copied afresh before each change, so that only one field is wrong at a time and the
        // false is due to it.
        other = made;
        // Not hex: here a bad salt simply does not match, whereas verify_password throws for one.
        other.salt_hex = "xyz0";
        EXPECT_FALSE(secret_matches(c.secret, other)) << c.use;
    }
}

TEST(DigestSecretHash, ANewSaltEachTime) {
    const SecretHash a = hash_secret_salted("1234", 1000, 8),
                     b = hash_secret_salted("1234", 1000, 8);
    // The 8 bytes of salt asked for are 16 hex digits; the 64 digits of the hash are the 32 bytes
    // of SHA-256.
    EXPECT_EQ(a.salt_hex.size(), 16u);
    EXPECT_EQ(a.hash_hex.size(), 64u);
    EXPECT_NE(a.salt_hex, b.salt_hex);
    EXPECT_NE(a.hash_hex, b.hash_hex);
    EXPECT_TRUE(secret_matches("1234", a));
    EXPECT_TRUE(secret_matches("1234", b));
    // Making a hash with no rounds is an error, while checking against a stored record with none
    // only says no.
    EXPECT_THROW(hash_secret("1234", 0, "salt"), std::runtime_error);
}

}  // namespace
}  // namespace varokan
