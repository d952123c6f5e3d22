/*
 * Makes the other shop's database through a store opened in this process, then leaves the file to
 * a server process and reads it back only once that process is killed. The constructor's store is
 * a local, gone before start() can be called, and the entry start() writes carries the port the
 * server gives after starting.
 */
#include "tests/app/screens/stockdocs/other_shop_process.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "store/editions.h"
#include "tests/app/screens/stockdocs/other_shop.h"

namespace varokan::testing {
namespace {

// The window tests' display for the server process, which then starts no X server of its
// own (one that a killed process would leave behind).
std::vector<std::pair<std::string, std::string>> display_of_this_test() {
    // getenv gives null for an unset variable, and a std::string may not be built from null.
    const char* display = std::getenv("DISPLAY");
    return {{"VAROKAN_TEST_DISPLAY", display ? display : ""}};
}

}  // namespace

// server_ is built from folder_'s path, so folder_ must stay declared before it.
OtherShopProcess::OtherShopProcess(const std::function<void(DataStore&)>& prepare)
    : server_(folder_.path().string(), display_of_this_test()) {
    auto store = open_store("market", db_path());
    store->set_meta("business_name", OTHER_SHOP);
    store->set_actor("admin1", "Administrator");
    const Record changed = store->change_password("admin1", OTHER_PASSWORD);
    EXPECT_FALSE(changed.is_string()) << text_of(changed);
    const Record renamed = store->update_user("admin1", ADMIN_NAME, "Admin");
    EXPECT_FALSE(renamed.is_string()) << text_of(renamed);
    const Record added = store->add_user(CASHIER, OTHER_PASSWORD, "Kassir", "Nigar Həsənova");
    EXPECT_FALSE(added.is_string()) << text_of(added);
    if (prepare) prepare(*store);
}

void OtherShopProcess::start() {
    server_.start();
    list_other_shop(server_.port(), OUTAGE_JOIN_CODE);
}

Record OtherShopProcess::read(const std::function<Record(DataStore&)>& read) {
    server_.kill();
    auto store = open_store("market", db_path());
    return read(*store);
}

}  // namespace varokan::testing
