// A temporary data folder and an open store for tests. Every test gets a fresh folder
// under the system's temporary directory; nothing is written into the source tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "store/data_store.h"
#include "store/installation.h"

namespace varokan::testing {

// The installation every test runs under: a fixed secret and known starting passwords.
Installation test_installation(bool encryption = true);
// Sets up the store module for tests (once) and switches encryption as asked.
void init_store_module(bool encryption = true);

class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The system's temporary folder (TMPDIR) made `folder`, a folder of the test's own, for as long
// as this lives, and the variable as it was afterwards: what the code under test leaves there
// can be seen, and no other program's files are counted.
class OwnTempFolder {
  public:
    explicit OwnTempFolder(std::filesystem::path folder);
    ~OwnTempFolder();
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::optional<std::string> before_;
};

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Opens (or reopens) the store of `mode` in the temporary folder.
    DataStore& open(const std::string& mode = "market");
    void reopen();
    std::string db_file(const std::string& mode = "market") const;

    // Runs one statement on the open store, in a transaction of its own.
    void sql(const std::string& statement, const Params& params = {});
    // The number of rows of "table" or of "table WHERE condition" in the open store.
    int64_t count(const std::string& table_and_condition, const Params& params = {});
    // The details of the open store's journal rows of `action`, oldest first.
    Texts audit_details(const std::string& action);

    TempDir dir;
    std::unique_ptr<DataStore> store;
    std::string mode_ = "market";
};

// A market store at 2025-03-01 12:30:15 with two goods on the shelf, as the sale and
// refund tests start: bread at 0.70 with 10 in stock and water at 0.60 with 100.
class BreadAndWaterTest : public StoreTest {
  protected:
    void SetUp() override;

    std::string bread, water;
};

// A product record with the given name and a few common fields.
Record product(const std::string& name, double price = 1.0, const std::string& category = "Digər");

}  // namespace varokan::testing
