// Login, the service login, the lock after wrong passwords, and the user accounts.
// Every password hash costs tens of milliseconds, so rows that only need to exist are
// written straight into the table with a dummy hash.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "store/clock.h"
#include "store/digest.h"
#include "store/installation.h"
#include "store/data_store_internals.h"
#include "store/errors.h"
#include "store/users_audit.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

// Checks the login of shop users and of the reserved service name, the codes an installation file
// keeps as hashes, the growing lock after wrong passwords, and the life of accounts from adding to
// renaming and till assignment. UsersTest opens a store at a fixed fake time, which makes stored
// times exact and lets the lock tests step the clock instead of waiting. Calls such as add_user
// and update_user answer null for success and a text for a refusal, while a locked name or a
// missing right throws. Installations loaded for a test change what the whole module uses, so the
// order of loading and restoring matters.
const char* const SERVICE_CODE = "24681357";  // the test installation's service code

class UsersTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The clock is set before the store opens, so a time taken from it during opening is the
        // fake one too.
        set_fake_now(local_time(2024, 5, 1, 9, 0, 0));
        open();
    }

    // A user row without a real password (nobody logs in with it).
    void put_user(const std::string& name, const std::string& role, const std::string& full,
                  int active = 1, int must_change = 0) {
        // The insert goes past add_user and its checks, so a test can make rows in a state that
        // call does not produce, such as an account already switched off.
        store->conn().run(
            "INSERT INTO users(username, salt, password_hash, role, full_name, active, "
            "must_change) "
            "VALUES (?, '00', '00', ?, ?, ?, ?)",
            {name, role, full, active, must_change});
    }

    // Null when no account has exactly this login; the rename tests use that to see that a name is
    // gone.
    Record user(const std::string& name) { return store->get_user(name); }

    // Matches the action by its full text, so a reworded journal action gives 0 here and not an
    // error.
    int64_t audit_count(const std::string& action) {
        return store->conn()
            .scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action})
            .get<int64_t>();
    }

    // Counts on from the current fake time, so several steps in one test add up.
    void advance(std::chrono::seconds s) { set_fake_now(now() + s); }
};

// The derived fixtures add nothing of their own; they only sort the tests into groups that can be
// run by name.
class UsersLogin : public UsersTest {};
class UsersLockout : public UsersTest {};
class UsersAccounts : public UsersTest {};
class UsersRename : public UsersTest {};
class UsersTerminals : public UsersTest {};

// ---- login ----

TEST_F(UsersLogin, ServiceLoginNeedsTheNameAndExactlyEightDigits) {
    // Name and code are cleaned differently. The name loses only its outer blanks, so "S V" fails,
    // while the code loses blanks and hyphens anywhere before its digits are counted.
    struct Case {
        const char* name;
        const char* password;
        bool service;
    } cases[] = {
        {" sv ", "2468-1357", true},   // name trimmed and upper-cased, hyphen dropped
        {"Sv", "24 68 13 57", true},   // blanks dropped
        {"SV", "2468135", false},      // 7 digits
        {"SV", "246813579", false},    // 9 digits
        {"SV", "24681358", false},     // wrong code
        {"SX", SERVICE_CODE, false},   // another name
        {"S V", SERVICE_CODE, false},  // a blank inside the name is kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_service_login(c.name, c.password), c.service) << c.name << " / " << c.password;
}

TEST_F(UsersLogin, ServiceLoginGivesTheSuperUserAndTouchesNoUser) {
    Record u = store->authenticate(" sv ", "2468-1357");
    // The whole record is compared, so an added field fails the test too. Unlike a shop user's
    // record it has no role_name, and it carries the service flag.
    EXPECT_EQ(u, Record({{"username", "SV"},
                         {"role", "Super"},
                         {"full_name", "Servis"},
                         {"must_change", false},
                         {"service", true}}));
    // The service session has no row in users, so no last_login may be written, not even to the
    // administrator's account.
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM users WHERE last_login IS NOT NULL"), 0);
    EXPECT_EQ(store->list_users().size(), 1u);  // never listed
}

TEST_F(UsersLogin, InstallationWithoutServiceSecretHasNoServiceLogin) {
    Installation inst = testing::test_installation();
    // The secret is emptied in a copy of the test installation, and loading that copy makes it the
    // one the module checks against. The code tried is the usual right one: an empty secret must
    // match nothing, and authenticate answers null without throwing.
    inst.service = {};
    store_module_init(inst);
    EXPECT_FALSE(is_service_login("SV", SERVICE_CODE));
    EXPECT_TRUE(store->authenticate("SV", SERVICE_CODE).is_null());
}

TEST(UsersServiceSecret, NewInstallationKeepsOnlyTheHashOfItsServiceCode) {
    testing::TempDir dir;
    bool created = false;
    Installation made = load_or_create_installation(dir.path().string(), &created);
    ASSERT_TRUE(created);
    // The plain code exists only in the object returned by the load that made the installation;
    // the second load below returns it empty. Whoever needs the code must take it from the first.
    const std::string code = made.new_service_code;
    ASSERT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

    std::ifstream in(dir.path() / INSTALLATION_FILE);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is searched as plain text, so the code would be found under whatever key it stood.
    EXPECT_EQ(file.find(code), std::string::npos);

    Installation read = load_or_create_installation(dir.path().string(), &created);
    EXPECT_FALSE(created);
    EXPECT_TRUE(read.new_service_code.empty());
    EXPECT_EQ(read.service.hash_hex, made.service.hash_hex);
    store_module_init(read);
    // The hash read back from the file still opens with the code from the first load, here typed
    // in two halves with a hyphen.
    EXPECT_TRUE(is_service_login("sv", code.substr(0, 4) + "-" + code.substr(4)));
    // The module keeps the installation loaded last. Without this line service codes would go on
    // being checked against the temporary one until something loads another.
    testing::init_store_module();
}

// The installation file lists a starting password only for a user the first run makes:
// the first administrator. A file written earlier with more entries still reads as it was.
TEST(UsersStartingPasswords, ANewInstallationListsOnlyTheUsersTheFirstRunMakes) {
    testing::TempDir dir;
    const Installation made = load_or_create_installation(dir.path().string());
    store_module_init(made);
    Texts listed;
    for (const StartingUser& u : made.starting_users) listed.push_back(u.username);
    {
        // The database file is new, so opening it makes the starting accounts from the
        // installation just loaded. The block closes the store before the test installation is put
        // back.
        const auto store = open_store("market", dir.file("first.db"));
        Texts created;
        // Sorted by rowid, the accounts come in the order they were inserted, so the comparison
        // covers the order of the list as well as its names.
        for (const Record& r : store->conn().query("SELECT username FROM users ORDER BY rowid"))
            created.push_back(text_of(r["username"]));
        EXPECT_EQ(listed, created);
    }
    EXPECT_EQ(listed, Texts{"admin1"});
    std::ifstream in(dir.path() / INSTALLATION_FILE);
    // Read from the disk and parsed without the loader, so the checks see what was written and not
    // what loading makes of it.
    const Record file = Record::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(file["starting_users"].size(), 1u);
    EXPECT_EQ(file["starting_users"][0]["role"], "Admin");
    testing::init_store_module();

    testing::TempDir older;
    // The older file is the new one with a second entry added; everything else in it, the database
    // secret included, stays the same.
    Record three = file;
    three["starting_users"].push_back({{"username", "kassir1"}, {"password", "456"},
                                       {"role", "Kassir"}, {"full_name", "Kassir"}});
    std::ofstream(older.path() / INSTALLATION_FILE) << three.dump();
    const Installation read = load_or_create_installation(older.path().string());
    ASSERT_EQ(read.starting_users.size(), 2u);
    EXPECT_EQ(read.starting_users[1].password, "456");
    // The secret equals the one in the copied file, so the load read the existing installation and
    // did not make a fresh one.
    EXPECT_EQ(read.db_secret_hex, made.db_secret_hex);
}

TEST(UsersFiscalLock, NewInstallationKeepsOnlyASaltedSlowHashOfItsFiscalPassword) {
    testing::TempDir dir;
    bool created = false;
    Installation made = load_or_create_installation(dir.path().string(), &created);
    ASSERT_TRUE(created);
    const std::string code = made.new_fiscal_code;
    ASSERT_EQ(code.size(), 8u);
    ASSERT_FALSE(made.fiscal_lock.empty());

    std::ifstream in(dir.path() / INSTALLATION_FILE);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.find(code), std::string::npos);
    // The salt stands readable in the file, because the hash cannot be computed again from a typed
    // password without it.
    EXPECT_NE(file.find(made.fiscal_lock.salt_hex), std::string::npos);

    Installation read = load_or_create_installation(dir.path().string(), &created);
    EXPECT_TRUE(read.new_fiscal_code.empty());
    EXPECT_EQ(read.fiscal_lock.hash_hex, made.fiscal_lock.hash_hex);
    // Outer blanks and tabs are dropped before the check; the next line shows that a password one
    // character short still fails.
    EXPECT_TRUE(fiscal_lock_ok(" " + code + "\t", read.fiscal_lock));
    EXPECT_FALSE(fiscal_lock_ok(code.substr(1), read.fiscal_lock));
    EXPECT_FALSE(fiscal_lock_ok("", read.fiscal_lock));
    // An empty lock opens to nothing, not even to a code that is right for another lock.
    EXPECT_FALSE(fiscal_lock_ok(code, ServiceSecret{}));

    // Salted: the same password twice gives two different hashes, each opening only itself;
    // and the hash is no plain digest of the password.
    const ServiceSecret a = make_fiscal_lock("Kassa 1"), b = make_fiscal_lock("Kassa 1");
    EXPECT_NE(a.salt_hex, b.salt_hex);
    EXPECT_NE(a.hash_hex, b.hash_hex);
    EXPECT_TRUE(fiscal_lock_ok("Kassa 1", b));
    // Letter case counts, unlike in the service login name.
    EXPECT_FALSE(fiscal_lock_ok("kassa 1", a));
    EXPECT_NE(a.hash_hex, sha256_hex(std::string(FISCAL_PASS_PREFIX) + "Kassa 1"));
    // A password of blanks only is refused when the lock is made. The check trims what is typed,
    // so nothing would be left to compare.
    EXPECT_THROW(make_fiscal_lock("  "), std::invalid_argument);
}

TEST(UsersServiceSecret, ServiceCodeMustBeEightDigits) {
    // Length and content are both checked: "1234567a" has eight characters and is still refused
    // for its letter.
    for (const char* bad : {"1234567", "123456789", "1234567a", ""})
        EXPECT_THROW(make_service_secret(bad), std::invalid_argument) << bad;
}

TEST_F(UsersLogin, ShopUserLogsInWithExactNameAndRecordsTheTime) {
    // The odd 4317 microseconds test the padding: the stored time must end in .004317, six digits
    // with leading zeros.
    set_fake_now(local_time(2024, 5, 1, 9, 15, 2) + std::chrono::microseconds(4317));
    Record u = store->authenticate("admin1", "123");
    EXPECT_EQ(u, Record({{"username", "admin1"},
                         {"role", "Admin"},
                         {"role_name", "Admin"},
                         {"full_name", "Administrator"},
                         {"must_change", true}}));  // a new installation's first admin
    EXPECT_EQ(user("admin1")["last_login"], "2024-05-01T09:15:02.004317");

    // Another letter case, a wrong password and an unknown login all give the same null, so the
    // caller cannot tell which of them it was. Shop logins are exact, while the service name is
    // accepted in any case.
    EXPECT_TRUE(store->authenticate("Admin1", "123").is_null());
    EXPECT_TRUE(store->authenticate("admin1", "1234").is_null());
    EXPECT_TRUE(store->authenticate("nobody", "123").is_null());
}

TEST_F(UsersLogin, SwitchedOffUserCannotLogInButPasswordStillVerifies) {
    ASSERT_TRUE(store->add_user("kassa1", "pass1", "Kassir", "Kassa Bir").is_null());
    ASSERT_TRUE(store->set_active("kassa1", false).is_null());
    EXPECT_TRUE(store->authenticate("kassa1", "pass1").is_null());
    // verify_user_password does not look at the active flag, so a true answer does not mean that
    // the user may log in.
    EXPECT_EQ(store->verify_user_password("kassa1", "pass1"), true);
    EXPECT_EQ(store->verify_user_password("nobody", "pass1"), false);
}

TEST_F(UsersLogin, MustChangeHoldsForEveryRole) {
    ASSERT_TRUE(store->save_role("Baş kassir", "Admin", Record::array()).is_null());
    ASSERT_TRUE(store->add_user("bas1", "pass1", "Baş kassir", "Baş Kassir").is_null());
    ASSERT_TRUE(store->add_user("kassa1", "pass2", "Kassir", "Kassa Bir").is_null());
    // Set directly in the table for all accounts, because add_user stores users with the flag at
    // 0.
    store->conn().run("UPDATE users SET must_change = 1");

    Record bas = store->authenticate("bas1", "pass1");
    // The account stores the custom role; the login resolves it. role gives the base the custom
    // role was built on, here Admin, and role_name the stored name.
    EXPECT_EQ(bas["role"], "Admin");
    EXPECT_EQ(bas["role_name"], "Baş kassir");
    EXPECT_EQ(bas["must_change"], true);
    // A cashier with a reset password changes it at login too.
    EXPECT_EQ(store->authenticate("kassa1", "pass2")["must_change"], true);
    store->conn().run("UPDATE users SET must_change = 0 WHERE username = 'kassa1'");
    EXPECT_EQ(store->authenticate("kassa1", "pass2")["must_change"], false);
}

TEST_F(UsersLogin, PasswordHashesAreSaltedAndVerify) {
    auto [salt1, hash1] = hash_password("şifrə");
    auto [salt2, hash2] = hash_password("şifrə");
    EXPECT_NE(salt1, salt2);
    EXPECT_NE(hash1, hash2);
    EXPECT_EQ(salt1.size(), 32u);
    EXPECT_EQ(hash1.size(), 64u);
    // Each hash verifies with the salt it was made with, which is why an account row must keep the
    // two together and change them together.
    EXPECT_TRUE(verify_password("şifrə", salt1, hash1));
    EXPECT_TRUE(verify_password("şifrə", salt2, hash2));
}

TEST_F(UsersLogin, PasswordNeedsFourCharacters) {
    const std::string short_message = "Şifrə ən azı 4 simvol olmalıdır";
    EXPECT_EQ(DataStore::validate_password("abc"), short_message);
    EXPECT_EQ(DataStore::validate_password("əəə"), short_message);  // characters, not bytes
    // Null counts as a password that is too short and gives the usual message, not an exception.
    EXPECT_EQ(DataStore::validate_password(nullptr), short_message);
    EXPECT_TRUE(DataStore::validate_password("abcd").is_null());
    // Blanks are not trimmed from a password, so four of them meet the minimum.
    EXPECT_TRUE(DataStore::validate_password("    ").is_null());
}

TEST_F(UsersLogin, ListPutsActiveFirstThenAdminOperatorOthersThenFullName) {
    // The rows go in out of order, so that the list can only come out right by sorting.
    put_user("k2", "Kassir", "Zaur");
    put_user("c1", "Satıcı", "Anar");
    put_user("o1", "Operator", "Bəxtiyar");
    put_user("o2", "Operator", "Aqil");
    put_user("old", "Admin", "Aaa", 0);
    put_user("ad2", "Admin", "Əli");
    Texts names;
    for (const Record& u : store->list_users()) names.push_back(text_of(u["username"]));
    // Aqil puts o2 before o1 among the operators, and Anar puts c1 before k2 among the other
    // roles. The account old comes last although it is an Admin with the first name in the
    // alphabet, because being switched off weighs more than role and name.
    EXPECT_EQ(names, (Texts{"admin1", "ad2", "o2", "o1", "c1", "k2", "old"}));
    Record first = store->list_users()[0];
    // The list leaves out salt and hash, so its callers never receive password data.
    EXPECT_FALSE(first.contains("salt"));
    EXPECT_FALSE(first.contains("password_hash"));
    EXPECT_TRUE(first.contains("last_login"));
}

// ---- lock after wrong passwords ----

TEST_F(UsersLockout, FifthWrongPasswordLocksTheNameForFiveMinutes) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(store->authenticate("admin1", "bad").is_null());
    EXPECT_EQ(audit_count("Giriş bloklandı"), 0);
    // The fifth wrong try itself still answers null, like the four before it, but it sets the lock
    // and writes the one journal row. The exception starts with the next try.
    EXPECT_TRUE(store->authenticate("admin1", "bad").is_null());
    EXPECT_EQ(audit_count("Giriş bloklandı"), 1);

    // One second into the lock 4:59 remain, and the message still says 5 minutes: what is left is
    // rounded up to whole minutes.
    advance(std::chrono::seconds(1));
    try {
        store->authenticate("admin1", "123");
        FAIL() << "a locked name logged in";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Çox səhv cəhd: 5 dəqiqə sonra yenidən yoxlayın");
    }
    // The lock also covers the password check outside the login, even with the right password.
    EXPECT_THROW(store->verify_user_password("admin1", "123"), ValidationError);
    EXPECT_TRUE(user("admin1")["last_login"].is_null());

    // Together with the second above, 5:01 have passed since the lock was set, so it is over.
    advance(std::chrono::minutes(5));
    EXPECT_FALSE(store->authenticate("admin1", "123").is_null());
    EXPECT_TRUE(store->authenticate("admin1", "bad").is_null());  // counting starts again
}

TEST_F(UsersLockout, LocksGrowUntilARightPassword) {
    for (int i = 0; i < 5; ++i) store->authenticate("admin1", "bad");
    // Once the first lock has run out, five more wrong tries are needed for the next. It lasts 10
    // minutes, because no right password came in between to clear the history.
    advance(std::chrono::minutes(5) + std::chrono::seconds(1));
    for (int i = 0; i < 5; ++i) store->authenticate("admin1", "bad");
    advance(std::chrono::seconds(1));
    try {
        store->authenticate("admin1", "123");
        FAIL() << "the second lock did not hold";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Çox səhv cəhd: 10 dəqiqə sonra yenidən yoxlayın");
    }
    advance(std::chrono::minutes(10));
    EXPECT_FALSE(store->authenticate("admin1", "123").is_null());
    // The locks live as a map in the meta key login_locks. A right password takes the name's entry
    // out and leaves the empty map.
    EXPECT_TRUE(store->get_meta("login_locks", "") == "{}");  // a right password forgets
}

TEST_F(UsersLockout, PasswordChecksShareTheCountAndARightOneResetsIt) {
    for (int i = 0; i < 3; ++i) store->authenticate("admin1", "bad");
    EXPECT_EQ(store->verify_user_password("admin1", "123"), true);  // resets the count
    // Without the reset the second of these would already be refused by a lock.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(store->authenticate("admin1", "bad").is_null());
    // Four wrong logins and this wrong check make five, so both ways of testing a password feed
    // one count. The answer is still a plain false; the lock shows on the next call.
    EXPECT_EQ(store->verify_user_password("admin1", "bad"), false);  // the fifth in a row
    EXPECT_THROW(store->authenticate("admin1", "123"), ValidationError);
}

TEST_F(UsersLockout, NamesWithoutAnAccountAreNotCounted) {
    // Seven tries are more than the five that lock a real account, and still none throws. Since
    // the meta key is never written, mistyped names cannot fill it.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(store->authenticate("nobody", "bad").is_null());
    EXPECT_TRUE(store->get_meta("login_locks").is_null());
}

TEST_F(UsersLockout, ServiceLoginIsLockedInEveryLetterCase) {
    // Wrong service tries of any length count against the reserved name.
    const char* typed[] = {"SV", "sv", " Sv ", "sV", "SV"};
    // Five spellings with one wrong try each. The lock checked next can hold only if all of them
    // were counted under the same name.
    for (const char* name : typed) EXPECT_TRUE(store->authenticate(name, "1111").is_null());
    EXPECT_THROW(store->authenticate("sv", SERVICE_CODE), ValidationError);
    advance(std::chrono::minutes(5) + std::chrono::seconds(1));
    EXPECT_EQ(store->authenticate("sv", SERVICE_CODE)["service"], true);
}

TEST_F(UsersLockout, NewPasswordLiftsTheLock) {
    for (int i = 0; i < 5; ++i) store->authenticate("admin1", "bad");
    // The clock does not move in this test, so the login that follows succeeds because the new
    // password cleared the lock, not because it ran out.
    EXPECT_EQ(store->change_password("admin1", "yeni1"), true);
    EXPECT_FALSE(store->authenticate("admin1", "yeni1").is_null());
}

// ---- accounts ----

TEST_F(UsersAccounts, AddUserChecksInOrderAndStoresTrimmed) {
    const std::string rule =
        "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər";
    const std::string reserved = "Bu istifadəçi adı sistem tərəfindən qorunur";
    struct Case {
        std::string name, password, role, full, message;
    } refused[] = {
        {"ab", "pass", "Kassir", "A", rule},
        {std::string(33, 'a'), "pass", "Kassir", "A", rule},
        {"a b c", "pass", "Kassir", "A", rule},
        {"əli", "pass", "Kassir", "A", rule},
        {"ab#c", "pass", "Kassir", "A", rule},
        {"sv", "pass", "Kassir", "A", reserved},
        {" sV ", "", "", "", reserved},  // reserved before every other test
        {"kassa", "pass", "Kassir", "   ", "Ad Soyad boş ola bilməz"},
        {"kassa", "pass", "Kassir ", "A", "Rol düzgün deyil"},
        {"kassa", "abc", "Kassir", "A", "Şifrə ən azı 4 simvol olmalıdır"},
        {" admin1 ", "pass", "Kassir", "A", "Bu istifadəçi adı artıq mövcuddur"},
    };
    // The login is trimmed before the checks, so " admin1 " clashes with the existing account. The
    // role is not: "Kassir " with a blank at its end is no role.
    for (const Case& c : refused)
        EXPECT_EQ(store->add_user(c.name, c.password, c.role, c.full), c.message) << c.name;
    EXPECT_EQ(store->list_users().size(), 1u);

    // 32 characters is the longest login allowed, as the 33 refused above show, and three the
    // shortest. Admin1 passes next to admin1 because logins differ by letter case.
    const std::string longest(32, 'z');
    for (const std::string& name : {std::string("abc"), longest, std::string("Admin1")})
        EXPECT_TRUE(store->add_user(name, "pass", "Kassir", "Ad").is_null()) << name;
    // Login and full name are stored without their outer blanks, and a login may begin with a
    // hyphen.
    EXPECT_TRUE(store->add_user(" -x.y_Z ", " p w ", "Operator", "  Orxan  ").is_null());
    EXPECT_EQ(user("-x.y_Z"), Record({{"username", "-x.y_Z"},
                                      {"role", "Operator"},
                                      {"full_name", "Orxan"},
                                      {"active", 1},
                                      {"must_change", 0},
                                      {"last_login", nullptr}}));
    EXPECT_EQ(store->verify_user_password("-x.y_Z", " p w "), true);  // not trimmed
}

TEST_F(UsersAccounts, UpdateUserKeepsTheLastActiveAdmin) {
    // A custom role built on Admin is needed further down, to show that the rule looks at the base
    // of a role and not at its name.
    ASSERT_TRUE(store->save_role("Baş kassir", "Admin", Record::array()).is_null());
    const std::string last_admin = "Sistemdə ən azı bir aktiv Admin qalmalıdır";
    EXPECT_EQ(store->update_user("nobody", "A", "Kassir"), "İstifadəçi tapılmadı");
    EXPECT_EQ(store->update_user("admin1", "  ", "Admin"), "Ad Soyad boş ola bilməz");
    EXPECT_EQ(store->update_user("admin1", "A", "admin"), "Rol düzgün deyil");
    EXPECT_EQ(store->update_user("admin1", "A", "Kassir"), last_admin);

    // An edit keeps the must-change flag whatever the new role: a password still to be
    // changed stays so.
    EXPECT_TRUE(store->update_user("admin1", " Baş Admin ", "Admin").is_null());
    EXPECT_EQ(user("admin1")["full_name"], "Baş Admin");
    EXPECT_EQ(user("admin1")["must_change"], 1);
    // The new role is based on Admin, so an administrator remains and the change passes. Leaving
    // it for Operator afterwards is refused, because admin1 is the only one.
    EXPECT_TRUE(store->update_user("admin1", "Baş Admin", "Baş kassir").is_null());
    EXPECT_EQ(user("admin1")["role"], "Baş kassir");
    EXPECT_EQ(user("admin1")["must_change"], 1);
    EXPECT_EQ(store->update_user("admin1", "Baş Admin", "Operator"), last_admin);

    put_user("old", "Admin", "Köhnə", 0);
    EXPECT_TRUE(store->update_user("old", "Köhnə", "Kassir").is_null());  // not active
    put_user("ad2", "Admin", "İkinci");
    // Now ad2 is an active administrator, so the same change that was refused above goes through.
    EXPECT_TRUE(store->update_user("admin1", "Baş Admin", "Operator").is_null());
}

TEST_F(UsersAccounts, SwitchingOffSparesTheLastAdminAndOpenShifts) {
    const std::string last_admin = "Sistemdə ən azı bir aktiv Admin qalmalıdır";
    EXPECT_EQ(store->set_active("nobody", true), "İstifadəçi tapılmadı");
    EXPECT_EQ(store->set_active("admin1", false), last_admin);
    EXPECT_TRUE(store->set_active("admin1", true).is_null());  // already on: no check

    // A second administrator is added so that the rule about the last one does not refuse first
    // and hide the check for an open shift.
    put_user("ad2", "Admin", "İkinci");
    store->conn().run(
        "INSERT INTO shifts(id, username, full_name, opened_at, status) "
        "VALUES ('s1', 'admin1', 'Administrator', '2024-05-01T08:00:00', 'open')");
    EXPECT_EQ(store->set_active("admin1", false),
              "Bu istifadəçinin açıq növbəsi var.\n"
              "Əvvəlcə Növbələr bölməsindən həmin növbəni bağlayın.");
    // Only an open shift stands in the way; once it is closed the same call succeeds.
    store->conn().run("UPDATE shifts SET status = 'closed' WHERE id = 's1'");
    EXPECT_TRUE(store->set_active("admin1", false).is_null());
    EXPECT_EQ(user("admin1")["active"], 0);
    // The other admin is now the last one, whether or not it is switched on.
    EXPECT_EQ(store->set_active("ad2", false), last_admin);
}

TEST_F(UsersAccounts, ChangePasswordSetsAPasswordWithANewSalt) {
    // An unknown login gives false here, not a refusal text, and the count below shows that no
    // account was made for it.
    EXPECT_EQ(store->change_password("nobody", "yeni1"), false);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM users"), 1);

    // The store has a single account, so the query needs no login to find the administrator's
    // salt.
    std::string old_salt = text_of(store->conn().scalar("SELECT salt FROM users"));
    EXPECT_EQ(store->change_password("admin1", "1234"), true);
    EXPECT_NE(text_of(store->conn().scalar("SELECT salt FROM users")), old_salt);
    EXPECT_EQ(user("admin1")["must_change"], 0);
    // Setting the same password again is allowed. The third argument decides the must-change flag:
    // true raises it, and left out it clears the flag, as the call before shows.
    EXPECT_EQ(store->change_password("admin1", "1234", true), true);  // the same one again
    EXPECT_EQ(user("admin1")["must_change"], 1);
    EXPECT_EQ(store->verify_user_password("admin1", "1234"), true);
}

TEST_F(UsersAccounts, ChangePasswordRefusesWhatAddUserRefuses) {
    // Characters are counted, not bytes; blanks count.
    const struct {
        std::string password;
        bool stored;
    } cases[] = {{"", false}, {"ab", false}, {"ş1ə", false}, {"a b", false},
                 {"a b ", true}, {"şəfə", true}};
    for (const auto& c : cases) {
        // Read anew for each case, because a stored password changes the salt and the next refusal
        // must be compared with the current one.
        const std::string salt = text_of(store->conn().scalar("SELECT salt FROM users"));
        if (c.stored) {
            EXPECT_EQ(store->change_password("admin1", c.password), true) << c.password;
            EXPECT_EQ(store->verify_user_password("admin1", c.password), true) << c.password;
            continue;
        }
        try {
            // change_password reports a bad password by throwing, while add_user returns the same
            // text.
            store->change_password("admin1", c.password, true);
            // ADD_FAILURE notes the error and lets the loop go on to the remaining cases; FAIL
            // would leave the test here.
            ADD_FAILURE() << "stored " << c.password;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), "Şifrə ən azı 4 simvol olmalıdır");
        }
        // An unchanged salt shows that the refused password was not stored.
        EXPECT_EQ(text_of(store->conn().scalar("SELECT salt FROM users")), salt) << c.password;
    }
}

// Users, roles and rights change only while an administrator acts on the store, whatever
// called it: a cashier's till cannot make itself an administrator through the store.
TEST_F(UsersAccounts, OnlyAnAdministratorActingOnTheStoreChangesUsersRolesAndRights) {
    put_user("kassa2", "Kassir", "Kassa İki");
    put_user("oper2", "Operator", "Operator İki");
    // Each change is kept as a function, so the same list can run again for each actor and its
    // exception be caught where it is called.
    const std::vector<std::function<Record()>> changes = {
        [&] { return store->add_user("boss2", "pass11", "Admin", "Boss"); },
        [&] { return store->update_user("kassa2", "Kassa İki", "Admin"); },
        [&] { return store->set_active("oper2", false); },
        [&] { return store->rename_user("oper2", "oper3"); },
        [&] { return store->set_user_perms("kassa2", Record::array({"recv_edit"})); },
        [&] { return store->set_user_terminal("kassa2", "T2"); },
        [&] { return store->save_role("Baskassir", "Admin", nullptr); },
        [&] { return store->reset_role("Kassir"); },
        [&] { return store->delete_role("Baskassir"); },
    };
    // The accounts and the three meta keys these changes write to, as one text, so that one
    // comparison shows whether a refused call left a trace.
    const auto state = [&] {
        Record out = Record::array();
        for (Record& row : store->conn().query(
                 "SELECT username, role, full_name, active FROM users ORDER BY username"))
            out.push_back(std::move(row));
        for (const char* key : {"user_perms", "user_terminals", "roles_config"})
            out.push_back(store->get_meta(key, ""));
        return out.dump();
    };
    const std::string before = state();
    for (const char* actor : {"kassa2", "oper2", "nobody-known"}) {
        store->set_actor(actor, "");
        for (size_t i = 0; i < changes.size(); ++i)
            EXPECT_THROW(changes[i](), PermissionError) << actor << " change " << i;
    }
    store->set_actor("", "");
    EXPECT_EQ(state(), before);
    // The second pass runs on what the first one left: boss2 already exists and oper2 has become
    // oper3. Such calls may answer with a refusal text, which is fine here, since only an
    // exception fails this loop. The service name SV passes without having an account.
    for (const char* actor : {"admin1", "SV"}) {
        store->set_actor(actor, "");
        for (size_t i = 0; i < changes.size(); ++i)
            EXPECT_NO_THROW(changes[i]()) << actor << " change " << i;
    }
    EXPECT_EQ(user("boss2")["role"], "Admin");
    EXPECT_EQ(user("kassa2")["role"], "Admin");
    EXPECT_FALSE(user("oper3").is_null());
}

TEST_F(UsersAccounts, ActiveAdminsCountAdminBasedRoles) {
    ASSERT_TRUE(store->save_role("Baş kassir", "Admin", Record::array()).is_null());
    put_user("bas", "Baş kassir", "Baş");
    put_user("off", "Admin", "Sönük", 0);
    put_user("k1", "Kassir", "Kassa");
    struct Case {
        Record exclude;
        int64_t admins;
    };
    const std::vector<Case> cases = {
        {nullptr, 2},  // admin1 and bas; the switched-off Admin does not count
        {"admin1", 1}, {"bas", 1}, {"off", 2}, {"k1", 2}, {"ADMIN1", 2},  // exact login names
    };
    // The second argument takes one login out of the count. Leaving out off or k1 changes nothing,
    // since neither was counted: one is switched off, the other no administrator.
    for (const Case& c : cases)
        EXPECT_EQ(DataStoreInternals::active_admins(*store, c.exclude), c.admins) << c.exclude;
    store->conn().run("UPDATE users SET active = 0 WHERE username = 'bas'");
    // With bas switched off and admin1 left out nobody remains. This is the answer that tells that
    // admin1 is the last active administrator.
    EXPECT_EQ(DataStoreInternals::active_admins(*store, "admin1"), 0);
}

// ---- rename ----

class UsersRenameHistory : public UsersTest {
  protected:
    void SetUp() override {
        UsersTest::SetUp();
        Database& db = store->conn();
        // The supplier goes in first, because the payment added below refers to it by its id.
        db.run("INSERT INTO suppliers(id, name, created_at) VALUES ('sup', 'Firma', 'x')");
        db.run(
            "INSERT INTO shifts(id, username, full_name, opened_at) VALUES ('s', 'admin1', 'A', "
            "'x')");
        db.run(
            "INSERT INTO sales(id, created_at, total, cashier_username) VALUES ('a', 'x', 1, "
            "'admin1')");
        db.run(
            "INSERT INTO expenses(id, created_at, category, amount, username) "
            "VALUES ('e', 'x', 'c', 1, 'admin1')");
        db.run(
            "INSERT INTO supplier_payments(id, supplier_id, created_at, amount, username) "
            "VALUES ('p', 'sup', 'x', 1, 'admin1')");
        db.run("INSERT INTO receipts(id, created_at, username) VALUES ('r', 'x', 'admin1')");
        db.run(
            "INSERT INTO stock_docs(id, kind, created_at, username) VALUES ('d', 'writeoff', 'x', "
            "'admin1')");
        db.run(
            "INSERT INTO audit_log(created_at, username, user, action, details) "
            "VALUES ('x', 'admin1', 'A', 'Giriş', '')");
    }

    // The login names held by the history, in the order of the tables.
    Texts history_names() {
        // Each of the six tables holds one row, so a single value per table is enough. The journal
        // is left out, because a rename must not touch its old rows.
        Texts out;
        for (const char* sql :
             {"SELECT username FROM shifts", "SELECT cashier_username FROM sales",
              "SELECT username FROM expenses", "SELECT username FROM supplier_payments",
              "SELECT username FROM receipts", "SELECT username FROM stock_docs"})
            out.push_back(text_of(store->conn().scalar(sql)));
        return out;
    }
};

TEST_F(UsersRenameHistory, MovesAccountHistoryAndSettingsButNotTheJournal) {
    store->set_meta("last_username", "admin1");
    // The entry k belongs to another login and must come through the rename unchanged.
    store->set_meta("user_perms", R"({"admin1": ["recv_edit"], "k": []})");
    store->set_user_terminal("admin1", "Kassa 2");

    EXPECT_TRUE(store->rename_user("admin1", "  boss  ").is_null());
    EXPECT_TRUE(user("admin1").is_null());
    EXPECT_EQ(user("boss")["full_name"], "Administrator");
    EXPECT_EQ(history_names(), Texts(6, "boss"));
    // The journal tells who acted at the time, so the old row keeps the login it was written with.
    EXPECT_EQ(store->conn().scalar("SELECT username FROM audit_log"), "admin1");
    EXPECT_EQ(store->get_meta("last_username"), "boss");
    // The renamed entry is taken out and added again at the end, so boss now stands after k. The
    // text is compared exactly, order included.
    EXPECT_EQ(store->get_meta("user_perms"), R"({"k": [], "boss": ["recv_edit"]})");
    EXPECT_EQ(store->user_terminal("boss"), "Kassa 2");  // the till moves with the name
    EXPECT_EQ(store->user_terminal("admin1"), "");
    // The old password still works, so salt and hash stay with the renamed account.
    EXPECT_EQ(store->verify_user_password("boss", "123"), true);
}

TEST_F(UsersRenameHistory, FailureInsideTheRenameChangesNothing) {
    // Makes the update of one history table fail in the middle of the rename. The trigger undoes
    // only its own statement; the account and the other tables keep the old login only if the
    // rename runs as one transaction.
    store->conn().exec(
        "CREATE TRIGGER no_doc_rename BEFORE UPDATE OF username ON stock_docs "
        "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    EXPECT_THROW(store->rename_user("admin1", "boss"), std::exception);
    EXPECT_FALSE(user("admin1").is_null());
    EXPECT_EQ(history_names(), Texts(6, "admin1"));
}

TEST_F(UsersRename, RefusesBadNamesAndLeavesUnreadableRightsAlone) {
    put_user("kassa", "Kassir", "Kassa");
    // Renaming to the same login counts as success; it must not be refused as a name that is
    // already taken.
    EXPECT_TRUE(store->rename_user("kassa", " kassa ").is_null());  // same after trimming
    EXPECT_EQ(store->rename_user("kassa", "sV"), "Bu istifadəçi adı sistem tərəfindən qorunur");
    EXPECT_EQ(store->rename_user("kassa", "k a"),
              "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər");
    EXPECT_EQ(store->rename_user("kassa", nullptr),
              "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər");
    EXPECT_EQ(store->rename_user("kassa", "admin1"), "Bu istifadəçi adı artıq mövcuddur");

    store->set_meta("last_username", "admin1");
    // This text is no valid JSON. The rename must neither fail on it nor write over it, so it is
    // read back unchanged below.
    store->set_meta("user_perms", "{pozuq");
    EXPECT_TRUE(store->rename_user("kassa", "KASSA").is_null());  // case makes a new name
    EXPECT_FALSE(user("KASSA").is_null());
    EXPECT_EQ(store->get_meta("user_perms"), "{pozuq");
    // The last login belongs to another user, so this rename leaves it as it is.
    EXPECT_EQ(store->get_meta("last_username"), "admin1");
}

// ---- assigned tills ----

TEST_F(UsersTerminals, AssignsCutsAndRemovesTills) {
    EXPECT_EQ(store->user_terminal("admin1"), "");
    // Null is accepted as a login without a till and reads as an empty text.
    EXPECT_EQ(store->user_terminal(nullptr), "");
    // The cut is at 20 characters: "Kassa ə " takes 8, so 12 of the 17 digits stay. Counting bytes
    // would keep only 11, because ə takes two.
    store->set_user_terminal("admin1", "Kassa ə 12345678901234567");  // 25 characters
    EXPECT_EQ(store->user_terminal("admin1"), "Kassa ə 123456789012");
    // No account k2 exists in this test, so an assignment does not check the login.
    store->set_user_terminal("k2", " Kassa 2 ");  // not trimmed
    EXPECT_EQ(store->get_meta("user_terminals"),
              R"({"admin1": "Kassa ə 123456789012", "k2": " Kassa 2 "})");

    // An empty text or null removes the entry from the map and does not store an empty till, so
    // only k2 is left below.
    store->set_user_terminal("admin1", "");
    store->set_user_terminal("nobody", nullptr);  // removing a missing entry is no error
    EXPECT_EQ(DataStoreInternals::user_terminals(*store), Record({{"k2", " Kassa 2 "}}));
}

TEST_F(UsersTerminals, UnreadableMapReadsEmptyAndIsReplaced) {
    store->set_meta("user_terminals", "[pozuq");
    EXPECT_EQ(DataStoreInternals::user_terminals(*store), Record::object());
    // The next assignment starts from the empty map and writes a new one, so the unreadable text
    // is lost. A rename treats unreadable rights the other way and leaves them as they are.
    store->set_user_terminal("admin1", "Kassa 1");
    EXPECT_EQ(store->get_meta("user_terminals"), R"({"admin1": "Kassa 1"})");
}

}  // namespace
}  // namespace varokan
