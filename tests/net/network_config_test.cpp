// Writing one key of this computer's network file without losing the others.
#include "net/network_config.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "store/editions.h"

namespace varokan::net {
namespace {

// Runs the settings functions against a real file, checking that a change to one key keeps the
// others, that writers working at once lose nothing, and that text which cannot be read as
// settings is preserved. The fixture points the data directory at a fresh folder for each test,
// and its write and read go around the code under test to plant and compare raw text. The thread
// test and the process test share write_own_key and expect_every_last_value, so they differ only
// in how the writers run.
class NetworkFileKey : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("varokan-netkey-" + std::to_string(getpid()));
        // A run that died before TearDown may have left files under the same process id, and a
        // leftover settings file would break the tests that start with none.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        set_data_dir(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& text) { std::ofstream(config_path(), std::ios::trunc) << text; }
    std::string read() {
        std::ifstream in(config_path());
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::filesystem::path dir;
};

TEST_F(NetworkFileKey, SetsTheKeyAndKeepsTheRest) {
    EXPECT_TRUE(set_config_value("alert_sound", "2"));  // no file yet
    EXPECT_EQ(load_config(), (Record{{"alert_sound", "2"}}));
    save_config(Record{{"role", "client"}, {"server", "192.168.1.10"}, {"alert_sound", "2"}});
    EXPECT_TRUE(set_config_value("alert_sound", "0"));
    EXPECT_EQ(load_config(),
              (Record{{"role", "client"}, {"server", "192.168.1.10"}, {"alert_sound", "0"}}));
    write("  \n");  // a blank file holds nothing to lose
    EXPECT_TRUE(set_config_value("tile_size", "L"));
    EXPECT_EQ(load_config(), (Record{{"tile_size", "L"}}));
}

TEST_F(NetworkFileKey, AFileThatIsNoSettingsIsLeftAsItIs) {
    // The first text is an object cut off before its end; the other two are complete JSON but not
    // objects, so they have no keys to set.
    for (const char* damaged : {"{\"server\": \"192.168.1.10\", ", "[1, 2]", "\"text\""}) {
        write(damaged);
        EXPECT_FALSE(set_config_value("alert_sound", "3")) << damaged;
        EXPECT_EQ(read(), damaged);
    }
    // A path that exists but cannot be read as a file must count as a failure, not as a missing
    // file that may be created.
    std::filesystem::remove(config_path());
    std::filesystem::create_directory(config_path());
    EXPECT_FALSE(set_config_value("alert_sound", "3")) << "a folder in the file's place";
    EXPECT_TRUE(std::filesystem::is_directory(config_path()));
}

TEST_F(NetworkFileKey, ADamagedFileIsKeptAsideOnceAndReported) {
    const std::string damaged = "{\"role\": \"client\", \"host\": \"192.168.1.10\", ";
    write(damaged);
    EXPECT_EQ(load_config(), Record::object());
    // The second load meets the same damaged bytes again, which must not add a second copy.
    EXPECT_EQ(load_config(), Record::object());
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("network.json.zedeli_", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u) << "the same damaged bytes are kept once";
    std::ifstream in(aside[0]);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), damaged);
    const auto notice = network_file_damage();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find(aside[0].filename().string()), std::string::npos) << *notice;
    // Writing the file anew leaves the kept copy, and the new file is the owner's alone.
    save_config(Record{{"role", "client"}});
    EXPECT_TRUE(std::filesystem::exists(aside[0]));
    // The mask drops the set-id and sticky bits, so the comparison is with plain 0600.
    EXPECT_EQ(std::filesystem::status(config_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Every writer changes its own key many times over; the file must end with every key at its
// last value, whichever writer read the file between another's read and write.
constexpr int NETKEY_WRITERS = 6;
constexpr int NETKEY_ROUNDS = 25;

// Stores 1 to 25 in turn under the writer's own key, so anything other than 25 at the end means
// that the last change was lost. Results are not checked here because this also runs in forked
// children, where a failed expectation would not reach the parent's test result.
void write_own_key(int writer) {
    for (int round = 1; round <= NETKEY_ROUNDS; ++round)
        set_config_value("writer" + std::to_string(writer), round);
}

void expect_every_last_value(const Record& cfg) {
    // No writer touches this key, so it is lost only if one of them writes back an incomplete
    // record.
    EXPECT_EQ(cfg["role"], "client");
    for (int writer = 0; writer < NETKEY_WRITERS; ++writer)
        EXPECT_EQ(member(cfg, "writer" + std::to_string(writer)), Record(NETKEY_ROUNDS))
            << "writer " << writer << " in " << cfg.dump();
}

TEST_F(NetworkFileKey, ThreadsChangingDifferentKeysLoseNoChange) {
    save_config(Record{{"role", "client"}});
    std::vector<std::thread> writers;
    for (int writer = 0; writer < NETKEY_WRITERS; ++writer) writers.emplace_back(write_own_key, writer);
    // The file is read only after every thread has ended; an earlier read could find a round below
    // 25.
    for (std::thread& t : writers) t.join();
    expect_every_last_value(load_config());
}

TEST_F(NetworkFileKey, ProcessesChangingDifferentKeysLoseNoChange) {
    save_config(Record{{"role", "client"}});
    std::vector<pid_t> children;
    for (int writer = 0; writer < NETKEY_WRITERS; ++writer) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            write_own_key(writer);
            // Leaving through _exit keeps the child from returning into the test runner, where its
            // TearDown would delete the folder the other processes are still writing in.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    expect_every_last_value(load_config());
}

TEST_F(NetworkFileKey, AChangeSeesTheFileAsItIsAndMayWriteNothing) {
    save_config(Record{{"paired", {{"a", 1}}}});
    EXPECT_TRUE(update_config([](Record& cfg) {
        cfg["paired"]["b"] = 2;  // a key inside a key keeps its neighbours
        return true;
    }));
    EXPECT_EQ(load_config(), (Record{{"paired", {{"a", 1}, {"b", 2}}}}));
    const std::string before = read();
    // The callback does change its record, but returning false discards that edit and makes
    // update_config return false too.
    EXPECT_FALSE(update_config([](Record& cfg) {
        cfg["paired"] = nullptr;
        return false;  // nothing to change after all
    }));
    EXPECT_EQ(read(), before);
    // An exception from the callback reaches the caller, and the file keeps its old text.
    EXPECT_THROW(update_config([](Record&) -> bool { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_EQ(read(), before);

    // A file that is no settings: left alone, or kept aside and written anew when asked.
    const std::string damaged = "{\"host\": \"192.168.1.10\", ";
    write(damaged);
    const auto set_last = [](Record& cfg) {
        cfg["last_store"] = "10.0.0.5";
        return true;
    };
    EXPECT_FALSE(update_config(set_last));
    EXPECT_EQ(read(), damaged);
    EXPECT_TRUE(update_config(set_last, DamagedFile::start_afresh));
    // Nothing is salvaged from the damaged text: its host key is gone from the new file and
    // survives only in the copy.
    EXPECT_EQ(load_config(), (Record{{"last_store", "10.0.0.5"}}));
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("network.json.zedeli_", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace varokan::net
