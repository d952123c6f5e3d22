/*
 * Sends synthetic Tk events to scrolling frames and scroll bars and checks where the view ends up.
 * A frame test builds a frame with more or less content than it shows, sends wheel or mouse events
 * to a widget path, and reads the canvas offset. The bar tests compare thumb positions with view
 * fractions, first on plain Tk widgets, then through a recording callback. Offsets add up within a
 * test, so its steps depend on their order.
 */
#include "ui/scrollable_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/ui/ui_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollbar.h"

namespace varokan::ui::testing {

class ScrollFrames : public UiTest {
  protected:
    // Even with 0 rows this goes through add_rows(), whose settle() lays out the packed frame
    // before the test goes on. A caller's options replace the 300 × 300 default as a whole.
    ScrollableFrame* list(int rows,
                          const Record& options = Record{{"width", 300}, {"height", 300}}) {
        auto* sf = root->make<ScrollableFrame>(options);
        sf->pack(Record{{"padx", 20}, {"pady", 20}});
        add_rows(sf, rows);
        return sf;
    }
    // Numbering restarts at 1 on each call, so rows are found by position, not by text. A row asks
    // for 28 px: 60 rows make 1680 px and overflow a 300 px frame, while 3 make 84 and fit.
    void add_rows(ScrollableFrame* sf, int rows) {
        for (int i = 0; i < rows; ++i) {
            auto* l = sf->make<Label>(Record{
                {"text", "Sətir " + std::to_string(i + 1)}, {"height", 28}, {"anchor", "w"}});
            l->pack(Record{{"fill", "x"}});
        }
        settle();
    }
    // How far the view has scrolled, in screen pixels.
    int offset(ScrollableFrame* sf) {
        // canvasx and canvasy turn window pixel 0 into a canvas coordinate, which is the distance
        // scrolled. Tk answers with a decimal such as "90.0", hence stod and rounding.
        const char* axis = sf->vertical() ? "canvasy" : "canvasx";
        return static_cast<int>(std::lround(std::stod(tk({sf->canvas_path(), axis, 0}))));
    }
    // On X11 a wheel notch arrives as a press of button 4 (up) or 5 (down). `state` is the
    // modifier mask, where 1 is Shift.
    void wheel(const std::string& path, int button, int state = 0) {
        tk({"event", "generate", path, "<Button-" + std::to_string(button) + ">", "-state", state});
        settle();
    }
    std::string child(ScrollableFrame* sf, size_t i) { return sf->children().at(i)->path(); }
};

TEST_F(ScrollFrames, TheWheelOverAnyPartScrollsNinetyPixelsANotch) {
    auto* sf = list(60);
    ASSERT_TRUE(sf->scrollbar_shown());
    struct Step {
        std::function<void()> act;
        int expect;
    };
    // This event carries its distance in -delta, 120 to a notch and positive for up, so 240 must
    // move as far as two presses of button 4.
    auto mousewheel = [&](int delta) {
        tk({"event", "generate", child(sf, 3), "<MouseWheel>", "-delta", delta});
        settle();
    };
    // Each number is the total offset after the step, not the distance moved, so inserting a step
    // shifts those after it. From 270, a delta of -120 gives 270 + 90 = 360, and 240 then gives
    // 360 - 180 = 180.
    const std::vector<Step> steps = {
        {[&] { wheel(child(sf, 5), 5); }, 90},  // over a row
        {[&] { wheel(child(sf, 5), 5); }, 180},
        {[&] { wheel(child(sf, 0), 4); }, 90},              // up
        {[&] { wheel(sf->inner(), 5); }, 180},              // over the inner frame itself
        {[&] { wheel(sf->scrollbar()->path(), 5); }, 270},  // over the scroll bar
        {[&] { mousewheel(-120); }, 360},  // a delta-carrying wheel, one notch down
        {[&] { mousewheel(240); }, 180},   // two notches up
        {[&] { wheel(child(sf, 5), 4); }, 90},
        {[&] { wheel(child(sf, 5), 4); }, 0},
        {[&] { wheel(child(sf, 5), 4); }, 0},  // at the top already
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(offset(sf), steps[i].expect);
    }
    // A row made after the frame scrolls it too.
    add_rows(sf, 1);
    wheel(sf->children().back()->path(), 5);
    EXPECT_EQ(offset(sf), 90);
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(ScrollFrames, FractionsOfAPixelCarryOverToTheNextNotch) {
    root->set_scaling(1.25);  // 112.5 screen pixels a notch
    auto* sf = list(60);
    // Running totals of 112.5 with the half pixel not shown: 112.5 reads as 112, 225 as 225, 337.5
    // as 337. Dropping the half at each notch would give 224 after two, and rounding it up 226.
    const std::vector<int> after = {112, 225, 337, 450, 562};
    for (size_t n = 0; n < after.size(); ++n) {
        wheel(child(sf, 2), 5);
        EXPECT_EQ(offset(sf), after[n]) << "after " << n + 1 << " notches";
    }
    // Back up the same way: the view returns to where it started.
    for (size_t n = 0; n < after.size(); ++n) wheel(child(sf, 2), 4);
    EXPECT_EQ(offset(sf), 0);
}

TEST_F(ScrollFrames, ContentThatFitsDoesNotScrollAndHidesTheBar) {
    auto* sf = list(3);
    EXPECT_FALSE(sf->scrollbar_shown());
    EXPECT_EQ(tk({"winfo", "ismapped", sf->scrollbar()->path()}), "0");
    // The canvas takes the bar's room.
    const int wide = std::stoi(tk({"winfo", "width", sf->canvas_path()}));
    wheel(child(sf, 1), 5);
    EXPECT_EQ(offset(sf), 0);

    add_rows(sf, 57);
    EXPECT_TRUE(sf->scrollbar_shown());
    EXPECT_EQ(tk({"winfo", "ismapped", sf->scrollbar()->path()}), "1");
    EXPECT_EQ(std::stoi(tk({"winfo", "width", sf->canvas_path()})), wide - 16);
    wheel(child(sf, 1), 5);
    EXPECT_EQ(offset(sf), 90);

    // Clearing the rows (as list screens do before refilling) leaves the bar to the frame
    // and hides it again.
    while (!sf->children().empty()) sf->children().back()->destroy();
    // The view stood at 90 when the rows went. Two rows need only 56 px, so keeping that offset
    // would push them out of sight; it has to return to 0.
    add_rows(sf, 2);
    EXPECT_FALSE(sf->scrollbar_shown());
    EXPECT_EQ(offset(sf), 0);
    wheel(child(sf, 0), 5);
    EXPECT_EQ(offset(sf), 0);
    EXPECT_EQ(std::stoi(tk({"winfo", "width", sf->canvas_path()})), wide);
}

TEST_F(ScrollFrames, ShiftWheelIsLeftAloneByAVerticalFrame) {
    auto* sf = list(60);
    wheel(child(sf, 4), 5, 1);  // Shift held
    wheel(child(sf, 4), 5, 1);
    EXPECT_EQ(offset(sf), 0);
    // The two Shift notches must leave nothing behind: if they were saved up, this one would land
    // at 270.
    wheel(child(sf, 4), 5);
    EXPECT_EQ(offset(sf), 90);
}

TEST_F(ScrollFrames, AHorizontalStripScrollsSideways) {
    auto* strip = root->make<ScrollableFrame>(Record{
        {"orientation", "horizontal"}, {"width", 400}, {"height", 36}, {"corner_radius", 0}});
    strip->pack(Record{{"padx", 20}, {"pady", 20}});
    // Thirty buttons of 110 px with 3 px on both sides take 30 × 116 = 3480 px, so the 400 px
    // strip overflows sideways.
    for (int i = 0; i < 30; ++i)
        strip->make<Button>(Record{{"text", "Kateqoriya " + std::to_string(i)}, {"width", 110}})
            ->pack(Record{{"side", "left"}, {"padx", 3}});
    settle();
    ASSERT_TRUE(strip->scrollbar_shown());
    wheel(child(strip, 2), 5);
    EXPECT_EQ(offset(strip), 90);
    EXPECT_EQ(tk({strip->canvas_path(), "canvasy", 0}), "0.0");
    wheel(child(strip, 2), 5, 1);  // Shift: sideways as well
    EXPECT_EQ(offset(strip), 180);
    // The inner frame is as high as the canvas, the bar lies below it.
    EXPECT_EQ(tk({"winfo", "height", strip->inner()}),
              tk({"winfo", "height", strip->canvas_path()}));
    EXPECT_EQ(tk({"winfo", "height", strip->canvas_path()}), "36");
    EXPECT_GE(std::stoi(tk({"winfo", "y", strip->scrollbar()->path()})), 36);
}

TEST_F(ScrollFrames, ChildrenGoInsideAndGeometryActsOnTheContainer) {
    auto* sf = root->make<ScrollableFrame>(Record{{"width", 300}, {"height", 200}});
    sf->pack(Record{{"fill", "x"}, {"padx", 30}});
    add_rows(sf, 40);
    // Only the caller's rows are children, all inside the scrolling inner frame.
    ASSERT_EQ(sf->children().size(), 40u);
    for (const auto& c : sf->children()) EXPECT_EQ(tk({"winfo", "parent", c->path()}), sf->inner());
    EXPECT_EQ(tk({"winfo", "manager", sf->path()}), "pack");
    EXPECT_EQ(sf->manager(), "pack");
    // The inner frame follows the canvas's width when the window changes size.
    for (const char* geometry : {"900x600", "600x600", "1000x600"}) {
        root->geometry(geometry);
        settle();
        EXPECT_EQ(tk({"winfo", "width", sf->inner()}), tk({"winfo", "width", sf->canvas_path()}))
            << geometry;
        // stoi stops at the "x", so "900x600" gives 900; 30 px of padding on both sides leaves 840
        // for the container.
        EXPECT_EQ(std::stoi(tk({"winfo", "width", sf->path()})), std::stoi(geometry) - 60);
    }
}

TEST_F(ScrollFrames, AFrameWhoseContentFitsLetsTheFrameAroundItScroll) {
    // Made without rows so that the inner box becomes the first child and is packed above the
    // page's own rows.
    auto* page = list(0, Record{{"width", 400}, {"height", 300}});
    auto* box = page->make<ScrollableFrame>(Record{{"width", 300}, {"height", 200}});
    box->pack();
    add_rows(box, 2);
    // The page now holds the 200 px box and 40 × 28 = 1120 px of rows, far over its 300, while the
    // box's two rows need 56 px and fit.
    add_rows(page, 40);
    wheel(child(box, 0), 5);
    EXPECT_EQ(offset(box), 0);
    EXPECT_EQ(offset(page), 90);
    // Once the inner one has more than it shows, it takes the wheel itself.
    add_rows(box, 30);
    // The same row gets the same event as before; only the content differs, 32 rows or 896 px in a
    // 200 px box. The page staying at 90 shows that one notch is not used twice.
    wheel(child(box, 0), 5);
    EXPECT_EQ(offset(box), 90);
    EXPECT_EQ(offset(page), 90);
}

TEST_F(ScrollFrames, DraggingTheBarMovesTheFrame) {
    auto* sf = list(60);
    auto* bar = sf->scrollbar();
    // Copies of the thumb's place before the drag. A press on its middle takes hold without moving
    // it, so 40 px of motion must bring its start to start + 40, give or take whole-pixel
    // rounding.
    auto [start, len] = bar->thumb();
    const std::string p = bar->path();
    mouse(p, "<ButtonPress-1>", 8, start + len / 2);
    mouse(p, "<B1-Motion>", 8, start + len / 2 + 40);
    mouse(p, "<ButtonRelease-1>", 8, start + len / 2 + 40);
    EXPECT_GT(offset(sf), 0);
    EXPECT_NEAR(bar->thumb().first, start + 40, 2);
    // Dragged far beyond the end: the last rows show.
    mouse(p, "<ButtonPress-1>", 8, bar->thumb().first + 2);
    mouse(p, "<B1-Motion>", 8, 5000);
    EXPECT_DOUBLE_EQ(sf->view().second, 1.0);
}

using ScrollBars = UiTest;

// Both targets show a tenth of their content, 10 lines of 100 and 200 px of 2000, so the same
// checks suit both.
TEST_F(ScrollBars, DrivesTheViewOfPlainTkWidgets) {
    struct Target {
        const char* kind;
        std::function<std::string()> make;
    };
    const std::vector<Target> targets = {
        {"listbox",
         [&] {
             auto* lb = root->make<TkWidget>("listbox", Words{"-height", 10});
             for (int i = 0; i < 100; ++i)
                 tk({lb->path(), "insert", "end", "Məhsul " + std::to_string(i)});
             return lb->path();
         }},
        {"canvas",
         [&] {
             auto* c = root->make<TkWidget>(
                 "canvas", Words{"-height", 200, "-width", 200, "-scrollregion", "0 0 200 2000",
                                 "-highlightthickness", 0});
             return c->path();
         }},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.kind);
        const std::string target = t.make();
        tk({"pack", target, "-side", "left"});
        auto* bar = root->make<Scrollbar>(Record{{"height", 200}});
        bar->pack(Record{{"side", "left"}, {"anchor", "n"}});
        // The link has to work both ways: below, a drag moves the widget, and scrolling the widget
        // moves the thumb.
        bar->attach(target);
        settle();
        auto [first, last] = bar->get();
        EXPECT_EQ(first, 0);
        EXPECT_NEAR(last, 0.1, 0.01);
        // Drag the thumb down; the widget's view follows and the thumb with it.
        auto [start, len] = bar->thumb();
        mouse(bar->path(), "<ButtonPress-1>", 8, start + len / 2);
        mouse(bar->path(), "<B1-Motion>", 8, start + len / 2 + 60);
        mouse(bar->path(), "<ButtonRelease-1>", 8, start + len / 2 + 60);
        // yview answers with the first and last visible fractions. A 60 px drag on a 200 px bar
        // brings the start to roughly 0.3; the looser 0.2 leaves room for a listbox, which stops
        // at whole lines.
        const double moved = std::stod(split_list(tk({target, "yview"}))[0]);
        EXPECT_GT(moved, 0.2);
        EXPECT_DOUBLE_EQ(bar->get().first, moved);
        // Scrolled from elsewhere: the thumb follows.
        tk({target, "yview", "moveto", 1});
        settle();
        EXPECT_DOUBLE_EQ(bar->get().second, 1.0);
        // The thumb keeps 4 px clear of the bar's end, so here it ends at 200 - 4 = 196.
        EXPECT_EQ(bar->thumb().first + bar->thumb().second, bar->height() - 4);
    }
}

TEST_F(ScrollBars, APressBesideTheThumbBringsItThereAndCommandsGetTkWords) {
    std::vector<std::vector<std::string>> got;
    auto* bar =
        root->make<Scrollbar>(Record{{"height", 300}},
                              [&](const std::vector<std::string>& args) { got.push_back(args); });
    bar->pack(Record{{"pady", 10}});
    bar->set(0, 0.25);
    settle();
    mouse(bar->path(), "<ButtonPress-1>", 8, 200);
    mouse(bar->path(), "<ButtonRelease-1>", 8, 200);
    // One command for the press and none for the release, since the pointer did not move in
    // between.
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), 2u);
    EXPECT_EQ(got[0][0], "moveto");
    // The thumb (73 px of 292) centred at 200: its start at 163.5 - 4 of 219 px of travel.
    const double first = std::stod(got[0][1]);
    // With a quarter showing, the start can reach 0.75 at most, so the share of the travel is
    // scaled by that: 160 / 219 × 0.75 is about 0.548.
    EXPECT_NEAR(first, (200 - 36 - 4) / 219.0 * 0.75, 0.01);
    // Set with fractions out of order or range: kept in order within 0…1.
    bar->set(1.4, -2);
    EXPECT_EQ(bar->get(), (std::pair<double, double>{0, 1}));
}

TEST_F(ScrollFrames, LookInLightAndDark) {
    auto* card = root->make<Frame>(Record{{"corner_radius", 14}});
    card->pack(Record{{"padx", 20}, {"pady", 20}, {"fill", "both"}, {"expand", true}});
    auto* strip = card->make<ScrollableFrame>(
        Record{{"orientation", "horizontal"}, {"height", 36}, {"fg_color", "transparent"}});
    strip->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 10}});
    for (const char* c : {"Hamısı", "İçkilər", "Çörək", "Süd məhsulları", "Şirniyyat", "Meyvə",
                          "Tərəvəz", "Ət", "Təsərrüfat", "Kosmetika", "Uşaq"})
        strip->make<Button>(Record{{"text", c}, {"width", 90}, {"corner_radius", 14}})
            ->pack(Record{{"side", "left"}, {"padx", 4}});
    auto* sf = card->make<ScrollableFrame>(
        Record{{"corner_radius", 12}, {"border_width", 1}, {"width", 360}, {"height", 300}});
    sf->pack(Record{{"side", "left"}, {"padx", 16}, {"pady", 6}});
    for (int i = 0; i < 40; ++i) {
        auto* row = sf->make<Frame>(Record{{"fg_color", "transparent"}, {"height", 30}});
        row->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 2}});
        // Brackets, braces and the dollar sign are special in Tcl; here they are plain text and
        // must not be run or substituted.
        row->make<Label>(Record{{"text", "Məhsul №" + std::to_string(i + 1) + "  [çay] {$}"},
                                {"anchor", "w"}})
            ->pack(Record{{"side", "left"}});
        row->make<Label>(Record{{"text", std::to_string(2 + i) + ".50 ₼"}})
            ->pack(Record{{"side", "right"}});
    }
    auto* fits = card->make<ScrollableFrame>(Record{{"width", 260}, {"height", 120}});
    fits->pack(Record{{"side", "left"}, {"anchor", "n"}, {"padx", 16}, {"pady", 6}});
    fits->make<Label>(Record{{"text", "Hamısı görünür"}})->pack();
    settle();
    // Both views move one notch first, so the pictures show them scrolled. The row under this
    // wheel is a frame holding labels, not a label itself.
    wheel(child(sf, 3), 5);
    wheel(child(strip, 3), 5);
    enter(sf->scrollbar()->path());
    // A frame on a card takes the second surface colour; its scrolling parts show it too.
    EXPECT_EQ(tk({sf->canvas_path(), "cget", "-background"}), "#cfcfcf");
    EXPECT_EQ(tk({sf->inner(), "cget", "-background"}), "#cfcfcf");
    screenshot("scroll_light");
    set_appearance_mode("dark");
    // The same widgets are asked again without being rebuilt, so the mode switch itself has to
    // recolour the canvas, the inner frame and the bar.
    EXPECT_EQ(tk({sf->canvas_path(), "cget", "-background"}), "#333333");
    EXPECT_EQ(tk({sf->inner(), "cget", "-background"}), "#333333");
    EXPECT_EQ(tk({sf->scrollbar()->path(), "cget", "-background"}), "#333333");
    screenshot("scroll_dark");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
