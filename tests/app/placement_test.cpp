#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "app/main_window.h"
#include "app/shell/window_places.h"
#include "platform/screen_capture.h"
#include "splash/splash.h"
#include "store/data_store.h"
#include "tests/app/fake_platform.h"
#include "tests/app/window_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/keepers.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"

// Last: the X headers define short macro names (Bool, None, Status...).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using ui::Tk;

// The least of a window manager that full screen, maximising and minimising need under
// Xvfb: it maps and configures windows as asked, keeps _NET_WM_STATE as clients ask
// (which is how Tk learns its -fullscreen and -zoomed state) and unmaps a window asked to
// iconify.
class TestWindowManager {
  public:
    bool start() {
        d_ = XOpenDisplay(nullptr);
        if (!d_) return false;
        root_ = DefaultRootWindow(d_);
        // Errors on this connection (a window gone meanwhile) are nobody's business;
        // everything else still goes to the handler Tk installed.
        previous_ = XSetErrorHandler(&TestWindowManager::on_error);
        self_ = d_;
        XSelectInput(d_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
        state_ = XInternAtom(d_, "_NET_WM_STATE", False);
        change_state_ = XInternAtom(d_, "WM_CHANGE_STATE", False);
        full_ = XInternAtom(d_, "_NET_WM_STATE_FULLSCREEN", False);
        XSync(d_, False);
        // Its own thread: Tk waits for the map and unmap it asked for before it goes on.
        running_ = true;
        thread_ = std::thread([this] {
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            while (running_) {
                pump();
                poll(&p, 1, 10);
            }
        });
        return true;
    }
    void stop() {
        if (!d_) return;
        running_ = false;
        thread_.join();
        XCloseDisplay(d_);
        XSetErrorHandler(previous_);
        d_ = nullptr;
        self_ = nullptr;
    }
    ~TestWindowManager() { stop(); }

  private:
    void pump() {
        while (XPending(d_)) {
            XEvent ev;
            XNextEvent(d_, &ev);
            if (ev.type == MapRequest) {
                XMapWindow(d_, ev.xmaprequest.window);
            } else if (ev.type == ConfigureRequest) {
                const XConfigureRequestEvent& r = ev.xconfigurerequest;
                XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
                XConfigureWindow(d_, r.window, static_cast<unsigned>(r.value_mask), &c);
            } else if (ev.type == ClientMessage && ev.xclient.message_type == state_) {
                const Window w = ev.xclient.window;
                auto& atoms = states_[w];
                const bool was_full = atoms.count(full_);
                const long action = ev.xclient.data.l[0];
                for (int i = 1; i <= 2; ++i) {
                    const Atom a = static_cast<Atom>(ev.xclient.data.l[i]);
                    if (!a) continue;
                    const bool has = atoms.count(a);
                    if (action == 1 || (action == 2 && !has))
                        atoms.insert(a);
                    else
                        atoms.erase(a);
                }
                // Full screen covers the screen; leaving it puts the window back.
                if (!was_full && atoms.count(full_)) {
                    XWindowAttributes a;
                    XGetWindowAttributes(d_, w, &a);
                    before_full_[w] = {a.x, a.y, a.width, a.height};
                    XMoveResizeWindow(d_, w, 0, 0, static_cast<unsigned>(DisplayWidth(d_, 0)),
                                      static_cast<unsigned>(DisplayHeight(d_, 0)));
                } else if (was_full && !atoms.count(full_) && before_full_.count(w)) {
                    const auto [x, y, width, height] = before_full_[w];
                    XMoveResizeWindow(d_, w, x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height));
                }
                std::vector<Atom> list(atoms.begin(), atoms.end());
                XChangeProperty(d_, w, state_, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(list.data()),
                                static_cast<int>(list.size()));
            } else if (ev.type == ClientMessage && ev.xclient.message_type == change_state_ &&
                       ev.xclient.data.l[0] == IconicState) {
                XUnmapWindow(d_, ev.xclient.window);
            }
        }
        XFlush(d_);
    }

    static int on_error(Display* d, XErrorEvent* e) {
        if (d == self_) return 0;
        return previous_ ? previous_(d, e) : 0;
    }
    static inline Display* self_ = nullptr;
    static inline XErrorHandler previous_ = nullptr;
    Display* d_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{false};
    Window root_ = 0;
    Atom state_ = 0, change_state_ = 0, full_ = 0;
    std::map<Window, std::set<Atom>> states_;
    std::map<Window, std::array<int, 4>> before_full_;
};

class PlacementWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    void _ui_state_save() override {
        ++saves;
        MainWindow::_ui_state_save();
    }
    std::string _curtain_win() const override { return curtain; }
    void _build_sidebar() override { ++sidebar_builds; }
    int saves = 0, sidebar_builds = 0;
    std::string curtain;
};

class Placement : public testing::WindowFixture<PlacementWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        settle();
    }
    void TearDown() override {
        wm.stop();
        splash::close_launch();
        WindowFixture::TearDown();
    }
    void settle() { Tk::get().update(); }
    // The window manager answers meanwhile; the loop rests a little between passes.
    bool run_until(const std::function<bool()>& done, int ms = 3000) {
        return WindowFixture::run_until(done, ms, 5);
    }
    void run_for(int ms) {
        run_until([] { return false; }, ms);
    }
    std::string file_text() {
        std::ifstream in(ui_state_path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write_file(const std::string& text) {
        std::ofstream(ui_state_path(), std::ios::binary) << text;
    }
    // The geometry the file holds for `key`, "" when none.
    std::string saved(const std::string& key) {
        const Record st = file_state();
        if (!st.contains("win") || !st["win"].is_object() || !st["win"].contains(key)) return "";
        return text_of(st["win"][key]);
    }
    Record file_state() {
        Record r = Record::parse(file_text(), nullptr, false);
        return r.is_discarded() ? Record::object() : r;
    }
    int screen(const char* what) { return std::stoi(tk({"winfo", what, "."})); }
    ui::Toplevel* dialog() {
        auto* top = window->make<ui::Toplevel>();
        top->title("Kalkulyator");
        return top;
    }
    // What Tk says of a window after it is laid out.
    std::string tk_geometry(ui::Window* w) {
        settle();
        return tk({"wm", "geometry", w->path()});
    }
    std::string tk_size(ui::Window* w) {
        const std::string g = tk_geometry(w);
        return g.substr(0, g.find('+'));
    }

    TestWindowManager wm;
};

TEST_F(Placement, AWindowIsRememberedOnceItRestsAndReopensThere) {
    ASSERT_FALSE(fs::exists(ui_state_path()));
    auto* top = dialog();
    EXPECT_FALSE(win_remember(*window, top, "calc", "340x470"));
    EXPECT_EQ(tk_size(top), "340x470");
    // Laid out and left alone: the file holds that one key.
    ASSERT_TRUE(run_until([&] { return window->saves == 1; }));
    Record state = file_state();
    ASSERT_EQ(state["win"].size(), 1u);
    EXPECT_EQ(state["win"]["calc"], tk_geometry(top));

    tk({"wm", "geometry", top->path(), "+120+64"});
    ASSERT_TRUE(run_until([&] { return window->saves == 2; }));
    EXPECT_EQ(file_text(), R"({"win": {"calc": "340x470+120+64"}})");
    top->destroy();

    auto* again = dialog();
    EXPECT_TRUE(win_remember(*window, again, "calc", "340x470"));
    EXPECT_EQ(tk_geometry(again), "340x470+120+64");
}

TEST_F(Placement, OtherMembersAndKeysOfTheFileAreKept) {
    write_file(R"({"theme": "Qaranlıq", "win": {"notes": "680x560+10+20"}, "n": [1, 2]})");
    auto* top = dialog();
    win_remember(*window, top, "fx", "1060x640");
    ASSERT_TRUE(run_until([&] { return window->saves == 1; }));
    const std::string g = tk_geometry(top);
    // One line, ", " and ": " as separators, letters outside ASCII as they are.
    EXPECT_EQ(file_text(), R"({"theme": "Qaranlıq", "win": {"notes": "680x560+10+20", "fx": ")" +
                               g + R"("}, "n": [1, 2]})");
}

TEST_F(Placement, ARememberedPlaceIsUsedOnlyWhileItLiesOnTheScreen) {
    const int sw = screen("screenwidth"), sh = screen("screenheight");
    auto at = [](int w, int h, int x, int y) {
        return std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
               std::to_string(y);
    };
    struct Case {
        Record value;
        bool used;
    };
    const std::vector<Case> cases = {
        {at(800, 600, 100, 50), true},
        {at(800, 600, sw - 81, 50), true},
        {at(800, 600, sw - 80, 50), false},  // its left edge too near the right edge
        {at(800, 600, sw + 10, 50), false},  // on a second monitor to the right
        {at(800, 600, 100, 0), true},
        {at(800, 600, 100, sh - 81), true},
        {at(800, 600, 100, sh - 80), false},
        {at(800, 600, 100, -1), false},  // above the screen
        {at(600, 400, -299, 10), true},  // just over half of it on the screen
        {at(600, 400, -300, 10), false},
        {at(601, 400, -300, 10), true},
        {"800x600-100+50", false},  // another form of a negative position
        {" 800x600+100+50", false},
        {"800x600+100+50 yox", false},
        {"800x600", false},
        {"", false},
        {nullptr, false},
        {1200, false},
        {"99999999999999999999x600+1+1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        window->_ui_state()["win"]["br_tr"] = c.value;
        auto* top = dialog();
        EXPECT_EQ(win_remember(*window, top, "br_tr", "760x620"), c.used);
        if (c.used) {
            EXPECT_EQ(tk_geometry(top), c.value.get<std::string>());
        } else {
            EXPECT_EQ(tk_size(top), "760x620");  // neither the place nor the size is taken
        }
        top->destroy();
    }
}

TEST_F(Placement, TheScreenIsThePlatformsScreenOfTheWindow) {
    // The platform reports a smaller screen than the virtual display's: a place that
    // would lie on the display but not on that screen is not used.
    testing::FakePlatform os;
    os.monitors.size = {1000, 700};
    window->set_os(os.bundle());
    const std::pair<std::string, bool> cases[] = {{"800x600+919+50", true},
                                                  {"800x600+920+50", false},
                                                  {"800x600+100+619", true},
                                                  {"800x600+100+620", false}};
    for (const auto& [value, used] : cases) {
        SCOPED_TRACE(value);
        window->_ui_state()["win"]["br_tr"] = value;
        auto* top = dialog();
        EXPECT_EQ(win_remember(*window, top, "br_tr", "760x620"), used);
        top->destroy();
    }
    window->set_os(platform::system_platform());  // the fakes end with this test
}

TEST_F(Placement, ADamagedStateFileReadsAsEmptyAndIsReplacedOnSave) {
    const std::vector<std::string> files = {
        "[1, 2]",
        "{\"win\": {\"calc\": \"340x470+1+1\"",
        "",
        "null",
        "\"yazı\"",
        "{\"win\": {\"calc\": \"\xff\xfe\"}}",  // not UTF-8
        "{\"win\": [\"340x470+1+1\"]}",         // "win" that is not a map
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        write_file(text);
        window->_ui_state_cache = nullptr;  // as in a new run of the program
        window->saves = 0;
        auto* top = dialog();
        EXPECT_FALSE(win_remember(*window, top, "calc", "340x470"));
        EXPECT_EQ(tk_size(top), "340x470");
        ASSERT_TRUE(run_until([&] { return window->saves == 1; }));
        const Record state = file_state();
        EXPECT_EQ(state, (Record{{"win", {{"calc", tk_geometry(top)}}}}));
        top->destroy();
    }
}

TEST_F(Placement, AnUnwritableFileKeepsTheChangeInMemory) {
    // The file's place is taken by a folder: the save fails quietly.
    fs::create_directory(ui_state_path());
    auto* top = dialog();
    win_remember(*window, top, "calc", "340x470");
    tk({"wm", "geometry", top->path(), "+40+30"});
    ASSERT_TRUE(run_until([&] { return window->saves >= 1; }));
    run_for(50);
    EXPECT_TRUE(fs::is_directory(ui_state_path()));
    EXPECT_EQ(window->_ui_state()["win"]["calc"], "340x470+40+30");
    top->destroy();
    auto* again = dialog();
    EXPECT_TRUE(win_remember(*window, again, "calc", "340x470"));
    EXPECT_EQ(tk_geometry(again), "340x470+40+30");
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Placement, ADragIsWrittenOnce600msAfterItRests) {
    auto* top = dialog();
    win_remember(*window, top, "branches", "640x480");
    ASSERT_TRUE(run_until([&] { return window->saves == 1; }));
    const std::string before = file_text();
    // Moves every 100 ms for a second: each restarts the wait.
    for (int i = 1; i <= 10; ++i) {
        tk({"wm", "geometry", top->path(),
            "+" + std::to_string(10 * i) + "+" + std::to_string(5 * i)});
        run_for(100);
        EXPECT_EQ(window->saves, 1);
    }
    run_for(350);
    EXPECT_EQ(window->saves, 1);
    EXPECT_EQ(file_text(), before);
    ASSERT_TRUE(run_until([&] { return window->saves == 2; }, 1000));
    EXPECT_EQ(saved("branches"), "640x480+100+50");
    run_for(800);
    EXPECT_EQ(window->saves, 2);
}

TEST_F(Placement, OnlyTheWindowsOwnConfigureCountsAndAClosedWindowRecordsNothing) {
    auto* top = dialog();
    auto* inner = top->make<ui::TkWidget>("frame", ui::Words{"-width", 50, "-height", 40});
    inner->pack();
    win_remember(*window, top, "note", "460x380");
    ASSERT_TRUE(run_until([&] { return window->saves == 1; }));
    // A child changing size reaches the window's binding too, but starts no save.
    inner->configure(Record{{"-width", 200}, {"-height", 120}});
    run_for(800);
    EXPECT_EQ(window->saves, 1);
    // Closed within 600 ms of its last move: that move is not recorded.
    const std::string before = file_text();
    tk({"wm", "geometry", top->path(), "+77+66"});
    run_for(100);
    top->destroy();
    run_for(800);
    EXPECT_EQ(window->saves, 1);
    EXPECT_EQ(file_text(), before);
}

TEST_F(Placement, GeometryComesBackInTheUnitsItWasSetAtScaling125) {
    window->set_scaling(1.25);
    window->_ui_state()["win"] = Record::object();
    // Over several reopenings the window keeps its size: what is recorded is logical.
    for (std::string size : {"340x470", "1060x640", "1180x720"}) {
        SCOPED_TRACE(size);
        window->_ui_state()["win"].erase("fx");
        auto* top = dialog();
        EXPECT_FALSE(win_remember(*window, top, "fx", size));
        const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
        const std::string on_screen =
            std::to_string(std::lround(w * 1.25)) + "x" + std::to_string(std::lround(h * 1.25));
        EXPECT_EQ(tk_size(top), on_screen);
        tk({"wm", "geometry", top->path(), "+40+30"});
        ASSERT_TRUE(run_until([&] { return saved("fx") == size + "+40+30"; }));
        for (int round = 0; round < 2; ++round) {
            top->destroy();
            top = dialog();
            EXPECT_TRUE(win_remember(*window, top, "fx", size));
            EXPECT_EQ(tk_geometry(top), on_screen + "+40+30");
        }
        const int saves = window->saves;
        ASSERT_TRUE(run_until([&] { return window->saves > saves; }));
        EXPECT_EQ(saved("fx"), size + "+40+30");
        top->destroy();
    }
    // The half-width test is made in screen pixels: 600 logical are 750 on the screen.
    window->_ui_state()["win"]["calc"] = "600x400+-374+10";
    auto* top = dialog();
    EXPECT_TRUE(win_remember(*window, top, "calc", "340x470"));
    window->_ui_state()["win"]["calc"] = "600x400+-375+10";
    auto* other = dialog();
    EXPECT_FALSE(win_remember(*window, other, "calc", "340x470"));
}

TEST_F(Placement, ClearingTheWindowSparesOnlyTheCurtainAndTheLaunchSplash) {
    splash::show_launch("market");
    ASSERT_NE(splash::launch_splash(), nullptr);
    const std::string launch = splash::launch_splash()->win();
    tk({"toplevel", ".vr_perde"});
    window->curtain = ".vr_perde";
    auto* frame = window->make<ui::Frame>();
    frame->grid(Record{{"row", 1}, {"column", 1}});
    window->sidebar = frame;
    window->content = window->make<ui::Frame>();
    window->login_frame = window->make<ui::Label>(Record{{"text", "Giriş"}});
    auto* dlg = dialog();
    ui::Widget* inner = dlg->make<ui::Label>(Record{{"text", "Qeyd"}});
    (void)inner;
    tk({"toplevel", ".tk_dialoq"});  // a window Tk made without an object of ours
    for (int i = 0; i <= 3; ++i) {
        window->columnconfigure(i, Record{{"weight", 1}, {"minsize", 30}});
        window->rowconfigure(i, Record{{"weight", 2}, {"minsize", 40}});
    }
    settle();

    window->_reset_window();
    settle();
    std::vector<std::string> left = ui::split_list(tk({"winfo", "children", "."}));
    // The widget layer's hidden keepers (never shown) stay too.
    std::erase_if(left, [](const std::string& p) { return ui::is_keeper(p); });
    std::sort(left.begin(), left.end());
    std::vector<std::string> want{launch, ".vr_perde"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    EXPECT_TRUE(window->children().empty());
    EXPECT_EQ(window->sidebar, nullptr);
    EXPECT_EQ(window->content, nullptr);
    EXPECT_EQ(window->login_frame, nullptr);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(tk({"grid", "columnconfigure", ".", i, "-weight"}), "0");
        EXPECT_EQ(tk({"grid", "columnconfigure", ".", i, "-minsize"}), "0");
        EXPECT_EQ(tk({"grid", "rowconfigure", ".", i, "-weight"}), "0");
        EXPECT_EQ(tk({"grid", "rowconfigure", ".", i, "-minsize"}), "0");
    }
    // The window can be built again at once.
    window->content = window->make<ui::Frame>();
    EXPECT_TRUE(window->content->exists());
}

// Full screen, maximising and minimising are the window manager's: these run with one.
class PlacementFullScreen : public Placement {
  protected:
    void SetUp() override {
        Placement::SetUp();
        ASSERT_TRUE(wm.start());
        window->start();
        ASSERT_TRUE(run_until([&] { return !window->_hidden_start && state() == "zoomed"; }));
    }
    bool fs_on() { return tk({"wm", "attributes", ".", "-fullscreen"}) == "1"; }
    std::string state() { return window->ui::Window::state(); }
};

TEST_F(PlacementFullScreen, SwitchingStoresTheChoiceAndRebuildsALiveSidebar) {
    window->_set_fullscreen(true);
    ASSERT_TRUE(run_until([&] { return fs_on(); }));
    struct Step {
        std::string stored;
        bool full;
        bool with_sidebar;
    };
    const std::vector<Step> steps = {
        {"0", false, true}, {"1", true, false}, {"0", false, false}, {"1", true, true}};
    int builds = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stored);
        window->sidebar = s.with_sidebar ? window->make<ui::Frame>() : nullptr;
        window->_toggle_fullscreen();
        EXPECT_EQ(text_of(window->shop_store()->get_meta("ui_fullscreen")), s.stored);
        ASSERT_TRUE(run_until([&] { return fs_on() == s.full; }));
        if (!s.full) {
            EXPECT_TRUE(run_until([&] { return state() == "zoomed"; }));
        }
        builds += s.with_sidebar ? 1 : 0;
        EXPECT_EQ(window->sidebar_builds, builds);
        if (window->sidebar) window->sidebar->destroy();
    }
    // A sidebar whose widget is gone is not rebuilt.
    auto* gone = window->make<ui::Frame>();
    tk({"destroy", gone->path()});
    window->sidebar = gone;
    window->_toggle_fullscreen();
    EXPECT_EQ(window->sidebar_builds, builds);
}

TEST_F(PlacementFullScreen, MinimisingFromFullScreenReturnsToItWhenShownAgain) {
    window->_set_fullscreen(true);
    ASSERT_TRUE(run_until([&] { return fs_on(); }));
    window->_minimize();
    EXPECT_TRUE(window->_restore_fs);
    ASSERT_TRUE(run_until([&] { return state() == "iconic" && !fs_on(); }));

    // Shown again: the <Map> handler takes the flag down and returns to full screen.
    window->deiconify();
    EXPECT_FALSE(fs_on());
    ASSERT_TRUE(run_until([&] { return !window->_restore_fs; }));
    ASSERT_TRUE(run_until([&] { return fs_on(); }));
    EXPECT_NE(state(), "iconic");
    run_for(100);
    EXPECT_EQ(tk({"winfo", "width", "."}), tk({"winfo", "screenwidth", "."}));
    platform::capture_png(0, (varokan::testing::screenshot_folder() / "placement_fullscreen_again.png").string());
}

// The <Map> handler asks for full screen from a timer, once the window manager has shown
// the window, never while the window is still being shown; and only with the flag up.
TEST_F(PlacementFullScreen, TheMapHandlerReturnsToFullScreenFromATimer) {
    window->_set_fullscreen(false);
    ASSERT_TRUE(run_until([&] { return !fs_on() && state() == "zoomed"; }));
    run_for(100);
    window->_on_map();  // the flag down: nothing happens
    run_for(150);
    EXPECT_FALSE(fs_on());

    window->_restore_fs = true;
    window->_on_map();
    EXPECT_FALSE(window->_restore_fs);
    EXPECT_FALSE(fs_on());  // not at once, inside the handler
    EXPECT_TRUE(run_until([&] { return fs_on(); }));
}

TEST_F(PlacementFullScreen, MinimisingAMaximisedWindowOnlyMinimisesIt) {
    window->_set_fullscreen(false);
    ASSERT_TRUE(run_until([&] { return !fs_on() && state() == "zoomed"; }));
    window->_minimize();
    EXPECT_FALSE(window->_restore_fs);
    ASSERT_TRUE(run_until([&] { return state() == "iconic"; }));
    window->deiconify();
    ASSERT_TRUE(run_until([&] { return state() == "zoomed"; }));
    run_for(200);
    EXPECT_FALSE(fs_on());
}

}  // namespace
}  // namespace varokan::app
