// A real host session and a real viewer over a socket pair: the files copied on the host go
// to the viewer's folder of received files on its request, and the viewer's paste batch is
// put on the host's clipboard as the batch's top folder; the keys of the window system map
// back to the virtual-key codes the host's one table turns into the same keys.
#include <gtest/gtest.h>

#include <fstream>

// After gtest: Xlib's macros would break its templates.
#include <X11/Xlib.h>

#include "net/remote_help/host_session.h"
#include "net/remote_help/test_pattern_grabber.h"
#include "net/remote_help/viewer.h"
#include "platform/input_injection.h"
#include "tests/remote_help/viewer_pair.h"
#include "tests/remote_help/noting_clipboard.h"

namespace varokan::remote_help {
namespace {

using testing::ViewerRecord;
using testing::ViewerTempDir;

TEST(ViewerHostPair, HostFilesComeOnRequestAndPastesGoOnTheHostsClipboard) {
    ViewerTempDir dir;
    auto [host_end, viewer_end] = testing::viewer_socket_pair(10000);
    std::mutex m;
    std::vector<std::filesystem::path> pasted;
    HostSessionTools tools;
    tools.make_grabber = [] { return std::make_unique<TestPatternGrabber>(); };
    auto clip = std::make_shared<testing::NotingClipboard>();
    clip->on_files = [&](const std::vector<std::filesystem::path>& files) {
        std::lock_guard<std::mutex> hold(m);
        pasted = files;
    };
    tools.clipboard = clip;
    HostSession session(std::move(host_end), "Kassa", nullptr, tools);
    std::thread host([&] { session.run(); });

    std::filesystem::path shop = dir.path / "host" / "Hesabat";
    std::filesystem::create_directories(shop / "iyun");
    std::ofstream(shop / "a.txt") << "aaa";
    std::ofstream(shop / "iyun" / "b.txt") << std::string(200000, 'b');
    session.set_host_files({shop});

    ViewerConfig config;
    config.received_dir = dir.path / "viewer";
    config.open_folder = [](const std::filesystem::path&) {};
    Viewer v("1", "", "", config);
    ViewerRecord rec;
    rec.hook(v);
    v.attach(std::move(viewer_end));
    std::thread loop([&] { v.run(); });
    v.request_files();
    ASSERT_TRUE(rec.wait([&] {
        return !rec.notes.empty() && rec.notes.back().rfind("✓ ", 0) == 0;
    }));
    EXPECT_EQ(rec.notes.back(), "✓ 2 fayl alındı — Masaüstü → «Varokan Kömək faylları»");
    EXPECT_EQ(std::filesystem::file_size(config.received_dir / "Hesabat" / "iyun" / "b.txt"), 200000u);
    std::ifstream a(config.received_dir / "Hesabat" / "a.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), "aaa");

    std::filesystem::path mine = dir.path / "mine" / "Menyu";
    std::filesystem::create_directories(mine);
    std::ofstream(mine / "c.txt") << "c";
    v.send_files({mine}, true);
    ASSERT_TRUE(rec.wait([&] { return rec.notes.back() == "✓ Fayl göndərildi: 1 element yapışdırıldı"; }));
    {
        std::lock_guard<std::mutex> hold(m);
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pasted[0].filename(), "Menyu");
        EXPECT_TRUE(std::filesystem::exists(pasted[0] / "c.txt"));
    }
    v.close();
    loop.join();
    host.join();
}

TEST(ViewerKeys, EveryKeyOfTheTableComesBackToTheSameKey) {
    int known = 0;
    for (int vk = 1; vk < 256; ++vk) {
        uint32_t sym = platform::keysym_for_windows_vk(static_cast<uint16_t>(vk));
        if (!sym)
            continue;
        ++known;
        uint16_t back = platform::windows_vk_for_key(XKeysymToString(sym), 0);
        EXPECT_EQ(platform::keysym_for_windows_vk(back), sym) << vk << " " << XKeysymToString(sym);
    }
    EXPECT_GT(known, 100);
    const std::vector<std::pair<std::string, uint16_t>> names = {
        {"a", 0x41}, {"A", 0x41}, {"Return", 0x0D}, {"ISO_Left_Tab", 0x09}, {"Shift_L", 0x10},
        {"Control_R", 0xA3}, {"F11", 0x7A}, {"KP_5", 0x65}, {"nosuchkey", 0}, {"", 0},
    };
    for (const auto& [name, vk] : names)
        EXPECT_EQ(platform::windows_vk_for_key(name, 0), vk) << name;
}

}  // namespace
}  // namespace varokan::remote_help
