// The branch network tests' world: our own relay as a process on 127.0.0.1 under a
// certificate of the test authority, a dead address tried first (so every request also
// proves the fallback to the next host), and two shops, each with its own data folder and
// database: the centre and a branch.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "net/filial/branch_config.h"
#include "tests/filial/relay_process.h"
#include "net/filial/relay_client.h"
#include "store/data_store.h"
#include "tests/net/test_web_servers.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

// One shop: its folder, its store and an administrator signed in.
struct Shop {
    explicit Shop(const std::string& name);
    ~Shop();
    TempDir dir;
    std::unique_ptr<DataStore> store;
    std::string add(const std::string& name, double price, double stock, const std::string& barcode = "");
};

// Creates the network at `centre` and joins `branch` by invitation code (the test fails
// otherwise).
void link_shops(Shop& centre, Shop& branch);

class RelayTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the network at the centre and joins the branch by invitation code.
    void link_both();
    TempDir data;
    std::unique_ptr<RelayProcess> relay;
    std::unique_ptr<Shop> centre, branch;
};

}  // namespace varokan::testing
