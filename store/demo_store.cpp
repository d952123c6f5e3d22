#include "store/demo_store.h"

#include <filesystem>

#include "store/clock.h"
#include "store/database.h"
#include "store/demo_data.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/meta_table.h"
#include "store/product_fields.h"
#include "store/sale_writer.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {

std::string demo_path_or(const std::string& mode, const std::optional<std::string>& db_path) {
    const std::string path = db_path && !db_path->empty() ? *db_path : demo_db_path(mode);
    fs::create_directories(fs::absolute(path).parent_path());
    return path;
}

void remove_database_files(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

}  // namespace

std::string demo_db_path(const std::string& mode) {
    return (fs::path(data_dir()) / "demo" / ("varokan_" + mode + ".db")).string();
}

DemoStore::DemoStore(const std::string& mode, const std::optional<std::string>& db_path)
    : DataStore(mode, demo_path_or(mode, db_path), false) {}

std::string DemoStore::backup(bool) { return ""; }

std::unique_ptr<DemoStore> build_demo_db(const std::string& mode, const std::string& path,
                                         const DemoProgress& progress) {
    auto say = [&](double f, const std::string& text) {
        if (progress) progress(f, text);
    };
    say(0.05, "");
    remove_database_files(path);
    auto demo = std::make_unique<DemoStore>(mode, path);
    say(0.3, "Mallar yaradılır…");
    const Records products = seed_products(mode);
    const Records sales = seed_sales(products);
    demo->conn().transaction([&] {
        write_meta(demo->conn(), "business_name", "Demo mağaza");
        for (const Record& p : products) write_product_row(demo->conn(), p);
        for (const Record& s : sales) write_sale(demo->conn(), s);
    });
    say(0.8, "Satışlar yazılır…");
    for (const StartingUser& u : DEFAULT_USERS())
        demo->change_password(u.username, DEMO_PASSWORD(), false);
    write_meta(demo->conn(), "demo_built", iso_seconds(now()));
    demo->reload_products();
    say(1.0, "");
    return demo;
}

}  // namespace varokan
