/*
 * Holds the fixed tables keyed by edition mode and works out where an edition's database file
 * lives. A path is built afresh on each request: `db_main_path` asks `data_dir`, which takes the
 * override if one is set and otherwise the executable's folder. The override is the only state
 * that changes, so a path obtained before `set_data_dir` keeps pointing at the old folder.
 */
#include "store/editions.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "store/digest.h"

namespace fs = std::filesystem;

namespace varokan {

// The mode texts are the keys of the maps below; a new edition needs its entry in each of them.
const std::vector<std::string> APP_MODES = {"market", "restoran", "geyim", "aptek", "telefon"};
const std::map<std::string, std::string> APP_TITLES = {{"market", "Market"},
                                                       {"restoran", "Restoran"},
                                                       {"geyim", "Ravaz"},
                                                       {"aptek", "Aptek"},
                                                       {"telefon", "Telefon"}};
const std::vector<std::string> MARKET_LIKE = {"market", "aptek", "telefon"};
const std::vector<std::string> FISCAL_MODES = {"market", "aptek", "telefon", "geyim"};
// "restoran" is the one mode whose product type differs from its key.
const std::map<std::string, std::string> PRODUCT_TYPE = {{"market", "market"},
                                                         {"restoran", "restaurant"},
                                                         {"geyim", "geyim"},
                                                         {"aptek", "aptek"},
                                                         {"telefon", "telefon"}};
const std::map<std::string, std::string> BACKUP_LABEL = {{"market", ""},
                                                         {"restoran", " Restoran"},
                                                         {"geyim", " Ravaz"},
                                                         {"aptek", " Aptek"},
                                                         {"telefon", " Telefon"}};

const char* const APP_VERSION = "3.95";
const char* const RESTORAN_VERSION = "1.70";
const char* const GEYIM_VERSION = "2.09";
const char* const APTEK_VERSION = "2.00";
const char* const TELEFON_VERSION = "1.40";
// A mode left out here raises no error: `app_version` would report the market version for it.
const std::map<std::string, std::string> APP_VERSIONS = {{"market", APP_VERSION},
                                                         {"restoran", RESTORAN_VERSION},
                                                         {"geyim", GEYIM_VERSION},
                                                         {"aptek", APTEK_VERSION},
                                                         {"telefon", TELEFON_VERSION}};

namespace {

std::mutex dir_mutex;
std::string data_dir_override;

}  // namespace

std::string executable_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the result depends on the directory the process was started in
    // or has since changed to.
    if (ec) return fs::current_path().string();
    return exe.parent_path().string();
}

bool is_app_mode(const std::string& mode) {
    return std::find(APP_MODES.begin(), APP_MODES.end(), mode) != APP_MODES.end();
}

std::string data_dir() {
    // The mutex is not recursive, so nothing called under this lock may call `data_dir` or
    // `set_data_dir`.
    std::lock_guard<std::mutex> lock(dir_mutex);
    return data_dir_override.empty() ? executable_dir() : data_dir_override;
}

void set_data_dir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(dir_mutex);
    // Stored as given, with no check that the folder exists; an empty text brings back the
    // executable's folder.
    data_dir_override = dir;
}

std::string db_main_path(const std::string& mode) {
    // The mode is not checked against `APP_MODES`. With the folder "/srv/shop", "aptek" gives
    // "/srv/shop/varokan_aptek.db".
    return (fs::path(data_dir()) / ("varokan_" + mode + ".db")).string();
}

std::string app_version(const std::string& mode) {
    auto it = APP_VERSIONS.find(mode);
    return it == APP_VERSIONS.end() ? APP_VERSION : it->second;
}

// Six random bytes, two hexadecimal digits each, make the 12 characters.
std::string uid() { return random_hex(6); }

}  // namespace varokan
