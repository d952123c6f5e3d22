/*
 * Checks switches, check boxes, radio buttons and progress bars through clicks, Tcl variables and
 * screen pixels. What switches and check boxes share is tested once in a typed suite, where
 * overloads chosen by the widget's pointer type give the pixel to read and the colour to expect.
 * The on or off state lives in a variable, so these tests compare four things that must agree: the
 * variable, the widget's answer, the pixel and the number of command runs. The last test draws the
 * widgets for screenshots and compares no pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/ui/ui_fixture.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/switch.h"
#include "ui/variable.h"

namespace varokan::ui::testing {

namespace {

// Light-mode theme colours the pixels are compared with.
constexpr const char* ACCENT = "#2cc985";
// An unticked box lets the window show through its inside, so this is also the off colour of a
// check box.
constexpr const char* WINDOW = "#ebebeb";
// The unfilled part of a progress bar has this colour too.
constexpr const char* SWITCH_OFF = "#939ba2";

// A point inside the part that shows the state, and the colour it has while off: the
// middle of the track between the knob's two places; the inside of the box near its top.
std::pair<int, int> state_point(Switch* s) { return {23, s->height() / 2}; }
// The box is 24 high and centred, so (height - 24) / 2 is its top. In a widget 24 high the point
// is (12, 5).
std::pair<int, int> state_point(CheckBox* c) { return {12, (c->height() - 24) / 2 + 5}; }
// The argument only selects the overload and is never read.
const char* off_color(Switch*) { return SWITCH_OFF; }
const char* off_color(CheckBox*) { return WINDOW; }
// A point whose colour the hover changes: the knob's middle (off), the box's border.
std::pair<int, int> hover_point(Switch* s) { return {13, s->height() / 2}; }
std::pair<int, int> hover_point(CheckBox* c) { return {1, c->height() / 2}; }

}  // namespace

// Switches and check boxes keep their state in a variable the same way.
template <class W>
class ToggleKinds : public UiTest {
  protected:
    // All widgets made in one test count into the same runs, so a total of 1 after a click also
    // shows that no other widget's command ran.
    W* make(Record options = Record::object()) {
        auto* w = root->make<W>(options, [this] { ++runs; });
        w->pack(Record{{"padx", 20}, {"pady", 10}, {"anchor", "w"}});
        settle();
        return w;
    }
    std::string state_pixel(W* w) {
        auto [x, y] = state_point(w);
        return pixel(w->path(), x, y);
    }
    int runs = 0;
};

using ToggleTypes = ::testing::Types<Switch, CheckBox>;
// Every typed test runs once for each type listed. A further type needs its own state_point,
// off_color and hover_point overloads, or the suite will not compile.
TYPED_TEST_SUITE(ToggleKinds, ToggleTypes);

// The typed tests reach fixture members through this->, since the base class depends on the type
// parameter and bare names are not looked up in it.
TYPED_TEST(ToggleKinds, ClickFlipsTheStateAndRunsTheCommandOnce) {
    auto* w = this->make(Record{{"text", "Endirim"}});
    EXPECT_FALSE(w->get());
    // No variable was given, so the widget supplies one of its own, holding the off value.
    EXPECT_EQ(var_get(w->variable()), "0");
    EXPECT_EQ(this->state_pixel(w), off_color(w));

    this->click(w->path(), 10, 10);
    EXPECT_TRUE(w->get());
    EXPECT_EQ(var_get(w->variable()), "1");
    EXPECT_EQ(this->runs, 1);
    EXPECT_EQ(this->state_pixel(w), ACCENT);

    this->click(w->path(), 10, 10);
    EXPECT_FALSE(w->get());
    EXPECT_EQ(this->runs, 2);
    EXPECT_EQ(this->state_pixel(w), off_color(w));

    // Pressed on it, released elsewhere: nothing.
    this->tk({"event", "generate", w->path(), "<ButtonPress-1>", "-x", 10, "-y", 10, "-button", 1});
    this->tk(
        {"event", "generate", w->path(), "<ButtonRelease-1>", "-x", 400, "-y", 10, "-button", 1});
    this->settle();
    EXPECT_FALSE(w->get());
    EXPECT_EQ(this->runs, 2);
}

TYPED_TEST(ToggleKinds, AVariableWrittenElsewhereRedrawsWithoutTheCommand) {
    Variable v("1");
    auto* a = this->make(Record{{"variable", v.name()}});
    auto* b = this->make(Record{{"variable", v.name()}, {"text", "İkinci"}});
    EXPECT_TRUE(a->get());
    // The variable held "1" before the widget was made, so the widget takes its state from it and
    // does not reset it.
    EXPECT_EQ(this->state_pixel(a), ACCENT);

    v.set("0");
    this->settle();
    EXPECT_FALSE(a->get());
    EXPECT_EQ(this->state_pixel(a), off_color(a));
    EXPECT_EQ(this->state_pixel(b), off_color(b));
    // The write redrew both widgets, yet it is not a click and must not count as one.
    EXPECT_EQ(this->runs, 0);

    // A click on one shows on the other through the variable; only the clicked one's
    // command runs.
    this->click(b->path(), 10, 10);
    EXPECT_EQ(v.get(), "1");
    EXPECT_EQ(this->state_pixel(a), ACCENT);
    EXPECT_EQ(this->runs, 1);

    // select/deselect from code change the state without the command.
    a->deselect();
    EXPECT_EQ(v.get(), "0");
    EXPECT_EQ(this->state_pixel(b), off_color(b));
    b->select();
    // Read with no settle after select: the shared variable changes at once, and only the drawing
    // has to wait for the event loop.
    EXPECT_TRUE(a->get());
    EXPECT_EQ(this->runs, 1);
}

TYPED_TEST(ToggleKinds, AVariableThatDoesNotExistStartsOffAndOwnValuesAreUsed) {
    // Nothing has created this variable yet; the widget has to create it with its off value.
    auto* w = this->make(Record{{"variable", "::vr_test_flag"}});
    EXPECT_EQ(var_get("::vr_test_flag"), "0");
    // The pair replaces "1" and "0" throughout: the off value is written at the start and the on
    // value by the click.
    auto* v = this->make(Record{{"onvalue", "bəli"}, {"offvalue", "xeyr"}});
    EXPECT_EQ(var_get(v->variable()), "xeyr");
    this->click(v->path(), 10, 10);
    EXPECT_EQ(var_get(v->variable()), "bəli");
    EXPECT_TRUE(v->get());
    // With the usual "1", Tcl's other true words count as on.
    var_set(w->variable(), "true");
    EXPECT_TRUE(w->get());
    EXPECT_EQ(this->state_pixel(w), ACCENT);
}

TYPED_TEST(ToggleKinds, DisabledIgnoresClicksAndHover) {
    auto* w = this->make(Record{{"text", "Bağlı"}, {"state", "disabled"}});
    this->click(w->path(), 10, 10);
    // A toggle from code is refused while disabled, just as the click is.
    w->toggle();
    EXPECT_FALSE(w->get());
    EXPECT_EQ(this->runs, 0);
    this->enter(w->path());
    EXPECT_FALSE(w->hovered());
    w->configure(Record{{"state", "normal"}});
    this->click(w->path(), 10, 10);
    // One click after enabling gives on with one run, so the earlier attempts were dropped and not
    // kept for later.
    EXPECT_TRUE(w->get());
    EXPECT_EQ(this->runs, 1);
}

TYPED_TEST(ToggleKinds, HoverRecoloursTheSameItems) {
    auto* w = this->make(Record{{"text", "Üzərinə gəl"}});
    auto [x, y] = hover_point(w);
    // A canvas never gives an item number out twice, so an equal list after the hover proves that
    // the items were recoloured and not deleted and drawn anew.
    const std::string items = this->tk({w->path(), "find", "all"});
    const std::string before = this->pixel(w->path(), x, y);
    this->enter(w->path());
    EXPECT_TRUE(w->hovered());
    EXPECT_NE(this->pixel(w->path(), x, y), before);
    EXPECT_EQ(this->tk({w->path(), "find", "all"}), items);  // nothing made again
    this->leave(w->path());
    EXPECT_EQ(this->pixel(w->path(), x, y), before);
}

TYPED_TEST(ToggleKinds, TextIsShownAsItIsWritten) {
    // Each text would run a command, read a variable or upset the parsing if it were pasted into a
    // Tcl script: the brace is never closed, and the backslash at the end would escape what
    // follows.
    for (const std::string text :
         {"[exit 1]", "$env(HOME)", "{açıq", "C:\\yol\\", "Endirim ₼ 5%"}) {
        auto* w = this->make(Record{{"text", text}});
        EXPECT_EQ(this->tk({w->path(), "itemcget", w->text_item(), "-text"}), text);
        w->destroy();
    }
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TYPED_TEST(ToggleKinds, TheCommandMayDestroyItsOwnWidget) {
    TypeParam* w = nullptr;
    // The word template is needed because the type of this depends on the type parameter; without
    // it the < would be read as a comparison.
    w = this->root->template make<TypeParam>(Record{{"text", "Bağla"}}, [&] { w->destroy(); });
    w->pack();
    this->settle();
    // Kept as a copy, since w must not be used after the click.
    const std::string path = w->path();
    this->click(path, 5, 5);
    EXPECT_EQ(this->tk({"winfo", "exists", path}), "0");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

using ToggleWidgets = UiTest;

TEST_F(ToggleWidgets, RadioButtonsOfOneVariableAreExclusive) {
    Variable v;
    const std::vector<std::string> values = {"nağd", "kart", "[borc] $x {"};
    std::vector<RadioButton*> radios;
    // Given its full size before the loop, as each command keeps a reference to it. The index is
    // captured by value, because i is gone by the time a command runs.
    std::vector<int> runs(values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        radios.push_back(root->make<RadioButton>(
            Record{{"text", values[i]}, {"variable", v.name()}, {"value", values[i]}},
            [&runs, i] { ++runs[i]; }));
        radios.back()->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", 4}});
    }
    settle();
    // Reads all the buttons at once, so each comparison shows both that the right one is selected
    // and that the others are not.
    auto selected = [&] {
        std::vector<bool> s;
        for (auto* r : radios) s.push_back(r->selected());
        return s;
    };
    // The ring's left edge: accent while selected, the border colour otherwise.
    auto ring = [&](RadioButton* r) { return pixel(r->path(), 1, r->height() / 2); };
    // The new variable matches none of the three values, so nothing is selected.
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));

    click(radios[1]->path(), 8, 8);
    EXPECT_EQ(v.get(), "kart");
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(ring(radios[1]), ACCENT);
    EXPECT_EQ(ring(radios[0]), "#3e454a");

    click(radios[0]->path(), 8, 8);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ring(radios[1]), "#3e454a");
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 0}));

    // A value with Tcl's special characters, written from elsewhere: selected, no command.
    v.set("[borc] $x {");
    settle();
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ring(radios[2]), ACCENT);
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 0}));

    radios[0]->configure(Record{{"state", "disabled"}});
    click(radios[0]->path(), 8, 8);
    // The third value is still there; a click that got through would have put "nağd" in its place.
    EXPECT_EQ(v.get(), "[borc] $x {");
    // Clearing the selected button leaves a variable that matches none of them, so no other button
    // takes over.
    radios[2]->deselect();
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
}

TEST_F(ToggleWidgets, ProgressBarKeepsItsValueWithinZeroAndOne) {
    auto* bar = root->make<ProgressBar>(Record{{"width", 200}, {"height", 8}});
    bar->pack(Record{{"padx", 20}, {"pady", 20}});
    settle();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double given, kept;
    };
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
    // it has to be kept as 0. The infinities go to the nearer end.
    for (const Case& c :
         {Case{0.25, 0.25}, Case{-0.5, 0}, Case{1.7, 1}, Case{0.5, 0.5}, Case{std::nan(""), 0},
          Case{inf, 1}, Case{-inf, 0}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.given);
        bar->set(c.given);
        EXPECT_EQ(bar->get(), c.kept);
        // The bar is 200 wide: 0.25 fills 50 pixels, so 45 must be accent and 55 must not. Five
        // pixels either way keep clear of the edge of the fill.
        const int filled = static_cast<int>(200 * c.kept);
        // Along the middle row the fill ends where the value says.
        if (filled >= 10) {
            EXPECT_EQ(pixel(bar->path(), filled - 5, 4), ACCENT);
        }
        // At 1 the point would be 205, outside the bar, so only the check above runs; at 0 there
        // is no fill and only this one runs.
        if (filled <= 190) {
            EXPECT_EQ(pixel(bar->path(), filled + 5, 4), SWITCH_OFF);
        }
    }
    // The value stays through a change of scaling; the bar is drawn at the new size.
    bar->set(0.5);
    root->set_scaling(1.5);
    settle();
    EXPECT_EQ(bar->width(), 300);
    EXPECT_EQ(bar->get(), 0.5);
    // Half of 300 is 150, so the points lie 10 pixels on either side of the end. The middle row
    // moves from 4 to 6, as the height grows from 8 to 12.
    EXPECT_EQ(pixel(bar->path(), 140, 6), ACCENT);
    EXPECT_EQ(pixel(bar->path(), 160, 6), SWITCH_OFF);
}

TEST_F(ToggleWidgets, SizesScaleAndColoursFollowTheMode) {
    auto* s = root->make<Switch>();
    auto* c = root->make<CheckBox>(Record{{"checkbox_width", 20}, {"checkbox_height", 20}});
    s->pack(Record{{"pady", 10}});
    c->pack(Record{{"pady", 10}});
    settle();
    EXPECT_EQ(s->req_width(), 46);
    EXPECT_EQ(c->req_width(), 20);
    // Ticked so that its pixel shows the accent of the dark mode, while the switch stays off and
    // shows its track.
    c->select();
    set_appearance_mode("dark");
    EXPECT_EQ(pixel(s->path(), 23, s->height() / 2), "#4a4d50");
    EXPECT_EQ(pixel(c->path(), 10, 4), "#2fa572");
    root->set_scaling(1.5);
    settle();
    // The sizes at scaling 1 times 1.5: 46 gives 69, 24 gives 36 and 20 gives 30.
    EXPECT_EQ(s->req_width(), 69);
    EXPECT_EQ(s->req_height(), 36);
    EXPECT_EQ(c->req_width(), 30);
    // The knob sits at the off end, a circle: its middle is knob coloured, the track's
    // middle is not.
    EXPECT_EQ(pixel(s->path(), 3 + 2 + 14, s->height() / 2), "#d5d9de");
    EXPECT_EQ(pixel(s->path(), 50, s->height() / 2), "#4a4d50");
}

// Lays the widgets out in their different states for a person to look at; the only check is that
// no error was reported on the way.
TEST_F(ToggleWidgets, LookInLightAndDark) {
    auto* card = root->make<Frame>(Record{{"corner_radius", 14}});
    card->pack(Record{{"padx", 20}, {"pady", 20}, {"fill", "both"}, {"expand", true}});
    // The rows are transparent, so the card's colour shows behind the widgets in both modes.
    auto row = [&] {
        auto* f = card->make<Frame>(Record{{"fg_color", "transparent"}, {"height", 10}});
        f->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", 6}});
        return f;
    };
    auto* r1 = row();
    r1->make<Switch>()->pack(Record{{"side", "left"}, {"padx", 6}});
    r1->make<Switch>()->pack(Record{{"side", "left"}, {"padx", 6}});
    auto* on = r1->make<Switch>(Record{{"text", "Çek çap olunsun"}});
    on->select();
    on->pack(Record{{"side", "left"}, {"padx", 6}});
    auto* hover = r1->make<Switch>(Record{{"text", "Üzərində"}});
    hover->pack(Record{{"side", "left"}, {"padx", 6}});
    r1->make<Switch>(Record{{"text", "Bağlı"}, {"state", "disabled"}})
        ->pack(Record{{"side", "left"}, {"padx", 6}});
    auto* r2 = row();
    for (int size : {18, 20, 22, 24}) {
        for (bool ticked : {true, false}) {
            auto* c = r2->make<CheckBox>(Record{{"text", std::to_string(size) + " px"},
                                                {"checkbox_width", size},
                                                {"checkbox_height", size}});
            if (ticked) c->select();
            c->pack(Record{{"side", "left"}, {"padx", 6}});
        }
    }
    auto* r3 = row();
    // Matches the second value, so the middle button is drawn selected.
    Variable pay("kart");
    for (const char* v : {"Nağd", "kart", "Borc"})
        r3->make<RadioButton>(Record{{"text", v}, {"variable", pay.name()}, {"value", v}})
            ->pack(Record{{"side", "left"}, {"padx", 8}});
    auto* r4 = card->make<Frame>(Record{{"fg_color", "transparent"}, {"height", 10}});
    r4->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", 6}});
    const std::vector<std::pair<int, double>> bars = {{5, 0.1}, {8, 0.45}, {12, 0.8}, {12, 1.0}};
    for (auto [h, v] : bars) {
        auto* b = r4->make<ProgressBar>(Record{{"height", h}, {"width", 400}});
        b->set(v);
        b->pack(Record{{"anchor", "w"}, {"pady", 5}});
    }
    settle();
    // The pointer enters last, just before the picture, so that this switch is shown hovered.
    enter(hover->path());
    screenshot("toggles_light");
    set_appearance_mode("dark");
    screenshot("toggles_dark");
    root->set_scaling(1.5);
    // The size is given in unscaled units, so at 1.5 the window becomes 1350 by 900 pixels and has
    // room for the larger widgets.
    root->geometry("900x600");
    screenshot("toggles_dark_150");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
