// Logging in on a till while its server is away: only users who logged in here online, with
// the password of their last online login, checked against a salted slow hash; what the
// server says later wins at the next contact; wrong passwords are counted and locked here.
#include <regex>

#include "net/offline_login.h"
#include "store/errors.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

const Record AYNUR{{"username", "aynur"}, {"role", "Kassir"}, {"role_name", "Kassir"},
                   {"full_name", "Aynur Əliyeva"}, {"must_change", false}};

class OfflineLoginTest : public OfflineSideTest {
  protected:
    // The server accepted (or, with null, refused) this login.
    void online(const std::string& name, const Record& password, const Record& answer) {
        side->answered("authenticate", Record::array({name, password}), answer);
    }
    Record offline(const Record& name, const Record& password) {
        return side->offline("authenticate", Record::array({name, password}));
    }
};

TEST_F(OfflineLoginTest, OnlyTheLastOnlinePasswordOfAKnownUserLogsInOffline) {
    EXPECT_TRUE(offline("aynur", "Şifrə-1").is_null());  // never logged in here
    online("Aynur", "Şifrə-1", AYNUR);
    const Record entry = side->box().kv_get("auth:aynur");
    EXPECT_TRUE(std::regex_match(entry["salt"].get<std::string>(), std::regex("[0-9a-f]{32}")));
    EXPECT_TRUE(std::regex_match(entry["hash"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(entry.dump().find("Şifrə-1"), std::string::npos);

    // The user record comes back as the server gave it, whatever the letter case typed.
    EXPECT_EQ(offline("AYNUR", "Şifrə-1"), AYNUR);
    EXPECT_EQ(offline("aynur", "Şifrə-1"), AYNUR);
    for (const Record& wrong : {Record("şifrə-1"), Record(""), Record(nullptr)})
        EXPECT_TRUE(offline("aynur", wrong).is_null()) << wrong;
    EXPECT_TRUE(offline(nullptr, "Şifrə-1").is_null());

    // Each online login salts anew; the old password stands until then.
    online("aynur", "Yeni-2", AYNUR);
    EXPECT_NE(side->box().kv_get("auth:aynur")["salt"], entry["salt"]);
    EXPECT_TRUE(offline("aynur", "Şifrə-1").is_null());
    EXPECT_EQ(offline("aynur", "Yeni-2"), AYNUR);
}

TEST_F(OfflineLoginTest, TheVerifierIsPbkdf2Sha256With120000Rounds) {
    // Worked out apart from this program for the salt 00112233..eeff.
    const Record verifier{
        {"salt", "00112233445566778899aabbccddeeff"},
        {"hash", "74c3688f5a08b08f81ab9d882e4e39852939e2113017bf9d782f43f2ff7f54ba"}};
    EXPECT_TRUE(net::verifier_matches(verifier, "Şifrə-1"));
    EXPECT_FALSE(net::verifier_matches(verifier, "Şifrə-2"));
    for (const Record& damaged : {Record{{"salt", "zz"}, {"hash", verifier["hash"]}},
                                  Record{{"salt", verifier["salt"]}}, Record(nullptr)})
        EXPECT_FALSE(net::verifier_matches(damaged, "Şifrə-1")) << damaged;
}

TEST_F(OfflineLoginTest, VerifiersKeepTheirRoundsAndThoseKeptWithoutStillVerify) {
    const Record made = net::login_verifier("Şifrə-1");
    EXPECT_EQ(made["algorithm"], "pbkdf2_sha256");
    EXPECT_EQ(made["rounds"], net::OFFLINE_LOGIN_ITERATIONS);
    EXPECT_TRUE(net::verifier_matches(made, "Şifrə-1"));

    // As tills and terminals kept them before the rounds were written beside the hash.
    const Record old_login{
        {"salt", "00112233445566778899aabbccddeeff"},
        {"hash", "74c3688f5a08b08f81ab9d882e4e39852939e2113017bf9d782f43f2ff7f54ba"}};
    const Record old_pin{
        {"salt", "0123456789abcdef"},
        {"hash", "461a4a55f6f95f8c4780668c49dd1f09d68d402c5db8f27343bf0025ec28cb99"}};
    const auto with = [](Record r, const char* key, const Record& value) {
        r[key] = value;
        return r;
    };
    const struct {
        const char* what;
        Record verifier;
        std::string typed;
        int old_rounds;
        bool matches;
    } cases[] = {
        {"an old login verifier", old_login, "Şifrə-1", net::OFFLINE_LOGIN_ITERATIONS, true},
        {"an old PIN verifier", old_pin, "2468", 20000, true},
        {"an old PIN verifier at other rounds", old_pin, "2468", net::OFFLINE_LOGIN_ITERATIONS,
         false},
        {"the kept rounds win", with(old_pin, "rounds", 20000), "2468", 1, true},
        {"the kept algorithm", with(with(old_pin, "rounds", 20000), "algorithm", "pbkdf2_sha256"),
         "2468", 1, true},
        {"another algorithm", with(old_pin, "algorithm", "pbkdf2_sha1"), "2468", 20000, false},
        {"rounds as text", with(old_pin, "rounds", "20000"), "2468", 20000, false},
        {"no rounds", with(old_pin, "rounds", 0), "2468", 20000, false},
        {"rounds beyond reason", with(old_pin, "rounds", 1000000000000LL), "2468", 20000, false},
        {"no salt", with(old_pin, "salt", ""), "2468", 20000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::verifier_matches(c.verifier, c.typed, c.old_rounds), c.matches) << c.what;
}

TEST_F(OfflineLoginTest, WhatTheServerSaysLaterWinsAtTheNextContact) {
    struct Case {
        const char* what;
        std::function<void()> contact;
    };
    const std::vector<Case> cases = {
        // The server's refusal is the same for a changed password and a user gone or
        // deactivated: either way the kept password no longer logs in there.
        {"the kept password refused", [&] { online("AYNUR", "Şifrə-1", nullptr); }},
        {"the user listed inactive",
         [&] {
             side->answered("list_users", Record::array(),
                            Record::array({{{"username", "aynur"}, {"active", 0}}}));
         }},
        {"the user read as gone", [&] { side->answered("get_user", Record::array({"aynur"}), nullptr); }},
        {"the user deactivated here",
         [&] { side->answered("set_active", Record::array({"aynur", false}), nullptr); }},
    };
    for (const Case& c : cases) {
        online("aynur", "Şifrə-1", AYNUR);
        ASSERT_EQ(offline("aynur", "Şifrə-1"), AYNUR);
        c.contact();
        EXPECT_TRUE(offline("aynur", "Şifrə-1").is_null()) << c.what;
    }
    // A mistyped password refused online, an active user listed, or a deactivation the
    // server refused, keeps the login.
    online("aynur", "Şifrə-1", AYNUR);
    for (const Record& mistyped : {Record("köhnə"), Record("şifrə-1"), Record(""), Record(nullptr)})
        online("aynur", mistyped, nullptr);
    side->answered("list_users", Record::array(), Record::array({{{"username", "aynur"}, {"active", 1}}}));
    side->answered("set_active", Record::array({"aynur", false}), "Son administratoru söndürmək olmaz");
    EXPECT_EQ(offline("aynur", "Şifrə-1"), AYNUR);

    // A password changed from this till is the one that logs in offline.
    side->answered("change_password", Record::array({"aynur", "Yeni-3"}), true);
    EXPECT_TRUE(offline("aynur", "Şifrə-1").is_null());
    EXPECT_EQ(offline("aynur", "Yeni-3"), AYNUR);
}

TEST_F(OfflineLoginTest, TheServiceLoginIsNeverKept) {
    online("sv", "12345678", {{"username", "SV"}, {"role", "Super"}, {"service", true}});
    EXPECT_TRUE(side->box().kv_get("auth:sv").is_null());
    EXPECT_TRUE(offline("SV", "12345678").is_null());
}

TEST_F(OfflineLoginTest, WrongPasswordsAreCountedAndLockTheNameOnTheTill) {
    set_fake_now(local_time(2026, 3, 5, 9, 0, 0));
    online("aynur", "Şifrə-1", AYNUR);
    // A right password in between starts the count again.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(offline("aynur", "səhv").is_null());
    EXPECT_EQ(offline("aynur", "Şifrə-1"), AYNUR);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(offline("Aynur", "səhv").is_null());
    try {
        offline("aynur", "Şifrə-1");
        ADD_FAILURE() << "a locked name logged in";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), too_many_tries_message(6).c_str());
    }
    // The lock is written to the server's audit at the next contact.
    const auto rows = side->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "audit");
    EXPECT_EQ(rows[0].payload["args"], Record::array({"Giriş bloklandı"}));
    EXPECT_EQ(rows[0].payload["kwargs"]["details"], "Aynur: 5 səhv şifrə cəhdi — 5 dəqiqə");

    // The next lock lasts twice as long; a right password ends the doubling.
    set_fake_now(local_time(2026, 3, 5, 9, 5, 1));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(offline("aynur", "səhv").is_null());
    set_fake_now(local_time(2026, 3, 5, 9, 14, 0));
    EXPECT_THROW(offline("aynur", "Şifrə-1"), ValidationError);
    set_fake_now(local_time(2026, 3, 5, 9, 15, 2));
    EXPECT_EQ(offline("aynur", "Şifrə-1"), AYNUR);
    EXPECT_EQ(side->box().pending()[1].payload["kwargs"]["details"],
              "aynur: 5 səhv şifrə cəhdi — 10 dəqiqə");
    // Names never kept are not counted at all.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(offline("naməlum", "x").is_null());
    EXPECT_EQ(side->box().pending().size(), 2u);
}

}  // namespace
}  // namespace varokan::testing
