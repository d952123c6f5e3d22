#include "store/demo_store.h"

#include <filesystem>

#include "store/editions.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {

std::string demo_path_or(const std::string& mode, const std::optional<std::string>& db_path) {
    const std::string path = db_path && !db_path->empty() ? *db_path : demo_db_path(mode);
    fs::create_directories(fs::absolute(path).parent_path());
    return path;
}

}  // namespace

std::string demo_db_path(const std::string& mode) {
    return (fs::path(data_dir()) / "demo" / ("varokan_" + mode + ".db")).string();
}

DemoStore::DemoStore(const std::string& mode, const std::optional<std::string>& db_path)
    : DataStore(mode, demo_path_or(mode, db_path), false) {}

std::string DemoStore::backup(bool) { return ""; }

}  // namespace varokan
