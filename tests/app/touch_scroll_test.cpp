// Touch scrolling: a finger dragged over a scrollable frame scrolls it, from 6 px of
// movement on, by half the distance.
#include <gtest/gtest.h>

#include "tests/app/widget_kit_fixture.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

class TouchScrollTest : public kit_testing::KitTest {
  protected:
    // A scrollable list far taller than its 200 px.
    ui::ScrollableFrame* list(const std::string& side = "left") {
        auto* f = row->make<ui::ScrollableFrame>(Record{{"width", 260}, {"height", 200}});
        f->pack(Record{{"side", side}, {"padx", 10}});
        for (int i = 1; i <= 40; ++i)
            f->make<ui::Label>(Record{{"text", "Məhsul " + std::to_string(i)}, {"height", 30}})
                ->pack(Record{{"anchor", "w"}});
        wait(30);
        return f;
    }
    // The canvas y at the top of the view: how far the content has scrolled, in px.
    int top(ui::ScrollableFrame* f) { return tk_int({f->canvas_path(), "canvasy", 0}); }
    // A press at screen height `y` over `path`, and a move there with the button held.
    void finger_down(const std::string& path, int y) {
        event(path, "<ButtonPress-1>", y, {"-button", 1});
    }
    void finger_to(const std::string& path, int y) { event(path, "<Motion>", y, {"-state", 256}); }
    void event(const std::string& path, const std::string& kind, int y_root,
               const ui::Words& extra) {
        const int rx = tk_int({"winfo", "rootx", path}), ry = tk_int({"winfo", "rooty", path});
        ui::Words w{"event", "generate",  path,     kind,    "-x",     20,
                    "-y",    y_root - ry, "-rootx", rx + 20, "-rooty", y_root};
        w.insert(w.end(), extra.begin(), extra.end());
        tk(w);
        loop::settle();
    }
};

TEST_F(TouchScrollTest, ADragFollowsTheFingerInHalfSteps) {
    auto* f = list();
    kits->touch()._enable_touch_scroll(f);
    EXPECT_EQ(kits->touch()._touch_canvas, f->canvas_path());
    const std::string canvas = f->canvas_path();
    const int y0 = f->root_y() + 150;
    finger_down(canvas, y0);
    EXPECT_EQ(kits->touch()._touch_y, y0);
    EXPECT_FALSE(kits->touch()._touch_dragged);
    struct Step {
        int to;        // the finger's screen y, relative to the press
        int scrolled;  // the content's scroll afterwards
        int last;      // where the next step counts from, relative to the press
        bool dragged;
    };
    const std::vector<Step> steps = {
        {-5, 0, 0, false},     // 5 px: nothing yet
        {-12, 6, -12, true},   // 12 px up: 6 units down the content
        {-17, 6, -12, true},   // 5 px further: nothing
        {-18, 9, -18, true},   // 6 px from the last step: 3 more
        {-11, 6, -11, true},   // 7 px back down: -7 / 2 is -3
        {-40, 20, -40, true},  // 29 px: 14 (toward zero)
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.to);
        finger_to(canvas, y0 + s.to);
        EXPECT_EQ(top(f), s.scrolled);
        EXPECT_EQ(kits->touch()._touch_y, y0 + s.last);
        EXPECT_EQ(kits->touch()._touch_dragged, s.dragged);
    }
    // The scroll bar follows the canvas.
    EXPECT_GT(f->view().first, 0.0);
    // A new press starts afresh: without movement nothing counts as dragged.
    finger_down(f->path(), y0);
    EXPECT_FALSE(kits->touch()._touch_dragged);
    release(f->path());
    EXPECT_FALSE(kits->touch()._touch_dragged);
    EXPECT_EQ(top(f), 20);
}

TEST_F(TouchScrollTest, TheFrameItselfTakesTheDragToo) {
    auto* f = list();
    int own = 0;  // a handler of the screen's own on the frame keeps running
    f->bind("<ButtonPress-1>", [&](const ui::Event&) {
        ++own;
        return ui::Flow::Go;
    });
    kits->touch()._enable_touch_scroll(f);
    kits->touch()._enable_touch_scroll(f);  // twice: each step still scrolls once
    const int y0 = f->root_y() + 100;
    finger_down(f->path(), y0);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(kits->touch()._touch_y, y0);
    finger_to(f->path(), y0 - 30);
    EXPECT_EQ(top(f), 15);
}

TEST_F(TouchScrollTest, TheLastFrameWiredIsTheOneDragsScroll) {
    auto* first = list();
    auto* second = list();
    kits->touch()._enable_touch_scroll(first);
    kits->touch()._enable_touch_scroll(second);
    EXPECT_EQ(kits->touch()._touch_canvas, second->canvas_path());
    const int y0 = first->root_y() + 150;
    finger_down(first->canvas_path(), y0);
    finger_to(first->canvas_path(), y0 - 20);
    EXPECT_EQ(top(first), 0);
    EXPECT_EQ(top(second), 10);
}

TEST_F(TouchScrollTest, WhatIsNoScrollableFrameIsLeftAlone) {
    auto* f = list();
    kits->touch()._enable_touch_scroll(f);
    auto* plain = row->make<ui::Frame>(Record{{"width", 100}, {"height", 100}});
    plain->pack(Record{{"side", "left"}});
    loop::settle();
    kits->touch()._enable_touch_scroll(plain);
    kits->touch()._enable_touch_scroll(nullptr);
    EXPECT_EQ(kits->touch()._touch_canvas, f->canvas_path());
    EXPECT_EQ(tk({"bind", plain->path(), "<B1-Motion>"}), "");
    // A canvas that has gone: a drag does nothing.
    f->destroy();
    loop::settle();
    kits->touch()._touch_press(ui::Event{});
    ui::Event move;
    move.y_root = -30;
    kits->touch()._touch_move(move);
    EXPECT_TRUE(kits->touch()._touch_dragged);
}

}  // namespace
}  // namespace varokan::app
