/*
 * Builds the ground store tests stand on: an installation with fixed users, folders that vanish
 * with their owner, and fixtures that open a store inside one. SetUp must run before open, since
 * it configures the module and points the data folder at the temporary one. TearDown closes the
 * store before the fixture's folder member is destroyed, and puts back the real clock and
 * encryption.
 */
#include "tests/store/store_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "store/clock.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "tests/store/store_rows.h"

namespace fs = std::filesystem;

namespace varokan::testing {

Installation test_installation(bool encryption) {
    Installation inst;
    inst.db_secret_hex = std::string(64, 'a');
    inst.starting_users = {{"admin1", "123", "Admin", "Administrator"},
                           {"kassir1", "456", "Kassir", "Kassir Bir"},
                           {"operator1", "789", "Operator", "Operator Bir"}};
    // Service code "24681357", hashed once for the whole test run.
    static const ServiceSecret service = make_service_secret("24681357");
    inst.service = service;
    inst.encryption = encryption;
    return inst;
}

void init_store_module(bool encryption) { store_module_init(test_installation(encryption)); }

TempDir::TempDir() {
    // The process id separates test programs running at once, and the counter separates folders
    // within one, as in varokan_test_4242_0 and varokan_test_4242_1.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("varokan_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // Taking the error code keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

OwnTempFolder::OwnTempFolder(fs::path folder) : path_(std::move(folder)) {
    fs::create_directories(path_);
    // An unset TMPDIR leaves before_ empty, so the destructor unsets it again instead of setting
    // an empty value.
    if (const char* now = std::getenv("TMPDIR")) before_ = now;
    setenv("TMPDIR", path_.c_str(), 1);
}

OwnTempFolder::~OwnTempFolder() {
    if (before_)
        setenv("TMPDIR", before_->c_str(), 1);
    else
        unsetenv("TMPDIR");
}

void StoreTest::SetUp() {
    init_store_module(true);
    set_data_dir(dir.path().string());
}

void StoreTest::TearDown() {
    if (store) store->close();
    store.reset();
    set_fake_now(std::nullopt);
    init_store_module(true);
}

DataStore& StoreTest::open(const std::string& mode) {
    if (store) store->close();
    // A reference returned by an earlier open dangles from here on.
    store.reset();
    mode_ = mode;
    store = open_store(mode, db_file(mode));
    return *store;
}

void StoreTest::reopen() { open(mode_); }

std::string StoreTest::db_file(const std::string& mode) const {
    return dir.file("varokan_" + mode + ".db");
}

void StoreTest::sql(const std::string& statement, const Params& params) {
    run_sql(*store, statement, params);
}

int64_t StoreTest::count(const std::string& table_and_condition, const Params& params) {
    return count_rows(*store, table_and_condition, params);
}

Texts StoreTest::audit_details(const std::string& action) {
    return varokan::testing::audit_details(*store, action);
}

void BreadAndWaterTest::SetUp() {
    StoreTest::SetUp();
    // The clock is fixed before the products are added, so anything they date is repeatable.
    set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
    open("market");
    bread = store->add_product(product("Çörək", 0.7));
    water = store->add_product(product("Su", 0.6));
    set_stock(*store, bread, 10);
    set_stock(*store, water, 100);
    store->reload_products();
}

Record product(const std::string& name, double price, const std::string& category) {
    return {{"name", name}, {"price", price}, {"category", category}, {"cost", price / 2}};
}

}  // namespace varokan::testing
