// Two real processes on one database file, as two tills on a shared file or a till and a
// tool: opening at the same moment, writing side by side, and the same sale sent by both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/db_files.h"
#include "store/demo_data.h"
#include "store/editions.h"
#include "tests/store/process_pair.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;
namespace fs = std::filesystem;

namespace {

// Fails the test for every child that did not end well, with what it reported.
void expect_all_ok(const std::vector<ChildReport>& reports, const std::string& what) {
    for (size_t i = 0; i < reports.size(); ++i)
        EXPECT_TRUE(reports[i].ok) << what << ", process " << i << ": " << reports[i].text;
}

class SharedFile : public StoreTest {
  protected:
    void TearDown() override {
        set_demo_data_enabled(false);
        StoreTest::TearDown();
    }

    // The open store's product `pid` is sold once per call in the children.
    std::string shelf_with(double stock) {
        open();
        const std::string pid = store->add_product(product("Çörək", 0.7));
        set_stock(*store, pid, stock);
        insert_customer(*store, "c1", "Aygün");
        store->close();
        store.reset();  // a forked child must not inherit an open connection
        return pid;
    }

    static Record one_line(const std::string& pid) {
        return Record::array(
            {{{"product_id", pid}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}}});
    }
};

// A store of `path` opened in a child; the child ends without closing anything twice.
std::unique_ptr<DataStore> open_in_child(const std::string& path) {
    return open_store("market", path);
}

// Database files of the folder's backups, and whether any temporary file was left there.
struct BackupFolder {
    std::vector<fs::path> copies;
    bool leftovers = false;
};

BackupFolder backup_folder(const fs::path& folder) {
    BackupFolder out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".db"))
            out.copies.push_back(e.path());
        else if (e.is_regular_file())
            out.leftovers = true;
    }
    return out;
}

// How the file looks before the two processes open it.
enum class Start { Missing, Wal, Rollback };

void make_file(const std::string& path, Start start) {
    if (start == Start::Missing) return;
    open_store("market", path)->close();
    if (start == Start::Rollback) db_connect(path)->exec("PRAGMA journal_mode = DELETE");
    fs::remove_all(fs::path(path).parent_path() / "backups");
}

// Opens the file of each trial in two processes at the same moment; every opening must
// succeed, leave one first account, the current schema and one whole daily copy.
void open_together(TempDir& dir, Start start, int trials) {
    for (int trial = 0; trial < trials; ++trial) {
        const fs::path folder = dir.path() / ("trial_" + std::to_string(trial));
        fs::create_directories(folder);
        const std::string path = (folder / "varokan_market.db").string();
        make_file(path, start);
        const auto reports = run_together(2, {nullptr, [&](int) {
                                                  open_in_child(path)->close();
                                                  return std::string();
                                              }});
        expect_all_ok(reports, "trial " + std::to_string(trial));

        auto opened = open_store("market", path);
        EXPECT_EQ(count_rows(*opened, "users"), 1) << "trial " << trial;
        EXPECT_EQ(text_of(opened->get_meta("schema_version")), std::to_string(SCHEMA_VERSION));
        EXPECT_TRUE(opened->db_ok());
        opened->close();
        const BackupFolder backups = backup_folder(folder / "backups");
        ASSERT_EQ(backups.copies.size(), 1u) << "trial " << trial;
        EXPECT_FALSE(backups.leftovers) << "trial " << trial;
        EXPECT_GT(db_connect(backups.copies[0].string())
                      ->scalar("SELECT COUNT(*) FROM sqlite_master")
                      .get<int64_t>(),
                  20);
    }
}

TEST_F(SharedFile, TwoProcessesOpeningANewFileAtTheSameMomentBothSucceed) {
    open_together(dir, Start::Missing, 20);
}

TEST_F(SharedFile, TwoProcessesOpeningAnExistingFileAtTheSameMomentBothSucceed) {
    open_together(dir, Start::Wal, 8);
}

// A file still in rollback mode (as a converted plain file is) is switched to WAL by
// whichever process comes first; the other waits for the switch instead of failing.
TEST_F(SharedFile, TwoProcessesSwitchingARollbackFileToWalAtOnceBothSucceed) {
    open_together(dir, Start::Rollback, 8);
}

// Two programs started at once on a new computer make one installation between them:
// one secret for the database key, not one each.
TEST_F(SharedFile, TwoProcessesMakingTheInstallationAtOnceShareOneSecret) {
    for (int trial = 0; trial < 10; ++trial) {
        const std::string folder = dir.file("install_" + std::to_string(trial));
        fs::create_directories(folder);
        const auto reports = run_together(
            2, {nullptr, [&](int) {
                    bool created = false;
                    const Installation inst = load_or_create_installation(folder, &created);
                    return (created ? "new " : "read ") + inst.db_secret_hex;
                }});
        ASSERT_TRUE(reports[0].ok && reports[1].ok) << reports[0].text << " / " << reports[1].text;
        const std::string secret = load_or_create_installation(folder).db_secret_hex;
        int made = 0;
        for (const ChildReport& r : reports) {
            made += r.text.starts_with("new ");
            EXPECT_TRUE(r.text.ends_with(" " + secret)) << "trial " << trial;
        }
        EXPECT_EQ(made, 1) << "trial " << trial;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

TEST_F(SharedFile, ANewFileOpenedByTwoProcessesGetsTheFirstRunDataOnce) {
    set_demo_data_enabled(true);
    size_t seeded = 0;
    for (int trial = 0; trial < 5; ++trial) {
        const std::string path = dir.file("seed_" + std::to_string(trial) + ".db");
        expect_all_ok(run_together(2, {nullptr,
                                       [&](int) {
                                           open_in_child(path)->close();
                                           return std::string();
                                       }}),
                      "trial " + std::to_string(trial));
        auto opened = open_store("market", path);
        if (seeded == 0) seeded = opened->products()->size();
        EXPECT_GT(seeded, 0u);
        EXPECT_EQ(opened->products()->size(), seeded) << "trial " << trial;
        opened->close();
    }
}

TEST_F(SharedFile, ReadThenWriteOperationsOfTwoProcessesAllGetThrough) {
    const std::string pid = shelf_with(1000);
    const std::string path = db_file();
    constexpr int kRounds = 25;
    std::unique_ptr<DataStore> mine;
    const auto reports = run_together(
        2, {[&](int) { mine = open_in_child(path); },
            [&](int index) {
                for (int i = 0; i < kRounds; ++i) {
                    mine->gift_create(100, 1, "Kassir");
                    mine->add_sale(one_line(pid), 0.7, "Nəğd", "Kassir");
                    mine->add_customer("Müştəri " + std::to_string(index) + "-" + std::to_string(i),
                                       "050" + std::to_string(1000000 + index * 1000 + i));
                }
                mine->close();
                return std::string();
            }});
    expect_all_ok(reports, "loop");

    open();
    EXPECT_EQ(count("gift_cards"), 2 * kRounds);
    EXPECT_EQ(count("sales"), 2 * kRounds);
    EXPECT_EQ(count("sale_items"), 2 * kRounds);
    EXPECT_EQ(count("customers"), 2 * kRounds + 1);
    EXPECT_DOUBLE_EQ(stock_of(*store, pid), 1000 - 2 * kRounds);
}

TEST_F(SharedFile, TheSameSaleSentByTwoProcessesAtOnceIsStoredOnceAndBothGetIt) {
    const std::string pid = shelf_with(100);
    const std::string path = db_file();
    constexpr int kSales = 20;
    std::unique_ptr<DataStore> mine;
    const auto reports =
        run_together(2, {[&](int) { mine = open_in_child(path); },
                         [&](int index) {
                             std::string cashiers;
                             for (int i = 0; i < kSales; ++i) {
                                 const Record extra = {{"customer_id", "c1"}, {"bonus_earned", 1}};
                                 const Record sale = mine->add_sale(
                                     one_line(pid), 0.7, "Nəğd", "Kassa " + std::to_string(index),
                                     nullptr, nullptr, extra, "R-" + std::to_string(i));
                                 cashiers += text_of(sale["cashier"]) + ";";
                             }
                             mine->close();
                             return cashiers;
                         }});
    expect_all_ok(reports, "same sale");

    open();
    EXPECT_EQ(count("sales"), kSales);
    EXPECT_EQ(count("sale_items"), kSales);
    EXPECT_DOUBLE_EQ(stock_of(*store, pid), 100 - kSales);
    EXPECT_DOUBLE_EQ(bonus_of(*store, "c1"), kSales);
    std::string stored;
    for (int i = 0; i < kSales; ++i)
        stored += text_of(store->get_sale("R-" + std::to_string(i))["cashier"]) + ";";
    for (const ChildReport& r : reports) EXPECT_EQ(r.text, stored);
}

}  // namespace
