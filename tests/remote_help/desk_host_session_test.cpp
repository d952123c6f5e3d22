// A session against a viewer stub over a socket pair: the first frames, flow control of at
// most two pictures, changed strips only, the frame size after the viewer's window and
// quality choice, injected input, the viewer's end, a bad frame and a stop.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "net/remote_help/changed_rects.h"
#include "net/remote_help/desk_files.h"
#include "net/remote_help/desk_log.h"
#include "net/remote_help/host_session.h"
#include "net/remote_help/test_pattern_grabber.h"

namespace varokan::remote_help {
namespace {

struct RecordingInjector : platform::InputInjector {
    explicit RecordingInjector(std::vector<std::string>* calls) : calls(calls) {}
    bool mouse(int kind, int button, int x, int y, int wheel, int sw, int sh) override {
        std::ostringstream s;
        s << "M" << kind << " " << button << " " << x << " " << y << " " << wheel << " " << sw << "x" << sh;
        calls->push_back(s.str());
        return true;
    }
    bool key(uint16_t vk, bool down) override {
        calls->push_back("K" + std::to_string(vk) + (down ? " down" : " up"));
        return true;
    }
    std::vector<std::string>* calls;
};

class DeskHostSession : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("desk_session_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        set_desk_log_dir(dir_);
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
        viewer_ = std::make_unique<Chan>(std::make_unique<SocketStream>(sv[1], 5000, 5000));
        HostSessionTools tools;
        tools.make_grabber = [] { return std::make_unique<TestPatternGrabber>(); };
        tools.make_injector = [this] { return std::make_unique<RecordingInjector>(&calls_); };
        clipboard_ = platform::make_memory_clipboard();
        clipboard_->set_text(kStartText);
        tools.clipboard = clipboard_;
        tools.clip_seconds = 0.05;
        setenv("HOME", dir_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        session_ = std::make_unique<HostSession>(
            std::make_unique<Chan>(std::make_unique<SocketStream>(sv[0], 5000, 5000)), "Kassa ə",
            nullptr, tools);
        runner_ = std::thread([this] { session_->run(); });
    }
    void TearDown() override {
        session_->stop();
        runner_.join();
        set_desk_log_dir({});
        std::filesystem::remove_all(dir_);
    }
    // The next frame of `kind`, skipping statistics and any other kind in `skip`.
    Frame next(char kind, const std::string& skip = "S") {
        for (;;) {
            Frame f = viewer_->recv();
            if (f.kind == kind)
                return f;
            EXPECT_NE(skip.find(f.kind), std::string::npos) << "unexpected " << f.kind;
        }
    }
    std::string log_text() {
        std::ifstream in(dir_ / "vrdesk.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static DeskRect rect_of(const Frame& f) {
        return {desk_read_be16(f.data, 0), desk_read_be16(f.data, 2), desk_read_be16(f.data, 4),
                desk_read_be16(f.data, 6)};
    }

    std::filesystem::path dir_;
    std::unique_ptr<Chan> viewer_;
    std::unique_ptr<HostSession> session_;
    std::thread runner_;
    std::vector<std::string> calls_;
    std::shared_ptr<platform::Clipboard> clipboard_;
    static constexpr const char* kStartText = "başlanğıc";
};

TEST_F(DeskHostSession, FirstPictureWholeThenOnlyTheChangedStrip) {
    Frame info = viewer_->recv();
    ASSERT_EQ(info.kind, 'I');
    EXPECT_EQ(info.data, "{\"w\": 800, \"h\": 600, \"fw\": 800, \"fh\": 600, \"name\": \"Kassa \\u0259\", "
                         "\"ver\": \"1.2\"}");
    Frame whole = next('F');
    EXPECT_EQ(rect_of(whole), (DeskRect{0, 0, 800, 600}));
    EXPECT_EQ(whole.data.substr(8, 2), "\xFF\xD8");
    next('E');
    // Unacknowledged, the host sends one more picture and then waits. The square moved one
    // pixel: its left and right edges changed, its inside did not, and the two columns of
    // tiles are not joined downwards.
    std::vector<DeskRect> rects;
    for (Frame f = next('F'); f.kind == 'F'; f = viewer_->recv())
        rects.push_back(rect_of(f));
    std::vector<DeskRect> expected;
    for (int y : {64, 128, 192})
        for (int x : {0, 128})
            expected.push_back({x, y, 64, 64});
    EXPECT_EQ(rects, expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(session_->frames(), 2);
    viewer_->send('A');
    next('F');
    next('E', "F");
    for (int i = 0; i < 100 && session_->frames() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(session_->frames(), 3);
}

TEST_F(DeskHostSession, ViewerWindowAndQualityChoiceSetTheFrameSize) {
    next('I');
    viewer_->send('V', desk_be16(400) + desk_be16(300));
    viewer_->send('A');
    viewer_->send('A');
    nlohmann::json info = nlohmann::json::parse(next('I', "SFE").data);
    EXPECT_EQ(info["fw"], 400);
    EXPECT_EQ(info["fh"], 300);
    EXPECT_EQ(rect_of(next('F')), (DeskRect{0, 0, 400, 300}));
    viewer_->send('Q', std::string(1, '\0'));  // low: level 1, scale 0.75
    for (int i = 0; i < 4; ++i)
        viewer_->send('A');
    info = nlohmann::json::parse(next('I', "SFE").data);
    EXPECT_EQ(info["fw"], 300);
    EXPECT_EQ(info["fh"], 225);
    EXPECT_EQ(session_->level(), 1);
}

TEST_F(DeskHostSession, InputIsInjectedAndClipboardTextReplaced) {
    next('I');
    viewer_->send('M', std::string("\x03\x00", 2) + desk_be16(100) + desk_be16(70) + desk_be16(static_cast<uint16_t>(-120)));
    viewer_->send('K', desk_be16(65) + std::string(1, '\1'));
    viewer_->send('C', "a\xff" "b");
    viewer_->send('Z', "unknown kind");
    viewer_->send('X');
    runner_.join();
    runner_ = std::thread([] {});
    EXPECT_EQ(calls_, (std::vector<std::string>{"M3 0 100 70 -120 800x600", "K65 down"}));
    EXPECT_EQ(clipboard_->text(), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(session_->received(), 5);
    EXPECT_FALSE(session_->alive());
    EXPECT_EQ(log_text(), "") << "the viewer's end is no error";
}

TEST_F(DeskHostSession, FrameOfTheWrongLengthEndsTheSessionWithALogLine) {
    next('I');
    viewer_->send('K', "\x01");
    runner_.join();
    runner_ = std::thread([] {});
    EXPECT_NE(log_text().find("HostSession oxuma: səhv mesaj\n"), std::string::npos) << log_text();
}

TEST_F(DeskHostSession, StopSendsAnEmptyEnd) {
    next('I');
    session_->stop();
    Frame end;
    try {
        end = next('X', "SFE");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(end.data.empty());
    runner_.join();
    runner_ = std::thread([] {});
}

TEST_F(DeskHostSession, FilesFromTheViewerLandOnTheDesktopAndPastesInAPrivateFolder) {
    next('I');
    auto send_file = [&](const std::string& header, const std::string& body) {
        viewer_->send('f', header);
        viewer_->send('d', body);
        viewer_->send('e');
    };
    send_file(R"({"name": "a.txt", "rel": "a.txt", "size": 2, "batch": "1", "paste": false})", "hi");
    send_file(R"({"name": "a.txt", "rel": "a.txt", "size": 2, "batch": "1", "paste": false})", "yo");
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "a.txt");
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "a (1).txt");
    std::filesystem::path received = dir_ / kDeskFileDirName;
    std::ifstream second(received / "a (1).txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "yo");

    send_file(R"({"name": "x", "rel": "../../Top/x", "size": 1, "batch": "77", "paste": true})", "1");
    viewer_->send('P', R"({"batch": "77", "tops": ["Top", "missing"]})");
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "1 element yapışdırıldı");
    std::filesystem::path root = session_->paste_root();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(std::filesystem::status(root).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(clipboard_->files(), (std::vector<std::filesystem::path>{root / "77" / "Top"}));
    EXPECT_TRUE(std::filesystem::exists(root / "77" / "Top" / "x"));
    std::vector<std::string> ctrl_v(calls_.end() - 4, calls_.end());
    EXPECT_EQ(ctrl_v, (std::vector<std::string>{"K17 down", "K86 down", "K86 up", "K17 up"}));
    std::filesystem::remove_all(root);
}

TEST_F(DeskHostSession, FileHeadersTakeAnyValueTypeAndAHeaderThatIsNoObjectEndsTheSession) {
    next('I');
    // Values count as given the way the viewer's JSON means them: a number batch, a 1 or a
    // text for "paste", a name that is no text left out.
    viewer_->send('f', R"({"name": "a.txt", "paste": 1, "batch": 42})");
    viewer_->send('e');
    viewer_->send('f', R"({"name": "b.txt", "paste": "bəli", "batch": 42})");
    viewer_->send('e');
    viewer_->send('P', R"({"batch": 42, "tops": ["a.txt", "b.txt", 7]})");
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "2 element yapışdırıldı");
    EXPECT_EQ(clipboard_->files(), (std::vector<std::filesystem::path>{session_->paste_root() / "42" / "a.txt",
                                                                     session_->paste_root() / "42" / "b.txt"}));
    viewer_->send('f', R"({"name": "c.txt", "rel": 5, "paste": 0, "batch": ""})");
    viewer_->send('e');
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "c.txt");
    viewer_->send('f', R"({"name": 5, "paste": false})");
    viewer_->send('e');
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "fayl");
    viewer_->send('f', "[1, 2]");
    runner_.join();
    runner_ = std::thread([] {});
    EXPECT_NE(log_text().find("HostSession oxuma: səhv mesaj\n"), std::string::npos) << log_text();
    std::filesystem::remove_all(session_->paste_root());
}

TEST_F(DeskHostSession, SecondFileRequestDuringATransferIsRefused) {
    next('I');
    std::filesystem::path big = dir_ / "big.bin";
    std::ofstream(big) << std::string(300000, 'z');
    session_->set_host_files({big});
    viewer_->send('G');
    viewer_->send('G');
    std::vector<size_t> pieces;
    Frame g = next('g', "SFE");
    EXPECT_EQ(g.data, "{\"rel\": \"big.bin\", \"size\": 300000, \"total\": 1}");
    for (Frame f = viewer_->recv(); f.kind != 'j'; f = viewer_->recv())
        if (f.kind == 'h')
            pieces.push_back(f.data.size());
    EXPECT_EQ(pieces, (std::vector<size_t>{131072, 131072, 37856}));
    EXPECT_EQ(next('k', "SFE").data, "{\"n\": 1}");
    // Nothing of a second transfer follows among the next pictures.
    for (int i = 0; i < 3; ++i) {
        viewer_->send('A');
        next('E', "SFI");
    }
}

// The clipboard watcher against the in-process clipboard: one table of steps, each a change
// on this computer (or a text from the viewer) and the frame it must send, if any. Every step
// waits several looks of the watcher, so that a frame that should not go would show up as the
// next one read.
TEST_F(DeskHostSession, ClipboardChangesGoToTheViewerOnceAndOwnWritesNeverComeBack) {
    next('I');
    std::vector<std::filesystem::path> seven;
    for (int i = 1; i <= 7; ++i) {
        seven.push_back(dir_ / ("fayl" + std::to_string(i) + ".txt"));
        std::ofstream(seven.back()) << i;
    }
    const std::string just_short(999999, 'x');
    std::string too_long;
    for (int i = 0; i < 1000000; ++i)
        too_long += "ə";
    struct Step {
        std::function<void()> act;
        std::string frame;  // "" : none; else the kind letter and its data
    };
    auto copy = [this](std::string t) { return [this, t] { clipboard_->set_text(t); }; };
    const std::vector<Step> steps = {
        {[] {}, ""},                              // the text held at the start is not sent
        {copy(kStartText), std::string("C") + kStartText},  // copied again: sent
        {copy(kStartText), ""},                   // the same text once more
        {copy(""), ""},                           // an empty text
        {copy(too_long), ""},                     // a million characters, never cut
        {copy(too_long), ""},
        {[this] { viewer_->send('C', "viewerdən"); }, ""},  // put on the clipboard, not echoed
        {copy("viewerdən"), ""},                  // the text last exchanged, copied again
        {copy(just_short), "C" + just_short},
        {[&] { clipboard_->set_files(seven); },
         "L{\"n\": 7, \"names\": [\"fayl1.txt\", \"fayl2.txt\", \"fayl3.txt\", \"fayl4.txt\", "
         "\"fayl5.txt\"]}"},
        {copy("sonra"), "Csonra"},                // text after files; the file list stays
    };
    // The viewer reads all along (a long text would otherwise fill the socket).
    std::mutex m;
    std::vector<std::string> sent;
    std::thread reading([&] {
        try {
            for (;;) {
                Frame f = viewer_->recv();
                if (f.kind == 'C' || f.kind == 'L') {
                    std::lock_guard<std::mutex> lock(m);
                    sent.push_back(std::string(1, f.kind) + f.data);
                }
            }
        } catch (...) {
        }
    });
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        step.act();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!step.frame.empty())
            expected.push_back(step.frame);
    }
    // Nothing else came: a last text is the very next clipboard frame.
    clipboard_->set_text("son");
    expected.push_back("Cson");
    auto count = [&] {
        std::lock_guard<std::mutex> lock(m);
        return sent.size();
    };
    for (int i = 0; i < 200 && count() < expected.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session_->stop();
    reading.join();
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].substr(0, 200), expected[i].substr(0, 200)) << "frame " << i;
    EXPECT_TRUE(sent[1] == expected[1]) << "the text of 999,999 characters whole";
    EXPECT_EQ(session_->host_files(), seven);
}

TEST_F(DeskHostSession, APastedBatchIsNotAnnouncedBackAsCopiedFiles) {
    next('I');
    viewer_->send('f', R"({"name": "m.txt", "rel": "m.txt", "size": 1, "batch": "5", "paste": true})");
    viewer_->send('d', "m");
    viewer_->send('e');
    viewer_->send('P', R"({"batch": "5", "tops": ["m.txt"]})");
    EXPECT_EQ(nlohmann::json::parse(next('n', "SFE").data)["name"], "1 element yapışdırıldı");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    clipboard_->set_text("yeni");
    EXPECT_EQ(next('C', "SFE").data, "yeni");
    EXPECT_TRUE(session_->host_files().empty());
    std::filesystem::remove_all(session_->paste_root());
}

TEST(DeskFrameSize, FollowsLevelAndWindow) {
    struct Case {
        int level;
        DeskSize view;
        int w, h;
        DeskSize expected;
    };
    const std::vector<Case> cases = {
        {3, {0, 0}, 1920, 1080, {1920, 1080}},   {0, {0, 0}, 1920, 1080, {1152, 648}},
        {3, {960, 1080}, 1920, 1080, {960, 540}}, {3, {50, 2000}, 1920, 1080, {1920, 1080}},
        {3, {3000, 3000}, 1366, 768, {1366, 768}}, {0, {60, 60}, 1920, 1080, {64, 48}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostSession::frame_size(c.level, c.view, c.w, c.h), c.expected)
            << c.level << " " << c.view.first << "x" << c.view.second;
}

}  // namespace
}  // namespace varokan::remote_help
