// The remote-help log: entries with their time stamp, the folder chosen by the setting or
// the user's data folder, a folder that cannot be made swallowed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "net/remote_help/desk_log.h"

namespace varokan::remote_help {
namespace {

class DeskLog : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("desk_log_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    void TearDown() override {
        set_desk_log_dir({});
        std::filesystem::remove_all(dir_);
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(DeskLog, EntriesCarryTheTimeAndTheirPartsJoined) {
    set_desk_log_dir(dir_);
    desk_log();
    desk_log("host faylları:", "fayl açılmadı");
    desk_log("SendInput alınmadı, xəta:", -1, "ölçü:", 40);
    std::string text = read(dir_ / "vrdesk.log");
    const std::regex stamp("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ");
    std::istringstream lines(text);
    std::vector<std::string> rest;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, stamp, std::regex_constants::match_continuous)) << line;
        rest.push_back(m.suffix());
    }
    EXPECT_EQ(rest, (std::vector<std::string>{"", "host faylları: fayl açılmadı",
                                              "SendInput alınmadı, xəta: -1 ölçü: 40"}));
}

TEST_F(DeskLog, EmptySettingUsesTheDataFolderWhichIsMade) {
    set_desk_log_dir("");
    EXPECT_EQ(desk_log_dir(), dir_ / "data" / "Varokan" / "Komek");
    desk_log("operator olmayan sorğu rədd edildi:", "123456789", "Ad");
    EXPECT_NE(read(dir_ / "data" / "Varokan" / "Komek" / "vrdesk.log")
                  .find("rədd edildi: 123456789 Ad\n"),
              std::string::npos);
}

TEST_F(DeskLog, FolderThatCannotBeMadeIsSwallowed) {
    std::ofstream(dir_ / "file") << "x";
    set_desk_log_dir(dir_ / "file" / "below");
    EXPECT_NO_THROW(desk_log("HostSession xəta:", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "file" / "below"));
}

}  // namespace
}  // namespace varokan::remote_help
