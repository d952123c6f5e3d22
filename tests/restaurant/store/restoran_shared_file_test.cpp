// Two restaurant programs opening one database file at the same moment, as two computers
// of a restaurant sharing its file do when they are started together.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/db_files.h"
#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/process_pair.h"

using namespace varokan;
using namespace varokan::testing;
namespace fs = std::filesystem;

namespace {

class RestoranSharedFile : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        store->close();
        store.reset();  // a forked process must not inherit an open connection
    }
};

// The files in `folder`, by name.
Texts names_in(const fs::path& folder) {
    Texts names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

// A new file, and one of the day before whose daily copy is still to be made: each opening
// succeeds without a word on the terminal, and the day has one whole copy.
TEST_F(RestoranSharedFile, TwoProgramsOpeningTheFileAtOnceMakeOneDailyCopyWithoutAnError) {
    for (const bool existing : {false, true}) {
        for (int trial = 0; trial < 6; ++trial) {
            SCOPED_TRACE((existing ? "existing, trial " : "new, trial ") + std::to_string(trial));
            const fs::path folder =
                dir.path() / ((existing ? "old_" : "new_") + std::to_string(trial));
            fs::create_directories(folder);
            const std::string path = (folder / "varokan_restoran.db").string();
            if (existing) {
                open_store("restoran", path)->close();
                fs::remove_all(folder / "backups");
            }
            const auto reports =
                run_together(2, {nullptr, [&](int) {
                                     ::testing::internal::CaptureStdout();
                                     open_store("restoran", path)->close();
                                     return ::testing::internal::GetCapturedStdout();
                                 }});
            for (const ChildReport& r : reports) {
                EXPECT_TRUE(r.ok) << r.text;
                EXPECT_EQ(r.text, "");
            }
            const Texts copies = names_in(folder / "backups");
            ASSERT_EQ(copies, Texts{"Baza Restoran Varokan 01.03.2025.db"});
            auto copy = db_connect((folder / "backups" / copies[0]).string());
            EXPECT_TRUE(db_quick_check(*copy));
            EXPECT_GT(copy->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")
                          .get<int64_t>(),
                      20);
        }
    }
}

}  // namespace
