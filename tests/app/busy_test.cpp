// The busy window: its size, its place over the main window at every scaling, its
// texts, and that it holds nobody.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/dialog_window.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using kit_testing::DialogKitTest;

class BusyWindow : public DialogKitTest {
  protected:
    // The labels of a busy window: title and waiting line.
    std::pair<ui::Label*, ui::Label*> labels(ui::Toplevel* busy) {
        auto* box = busy->children().front().get();
        return {dynamic_cast<ui::Label*>(box->children()[0].get()),
                dynamic_cast<ui::Label*>(box->children()[1].get())};
    }
    // The gap between the busy window and the main window on each side (screen pixels).
    struct Gaps {
        int left, right, top, bottom;
    };
    Gaps gaps(ui::Toplevel* busy) {
        const Rect m = screen_rect(window->path()), b = screen_rect(busy->path());
        return {b.x - m.x, (m.x + m.w) - (b.x + b.w), b.y - m.y, (m.y + m.h) - (b.y + b.h)};
    }
};

TEST_F(BusyWindow, AShortTitleGivesTheSmallestCardInTheMiddleOfTheMainWindow) {
    ui::Toplevel* busy = kit->_busy_win("QR kod hazırlanır…");
    // Already drawn when it returns: no event loop has run since.
    EXPECT_EQ(tk({"winfo", "ismapped", busy->path()}), "1");
    EXPECT_EQ(wm_geometry(busy->path()), "360x110+520+395");
    EXPECT_EQ(tk({"wm", "overrideredirect", busy->path()}), "1");
    EXPECT_EQ(tk({"wm", "transient", busy->path()}), ".");
    EXPECT_EQ(ui::grab_current(), "");  // the main window stays usable
    auto [title, line] = labels(busy);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(title->cget("text"), "QR kod hazırlanır…");
    EXPECT_EQ(title->cget("font"), (Record{{"size", 16}, {"weight", "bold"}}));
    EXPECT_EQ(line->cget("text"), "⏳  Zəhmət olmasa gözləyin…");
    EXPECT_EQ(line->cget("text_color"), look._muted());
    EXPECT_EQ(busy->children().front()->cget("border_color"), COLOR_EMERALD);
    shoot("", "busy_window");
    busy->destroy();
    settle();
    EXPECT_EQ(window->children().size(), 0u);
}

TEST_F(BusyWindow, ALongTextWidensTheWindowWithoutWrapping) {
    ui::Toplevel* busy =
        kit->_busy_win("📥  Excel faylı hazırlanır…",
                       "Bütün məhsullar cədvələ yazılır, bu bir neçə dəqiqə çəkə bilər, "
                       "zəhmət olmasa gözləyin");
    const Rect r = screen_rect(busy->path());
    EXPECT_GT(r.w, 360);
    EXPECT_EQ(r.w, tk_int({"winfo", "reqwidth", busy->path()}));
    EXPECT_EQ(r.h, 110);  // one line each
    const Gaps g = gaps(busy);
    EXPECT_LE(std::abs(g.left - g.right), 1);
    shoot("", "busy_window_long");
}

TEST_F(BusyWindow, ItStandsOverTheMiddleOfTheMainWindowWhereverItIsAndAtEveryScaling) {
    struct Case {
        std::string geometry;
        double factor;
    };
    for (const Case& c :
         {Case{"1200x800+100+50", 1.0}, Case{"700x500+600+300", 1.0}, Case{"300x90+40+700", 1.0},
          Case{"1000x700+200+100", 1.25}, Case{"900x640+300+200", 1.5}}) {
        SCOPED_TRACE(c.geometry + " " + std::to_string(c.factor));
        window->set_scaling(c.factor);
        window->geometry(c.geometry);
        settle();
        ui::Toplevel* busy = kit->_busy_win("Telefon ayrılır…");
        // Same room on both sides, also beyond the edges of a main window smaller than it.
        const Gaps g = gaps(busy);
        EXPECT_LE(std::abs(g.left - g.right), 1);
        EXPECT_LE(std::abs(g.top - g.bottom), 1);
        // Its smallest size is logical, and it is no larger than that or its content.
        const Rect r = screen_rect(busy->path());
        const int req_w = tk_int({"winfo", "reqwidth", busy->path()});
        const int req_h = tk_int({"winfo", "reqheight", busy->path()});
        EXPECT_EQ(r.w, std::lround(std::max(360, static_cast<int>(std::ceil(req_w / c.factor))) *
                                   c.factor));
        EXPECT_EQ(r.h, std::lround(std::max(110, static_cast<int>(std::ceil(req_h / c.factor))) *
                                   c.factor));
        EXPECT_GE(r.h, req_h);
        if (c.factor == 1.5) shoot("", "busy_window_150");
        busy->destroy();
    }
}

}  // namespace
}  // namespace varokan::app
