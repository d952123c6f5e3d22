// The viewer window's drawing tick and input against a host played by the test over a
// socket pair, on a clock of the test: the fit of the picture, the connection line, notices
// and their six seconds, the host-files button, the clipboard both ways without echo, the
// pointer's throttle and margins, keys without a code, the end, and closing once.
#include <gtest/gtest.h>

#include "app/screens/remote_view/remote_view_window.h"
#include "store/text_fold.h"
#include "tests/remote_help/viewer_pair.h"
#include "tests/remote_help/viewer_window/viewer_displays.h"
#include "ui/tcl.h"

namespace varokan::remote_help {
namespace {

using app::remote_view::remote_view_fit;
using app::remote_view::RemoteViewTools;
using app::remote_view::RemoteViewWindow;

TEST(ViewerFit, ScaleSnapMarginsAndOverhang) {
    struct Case {
        int cw, ch, iw, ih;
        double k;
        int nw, nh, ox, oy;
    };
    const std::vector<Case> cases = {
        {800, 600, 800, 600, 1.0, 800, 600, 0, 0},
        {784, 600, 800, 600, 1.0, 800, 600, -8, 0},    // 2 % narrower: full size, cut at both sides
        {797, 600, 800, 600, 1.0, 800, 600, -2, 0},    // -3 / 2 rounds down
        {803, 601, 800, 600, 1.0, 800, 600, 1, 0},     // the odd pixel goes right and down
        {1601, 1201, 800, 600, 2.00125, 1601, 1200, 0, 0},
        {400, 600, 800, 600, 0.5, 400, 300, 0, 150},
        {1, 1, 800, 600, 1.0 / 800, 1, 1, 0, 0},     // not laid out yet: a pixel at the least
        {0, 0, 800, 600, 1.0 / 800, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        int nw, nh;
        auto m = remote_view_fit(c.cw, c.ch, c.iw, c.ih, &nw, &nh);
        EXPECT_DOUBLE_EQ(m.k, c.k) << c.cw << "x" << c.ch;
        EXPECT_EQ((std::vector<int>{nw, nh, m.ox, m.oy}), (std::vector<int>{c.nw, c.nh, c.ox, c.oy}))
            << c.cw << "x" << c.ch;
    }
}

class ViewerTick : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::viewer_displays().viewer.empty())
            GTEST_SKIP() << "Xvfb did not start";
        auto pair = testing::viewer_socket_pair(20000);
        host_ = std::move(pair.first);
        viewer_ = std::make_shared<Viewer>("123456789", "", "", ViewerConfig{});
        viewer_->attach(std::move(pair.second));
        reader_ = std::thread([this] {
            try {
                for (;;) {
                    Frame f = host_->recv();
                    std::lock_guard<std::mutex> hold(m_);
                    got_.push_back(f);
                }
            } catch (...) {
            }
        });
        RemoteViewTools tools;
        tools.clip_get = [this] { return local_clip_; };
        tools.clip_set = [this](const std::string& t) { local_clip_ = t; };
        tools.choose_files = [](const std::string&) { return std::vector<std::string>{}; };
        tools.now = [this] { return clock_; };
        ui::Tk::get().call({"wm", "withdraw", "."});
        window_ = std::make_unique<RemoteViewWindow>(".", viewer_, tools);
    }
    void TearDown() override {
        window_.reset();
        if (host_)
            host_->close();
        if (reader_.joinable())
            reader_.join();
        if (ui::Tk::exists())
            ui::Tk::shutdown();
    }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // Ticks for `ms` of real time; the test's clock moves by `step` each round.
    void run_for(int ms, double step = 0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            ui::Tk::get().update();
            clock_ += step;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i)
            run_for(20);
        return done();
    }
    std::vector<Frame> frames_of(char kind) {
        std::lock_guard<std::mutex> hold(m_);
        std::vector<Frame> out;
        for (const Frame& f : got_)
            if (f.kind == kind)
                out.push_back(f);
        return out;
    }
    std::string stats_text() { return tk({window_->stats_label(), "cget", "-text"}); }
    void move_to(int x, int y) { tk({"event", "generate", window_->canvas(), "<Motion>", "-x", x, "-y", y}); }

    std::unique_ptr<Chan> host_;
    std::shared_ptr<Viewer> viewer_;
    std::unique_ptr<RemoteViewWindow> window_;
    std::thread reader_;
    std::mutex m_;
    std::vector<Frame> got_;
    std::optional<std::string> local_clip_ = std::string("already there");
    double clock_ = 1000;
};

TEST_F(ViewerTick, OpensOnAutoThenReportsItsSize) {
    ASSERT_TRUE(until([&] { return !frames_of('V').empty(); }));
    {
        std::lock_guard<std::mutex> hold(m_);
        ASSERT_GE(got_.size(), 2u);
        EXPECT_EQ(got_[0].kind, 'Q');
        EXPECT_EQ(got_[0].data, std::string(1, '\3'));
        EXPECT_EQ(got_[1].kind, 'V');
    }
    EXPECT_EQ(tk({window_->quality_button(3), "cget", "-bg"}), "#16a34a");
    EXPECT_TRUE(frames_of('C').empty()) << "the clipboard's text at the start is not sent";
}

TEST_F(ViewerTick, LinesNoticesAndTheHostFilesButton) {
    host_->send('I', R"({"w": 1920, "h": 1080, "name": ""})");
    ASSERT_TRUE(until([&] { return tk({window_->status_label(), "cget", "-text"}).find("123 456 789") != std::string::npos; }));
    EXPECT_EQ(tk({window_->status_label(), "cget", "-text"}), "  Qoşulub: 123 456 789  ·  1920×1080");
    EXPECT_EQ(tk({"winfo", "ismapped", window_->host_files_button()}), "0");
    host_->send('L', R"({"n": 3, "names": ["hesabat-iyun-2026.xlsx", "qaimə-0001-uzun-ad.pdf", "şəkil.png"]})");
    ASSERT_TRUE(until([&] { return tk({"winfo", "ismapped", window_->host_files_button()}) == "1"; }));
    EXPECT_EQ(tk({window_->host_files_button(), "cget", "-text"}), "📥  Kopyalanmış faylları al (3)");
    run_for(100, 0.6);
    std::string names = "hesabat-iyun-2026.xlsx, qaimə-0001-uzun-ad.pdf, şəkil.png";
    EXPECT_EQ(stats_text(), "📋 Qarşı tərəfdə fayl kopyalandı: " + cut_chars(names, 60) + "   kadr 0");
    tk({window_->host_files_button(), "invoke"});
    run_for(100, 0.6);
    EXPECT_EQ(tk({"winfo", "ismapped", window_->host_files_button()}), "0");
    EXPECT_EQ(frames_of('G').size(), 1u);
    EXPECT_EQ(stats_text(), "⬇ Fayllar alınır…   kadr 0");
    // Six seconds later the notice is gone; the host's statistics show.
    host_->send('S', R"({"kbps": 900, "rtt": 40})");
    run_for(200, 0.5);
    EXPECT_EQ(stats_text(), "kadr 0 · 900 kbit/s · gecikmə 40 ms");
}

TEST_F(ViewerTick, ClipboardTextGoesOnceAndNeverBack) {
    host_->send('C', "uzaqdan");
    ASSERT_TRUE(until([&] { return local_clip_ == std::optional<std::string>("uzaqdan"); }));
    run_for(60, 0.4);
    EXPECT_NE(stats_text().find("📋 Qarşı tərəfdən kopyalandı"), std::string::npos) << stats_text();
    run_for(300, 0.5);
    EXPECT_TRUE(frames_of('C').empty()) << "the host's text is not sent back";
    local_clip_ = "yerli";
    run_for(300, 0.5);
    local_clip_ = "yerli";
    run_for(300, 0.5);
    ASSERT_EQ(frames_of('C').size(), 1u);
    EXPECT_EQ(frames_of('C')[0].data, "yerli");
    host_->send('C', "");
    ASSERT_TRUE(until([&] { return local_clip_ == std::optional<std::string>(""); })) << "an empty text empties it";
}

TEST_F(ViewerTick, PointerThrottleMarginsWheelAndKeysWithoutCode) {
    host_->send('I', R"({"w": 800, "h": 600})");
    ASSERT_TRUE(until([&] { return !viewer_->info().empty(); }));
    auto moves = [&] {
        size_t n = 0;
        for (const Frame& f : frames_of('M'))
            n += f.data[0] == 0;
        return n;
    };
    double start = clock_;
    move_to(10, 10);
    clock_ = start + 0.010;
    move_to(11, 11);  // 10 ms later: dropped
    clock_ = start + 0.025;
    move_to(12, 12);  // 25 ms after the one sent: sent
    run_for(100);
    EXPECT_EQ(moves(), 2u) << [&] {
        std::string out;
        for (const Frame& f : frames_of('M'))
            out += std::to_string(f.data[0]) + ":" + std::to_string(static_cast<int16_t>(desk_read_be16(f.data, 2))) + " ";
        return out;
    }();
    // A click left of the picture gives a negative frame x.
    auto m = window_->map();
    tk({"event", "generate", window_->canvas(), "<ButtonPress-3>", "-x", std::max(0, m.ox - 5), "-y", m.oy + 5});
    tk({"event", "generate", window_->canvas(), "<ButtonPress-5>", "-x", m.ox + 1, "-y", m.oy + 1});
    for (const char* sym : {"Tab", "Cyrillic_a"})
        tk({"event", "generate", window_->canvas(), "<KeyPress>", "-keysym", sym});
    run_for(150);
    std::vector<Frame> mouse = frames_of('M');
    ASSERT_GE(mouse.size(), 4u);
    const Bytes& click = mouse[2].data;
    EXPECT_EQ(click.substr(0, 2), std::string("\1\3", 2));
    if (m.ox >= 5)
        EXPECT_LT(static_cast<int16_t>(desk_read_be16(click, 2)), 0);
    EXPECT_EQ(mouse[3].data.substr(0, 2), std::string("\3\0", 2));
    EXPECT_EQ(static_cast<int16_t>(desk_read_be16(mouse[3].data, 6)), -120);
    std::vector<Frame> keys = frames_of('K');
    ASSERT_EQ(keys.size(), 1u) << "a key without a code is not sent";
    EXPECT_EQ(desk_read_be16(keys[0].data, 0), 9);
    EXPECT_EQ(tk({"focus"}), window_->canvas()) << "Tab went to the host, not to the toolbar";
}

TEST_F(ViewerTick, TheEndShowsInRedAndClosingEndsOnce) {
    host_->send('X', "səbəb");
    ASSERT_TRUE(until([&] { return !viewer_->alive(); }));
    ASSERT_TRUE(until([&] { return tk({window_->status_label(), "cget", "-fg"}) == "#f87171"; }));
    EXPECT_EQ(tk({window_->status_label(), "cget", "-text"}), "  Qarşı tərəf sessiyanı bitirdi.  (səbəb)");
    size_t before = frames_of('M').size();
    tk({"event", "generate", window_->canvas(), "<ButtonPress-1>", "-x", 5, "-y", 5});
    run_for(50);
    EXPECT_EQ(frames_of('M').size(), before) << "after the end nothing is sent";
    std::string on_close = tk({"wm", "protocol", window_->win(), "WM_DELETE_WINDOW"});
    tk({on_close});
    window_->close();
    EXPECT_TRUE(window_->closed());
    EXPECT_EQ(tk({"winfo", "exists", window_->win()}), "0");
}

TEST_F(ViewerTick, ASizeReportArmedBeforeClosingSendsNothingAndXGoesOnce) {
    ASSERT_TRUE(until([&] { return !frames_of('V').empty(); }));
    tk({"event", "generate", window_->canvas(), "<Configure>", "-width", 500, "-height", 400});
    window_->close();
    window_->close();
    run_for(500);
    EXPECT_EQ(frames_of('V').size(), 1u);
    EXPECT_EQ(frames_of('X').size(), 1u);
}

}  // namespace
}  // namespace varokan::remote_help
