// Writing one key of this computer's network file without losing the others.
#include "net/network_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/editions.h"

namespace varokan::net {
namespace {

class NetworkFileKey : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("varokan-netkey-" + std::to_string(getpid()));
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
    for (const char* damaged : {"{\"server\": \"192.168.1.10\", ", "[1, 2]", "\"text\""}) {
        write(damaged);
        EXPECT_FALSE(set_config_value("alert_sound", "3")) << damaged;
        EXPECT_EQ(read(), damaged);
    }
    std::filesystem::remove(config_path());
    std::filesystem::create_directory(config_path());
    EXPECT_FALSE(set_config_value("alert_sound", "3")) << "a folder in the file's place";
    EXPECT_TRUE(std::filesystem::is_directory(config_path()));
}

TEST_F(NetworkFileKey, ADamagedFileIsKeptAsideOnceAndReported) {
    const std::string damaged = "{\"role\": \"client\", \"host\": \"192.168.1.10\", ";
    write(damaged);
    EXPECT_EQ(load_config(), Record::object());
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
    EXPECT_EQ(std::filesystem::status(config_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace varokan::net
