// The viewer window on one private X server showing a real host's screen on another, the
// two paired by the fake relay over TLS: the host's picture fitted into the canvas, clicks,
// wheel turns and keys landing in a window on the host's screen at the right place, F11,
// clipboard text to the host, files by the toolbar and by Ctrl+V of copied files, the
// quality levels, and closing. Screenshots of both screens go into the test's folder.
#include <gtest/gtest.h>

#include <fstream>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "app/screens/remote_view/remote_view_window.h"
#include "net/remote_help/desk_files.h"
#include "net/remote_help/desk_host.h"
#include "platform/input_injection.h"
#include "tests/remote_help/viewer_pair.h"
#include "tests/remote_help/viewer_relay.h"
#include "tests/remote_help/viewer_window/viewer_displays.h"
#include "tests/remote_help/noting_clipboard.h"
#include "ui/tcl.h"

namespace varokan::remote_help {
namespace {

using app::remote_view::RemoteViewTools;
using app::remote_view::RemoteViewWindow;
using testing::viewer_displays;

// Used by both sides, as the viewer's tag must match the host's key.
constexpr const char* kKey = "abcdefghijklmnopqrstuvwxyz0123456789";

// A window over the host's whole screen: left half red, right half blue; its keys and
// buttons are read back.
class HostTestWindow {
  public:
    explicit HostTestWindow(const std::string& display) {
        dpy_ = XOpenDisplay(display.c_str());
        int w = DisplayWidth(dpy_, 0), h = DisplayHeight(dpy_, 0);
        win_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, w, h, 0, 0, 0x0000FF);
        // The red half is a child window that selects no input. X passes clicks on it up to win_,
        // with coordinates counted from win_, so both halves report positions in one system.
        Window left = XCreateSimpleWindow(dpy_, win_, 0, 0, w / 2, h, 0, 0, 0xFF0000);
        XSetWindowAttributes attrs;
        // Set before mapping, so that a window manager, if there is one, leaves the window at (0,
        // 0) and in its full size.
        attrs.override_redirect = True;
        XChangeWindowAttributes(dpy_, win_, CWOverrideRedirect, &attrs);
        XSelectInput(dpy_, win_, KeyPressMask | KeyReleaseMask | ButtonPressMask | ExposureMask);
        XMapWindow(dpy_, left);
        XMapRaised(dpy_, win_);
        XSync(dpy_, False);
        XEvent ev;
        // Blocks until the window is really on the screen. Setting the focus on a window that is
        // not yet viewable is an error in X, and by default an X error ends the program.
        XWindowEvent(dpy_, win_, ExposureMask, &ev);
        XSetInputFocus(dpy_, win_, RevertToParent, CurrentTime);
        XSync(dpy_, False);
    }
    ~HostTestWindow() {
        XDestroyWindow(dpy_, win_);
        XCloseDisplay(dpy_);
    }
    // The key presses (as keysyms) and button presses ("b<n> x,y") that came so far.
    std::vector<std::string> events() {
        // Takes the waiting events off the queue and adds them to seen_, which is never emptied.
        // Each call returns everything since the start, so a test can ask again for an event that
        // an earlier call already fetched. Releases are not collected.
        XEvent ev;
        while (XCheckWindowEvent(dpy_, win_, KeyPressMask | ButtonPressMask, &ev)) {
            // Index 0 gives the symbol of the key without Shift: '!' typed as Shift+1 is noted as
            // "1".
            if (ev.type == KeyPress)
                seen_.push_back(XKeysymToString(XLookupKeysym(&ev.xkey, 0)));
            else
                seen_.push_back("b" + std::to_string(ev.xbutton.button) + " " + std::to_string(ev.xbutton.x) +
                                "," + std::to_string(ev.xbutton.y));
        }
        return seen_;
    }

  private:
    Display* dpy_;
    Window win_;
    std::vector<std::string> seen_;
};

// Builds the whole chain for one test: the window on the host's screen, the host that grabs it,
// the relay, the connected viewer and the viewer window. Tk runs on the test's thread and only
// while pump() is working, so whatever the window must do has to be waited for with pump() and not
// with a plain sleep.
class ViewerWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& d = viewer_displays();
        // TearDown also runs after a skip, which is why it checks host_ and the interpreter before
        // using them.
        if (d.host.empty() || d.viewer.empty())
            GTEST_SKIP() << "Xvfb did not start";
        screen_ = std::make_unique<HostTestWindow>(d.host);
        DeskHostConfig config;
        config.relay.endpoints = {{"127.0.0.1", relay_.port()}};
        config.relay.server_name = "localhost";
        config.operator_key = kKey;
        config.data_dir = dir_.path;
        config.installation_secret = "00ff00ff00ff00ff";
        HostSessionTools tools;
        std::string host_display = d.host;
        tools.make_grabber = [host_display] { return platform::make_x11_grabber(host_display); };
        tools.make_injector = [host_display] { return platform::make_x11_injector(host_display); };
        auto clip = std::make_shared<testing::NotingClipboard>();
        // The host calls these from its own side while the test reads the results, hence the lock.
        // The clipboard notes what it is given, so the real one is left alone.
        clip->on_text = [this](const std::string& t) {
            std::lock_guard<std::mutex> hold(m_);
            host_clip_ = t;
        };
        clip->on_files = [this](const std::vector<std::filesystem::path>& files) {
            std::lock_guard<std::mutex> hold(m_);
            host_pasted_ = files;
        };
        tools.clipboard = clip;
        DeskHost::Callbacks cb;
        cb.on_request = [](const DeskRequest&, DeskHost::Answer accept, DeskHost::Answer) { accept(); };
        host_ = std::make_unique<DeskHost>(config, "Kassa 1", cb, true, tools);
        host_->start();
        // The viewer below is built from this id, so the host must have been registered first; up
        // to 5 s are allowed.
        for (int i = 0; i < 500 && host_->id().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ViewerConfig vc;
        vc.relay = config.relay;
        vc.operator_key = kKey;
        viewer_ = std::make_shared<Viewer>(host_->id(), "555000111", "Operator", vc);
        // Returns once the host has accepted. The window is thus made with a viewer that is
        // already connected.
        viewer_->connect();

        RemoteViewTools vt;
        // These functions take the place of the local clipboard and the file dialog: a test sets
        // local_clip_, copied_files_ or chosen_ and the window finds the value when it asks.
        vt.clip_get = [this]() -> std::optional<std::string> {
            std::lock_guard<std::mutex> hold(m_);
            return local_clip_;
        };
        vt.clip_set = [this](const std::string& t) {
            std::lock_guard<std::mutex> hold(m_);
            local_clip_ = t;
        };
        vt.clip_files = [this] {
            std::lock_guard<std::mutex> hold(m_);
            return copied_files_;
        };
        vt.choose_files = [this](const std::string&) { return chosen_; };
        // The empty main window of Tk is hidden, so that the screenshots show the viewer window
        // alone.
        tk({"wm", "withdraw", "."});
        window_ = std::make_unique<RemoteViewWindow>(".", viewer_, vt);
    }
    void TearDown() override {
        // The window goes first, while the interpreter and the viewer it uses still exist. The
        // interpreter is shut down last, so the next test starts with a new one.
        window_.reset();
        if (host_)
            host_->stop();
        host_.reset();
        if (ui::Tk::exists())
            ui::Tk::shutdown();
    }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // Runs the window's events until `done` holds or 10 s have passed.
    bool pump(const std::function<bool()>& done, int ms = 10000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            ui::Tk::get().update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look after the time is up, so a condition that became true during the final
        // sleep still counts.
        return done();
    }
    std::string shown_photo() {
        // The whole result of "find all" is used as one item id. This works while the canvas holds
        // a single item, the picture; an empty canvas gives "".
        std::string items = tk({window_->canvas(), "find", "all"});
        return items.empty() ? "" : tk({window_->canvas(), "itemcget", items, "-image"});
    }
    // The canvas position of the host screen's pixel (hx, hy).
    std::pair<int, int> canvas_at(int hx, int hy) {
        // A host pixel is scaled to the frame, then to the canvas, then moved by the picture's
        // offset. With a 1024-pixel screen sent as 768 the factor sx is 0.75, so hx = 200 is frame
        // pixel 150 and lands at ox + 150 * k. The information must have arrived, since its sizes
        // are divided here.
        auto m = window_->map();
        nlohmann::json info = viewer_->info();
        double sx = info["fw"].get<double>() / info["w"].get<double>();
        double sy = info["fh"].get<double>() / info["h"].get<double>();
        return {static_cast<int>(m.ox + hx * sx * m.k), static_cast<int>(m.oy + hy * sy * m.k)};
    }
    // The photo is already scaled to the canvas, so only the offset is taken off. The result is
    // Tk's "r g b" text.
    std::string photo_rgb(int cx, int cy) {
        auto m = window_->map();
        return tk({shown_photo(), "get", cx - m.ox, cy - m.oy});
    }
    // Looks through the children of the bar that holds the status label for a button with exactly
    // this text, including its icon and double spaces. An empty result makes the following
    // "invoke" fail.
    std::string bar_button(const std::string& text) {
        std::string bar = tk({"winfo", "parent", window_->status_label()});
        std::string kids = tk({"winfo", "children", bar});
        size_t n = std::stoul(tk({"llength", kids}));
        for (size_t i = 0; i < n; ++i) {
            std::string w = tk({"lindex", kids, static_cast<int>(i)});
            if (tk({"winfo", "class", w}) == "Button" && tk({w, "cget", "-text"}) == text)
                return w;
        }
        return "";
    }
    void shots(const std::string& tag) {
        const auto& d = viewer_displays();
        std::string folder = dir_.path.string();
        // Without this variable the pictures go into the temporary folder and vanish with it; set
        // it to a folder to keep them.
        if (const char* keep = std::getenv("VAROKAN_VIEWER_SHOTS"))
            folder = keep;
        EXPECT_TRUE(testing::viewer_screenshot(d.host, folder + "/" + tag + "_host.png"));
        EXPECT_TRUE(testing::viewer_screenshot(d.viewer, folder + "/" + tag + "_viewer.png"));
    }
    // Waits up to 10 s for one event, compared as a whole string. Since events() keeps what it has
    // seen, the order in which a test asks for events does not matter.
    bool host_saw(const std::string& what) {
        return pump([&] {
            auto ev = screen_->events();
            return std::find(ev.begin(), ev.end(), what) != ev.end();
        });
    }

    testing::ViewerTempDir dir_;
    testing::ViewerPairingRelay relay_;
    std::unique_ptr<HostTestWindow> screen_;
    std::unique_ptr<DeskHost> host_;
    std::shared_ptr<Viewer> viewer_;
    std::unique_ptr<RemoteViewWindow> window_;
    // Guards the clipboard values below, which are shared between the test, the window's tools and
    // the host's clipboard callbacks.
    std::mutex m_;
    std::optional<std::string> local_clip_;
    std::string host_clip_;
    std::vector<std::filesystem::path> host_pasted_;
    std::vector<std::string> copied_files_, chosen_;
};

TEST_F(ViewerWindow, ShowsTheHostScreenAndClicksAndKeysLandThere) {
    // canvas_at() and photo_rgb() need both: the photo to read from and the information for the
    // scale.
    ASSERT_TRUE(pump([&] { return !shown_photo().empty() && !viewer_->info().empty(); }));
    // Both halves of the host's screen where the map puts them.
    auto near = [](const std::string& rgb, int r, int g, int b) {
        int pr, pg, pb;
        // The margin of 30 absorbs what JPEG and scaling do to the colours; red and blue are still
        // far apart. A text that does not hold three numbers counts as no match.
        return sscanf(rgb.c_str(), "%d %d %d", &pr, &pg, &pb) == 3 && std::abs(pr - r) < 30 &&
               std::abs(pg - g) < 30 && std::abs(pb - b) < 30;
    };
    auto halves = [&] {
        // The screen is 1024 wide and changes colour at 512, so x = 200 lies in the red half and x
        // = 800 in the blue one.
        auto [lx, ly] = canvas_at(200, 300);
        auto [rx, ry] = canvas_at(800, 300);
        return near(photo_rgb(lx, ly), 255, 0, 0) && near(photo_rgb(rx, ry), 0, 0, 255);
    };
    // Polled, because a picture may be shown before the last strips or the final scale have
    // arrived. On failure the message gives both colours and the map.
    EXPECT_TRUE(pump(halves)) << photo_rgb(canvas_at(200, 300).first, canvas_at(200, 300).second) << " / "
                              << photo_rgb(canvas_at(800, 300).first, canvas_at(800, 300).second) << " map "
                              << window_->map().k << " " << window_->map().ox << "," << window_->map().oy << " "
                              << viewer_->info().dump();
    EXPECT_NE(tk({window_->status_label(), "cget", "-text"}).find("Qoşulub: Kassa 1  ·  1024×768"), std::string::npos);

    auto [cx, cy] = canvas_at(300, 400);
    tk({"event", "generate", window_->canvas(), "<ButtonPress-1>", "-x", cx, "-y", cy});
    tk({"event", "generate", window_->canvas(), "<ButtonRelease-1>", "-x", cx, "-y", cy});
    // The click travels through the viewer, the relay and the host before it reaches the test
    // window, so its arrival is waited for before the position is checked.
    ASSERT_TRUE(pump([&] {
        for (const auto& e : screen_->events())
            if (e.rfind("b1 ", 0) == 0)
                return true;
        return false;
    }));
    for (const auto& e : screen_->events())
        if (e.rfind("b1 ", 0) == 0) {
            int x = 0, y = 0;
            sscanf(e.c_str(), "b1 %d,%d", &x, &y);
            // The position is rounded to a canvas pixel and scaled back to the host's screen,
            // which may move it by a pixel or so in each direction; 3 are allowed.
            EXPECT_NEAR(x, 300, 3);
            EXPECT_NEAR(y, 400, 3);
        }
    // X reports a turn of the wheel as a button press: 4 is one step upwards.
    tk({"event", "generate", window_->canvas(), "<ButtonPress-4>", "-x", cx, "-y", cy});
    // The text has to match exactly, so the rounding is covered by trying x = 300, 301 and 299.
    // Each try that fails costs the full 10 s, and the first hit ends the search.
    EXPECT_TRUE(host_saw("b4 " + std::to_string(300) + ",400") || host_saw("b4 301,400") || host_saw("b4 299,400"));

    // A plain letter, a named key and a sign that needs Shift. The last is read back as "1", the
    // unshifted symbol of its key on the host.
    for (const char* sym : {"a", "Return", "exclam"}) {
        tk({"event", "generate", window_->canvas(), "<KeyPress>", "-keysym", sym});
        tk({"event", "generate", window_->canvas(), "<KeyRelease>", "-keysym", sym});
    }
    EXPECT_TRUE(host_saw("a"));
    EXPECT_TRUE(host_saw("Return"));
    EXPECT_TRUE(host_saw("1")) << "a shifted sign goes as its key";
    // F11 switches full screen and the host sees nothing of it.
    tk({"event", "generate", window_->canvas(), "<KeyPress>", "-keysym", "F11"});
    // (Without a window manager the screen's state is not read back: the window's own flag.)
    EXPECT_TRUE(window_->full());
    tk({"event", "generate", window_->canvas(), "<KeyPress>", "-keysym", "F11"});
    EXPECT_FALSE(window_->full());
    // The condition never holds, so this simply runs the events for 300 ms. A wrongly forwarded
    // F11 would have time to arrive before the count.
    pump([] { return false; }, 300);
    auto ev = screen_->events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "F11"), 0);
    shots("viewer_window");
}

TEST_F(ViewerWindow, ClipboardTextFilesAndPastesGoToTheHost) {
    ASSERT_TRUE(pump([&] { return !shown_photo().empty(); }));
    {
        std::lock_guard<std::mutex> hold(m_);
        // No event tells the window of the new text. It has to notice the change itself by asking
        // clip_get while pump() runs.
        local_clip_ = "Salam ə";
    }
    ASSERT_TRUE(pump([&] {
        std::lock_guard<std::mutex> hold(m_);
        return host_clip_ == "Salam ə";
    }));
    // The note follows separately from the text on the host's clipboard, so it gets its own wait.
    ASSERT_TRUE(pump([&] {
        return tk({window_->stats_label(), "cget", "-text"}).find("📋 Mətn qarşı tərəfə köçürüldü (orada Ctrl+V)") !=
               std::string::npos;
    }));

    std::filesystem::path a = dir_.path / "yerli" / "qaimə.txt";
    std::filesystem::create_directories(a.parent_path());
    std::ofstream(a) << "bir";
    // The button asks choose_files, which returns this list in place of a dialog.
    chosen_ = {a.string()};
    tk({bar_button("📁  Fayl göndər"), "invoke"});
    std::filesystem::path landed = desk_desktop() / kDeskFileDirName / "qaimə.txt";
    // The file can exist before its content is complete, so the size of "bir", 3 bytes, is part of
    // the condition.
    ASSERT_TRUE(pump([&] { return std::filesystem::exists(landed) && std::filesystem::file_size(landed) == 3; }));
    ASSERT_TRUE(pump([&] {
        return tk({window_->stats_label(), "cget", "-text"}).find("✓ Fayl göndərildi: qaimə.txt") != std::string::npos;
    }));

    // Ctrl+V of copied files: the folder goes to the host, which pastes it there.
    {
        std::lock_guard<std::mutex> hold(m_);
        copied_files_ = {(dir_.path / "yerli").string()};
    }
    // The keys come in the order of a real keyboard: Control down, v down, v up, Control up. State
    // 4 is the Control bit of X; without it the window would see a plain v.
    tk({"event", "generate", window_->canvas(), "<KeyPress>", "-keysym", "Control_L"});
    tk({"event", "generate", window_->canvas(), "<KeyPress>", "-keysym", "v", "-state", 4});
    tk({"event", "generate", window_->canvas(), "<KeyRelease>", "-keysym", "v", "-state", 4});
    tk({"event", "generate", window_->canvas(), "<KeyRelease>", "-keysym", "Control_L", "-state", 4});
    // One entry is expected, the folder itself. The file in it is reached through the folder and
    // not listed separately.
    ASSERT_TRUE(pump([&] {
        std::lock_guard<std::mutex> hold(m_);
        return host_pasted_.size() == 1;
    }));
    {
        std::lock_guard<std::mutex> hold(m_);
        EXPECT_EQ(host_pasted_[0].filename(), "yerli");
        // Reads the host's copy at the path it was given for pasting, so the content must be
        // complete by then.
        std::ifstream in(host_pasted_[0] / "qaimə.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "bir");
    }
    EXPECT_TRUE(host_saw("Control_L"));
    EXPECT_TRUE(host_saw("v")) << "the host pressed Ctrl+V itself";
    shots("viewer_files");
}

TEST_F(ViewerWindow, QualityLevelsSizeTheFramesAndClosingEndsTheSession) {
    ASSERT_TRUE(pump([&] { return !shown_photo().empty() && !viewer_->info().empty(); }));
    // The background of the four quality buttons, listed in the order 2, 1, 0, 3. Exactly one is
    // green, the level in force; at the start this is the last entry, level 3.
    auto colours = [&] {
        std::vector<std::string> out;
        for (int level : {2, 1, 0, 3})
            out.push_back(tk({window_->quality_button(level), "cget", "-bg"}));
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<std::string>{"#1f2a24", "#1f2a24", "#1f2a24", "#16a34a"}));
    struct Level {
        int button;
        int fw;  // of a 1024-pixel screen in a canvas wide enough
    };
    // Level 0 sends three quarters of the width, 1024 x 0.75 = 768, and the other two send all of
    // it. Going from 2 to 1 therefore leaves fw at 1024, and the colours checked after the loop
    // show that the press was taken.
    for (Level l : {Level{0, 768}, Level{2, 1024}, Level{1, 1024}}) {
        tk({window_->quality_button(l.button), "invoke"});
        EXPECT_TRUE(pump([&] { return viewer_->info().value("fw", 0) == l.fw; })) << l.button << " " << viewer_->info().dump();
    }
    EXPECT_EQ(colours(), (std::vector<std::string>{"#1f2a24", "#16a34a", "#1f2a24", "#1f2a24"}));
    tk({window_->quality_button(0), "invoke"});
    // The smaller frame is waited for, so that the screenshot shows the low level and not the
    // picture before it.
    EXPECT_TRUE(pump([&] { return viewer_->info().value("fw", 0) == 768; }));
    shots("viewer_low");

    // The window and the viewer must be finished as soon as the button's command returns. Only the
    // host is waited for, because the end reaches it through the relay.
    tk({bar_button("✕  Bağla"), "invoke"});
    EXPECT_TRUE(window_->closed());
    EXPECT_EQ(tk({"winfo", "exists", window_->win()}), "0");
    EXPECT_FALSE(viewer_->alive());
    EXPECT_TRUE(pump([&] { return host_->session_count() == 0; }));
}

}  // namespace
}  // namespace varokan::remote_help

// Listing the tests needs no screen, so the servers are not started for it. The arguments are
// searched before InitGoogleTest, which removes its own flags from argv.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0;
    ::testing::InitGoogleTest(&argc, argv);
    // Started before the first test, so that DISPLAY already points at the viewer's screen when Tk
    // is first created.
    if (!listing)
        varokan::remote_help::testing::viewer_displays();
    return RUN_ALL_TESTS();
}
