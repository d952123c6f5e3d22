// The installation's own settings: the database secret, the starting users' passwords
// and the technician's service login. They live in a protected file of the installation
// (owner-only access), never in the program's source, and are never logged or shown.
//
// Threads: `store_module_init` runs once at start-up, before other threads start; the getters
// may run on any thread after it. `set_fiscal_lock` changes a plain value without a lock, so it
// and `FISCAL_LOCK` belong to the window thread.
#pragma once

#include <string>
#include <vector>

namespace varokan {

struct StartingUser {
    std::string username;
    std::string password;
    std::string role;
    std::string full_name;
};

// The service login's eight-digit code, kept only as a salted PBKDF2 hash (as user
// passwords are). Both empty: this installation has no service login.
struct ServiceSecret {
    std::string salt_hex;  // 32 lower-case hexadecimal characters
    std::string hash_hex;  // 64 lower-case hexadecimal characters
    bool empty() const { return salt_hex.empty() || hash_hex.empty(); }
};

// The password of this computer's fiscal settings page, kept only as a salted PBKDF2 hash
// of FISCAL_PASS_PREFIX followed by the password without white space at its ends.
inline constexpr const char* FISCAL_PASS_PREFIX = "vk-fiscal-nka:";

struct Installation {
    std::string db_secret_hex;                 // 64 hexadecimal characters
    // The first administrator, admin1, whom the first run makes. A file written by an
    // earlier version may list more entries after it; they are read and kept as they are
    // (the schema migration compares their passwords).
    std::vector<StartingUser> starting_users;
    ServiceSecret service;                     // the service login's code, hashed
    // The password of every account of the demo shop (sample data only). It is shown on
    // the login panel while the demo is open; an older file without one gets "123".
    std::string demo_password = "123";
    // Only on a newly made installation: the service code in the clear, for the caller
    // to show once to the technician who installs the program. Never written anywhere.
    std::string new_service_code;
    // The fiscal settings password, hashed (empty: no password opens the fiscal page), and
    // on a newly made installation its starting value in the clear, shown once like the
    // service code and never written anywhere.
    ServiceSecret fiscal_lock;
    std::string new_fiscal_code;
    bool encryption = true;  // false only for runs on plain files
    // The key of the requests signed for the maker's web site (cloud backup, owner's
    // cabinet, bonus page): 64 hexadecimal digits, the same in every copy and on the site.
    // The maker's installer writes it; an installation without one signs nothing.
    std::string cloud_secret_hex;
    // The maker's web site, scheme and host ("https://varokan.az"); empty: MAKER_SITE_DEFAULT.
    std::string maker_site;
    // How the shop reaches the maker's support, as the maker's installer writes them: the
    // phone in its local written form ("012 345 67 89") and the e-mail address. Empty: not
    // known here, and nothing offers that way.
    std::string vendor_phone;
    std::string vendor_email;
};

// The maker's support contacts in force (see Installation).
struct MakerContact {
    std::string phone;  // local written form
    std::string email;
};

inline constexpr const char* MAKER_SITE_DEFAULT = "https://varokan.az";

// Name of the installation file in the data folder; the environment variable
// VAROKAN_INSTALL_FILE may name another path.
extern const char* const INSTALLATION_FILE;

// Reads the installation file of `dir`. When it is missing, a new installation is made:
// a random secret and random three-digit starting passwords, written with owner-only
// access; `created` tells the caller so that it can show the first password once.
Installation load_or_create_installation(const std::string& dir, bool* created = nullptr);

// Reads the installation file at `path` (another computer's, say) without making one when it
// is missing. Throws std::runtime_error with the user's message when it cannot be read or
// holds no database secret.
Installation read_installation_file(const std::string& path);
// A fresh installation with random values (what a new machine gets), among them a
// random eight-digit service code (see `new_service_code`).
Installation new_installation();

// The stored form of a service code: eight digits, "-" and blanks allowed between them.
// Throws std::invalid_argument for anything else.
ServiceSecret make_service_secret(const std::string& code);

// The stored form of a fiscal settings password (trimmed, the prefix put in front). An
// empty password is refused with std::invalid_argument.
ServiceSecret make_fiscal_lock(const std::string& password);
// Does the typed password match `lock`? Trimmed at both ends; compared in constant time; an
// empty lock matches nothing.
bool fiscal_lock_ok(const std::string& typed, const ServiceSecret& lock);

// Sets up the store module once per process: database library, key, audit wrappers.
// Must run before any store is opened and before other threads start.
void store_module_init(const Installation& inst);
bool store_module_ready();

// The starting users of this installation.
const std::vector<StartingUser>& DEFAULT_USERS();
// The demo shop's shared password of this installation.
const std::string& DEMO_PASSWORD();

// The service login's hashed code of this installation (empty when it has none).
const ServiceSecret& SERVICE_SECRET();
// The fiscal settings password of this installation, hashed (empty when it has none).
const ServiceSecret& FISCAL_LOCK();
// The 32 key bytes of the maker site's signed requests; empty when the installation has
// none. Never logged, shown or sent.
const std::string& CLOUD_SECRET();
// The maker's web site of this installation, without a trailing "/".
const std::string& MAKER_SITE();
// Puts another signing key and site in force for this process (tests).
void set_maker_site(const std::string& site, const std::string& secret_bytes);
// The maker's support contacts of this installation, and another set for this process (tests).
const MakerContact& MAKER_CONTACT();
void set_maker_contact(const MakerContact& contact);

// Puts another fiscal settings password in force for this process (tests, a technician's
// tool); the installation file is not changed.
void set_fiscal_lock(const ServiceSecret& lock);

}  // namespace varokan
