// The network log: its line form, the cut to the last lines past the size bound, reading the
// last lines back, and a log that cannot be written.
#include "net/net_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "store/editions.h"
#include "store/file_bytes.h"

namespace varokan::net {
namespace {

class NetLog : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("varokan-netlog-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        set_data_dir(dir.string());
    }
    void TearDown() override {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        std::filesystem::remove_all(dir);
    }
    // A log of `lines` lines of `width` letters each.
    void fill(size_t lines, size_t width) {
        std::filesystem::create_directories(std::filesystem::path(net_log_path()).parent_path());
        std::ofstream out(net_log_path(), std::ios::binary);
        for (size_t i = 0; i < lines; ++i) out << std::string(width - 1, 'a' + i % 26) << '\n';
    }
    std::filesystem::path dir;
};

TEST_F(NetLog, WritesTimeTwoSpacesAndTheTextAndReadsTheLastLinesBack) {
    EXPECT_TRUE(net_log_tail().empty()) << "no file yet";
    net_log("ƏLAQƏ KƏSİLDİ (192.168.1.5): ?");
    net_log("iki\nsətir");
    const auto lines = net_log_tail();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  ƏLAQƏ KƏSİLDİ \(192\.168\.1\.5\): \?)")))
        << lines[0];
    EXPECT_EQ(lines[1].substr(21), "iki sətir") << "one event is one line";
    for (int i = 0; i < 50; ++i) net_log("hadisə " + std::to_string(i));
    EXPECT_EQ(net_log_tail().size(), 40u);
    EXPECT_EQ(net_log_tail(3).back().substr(21), "hadisə 49");
}

TEST_F(NetLog, AFileOverTheBoundKeepsItsLast800Lines) {
    const struct {
        size_t lines, width;
        size_t after;  // lines after one more event
    } cases[] = {
        {1024, 256, 1025},   // exactly 262144 bytes: left alone
        {1025, 256, 801},    // one line more: the last 800 kept, then the new one
        {100, 3000, 101},    // few long lines over the bound: all kept, then the new one
    };
    for (const auto& c : cases) {
        fill(c.lines, c.width);
        net_log("yeni");
        const auto lines = net_log_tail(5000);
        EXPECT_EQ(lines.size(), c.after) << c.lines << "x" << c.width;
        EXPECT_EQ(lines.back().substr(21), "yeni");
    }
}

TEST_F(NetLog, BytesThatAreNotUtf8ReadAsTheReplacementCharacter) {
    fill(0, 1);
    std::ofstream(net_log_path(), std::ios::binary) << "a\xff" "b\xc3\n";
    EXPECT_EQ(net_log_tail(), (std::vector<std::string>{"a\xEF\xBF\xBD" "b\xEF\xBF\xBD"}));
    net_log("Çay ₼");
    EXPECT_EQ(net_log_tail(1)[0].substr(21), "Çay ₼");
}

TEST_F(NetLog, ALogThatCannotBeWrittenIsSkippedQuietly) {
    if (::geteuid() == 0) GTEST_SKIP() << "the owner of every folder";
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::replace);
    EXPECT_NO_THROW(net_log("yazılmır"));
    EXPECT_FALSE(std::filesystem::exists(net_log_path()));
}

}  // namespace
}  // namespace varokan::net
