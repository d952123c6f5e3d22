// Files and folders sent by the viewer as the host reads them: pieces of at most 128 KiB with
// the progress after each, empty files with no piece, the paste batch's top names, one send
// at a time, and a send cut short by the session's end.
#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "net/remote_help/viewer.h"
#include "tests/remote_help/viewer_pair.h"

namespace varokan::remote_help {
namespace {

using testing::ViewerTempDir;
using testing::viewer_socket_pair;

class ViewerFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        auto pair = viewer_socket_pair();
        host_ = std::move(pair.first);
        viewer_.attach(std::move(pair.second));
    }
    std::filesystem::path make(const std::string& rel, size_t size) {
        std::filesystem::path p = dir_.path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(size, 'x');
        return p;
    }
    // The kinds and data sizes ("f" and "P" as 0, their JSON kept in `heads`) the host has
    // received, until `last` arrives.
    std::vector<std::pair<char, size_t>> read_until(char last, std::vector<nlohmann::json>* heads = nullptr) {
        std::vector<std::pair<char, size_t>> got;
        for (;;) {
            Frame f = host_->recv();
            bool json = f.kind == 'f' || f.kind == 'P';
            got.emplace_back(f.kind, json ? 0 : f.data.size());
            if (json && heads)
                heads->push_back(nlohmann::json::parse(f.data));
            if (f.kind == last)
                return got;
        }
    }
    ViewerTempDir dir_;
    std::unique_ptr<Chan> host_;
    Viewer viewer_{"1", "", "", {}};
};

using Kinds = std::vector<std::pair<char, size_t>>;

TEST_F(ViewerFiles, PiecesOfAtMost128KiBAndProgressAfterEach) {
    std::filesystem::path big = make("b.txt", 300000);
    std::vector<std::tuple<uintmax_t, uintmax_t, std::string>> progress;
    std::vector<nlohmann::json> heads;
    // The host reads while the viewer writes: the file does not fit the socket's buffer.
    auto reading = std::async(std::launch::async, [&] { return read_until('e', &heads); });
    uintmax_t done = viewer_.send_file(big, [&](uintmax_t d, uintmax_t t, const std::string& n) {
        progress.emplace_back(d, t, n);
    });
    EXPECT_EQ(done, 300000u);
    EXPECT_EQ(reading.get(), (Kinds{{'f', 0}, {'d', 131072}, {'d', 131072}, {'d', 37856}, {'e', 0}}));
    EXPECT_EQ(heads[0]["name"], "b.txt");
    EXPECT_EQ(heads[0]["rel"], "b.txt");
    EXPECT_EQ(heads[0]["size"], 300000);
    EXPECT_EQ(heads[0]["paste"], false);
    using P = std::tuple<uintmax_t, uintmax_t, std::string>;
    EXPECT_EQ(progress, (std::vector<P>{{131072, 300000, "b.txt"}, {262144, 300000, "b.txt"}, {300000, 300000, "b.txt"}}));
}

TEST_F(ViewerFiles, PasteBatchNamesItsTopsAndEmptyFilesSendNoPiece) {
    make("Menu/a.txt", 0);
    make("Menu/sub/c.txt", 131072);
    std::vector<nlohmann::json> heads;
    auto reading = std::async(std::launch::async, [&] { return read_until('P', &heads); });
    std::filesystem::create_directories(dir_.path / "Empty");
    std::filesystem::path b = make("b.txt", 0);
    int calls = 0;
    uintmax_t done = viewer_.send_files({(dir_.path / "Menu").string() + "/", b, dir_.path / "Empty", dir_.path / "nothing"},
                                        true, [&](uintmax_t, uintmax_t, const std::string&) { ++calls; });
    EXPECT_EQ(done, 131072u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reading.get(),
              (Kinds{{'f', 0}, {'e', 0}, {'f', 0}, {'d', 131072}, {'e', 0}, {'f', 0}, {'e', 0}, {'P', 0}}));
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_EQ(heads[0]["rel"], "Menu/a.txt");
    EXPECT_EQ(heads[1]["rel"], "Menu/sub/c.txt");
    EXPECT_EQ(heads[2]["rel"], "b.txt");
    EXPECT_EQ(heads[0]["batch"], heads[2]["batch"]);
    EXPECT_EQ(heads[0]["paste"], true);
    EXPECT_EQ(heads[3]["batch"], heads[0]["batch"]);
    EXPECT_EQ(heads[3]["tops"], (nlohmann::json{"Menu", "b.txt", "Empty", "nothing"}));
}

TEST_F(ViewerFiles, EmptyListsAndOnlyEmptyFiles) {
    EXPECT_EQ(viewer_.send_files({}, true), 0u);
    std::vector<nlohmann::json> heads;
    EXPECT_EQ(read_until('P', &heads), (Kinds{{'P', 0}}));
    EXPECT_EQ(heads[0]["tops"], nlohmann::json::array());
    EXPECT_EQ(viewer_.send_files({}, false), 0u);
    EXPECT_EQ(viewer_.send_file(make("z", 0)), 0u);
    EXPECT_EQ(read_until('e'), (Kinds{{'f', 0}, {'e', 0}})) << "the desktop send of nothing sent nothing";
}

TEST_F(ViewerFiles, OneSendAtATimeAndASendCutShortByTheEnd) {
    std::filesystem::path big = make("big.bin", 131072 * 8);
    std::atomic<bool> in_first{false};
    std::promise<void> go_on;
    std::shared_future<void> gate = go_on.get_future().share();
    std::thread first([&] {
        uintmax_t done = viewer_.send_file(big, [&](uintmax_t, uintmax_t, const std::string&) {
            in_first = true;
            gate.wait();
        });
        EXPECT_EQ(done, 131072u) << "stopped at the first check after the end";
    });
    while (!in_first)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(viewer_.sending());
    try {
        viewer_.send_file(big);
        ADD_FAILURE() << "a second send while one runs";
    } catch (const ConnectionError& e) {
        EXPECT_STREQ(e.what(), "Əvvəlki göndərmə hələ bitməyib — bir az gözləyin.");
    }
    viewer_.close();
    go_on.set_value();
    first.join();
    EXPECT_FALSE(viewer_.sending());
    EXPECT_EQ(read_until('X'), (Kinds{{'f', 0}, {'d', 131072}, {'X', 0}})) << "no e, no second file";
}

TEST_F(ViewerFiles, AFileThatCannotBeReadIsRaisedAndTheNextSendMayRun) {
    std::filesystem::path locked = make("locked.txt", 10);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked).good())
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_THROW(viewer_.send_file(locked), std::runtime_error);
    EXPECT_FALSE(viewer_.sending());
    EXPECT_EQ(viewer_.send_file(make("ok.txt", 3)), 3u);
}

}  // namespace
}  // namespace varokan::remote_help
