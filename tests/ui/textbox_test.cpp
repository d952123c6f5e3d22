/*
 * Drives a themed text box made of an outer widget, path(), and a Tk text inside it, text_path().
 * Writes and options go in through the outer object, while keys, mouse events and most state
 * checks go straight to the inner text. The fixture class makes a packed box and types into it,
 * settling each time so that sizes and focus are real before a test looks at them.
 */
#include "ui/textbox.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "tests/app/event_loop.h"

namespace varokan::ui::testing {

class Textboxes : public UiTest {
  protected:
    Textbox* textbox(const Record& options = Record::object()) {
        auto* t = root->make<Textbox>(options);
        t->pack(Record{{"padx", 20}, {"pady", 20}});
        settle();
        return t;
    }
    void type(const std::string& path, const std::vector<std::string>& keysyms) {
        // Tk hands key events to the window with the focus, whatever path they were generated for,
        // so the focus has to be there first.
        app::loop::give_focus(path);
        for (const auto& k : keysyms) tk({"event", "generate", path, "<KeyPress>", "-keysym", k});
        settle();
    }
};

TEST_F(Textboxes, ReadOnlyBoxTakesWritesFromCodeButNotFromTheKeyboard) {
    auto* t = textbox(Record{{"state", "disabled"}});
    const std::string note = "Çek №1 [expr 1] $x {y} \\z";
    // Tk's text ignores inserts while it is disabled, so the box has to lift that state for the
    // write and put it back, which the cget below confirms.
    t->insert("end", note);
    EXPECT_EQ(t->get("1.0", "end"), note + "\n");
    EXPECT_EQ(tk({t->text_path(), "cget", "-state"}), "disabled");
    type(t->text_path(), {"a", "BackSpace", "Return"});
    EXPECT_EQ(t->get("1.0", "end"), note + "\n");
    // The last index is left out, so columns 0 to 4 go and the "1" in column 5 stays.
    t->erase("1.0", "1.5");  // "Çek №"
    EXPECT_EQ(t->get("1.0", "end-1c"), "1 [expr 1] $x {y} \\z");
    EXPECT_EQ(tk({t->text_path(), "cget", "-state"}), "disabled");
    // A write that fails still leaves the box read-only.
    EXPECT_THROW(t->insert("nowhere", "x"), TclError);
    EXPECT_EQ(tk({t->text_path(), "cget", "-state"}), "disabled");
    // Made editable again, typing works.
    t->configure(Record{{"state", "normal"}});
    type(t->text_path(), {"a"});
    // Reads the character just before the cursor, so the test need not know where the earlier
    // writes left it.
    EXPECT_EQ(t->get("insert-1c", "insert"), "a");
}

TEST_F(Textboxes, ReadOnlyTextCanBeSelectedWithTheMouseAndTakesTheFocus) {
    auto* t = textbox(Record{{"state", "disabled"}, {"width", 300}, {"height", 80}});
    t->insert("1.0", "Məhsul qeydi: 12 ədəd");
    // Takes the focus away from the box first, so that finding it there later is the click's
    // doing.
    tk({"focus", "-force", "."});
    settle();
    const std::string text = t->text_path();
    tk({"event", "generate", text, "<ButtonPress-1>", "-x", 4, "-y", 8, "-button", 1});
    // State 256 is X's bit for a held first button, which makes this motion a drag.
    tk({"event", "generate", text, "<B1-Motion>", "-x", 120, "-y", 8, "-state", 256});
    tk({"event", "generate", text, "<ButtonRelease-1>", "-x", 120, "-y", 8, "-button", 1});
    settle();
    EXPECT_EQ(tk({"focus"}), text);
    ASSERT_FALSE(tk({text, "tag", "ranges", "sel"}).empty());
    // rfind with position 0 matches only at the start. Where the selection ends depends on the
    // font, so only its beginning is checked.
    EXPECT_EQ(tk({text, "get", "sel.first", "sel.last"}).rfind("Məhsul", 0), 0u);
}

TEST_F(Textboxes, IndicesFollowTk) {
    auto* t = textbox();
    t->insert("end", "birinci\nikinci");
    struct Case {
        std::string first, last, want;
    };
    for (const Case& c : std::vector<Case>{{"1.0", "end", "birinci\nikinci\n"},
                                           {"1.0", "end-1c", "birinci\nikinci"},
                                           {"2.0", "2.end", "ikinci"},
                                           {"1.0", "", "b"}}) {
        SCOPED_TRACE(c.first + " " + c.last);
        EXPECT_EQ(t->get(c.first, c.last), c.want);
    }
    t->erase("1.0");  // one character
    EXPECT_EQ(t->get("1.0", "1.end"), "irinci");
    t->erase("1.0", "end");
    EXPECT_EQ(t->get("1.0", "end"), "\n");  // Tk's text always ends in a newline
}

TEST_F(Textboxes, WrapAndStateReachTheInnerText) {
    auto* t = textbox();
    EXPECT_EQ(tk({"winfo", "class", t->text_path()}), "Text");
    struct Case {
        std::string given, want;
    };
    // An unknown value such as "yox" raises no error and leaves the inner text on "char".
    for (const Case& c :
         std::vector<Case>{{"word", "word"}, {"none", "none"}, {"char", "char"}, {"yox", "char"}}) {
        t->configure(Record{{"wrap", c.given}});
        EXPECT_EQ(tk({t->text_path(), "cget", "-wrap"}), c.want) << c.given;
    }
    t->configure(Record{{"state", "disabled"}});
    EXPECT_EQ(tk({t->text_path(), "cget", "-state"}), "disabled");
}

TEST_F(Textboxes, ColoursFollowTheModeAndSizesTheScaling) {
    auto* t = textbox(Record{{"width", 240}, {"height", 120}, {"border_width", 2}});
    EXPECT_EQ(tk({t->text_path(), "cget", "-background"}), "#f9f9fa");
    // Halfway along the top edge and one pixel down: inside the 2-pixel border and clear of the
    // rounded corners.
    EXPECT_EQ(pixel(t->path(), 120, 1), "#979da2");  // the border
    set_appearance_mode("dark");
    EXPECT_EQ(tk({t->text_path(), "cget", "-background"}), "#1d1e1e");
    EXPECT_EQ(tk({t->text_path(), "cget", "-foreground"}), "#e3e5e8");
    EXPECT_EQ(pixel(t->path(), 120, 1), "#565b5e");
    root->set_scaling(1.5);
    settle();
    // 240 x 1.5 = 360 and 120 x 1.5 = 180.
    EXPECT_EQ(t->req_width(), 360);
    EXPECT_EQ(t->req_height(), 180);
    // The inner text grows with the box and stays inside its border.
    const int inner = std::stoi(tk({"winfo", "width", t->text_path()}));
    EXPECT_GT(inner, 330);
    // The border scales too, 2 x 1.5 = 3 pixels on each side, so the inner text must be narrower
    // than 354.
    EXPECT_LT(inner, 360 - 2 * 3);
}

TEST_F(Textboxes, BindingsReachTheInnerText) {
    auto* t = textbox();
    int returns = 0;
    t->bind(
        "<Return>",
        [&](const Event&) {
            ++returns;
            // Go lets the event travel on to Tk's class binding, which puts in the newline. Break
            // here would leave only the final one.
            return Flow::Go;
        },
        true);
    type(t->text_path(), {"Return"});
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(t->get("1.0", "end"), "\n\n");  // Tk's own binding ran too
    t->focus();
    settle();
    EXPECT_EQ(tk({"focus"}), t->text_path());
}

// The one check is that no callback or timer error was reported; the looks are judged from the
// pictures.
TEST_F(Textboxes, LooksInLightAndDark) {
    auto* card = root->make<Frame>(Record{{"corner_radius", 14}});
    card->pack(Record{{"padx", 20}, {"pady", 20}, {"fill", "both"}, {"expand", true}});
    auto* title = card->make<Label>(
        Record{{"text", "Qeydlər"}, {"font", Record{{"size", 15}, {"weight", "bold"}}}});
    title->pack(Record{{"pady", 8}});
    auto* notes = card->make<Textbox>(Record{{"width", 420},
                                             {"height", 140},
                                             {"wrap", "word"},
                                             {"corner_radius", 10},
                                             {"border_width", 1}});
    notes->pack(Record{{"pady", 6}});
    notes->insert("end",
                  "Müştəri çayı şəkərsiz istəyir. Növbəti sifarişdə 10% endirim — "
                  "₼ 12.50 ödənilib. Uzun sətir sözlərə görə bükülür.\nİkinci sətir [1] $x "
                  "{y}");
    // Made read-only from the start, yet the insert below still fills it, as writes from code go
    // through.
    auto* log = card->make<Textbox>(Record{{"width", 420},
                                           {"height", 90},
                                           {"wrap", "none"},
                                           {"state", "disabled"},
                                           {"font", Record{{"family", "Consolas"}, {"size", 11}}}});
    log->pack(Record{{"pady", 6}});
    log->insert("end",
                "12:01  Satış #1042  ₼ 4.20\n12:03  Qaytarma #1043  ₼ -1.10\n12:07  Satış "
                "#1044  ₼ 9.90");
    screenshot("textbox_light");
    // The same widgets are pictured again, so the mode change has to recolour what is already on
    // the screen.
    set_appearance_mode("dark");
    screenshot("textbox_dark");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
