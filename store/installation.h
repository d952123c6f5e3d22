// The installation's own settings: the database secret and the starting users'
// passwords. They live in a protected file of the installation (owner-only access),
// never in the program's source, and are never logged or shown.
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

struct Installation {
    std::string db_secret_hex;                // 64 hexadecimal characters
    std::vector<StartingUser> starting_users;  // admin1, kassir1, operator1 in this order
    bool encryption = true;                    // false only for runs on plain files
};

// Name of the installation file in the data folder; the environment variable
// VAROKAN_INSTALL_FILE may name another path.
extern const char* const INSTALLATION_FILE;

// Reads the installation file of `dir`. When it is missing, a new installation is made:
// a random secret and random three-digit starting passwords, written with owner-only
// access; `created` tells the caller so that it can show the first password once.
Installation load_or_create_installation(const std::string& dir, bool* created = nullptr);

// A fresh installation with random values (what a new machine gets).
Installation new_installation();

// Sets up the store module once per process: database library, key, audit wrappers.
// Must run before any store is opened and before other threads start.
void store_module_init(const Installation& inst);
bool store_module_ready();

// The starting users of this installation.
const std::vector<StartingUser>& DEFAULT_USERS();

}  // namespace varokan
