// The customer display's window on a desktop of two monitors side by side (and, for the
// framed window, on one of a single monitor): where it opens, the cart lines, the thanks
// after a sale, the advert pictures in turn and a close followed at once by a new opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/native_window.h"
#include "app/screens/customer_display/customer_display.h"
#include "app/screens/customer_display/display_target.h"
#include "app/screens/customer_display/display_view.h"
#include "platform/monitors.h"
#include "platform/platform.h"
#include "platform/screen_capture.h"
#include "platform/virtual_display.h"
#include "tests/customer_display/nested_heads.h"
#include "tests/customer_display/test_pictures.h"
#include "tests/store/store_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "tests/ui/ui_fixture.h"

namespace varokan::testing {
std::uint64_t desktop_window();  // desktop_window.cpp
}  // namespace varokan::testing

namespace varokan::app {
namespace {

using varokan::testing::HEAD_H;
using varokan::testing::HEAD_W;

class CdWindow : public ui::testing::UiTest {
  protected:
    void SetUp() override {
        if (!varokan::testing::nested_heads()) GTEST_SKIP() << "Xephyr is not installed";
        UiTest::SetUp();
        started_ = true;
    }
    void TearDown() override {
        display.reset();
        if (started_) UiTest::TearDown();
    }

    std::vector<platform::MonitorArea> monitors() {
        return platform::system_platform().monitors->monitor_list(native_window("."));
    }

    // Opens a display with `cfg` over the settings' defaults, at the monitor `where` picks.
    void open(Record cfg) {
        Record full{{"on", true},
                    {"where", "right"},
                    {"folder", ""},
                    {"secs", 3},
                    {"welcome", "Xoş gəlmisiniz!"}};
        for (auto it = cfg.begin(); it != cfg.end(); ++it) full[it.key()] = it.value();
        const auto target = cdisp::display_target(text_of(full["where"]), monitors(), HEAD_W);
        CustomerDisplay::Hooks hooks;
        hooks.closed = [this] { display.reset(); };
        hooks.focus_main = [this] { root->focus_force(); };
        display =
            std::make_unique<CustomerDisplay>(*root, full, target, "Bakı Market", hooks, timing);
        wait_for([this] { return display->built(); });
    }

    // Runs the event loop until `done` or `ms` have passed; whether it was done.
    bool wait_for(const std::function<bool()>& done, int ms = 3000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            settle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        settle();
        return done();
    }
    void run_for(int ms) {
        wait_for([] { return false; }, ms);
    }

    std::string text(ui::Widget* w) { return tk({w->path(), "cget", "-text"}); }
    bool placed(ui::Widget* w) { return tk({"winfo", "manager", w->path()}) == "place"; }
    std::string font_of(ui::Widget* w) { return tk({w->path(), "cget", "-font"}); }

    // A PNG of the whole desktop (both monitors).
    std::string desktop_shot(const std::string& name) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        settle();
        const std::filesystem::path out = varokan::testing::screenshot_folder() / (name + ".png");
        platform::capture_png(varokan::testing::desktop_window(), out.string());
        return out.string();
    }

    Record cart(int lines, double discount = 0.0) {
        Record state{
            {"lines", Record::array()}, {"total", 0.0}, {"discount", discount}, {"bonus", 0.0}};
        double total = 0;
        for (int i = 1; i <= lines; ++i) {
            state["lines"].push_back(Record{{"id", std::to_string(i)},
                                            {"name", "Mal " + std::to_string(i)},
                                            {"qty", 2.0},
                                            {"price", 1.25},
                                            {"unit", "əd"}});
            total += 2.5;
        }
        state["total"] = total - discount;
        return state;
    }

    CustomerDisplay::Timing timing{.first_layout_ms = 20,
                                   .first_slide_ms = 100,
                                   .thanks_hold_ms = 1000,
                                   .thanks_back_ms = 1100,
                                   .ms_per_second = 100,
                                   .decode_poll_ms = 5};
    std::unique_ptr<CustomerDisplay> display;
    bool started_ = false;
};

TEST_F(CdWindow, TheDesktopListsBothHeads) {
    const std::vector<platform::MonitorArea> m = monitors();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], (platform::MonitorArea{0, 0, HEAD_W, HEAD_H, true}));
    EXPECT_EQ(m[1], (platform::MonitorArea{HEAD_W, 0, HEAD_W, HEAD_H, false}));
}

TEST_F(CdWindow, OpensBorderlessOverTheRightHead) {
    for (const char* where : {"right", "auto", "left"}) {
        SCOPED_TRACE(where);
        open(Record{{"where", where}});
        const std::string path = display->window()->path();
        EXPECT_EQ(tk({"wm", "overrideredirect", path}), "1");
        EXPECT_EQ(tk({"winfo", "rootx", path}), std::to_string(HEAD_W));
        EXPECT_EQ(tk({"winfo", "rooty", path}), "0");
        EXPECT_EQ(tk({"winfo", "width", path}), std::to_string(HEAD_W));
        EXPECT_EQ(tk({"winfo", "height", path}), std::to_string(HEAD_H));
        // The keyboard stays with the till.
        EXPECT_EQ(tk({"focus"}), ".");
    }
    // Empty cart without pictures: the greeting at 45 % and the shop's name at 56 %.
    EXPECT_EQ(text(display->welcome_label()), "Xoş gəlmisiniz!");
    EXPECT_EQ(text(display->sub_label()), "Bakı Market");
    EXPECT_EQ(tk({"place", "info", display->welcome_label()->path()}).find("-rely 0.45") !=
                  std::string::npos,
              true);
    EXPECT_FALSE(placed(display->cart_panel()));
    desktop_shot("customer_display_welcome");
}

TEST_F(CdWindow, LinesScannedWithOverflowAndDiscount) {
    open(Record::object());
    display->push(cart(10, 1.5), false);
    settle();
    EXPECT_FALSE(placed(display->welcome_label()));
    ASSERT_TRUE(placed(display->cart_panel()));
    EXPECT_NE(tk({"place", "info", display->cart_panel()->path()})
                  .find("-width " + std::to_string(HEAD_W)),
              std::string::npos)
        << "without pictures the panel takes the whole width";
    const auto& rows = display->lines_frame()->children();
    ASSERT_GE(rows.size(), 4u);
    const int shown = static_cast<int>(rows.size()) - 1;
    EXPECT_EQ(text(rows[0].get()), "… daha " + std::to_string(10 - shown) + " mal yuxarıda");
    EXPECT_EQ(text(rows[1]->children()[0].get()), "Mal " + std::to_string(11 - shown));
    ui::Widget* newest = rows.back().get();
    EXPECT_EQ(text(newest->children()[0].get()), "Mal 10");
    EXPECT_EQ(text(newest->children()[1].get()), "2.50 ₼");
    EXPECT_EQ(text(newest->children()[2].get()), "2 əd × 1.25 ₼");
    EXPECT_EQ(tk({newest->path(), "cget", "-bg"}), "#163322");
    EXPECT_EQ(tk({rows[rows.size() - 2]->path(), "cget", "-bg"}), "#111c16");
    EXPECT_EQ(text(display->discount_label()), "Endirim / bonus: \u22121.50 ₼");
    EXPECT_EQ(text(display->total_label()), "23.50 ₼");
    // The newest line and the amount to pay are both on the screen, one above the other.
    auto bottom = [this](ui::Widget* w) {
        return std::stoi(tk({"winfo", "rooty", w->path()})) +
               std::stoi(tk({"winfo", "height", w->path()}));
    };
    EXPECT_LE(bottom(newest), std::stoi(tk({"winfo", "rooty", display->discount_label()->path()})));
    EXPECT_LE(bottom(display->total_label()), HEAD_H);
    desktop_shot("customer_display_lines");

    // The same cart pushed again draws nothing: the rows stay the very same widgets.
    const std::string first_row = rows[1]->path();
    display->push(cart(10, 1.5), false);
    EXPECT_EQ(display->lines_frame()->children()[1]->path(), first_row);
    display->push(cart(3), false);
    EXPECT_EQ(display->lines_frame()->children().size(), 3u)
        << "no overflow line for lines that fit";
    EXPECT_EQ(text(display->discount_label()), "");
}

TEST_F(CdWindow, ThanksWithTheChangeUntilTheNextCart) {
    open(Record::object());
    display->push(cart(2), false);
    display->thanks(Record{{"total", 12.5}, {"change", 7.5}});
    display->push(cart(0), false);  // the cart emptied by the sale
    settle();
    EXPECT_EQ(text(display->welcome_label()), "Təşəkkür edirik! 🙏");
    EXPECT_EQ(text(display->sub_label()), "Ödənilən: 12.50 ₼     Qalıq: 7.50 ₼");
    EXPECT_EQ(font_of(display->sub_label()), "{Segoe UI} 30 bold");
    EXPECT_FALSE(placed(display->cart_panel()));
    desktop_shot("customer_display_thanks");
    EXPECT_TRUE(wait_for([this] { return text(display->welcome_label()) == "Xoş gəlmisiniz!"; }));
    EXPECT_EQ(font_of(display->sub_label()), "{Segoe UI} 19");
    EXPECT_EQ(text(display->sub_label()), "Bakı Market");

    // A cart scanned during the thanks ends them at once.
    display->thanks(Record{{"total", 3.0}});
    display->push(cart(0), false);
    display->push(cart(1), false);
    EXPECT_TRUE(placed(display->cart_panel()));
    EXPECT_FALSE(placed(display->welcome_label()));
    // The line taken out again: the greeting at once, not the old cart until the thanks end.
    display->push(cart(0), false);
    EXPECT_TRUE(placed(display->welcome_label()));
    EXPECT_EQ(text(display->welcome_label()), "Xoş gəlmisiniz!");
    EXPECT_EQ(font_of(display->sub_label()), "{Segoe UI} 19");
}

TEST_F(CdWindow, ALaterSaleKeepsItsThanksTheFullTime) {
    open(Record::object());
    display->thanks(Record{{"total", 1.0}});
    run_for(700);
    display->thanks(Record{{"total", 2.0}});
    display->push(cart(0), false);
    run_for(700);  // past the first thanks' return
    EXPECT_EQ(text(display->sub_label()), "Ödənilən: 2.00 ₼");
    EXPECT_TRUE(display->thanks_up());
}

class CdAdverts : public CdWindow {
  protected:
    // Pictures of the folder, each in a colour of its own; "" for a broken file.
    std::string folder_of(const std::vector<std::pair<std::string, std::vector<int>>>& pics) {
        for (const auto& [name, rgb] : pics) {
            const std::string path = (dir.path() / name).string();
            if (rgb.empty())
                std::ofstream(path) << "zədəli";
            else
                varokan::testing::write_picture(path, 400, 300, rgb[0], rgb[1], rgb[2]);
        }
        return dir.path().string();
    }
    // The pictures shown, one entry per change, until `count` were seen.
    std::vector<std::string> shown_in_turn(size_t count, int ms = 8000) {
        std::vector<std::string> seen;
        wait_for(
            [&] {
                const std::string now =
                    std::filesystem::path(display->shown_picture()).filename().string();
                if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
                return seen.size() >= count;
            },
            ms);
        return seen;
    }
    // Each picture seen is the one after the last in `order`, starting again after the
    // end; the first may be missed on a busy machine, when it is decoded after the first
    // step already moved on.
    static void expect_in_turn(const std::vector<std::string>& seen,
                               const std::vector<std::string>& order) {
        ASSERT_GE(seen.size(), 4u);
        for (size_t k = 1; k < seen.size(); ++k) {
            const auto at = std::find(order.begin(), order.end(), seen[k - 1]);
            ASSERT_NE(at, order.end()) << seen[k - 1];
            const size_t next = (static_cast<size_t>(at - order.begin()) + 1) % order.size();
            EXPECT_EQ(seen[k], order[next]) << "after " << seen[k - 1];
        }
    }
    varokan::testing::TempDir dir;
};

TEST_F(CdAdverts, PicturesInTurnAndBesideTheCart) {
    open(Record{{"folder", folder_of({{"a.png", {220, 40, 40}},
                                      {"b.png", {40, 200, 60}},
                                      {"c.png", {40, 60, 220}}})}});
    expect_in_turn(shown_in_turn(5), {"a.png", "b.png", "c.png"});
    // With the picture shown the greeting sits on its lower edge and the shop's name goes.
    EXPECT_NE(tk({"place", "info", display->welcome_label()->path()}).find("-rely 0.93"),
              std::string::npos);
    EXPECT_FALSE(placed(display->sub_label()));
    desktop_shot("customer_display_slide");

    display->push(cart(2), false);
    settle();
    const int panel = cdisp::panel_width(HEAD_W, true);
    EXPECT_NE(tk({"place", "info", display->cart_panel()->path()})
                  .find("-x " + std::to_string(HEAD_W - panel)),
              std::string::npos);
    EXPECT_NE(tk({"place", "info", display->ad_label()->path()})
                  .find("-width " + std::to_string(HEAD_W - panel)),
              std::string::npos);
    wait_for([&] {
        return tk({"image", "width", tk({display->ad_label()->path(), "cget", "-image"})}) ==
               std::to_string(HEAD_W - panel);
    });
    desktop_shot("customer_display_slide_cart");
}

TEST_F(CdAdverts, ABrokenPictureIsLeftOut) {
    open(Record{{"folder",
                 folder_of({{"a.png", {220, 40, 40}}, {"b.png", {}}, {"c.png", {40, 60, 220}}})}});
    expect_in_turn(shown_in_turn(4), {"a.png", "c.png"});
    EXPECT_EQ(display->pictures().size(), 2u);
}

TEST_F(CdAdverts, ACloseAndQuickReopenRunsOneChain) {
    timing.ms_per_second = 200;  // a step every 600 ms
    const std::string folder = folder_of({{"a.png", {220, 40, 40}}, {"b.png", {40, 200, 60}}});
    open(Record{{"folder", folder}});
    display->thanks(Record{{"total", 1.0}});
    display.reset();  // closed before its first step
    open(Record{{"folder", folder}});
    run_for(1500);  // steps at 100, 700 and 1300 ms
    EXPECT_GE(display->slide_steps(), 2);
    EXPECT_LE(display->slide_steps(), 4) << "a second chain would step twice as often";
    // The old display's thanks return never reaches the new one.
    display->thanks(Record{{"total", 2.0}});
    EXPECT_TRUE(display->thanks_up());
}

TEST_F(CdAdverts, TheWindowManagersCloseEndsTheDisplay) {
    open(Record{{"folder", folder_of({{"a.png", {220, 40, 40}}})}});
    const std::string path = display->window()->path();
    tk({"wm", "protocol", path, "WM_DELETE_WINDOW"});
    ui::Tk::get().call({"eval", tk({"wm", "protocol", path, "WM_DELETE_WINDOW"})});
    EXPECT_TRUE(wait_for([this] { return !display; }));
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
}

// The framed window on a desktop of one monitor: a server of its own for this test.
TEST(CdOneHead, TheFramedWindow) {
    if (!varokan::testing::nested_heads()) GTEST_SKIP() << "Xephyr is not installed";
    const std::string two_heads = std::getenv("DISPLAY");
    setenv("DISPLAY", varokan::testing::outer_display().c_str(), 1);
    platform::VirtualDisplay one;
    ASSERT_TRUE(one.start_nested(1, "1280x800"));
    {
        ui::RootWindow root;
        const auto monitors =
            platform::system_platform().monitors->monitor_list(native_window("."));
        ASSERT_EQ(monitors.size(), 1u);
        EXPECT_TRUE(monitors[0].primary);
        for (const char* where : {"auto", "right", "left", "window"})
            EXPECT_EQ(cdisp::display_target(where, monitors, 1280), std::nullopt) << where;
        CustomerDisplay display(root, Record{{"where", "auto"}}, std::nullopt, "", {}, {});
        ui::Tk::get().update();
        const std::string path = display.window()->path();
        EXPECT_EQ(ui::Tk::get().call({"wm", "overrideredirect", path}), "0");
        EXPECT_EQ(ui::Tk::get().call({"wm", "title", path}), "Varokan — müştəri ekranı");
        EXPECT_EQ(ui::Tk::get().call({"wm", "geometry", path}), "1024x600+60+60");
    }
    ui::Tk::shutdown();
    one.stop();
    setenv("DISPLAY", two_heads.c_str(), 1);
}

}  // namespace
}  // namespace varokan::app
