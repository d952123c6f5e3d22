/*
 * Builds buttons, labels, frames and entries in a live Tk window and compares what Tk and the
 * screen show with the options given. A test makes its widgets under the fixture's root, sends
 * synthetic events or calls the widget from code, and then reads state, Tk command results or
 * single pixels. Events and geometry take effect only once pending work is handled, so tests
 * settle before they read; the pixel and click helpers do it themselves. Expected colours and
 * sizes are literals for light mode and a scaling of 1 unless the test changes them.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/shapes.h"
#include "ui/variable.h"
#include "tests/app/event_loop.h"

namespace varokan::ui::testing {

class ThemedWidgets : public UiTest {
  protected:
    // Fills in the two colours only where the caller gave none, so pixel checks know them whatever
    // the theme holds. Settles before returning, because events at coordinates need a button that
    // is already laid out.
    Button* button(const Record& options = Record::object()) {
        Record o = options;
        o["fg_color"] = o.value("fg_color", Record("#2cc985"));
        o["hover_color"] = o.value("hover_color", Record("#0c955a"));
        auto* b = root->make<Button>(o, [this] { ++clicks; });
        b->pack(Record{{"padx", 20}, {"pady", 20}});
        settle();
        return b;
    }
    // Starts at zero for each test, as gtest makes a new fixture object every time.
    int clicks = 0;
};

TEST_F(ThemedWidgets, ButtonRunsItsCommandOnReleaseOverIt) {
    auto* b = button(Record{{"text", "Ödə"}});
    click(b->path(), 10, 10);
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released outside it: nothing.
    tk({"event", "generate", b->path(), "<ButtonPress-1>", "-x", 10, "-y", 10, "-button", 1});
    // x counts from the button's left edge, so 500 is far outside it. The event still goes to the
    // button, as a held mouse button keeps the pointer grabbed on a real screen.
    tk({"event", "generate", b->path(), "<ButtonRelease-1>", "-x", 500, "-y", 10, "-button", 1});
    settle();
    EXPECT_EQ(clicks, 1);
    b->configure(Record{{"state", "disabled"}});
    click(b->path(), 10, 10);
    EXPECT_EQ(clicks, 1);
    b->configure(Record{{"state", "normal"}});
    // Runs the command with no mouse event, which takes the count from 1 to 2.
    b->invoke();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ThemedWidgets, PressBindingsRunBeforeTheCommand) {
    auto* b = button(Record{{"text", "Ödə"}});
    std::vector<std::string> order;
    // Replaces the counting command from button(), so order records this one instead.
    b->set_command([&] { order.push_back("command"); });
    // The command still runs after this binding is added, so the binding joins the button's own
    // click handling and does not replace it.
    b->bind("<Button-1>", [&](const Event&) {
        order.push_back("press");
        return Flow::Go;
    });
    click(b->path(), 10, 10);
    EXPECT_EQ(order, (std::vector<std::string>{"press", "command"}));
}

TEST_F(ThemedWidgets, ACommandMayDestroyItsOwnButton) {
    Button* b = nullptr;
    // The lambda takes b by reference: it is still null here and is set by the time a click runs
    // the command.
    b = root->make<Button>(Record{{"text", "Bağla"}}, [&] { b->destroy(); });
    b->pack();
    settle();
    // Copied beforehand, since b must not be used once the click has destroyed the button.
    const std::string path = b->path();
    click(path, 5, 5);
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(ThemedWidgets, HoverChangesTheFillAndLeavingRestoresIt) {
    // With no text, the middle point (60, 20) is plain fill and never part of a letter.
    auto* b = button(Record{{"text", ""}, {"width", 120}, {"height", 40}});
    EXPECT_EQ(pixel(b->path(), 60, 20), "#2cc985");
    enter(b->path());
    EXPECT_TRUE(b->hovered());
    EXPECT_EQ(pixel(b->path(), 60, 20), "#0c955a");
    leave(b->path());
    EXPECT_EQ(pixel(b->path(), 60, 20), "#2cc985");
    // No hover on a disabled button.
    b->configure(Record{{"state", "disabled"}});
    enter(b->path());
    EXPECT_EQ(pixel(b->path(), 60, 20), "#2cc985");
}

TEST_F(ThemedWidgets, ColourPairsFollowTheAppearanceMode) {
    // The first colour of the pair is for light mode, the second for dark.
    auto* f = root->make<Frame>(Record{
        {"fg_color", Record::array({"#f0f0f0", "#101010"})}, {"width", 100}, {"height", 60}});
    f->pack();
    auto* inner = f->make<Label>(Record{{"text", ""}, {"width", 40}, {"height", 20}});
    inner->place(Record{{"x", 10}, {"y", 10}});
    // The label covers 10 to 49 across and 10 to 29 down, so (50, 50) reads the frame's own fill.
    EXPECT_EQ(pixel(f->path(), 50, 50), "#f0f0f0");
    EXPECT_EQ(pixel(inner->path(), 5, 5), "#f0f0f0");  // transparent: the frame shows through
    set_appearance_mode("dark");
    EXPECT_EQ(pixel(f->path(), 50, 50), "#101010");
    EXPECT_EQ(pixel(inner->path(), 5, 5), "#101010");
    set_appearance_mode("light");
    EXPECT_EQ(pixel(f->path(), 50, 50), "#f0f0f0");
}

// A list placed under an entry outlives the entry when they have different parents; once
// the entry is gone, redrawing the window (a look change) lets the list be, not fail.
TEST_F(ThemedWidgets, AWidgetPlacedInAGoneWindowIsLeftAloneByARedraw) {
    auto* page = root->make<Frame>(Record{{"width", 300}, {"height", 200}});
    page->pack();
    auto* entry = page->make<Entry>(Record{{"width", 200}});
    entry->pack();
    auto* list = root->make<Frame>(Record{{"width", 200}, {"height", 60}});
    // The list is a child of the root but is positioned inside the entry through "in", so
    // destroying the entry takes away its place and not the list itself.
    list->place(Record{{"in", entry->path()}, {"x", 0}, {"y", 40}, {"relwidth", 1.0}});
    app::loop::settle();
    entry->destroy();
    app::loop::settle();
    EXPECT_NO_THROW(set_appearance_mode("dark"));
    // Changes the colour behind the list, a second way into the redraw besides the mode.
    EXPECT_NO_THROW(root->configure(Record{{"fg_color", "#ffffff"}}));
    set_appearance_mode("light");
}

TEST_F(ThemedWidgets, CornersAreBlendedNotJagged) {
    auto* f = root->make<Frame>(
        Record{{"fg_color", "#000000"}, {"corner_radius", 16}, {"width", 100}, {"height", 100}});
    // Set after the frame was made, so the corners have to be blended again with the new colour
    // behind them.
    root->configure(Record{{"fg_color", "#ffffff"}});
    f->pack(Record{{"padx", 10}, {"pady", 10}});
    settle();
    // Along the arc there are pixels between black and white, and the corner pixel itself
    // is the window's colour.
    EXPECT_EQ(pixel(f->path(), 0, 0), "#ffffff");
    int mixed = 0;
    // This square holds the whole top left arc of radius 16; i runs across and j down.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            std::string p = pixel(f->path(), i, j);
            if (p != "#ffffff" && p != "#000000") ++mixed;
        }
    EXPECT_GE(mixed, 16);  // about one blended pixel per row of the arc
    EXPECT_EQ(pixel(f->path(), 50, 50), "#000000");
}

TEST_F(ThemedWidgets, CornerPicturesAreShared) {
    for (int i = 0; i < 20; ++i)
        button(Record{{"text", "B" + std::to_string(i)}, {"corner_radius", 8}});
    // Taken once the first twenty buttons have made the pictures for radius 8. The next twenty
    // differ only in text, so they must add none.
    const size_t made = corner_images_made();
    for (int i = 0; i < 20; ++i)
        button(Record{{"text", "C" + std::to_string(i)}, {"corner_radius", 8}});
    EXPECT_EQ(corner_images_made(), made);
}

TEST_F(ThemedWidgets, ConfigureWithTheSameValuesRedrawsNothing) {
    auto* l = root->make<Label>(
        Record{{"text", "Qiymət"}, {"fg_color", "#eeeeee"}, {"corner_radius", 6}});
    l->pack();
    settle();
    const std::string item = l->text_item();
    // Count canvas commands by watching the item's text through a trace of the canvas.
    tk({"rename", l->path(), "::vr_real_canvas"});
    tk({"set", "::calls", 0});
    // Takes the place of the widget's command: it counts the call and passes the arguments on to
    // the real canvas in the caller's scope. Without that, the changed text below would never
    // reach the item.
    tk({"proc", l->path(), "args", "incr ::calls; uplevel 1 [list ::vr_real_canvas {*}$args]"});
    l->configure(Record{{"text", "Qiymət"}, {"fg_color", "#eeeeee"}});
    EXPECT_EQ(tk({"set", "::calls"}), "0");
    l->configure(Record{{"text", "Qiymət ₼"}});
    EXPECT_NE(tk({"set", "::calls"}), "0");
    // The counting proc is deleted first, because Tcl refuses to rename a command to a name that
    // is in use.
    tk({"rename", l->path(), ""});
    tk({"rename", "::vr_real_canvas", l->path()});
    EXPECT_EQ(tk({l->path(), "itemcget", item, "-text"}), "Qiymət ₼");
}

// A wrapped text keeps each amount and its manat sign on one line: no line of it starts
// with the sign, whether the wrap falls just before it or lines earlier.
TEST_F(ThemedWidgets, AWrappedAmountKeepsItsSign) {
    const std::pair<std::string, std::string> cases[] = {
        // the text, and the start of it the wrap is measured to hold
        {"Cəmi: 1,234.50 ₼", "Cəmi: 1,234.50"},
        {"Borc: 12.00 ₼ · Bonus: 3.40 ₼", "Borc: 12.00 ₼ · Bonus: 3.40"},
        {"Qalıq 0.80 ₼", "Qalıq 0.80"},
    };
    for (const auto& [text, held] : cases) {
        // Left justified, so that each line starts at the left edge of the box, where the loop
        // below looks.
        auto* l = root->make<Label>(Record{{"text", text}, {"justify", "left"}, {"font", Record{{"size", 13}}}});
        l->pack();
        settle();
        // Read back from the item, so that the measuring uses the very font that is drawn.
        const std::string font = tk({l->path(), "itemcget", l->text_item(), "-font"});
        // Two pixels more than the held text leave no room for a space and the sign, so an
        // ordinary wrap would break right before the sign.
        l->configure(Record{{"wraplength", std::stoi(tk({"font", "measure", font, held})) + 2}});
        settle();
        EXPECT_EQ(text_of(l->cget("text")), text);  // the label's own text is unchanged
        const std::string shown = tk({l->path(), "itemcget", l->text_item(), "-text"});
        const auto box = split_list(tk({l->path(), "bbox", l->text_item()}));
        const int line = std::stoi(tk({"font", "metrics", font, "-linespace"}));
        const int top = std::stoi(box[1]), bottom = std::stoi(box[3]), left = std::stoi(box[0]);
        // A text of one line would give the loop below nothing to check.
        EXPECT_GT(bottom - top, line) << text << ": wrapped";
        // Starts in the middle of the second line and goes down a line at a time: with top 0 and a
        // line height of 20, y is 30, then 50.
        for (int y = top + line + line / 2; y < bottom; y += line) {
            // Gives the index of the character nearest the left edge at this height, the first one
            // of the line.
            const std::string at = tk({l->path(), "index", l->text_item(),
                                       "@" + std::to_string(left) + "," + std::to_string(y)});
            EXPECT_NE(tk({"string", "index", shown, at}), "₼") << text << " at line y " << y;
        }
        l->destroy();
    }
}

TEST_F(ThemedWidgets, ScalingMultipliesSizesAndPaddings) {
    auto* b = button(Record{{"text", ""}, {"width", 100}, {"height", 30}});
    EXPECT_EQ(b->req_width(), 100);
    EXPECT_EQ(b->req_height(), 30);
    root->set_scaling(1.5);
    settle();
    // Widgets that already exist are resized too: 100 × 1.5 = 150 and 30 × 1.5 = 45.
    EXPECT_EQ(b->req_width(), 150);
    EXPECT_EQ(b->req_height(), 45);
    EXPECT_EQ(tk({"dict", "get", tk({"pack", "info", b->path()}), "-padx"}), "30");  // 20 × 1.5
}

TEST_F(ThemedWidgets, ButtonWidthIsAMinimumForItsText) {
    auto* b = button(Record{{"text", "Bu çox uzun düymə mətnidir, sığmalıdır"}, {"width", 10}});
    // A low bound that leaves room for different fonts; the point is that it is far above the 10
    // asked for.
    EXPECT_GT(b->req_width(), 150);
}

TEST_F(ThemedWidgets, WindowGeometryReadsBackInTheUnitsItWasSetIn) {
    root->set_scaling(1.25);
    root->geometry("640x480+30+40");
    settle();
    // Tk counts pixels: 640 × 1.25 = 800.
    EXPECT_EQ(tk({"winfo", "width", "."}), "800");
    EXPECT_EQ(root->geometry().substr(0, 7), "640x480");
    // Setting the window to its own answer must change nothing. An answer in pixels would be
    // scaled again, to 800 × 1.25 = 1000.
    root->geometry(root->geometry());
    settle();
    EXPECT_EQ(tk({"winfo", "width", "."}), "800");
}

TEST_F(ThemedWidgets, EntryPlaceholderIsNeverTheValue) {
    auto* e = root->make<Entry>(Record{{"placeholder_text", "🔍 Məhsul axtar"}});
    e->pack();
    settle();
    EXPECT_TRUE(e->placeholder_showing());
    EXPECT_EQ(e->get(), "");
    app::loop::give_focus(e->entry_path());
    settle();
    EXPECT_FALSE(e->placeholder_showing());
    // Brackets and the dollar sign would be substituted if the text were run as part of a Tcl
    // script.
    e->insert("end", "Çay [1] $x");
    EXPECT_EQ(e->get(), "Çay [1] $x");
    tk({"focus", "-force", "."});
    settle();
    EXPECT_FALSE(e->placeholder_showing());  // has text
    // Empties the entry while the focus is elsewhere, so the placeholder has to return without a
    // focus event.
    e->erase("0");
    settle();
    EXPECT_TRUE(e->placeholder_showing());
}

TEST_F(ThemedWidgets, EntryWithAVariableShowsThePlaceholderUntilTheVariableHoldsText) {
    Variable v;
    auto* e = root->make<Entry>(Record{{"placeholder_text", "Barkod"}, {"textvariable", v.name()}});
    e->pack();
    settle();
    EXPECT_TRUE(e->placeholder_showing());
    v.set("4760001");
    settle();
    EXPECT_FALSE(e->placeholder_showing());
    EXPECT_EQ(e->get(), "4760001");
    v.set("");
    settle();
    EXPECT_TRUE(e->placeholder_showing());
    // The placeholder is only shown; it must not be written into the variable.
    EXPECT_EQ(v.get(), "");
}

TEST_F(ThemedWidgets, MaskedAndDisabledEntriesStillReadTheirText) {
    auto* e = root->make<Entry>(Record{{"show", "•"}});
    e->pack();
    e->insert("0", "1234");
    EXPECT_EQ(e->get(), "1234");
    EXPECT_EQ(tk({e->entry_path(), "cget", "-show"}), "•");
    e->configure(Record{{"state", "disabled"}});
    // Tk's own entry ignores an insert while disabled, but an insert from code has to work here
    // and leave the state disabled.
    e->insert("end", "5");
    EXPECT_EQ(e->get(), "12345");
    EXPECT_EQ(tk({e->entry_path(), "cget", "-state"}), "disabled");
}

TEST_F(ThemedWidgets, BindingsOnAnEntryReachItsInnerEntry) {
    auto* e = root->make<Entry>();
    e->pack();
    settle();
    int returns = 0;
    e->bind("<Return>", [&](const Event&) {
        ++returns;
        return Flow::Go;
    });
    // Tk sends key events to the window with the focus, so the inner entry needs it first.
    app::loop::give_focus(e->entry_path());
    tk({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", "Return"});
    settle();
    EXPECT_EQ(returns, 1);
}

}  // namespace varokan::ui::testing
