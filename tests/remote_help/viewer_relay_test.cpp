// A real host and a real viewer paired by a fake relay over TLS under the test authority:
// the relay's refusals and the user's refusal reach the viewer as their texts; an accepted
// viewer sees the host's picture, its clicks and keys reach the host's input at the host's
// screen pixels, and a file it sends lands on the host's desktop with the host's answer.
#include <gtest/gtest.h>

#include <fstream>

#include "net/remote_help/desk_files.h"
#include "net/remote_help/desk_host.h"
#include "net/remote_help/test_pattern_grabber.h"
#include "net/remote_help/viewer.h"
#include "tests/remote_help/viewer_pair.h"
#include "tests/remote_help/viewer_relay.h"

namespace varokan::remote_help {
namespace {

using testing::ViewerPairingRelay;
using testing::ViewerRecord;
using testing::ViewerTempDir;

// The host and the viewers get the same key; the tag in a viewer's name is computed from it.
constexpr const char* kKey = "abcdefghijklmnopqrstuvwxyz0123456789";

// Stands in for the host's mouse and keyboard and writes each call down as text, such as "M1 1 200
// 100 0" for kind, button, x, y and wheel. The host owns the injector, so list and mutex are
// shared pointers and remain readable when the injector is gone.
struct CallLog : platform::InputInjector {
    explicit CallLog(std::shared_ptr<std::vector<std::string>> calls, std::shared_ptr<std::mutex> m)
        : calls(std::move(calls)), m(std::move(m)) {}
    bool mouse(int kind, int button, int x, int y, int wheel, int, int) override {
        std::lock_guard<std::mutex> hold(*m);
        calls->push_back("M" + std::to_string(kind) + " " + std::to_string(button) + " " + std::to_string(x) + " " +
                         std::to_string(y) + " " + std::to_string(wheel));
        return true;
    }
    bool key(uint16_t vk, bool down) override {
        std::lock_guard<std::mutex> hold(*m);
        calls->push_back("K" + std::to_string(vk) + (down ? " down" : " up"));
        return true;
    }
    std::shared_ptr<std::vector<std::string>> calls;
    std::shared_ptr<std::mutex> m;
};

// A running host registered at the relay, which answers requests by the viewer's name: "Susur"
// gets no answer, "Rədd" is refused, any other is accepted. relay_ is declared before host_, so it
// is destroyed after it and the host never outlives its relay.
class ViewerRelay : public ::testing::Test {
  protected:
    void SetUp() override {
        config_.relay.endpoints = {{"127.0.0.1", relay_.port()}};
        config_.relay.server_name = "localhost";
        config_.operator_key = kKey;
        config_.data_dir = dir_.path;
        config_.installation_secret = "00ff00ff00ff00ff";
        tools_.make_grabber = [] { return std::make_unique<TestPatternGrabber>(); };
        tools_.make_injector = [this] { return std::make_unique<CallLog>(calls_, calls_m_); };
        cb_.on_request = [this](const DeskRequest& r, DeskHost::Answer accept, DeskHost::Answer deny) {
            {
                // calls_m_ guards asked_ as well as the injector's calls. The block ends before
                // accept or deny is called, so the host's code does not run with the lock held.
                std::lock_guard<std::mutex> hold(*calls_m_);
                asked_.push_back(r);
            }
            if (r.name == "Susur")
                return;  // the user does not answer
            (r.name == "Rədd" ? deny : accept)();
        };
        host_ = std::make_unique<DeskHost>(config_, "Mağaza", cb_, true, tools_);
        host_->start();
        // The id arrives with the relay's answer on another thread, so it is polled for up to 500
        // x 10 ms = 5 s. It also means that the host's line is the first one the relay has
        // recorded.
        for (int i = 0; i < 500 && host_->id().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(host_->id(), "123456789");
    }
    void TearDown() override { host_->stop(); }
    ViewerConfig viewer_config() {
        ViewerConfig c;
        c.relay = config_.relay;
        c.operator_key = kKey;
        return c;
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> hold(*calls_m_);
        return *calls_;
    }

    ViewerTempDir dir_;
    ViewerPairingRelay relay_;
    DeskHostConfig config_;
    HostSessionTools tools_;
    DeskHost::Callbacks cb_;
    std::unique_ptr<DeskHost> host_;
    std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> calls_m_ = std::make_shared<std::mutex>();
    std::vector<DeskRequest> asked_;
};

TEST_F(ViewerRelay, RefusalsReachTheViewerAsTheirTexts) {
    struct Case {
        std::string relay_code, name, text;
    };
    // The first two codes come from the relay itself, although a host is online. With the empty
    // code the view goes through to the host, where the name "Rədd" makes it refuse.
    const std::vector<Case> cases = {
        {"offline", "Operator", "Bu ID hazırda onlayn deyil (proqram bağlıdır və ya ID səhvdir)."},
        {"limit", "Operator", "Qısa vaxtda çox cəhd edildi — bir az gözləyib yenidən yoxlayın."},
        {"", "Rədd", "Qarşı tərəf qoşulmanı rədd etdi."},
    };
    for (const Case& c : cases) {
        relay_.answer_views_with(c.relay_code);
        // The spaces of the ID are typed on purpose: the line sent to the relay must hold the
        // digits alone, as checked below.
        Viewer v("123 456 789", "555000111", c.name, viewer_config());
        try {
            v.connect();
            ADD_FAILURE() << "connected: " << c.name;
        } catch (const ConnectionError& e) {
            EXPECT_EQ(e.what(), c.text);
        }
        EXPECT_FALSE(v.alive());
    }
    auto lines = relay_.first_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1]["op"], "view");
    EXPECT_EQ(lines[1]["id"], "123456789");
    EXPECT_EQ(lines[1]["from"], "555000111");
    // The viewer appends '#' and a tag made from the key and the host's ID. The host takes it off
    // again before it asks its user.
    EXPECT_EQ(lines[1]["name"], "Operator#" + desk_op_tag(kKey, "123456789"));
}

TEST_F(ViewerRelay, AViewerWaitsForTheAnswerNoLongerThanItsReadLimit) {
    ViewerConfig c = viewer_config();
    // "Susur" is never answered, so only this limit can end the wait. The 5 s allowed below leave
    // room for a slow machine.
    c.relay.read_limit_ms = 400;
    Viewer v("123456789", "555000111", "Susur", c);
    auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(v.connect(), ConnectionError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(v.alive());
    // Input on a viewer that is not connected is dropped, and the counter shows that nothing went
    // out.
    v.mouse(0, 0, 1, 1);
    EXPECT_EQ(v.sent(), 0);
}

TEST_F(ViewerRelay, AnAcceptedViewerSeesTheScreenAndDrivesTheHost) {
    auto v = std::make_shared<Viewer>("123456789", "555000111", std::string(50, 'a'), viewer_config());
    ViewerRecord rec;
    rec.hook(*v);
    v->connect();
    ASSERT_TRUE(v->alive());
    // The thread holds its own shared pointer, so the viewer lives at least as long as its loop.
    std::thread loop([v] { v->run(); });
    ASSERT_TRUE(rec.wait([&] { return rec.frames >= 2; }));
    {
        std::lock_guard<std::mutex> hold(*calls_m_);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].name, std::string(40, 'a')) << "40 characters, the tag taken off";
        EXPECT_TRUE(asked_[0].op);
    }
    platform::RgbImage fb = *v->snapshot();
    // The test grabber's screen is 800x600, and no smaller view has been asked for yet, so the
    // frames have its full size.
    EXPECT_EQ(std::make_pair(fb.width, fb.height), std::make_pair(800, 600));
    const uint8_t* bg = fb.at(700, 500);
    EXPECT_NEAR(bg[0], 20, 8);
    EXPECT_NEAR(bg[1], 40, 8);
    EXPECT_NEAR(bg[2], 30, 8);
    // A smaller window: the host's frames shrink and positions are scaled back to its screen.
    v->view_size(400, 300);
    // The new size comes back with the host's next information. Positions sent earlier would still
    // be scaled by the old one, so the clicks wait for it.
    for (int i = 0; i < 300 && v->info().value("fw", 0) != 400; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(v->info()["fw"], 400);
    // With frames 400 wide for a screen 800 wide the factor is 2, so (100, 50) must reach the
    // injector as (200, 100).
    v->mouse(1, 1, 100, 50);
    v->mouse(2, 1, 100, 50);
    // 0x41 is 65 in decimal, hence "K65" in the expected calls.
    v->key(0x41, true);
    v->key(0x41, false);
    std::filesystem::path sent = dir_.path / "qeyd.txt";
    // The temporary stream is destroyed at the end of this statement, so all 5 bytes are in the
    // file before it is sent.
    std::ofstream(sent) << "salam";
    EXPECT_EQ(v->send_file(sent), 5u);
    // The note follows the host's answer, so the file can be read on the desktop without further
    // waiting.
    ASSERT_TRUE(rec.wait([&] { return !rec.notes.empty(); }));
    EXPECT_EQ(rec.notes[0], "✓ Fayl göndərildi: qeyd.txt");
    std::ifstream landed(desk_desktop() / kDeskFileDirName / "qeyd.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(landed), {}), "salam");
    // Mouse and key messages bring nothing back that could be waited for, so the injector's list
    // is polled for up to 3 s.
    for (int i = 0; i < 300 && calls().size() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(calls(), (std::vector<std::string>{"M1 1 200 100 0", "M2 1 200 100 0", "K65 down", "K65 up"}));
    v->close();
    loop.join();
    EXPECT_EQ(rec.ends, (std::vector<std::string>{"Sessiya bitdi."}));
    // The host learns of the end through the relay, some time after close() has returned here.
    for (int i = 0; i < 300 && host_->session_count() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(host_->session_count(), 0u) << "the viewer's X ends the host's session";
}

}  // namespace
}  // namespace varokan::remote_help
