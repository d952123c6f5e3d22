// Random bytes, base64 and the slow salted hashes of passwords, PINs and codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/digest.h"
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
    EXPECT_FALSE(verify_password("Şifrə", USER_SALT, USER_HASH));
    EXPECT_EQ(hash_password("şifrə", *bytes_of_hex(USER_SALT)),
              std::make_pair(std::string(USER_SALT), std::string(USER_HASH)));
    EXPECT_THROW(verify_password("şifrə", "zz", USER_HASH), std::invalid_argument);
}

TEST(StoredSecrets, AnInstallationFileOfTheOldFormStillOpensItsLocks) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "digest_test_installation";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / INSTALLATION_FILE)
        << R"({"db_secret": ")" << std::string(64, 'a') << R"(",
               "starting_users": [],
               "service_login": {"salt": ")" << SERVICE_SALT << R"(", "hash": ")" << SERVICE_HASH << R"("},
               "fiscal_lock": {"salt": ")" << FISCAL_SALT << R"(", "hash": ")" << FISCAL_HASH << R"("}})";
    const Installation inst = load_or_create_installation(dir.string());
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(verify_password("12345678", inst.service.salt_hex, inst.service.hash_hex));
    EXPECT_FALSE(verify_password("12345679", inst.service.salt_hex, inst.service.hash_hex));
    EXPECT_TRUE(fiscal_lock_ok(" Kassa 1 ", inst.fiscal_lock));
    EXPECT_FALSE(fiscal_lock_ok("Kassa 2", inst.fiscal_lock));
}

}  // namespace
}  // namespace varokan
