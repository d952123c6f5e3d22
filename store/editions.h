// The editions ("modes") the store knows, their fixed properties, version strings and
// the small module functions every part of the program uses.
//
// Threads: any thread; the data folder's override is guarded by a mutex.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/money.h"
#include "store/record.h"

namespace varokan {

extern const std::vector<std::string> APP_MODES;  // market, restoran, geyim, aptek, telefon
extern const std::map<std::string, std::string> APP_TITLES;
extern const std::vector<std::string> MARKET_LIKE;
extern const std::vector<std::string> FISCAL_MODES;
extern const std::map<std::string, std::string> PRODUCT_TYPE;
extern const std::map<std::string, std::string> BACKUP_LABEL;

extern const char* const APP_VERSION;
extern const char* const RESTORAN_VERSION;
extern const char* const GEYIM_VERSION;
extern const char* const APTEK_VERSION;
extern const char* const TELEFON_VERSION;
extern const std::map<std::string, std::string> APP_VERSIONS;

constexpr int SCHEMA_VERSION = 17;
constexpr int BACKUP_KEEP = 7;
constexpr int PDELTA_KEEP = 300;

bool is_app_mode(const std::string& mode);

// The folder of the running executable.
std::string executable_dir();
// The data folder: the folder of the running executable.
std::string data_dir();
// Overrides the data folder (the entry points and tests set it).
void set_data_dir(const std::string& dir);
// The data folder joined with "varokan_" + mode + ".db".
std::string db_main_path(const std::string& mode);
// Version text of an edition; the market version for an unknown mode.
std::string app_version(const std::string& mode = "market");
// A new record id: 12 random lower-case hexadecimal characters.
std::string uid();

}  // namespace varokan
