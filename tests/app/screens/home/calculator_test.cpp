// The start screen's calculator: the worked key sequences with their display and history
// line, the expression's reading rules, the keyboard, and the window under Xvfb driven by
// real key presses (one window at a time, Escape closing it, its place remembered).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/home/calculator.h"
#include "tests/app/event_loop.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// Presses each key value in turn.
CalcState pressed(const std::vector<std::string>& keys, CalcState state = {}) {
    for (const std::string& k : keys) calc_press(state, k);
    return state;
}

std::vector<std::string> split_keys(const std::string& spaced) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : spaced + " ") {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

TEST(Calculator, WorkedKeySequencesGiveTheirDisplayAndHistory) {
    struct Case {
        const char* keys;
        const char* display;
        const char* history;
    };
    const Case cases[] = {
        {"2 + 3 * 4 =", "14", "2+3×4 ="},
        {"7 / 2 =", "3.5", "7÷2 ="},
        {"1 / 3 =", "0.333333", "1÷3 ="},
        {"2 / 3 =", "0.666667", "2÷3 ="},
        {"0 . 1 + 0 . 2 =", "0.3", "0.1+0.2 ="},
        {"5 0 % =", "0.5", "50% ="},
        {"2 0 0 + 1 0 % =", "200.1", "200+10% ="},
        {"2 4 6 9 1 . 3 4 =", "24691.3", "24691.34 ="},
        {"1 0 0 0 0 0 0 =", "1e+06", "1000000 ="},
        {"1 0 0 0 0 0 0 = =", "0", "Xəta"},
        {"5 / 0 =", "0", "Xəta"},
        {"5 + =", "0", "Xəta"},
        {"5 / % =", "0", "Xəta"},
        {"5 + - 3 =", "2", "5-3 ="},
        {"5 + % =", "0", "Xəta"},
        {"1 4 = 5", "145", "14 ="},                 // a digit continues the result
        {"0 . 0 0 0 0 1 * 5 =", "5e-05", "0.00001×5 ="},
        {"- 5 * 2 =", "-10", "-5×2 ="},              // a sign before the first number
        {". 5 + 5 . =", "5.5", ".5+5. ="},
        {"1 . 2 . 3 =", "0", "Xəta"},                // two points in one number
        {"* 2 =", "0", "Xəta"},                      // an operator other than a sign first
        {"1 0 - 4 - 3 =", "3", "10-4-3 ="},          // equal ranks from the left
        {"8 / 4 / 2 =", "1", "8÷4÷2 ="},
        {"0 5 + 1 =", "6", "05+1 ="},                // a leading zero reads at its value
        {"1 2 ⌫ 3 =", "13", "13 ="},
        {"9 = C", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const CalcState s = pressed(split_keys(c.keys));
        EXPECT_EQ(calc_display(s), c.display);
        EXPECT_EQ(s.hist, c.history);
    }
}

TEST(Calculator, EditingKeysAndTheirLimits) {
    // "=" on an empty expression changes nothing, not even the history line.
    CalcState s = pressed({"5", "/", "0", "="});
    ASSERT_EQ(s.hist, "Xəta");
    EXPECT_FALSE(calc_press(s, "="));
    EXPECT_EQ(s.hist, "Xəta");

    struct Sign {
        const char* before;
        const char* after;
    };
    for (const Sign& c : {Sign{"", ""}, Sign{"12", "-12"}, Sign{"-12", "12"}, Sign{"5-3", "-5-3"}}) {
        CalcState t{c.before, ""};
        calc_press(t, "±");
        EXPECT_EQ(t.expr, c.after) << c.before;
    }
    // Forty characters take no more.
    CalcState full{std::string(CALC_MAX_CHARS, '9'), ""};
    calc_press(full, "1");
    EXPECT_EQ(full.expr, std::string(CALC_MAX_CHARS, '9'));
    // "%" neither replaces an operator nor is replaced by one.
    EXPECT_EQ(pressed({"5", "+", "%", "-"}).expr, "5+%-");
    EXPECT_EQ(pressed({"⌫"}).expr, "");
    // Values off the pad are ignored.
    CalcState t{"7", ""};
    EXPECT_FALSE(calc_press(t, "x"));
    EXPECT_FALSE(calc_press(t, "e"));
    EXPECT_EQ(t.expr, "7");
    EXPECT_EQ(calc_display(CalcState{"6*3/2-1", ""}), "6×3÷2-1");
}

TEST(Calculator, ResultsAreRoundedToSixPlacesThenWrittenAsPercentG) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.1 + 0.2, "0.3"}, Case{123456.7, "123457"}, Case{999999.9, "1e+06"},
                          Case{0.0000004, "0"}, Case{0.0000006, "1e-06"}, Case{-2.5, "-2.5"},
                          Case{1e20, "1e+20"}, Case{0.0001, "0.0001"}})
        EXPECT_EQ(calc_result_text(c.value), c.text) << c.value;
    EXPECT_FALSE(calc_eval("1e+06"));
    EXPECT_FALSE(calc_eval("."));
    EXPECT_FALSE(calc_eval("5**2"));
    EXPECT_FALSE(calc_eval("5*/2"));
    EXPECT_FALSE(calc_eval(""));
    EXPECT_EQ(calc_eval("2+3*4-10/4"), 11.5);
    EXPECT_EQ(calc_eval("-+5*-2"), 10);  // any run of signs before a number
    EXPECT_EQ(calc_eval("5--3"), 8);
}

TEST(Calculator, KeysOfTheKeyboard) {
    struct Case {
        const char* keysym;
        const char* text;
        bool close;
        const char* press;
    };
    const Case cases[] = {
        {"Return", "\r", false, "="},  {"KP_Enter", "\r", false, "="}, {"BackSpace", "\b", false, "⌫"},
        {"Escape", "\x1b", true, ""},  {"Delete", "\x7f", false, "C"}, {"7", "7", false, "7"},
        {"KP_Add", "+", false, "+"},   {"asterisk", "*", false, "*"},  {"percent", "%", false, "%"},
        {"comma", ",", false, "."},    {"equal", "=", false, ""},      {"x", "x", false, ""},
        {"Shift_L", "", false, ""},    {"Left", "", false, ""},        {"F5", "", false, ""},
    };
    for (const Case& c : cases) {
        const CalcKeyEffect e = calc_key(c.keysym, c.text);
        EXPECT_EQ(e.close, c.close) << c.keysym;
        EXPECT_EQ(e.press, c.press) << c.keysym;
    }
}

// ---- the window ----

class CalculatorWindowTest : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    CalculatorWindowTest() : ShellFixture("1280x800+0+0") {}
    void TearDown() override {
        if (auto w = CalculatorWindow::open_now()) w->close();
        loop::settle();
        ShellFixture::TearDown();
    }
    std::shared_ptr<CalculatorWindow> open() {
        _home_calculator(*window);
        loop::settle();
        auto w = CalculatorWindow::open_now();
        // Tk hands key events to the window that has the keyboard.
        if (w) EXPECT_TRUE(loop::give_focus(w->win->path()));
        return w;
    }
    // Real key presses into the window, as a person types them.
    void type(CalculatorWindow& w, const std::vector<std::string>& keysyms) {
        for (const std::string& k : keysyms) {
            tk({"event", "generate", w.win->path(), "<KeyPress>", "-keysym", k});
            loop::settle();
        }
    }
    static std::string shown(ui::Label* l) { return text_of(l->cget("text")); }
    std::string remembered() { return text_of(member(member(window->_ui_state(), "win"), "calc")); }
};

TEST_F(CalculatorWindowTest, KeysTypedIntoTheWindowWorkTheDisplay) {
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->win->title(), "Kalkulyator");
    EXPECT_EQ(shown(w->display), "0");
    EXPECT_EQ(w->keys.size(), 20u);
    struct Case {
        std::vector<std::string> keysyms;
        const char* display;
        const char* history;
    };
    const Case cases[] = {
        {{"2", "plus", "3", "asterisk", "4", "Return"}, "14", "2+3×4 ="},
        {{"Delete", "1", "slash", "3", "KP_Enter"}, "0.333333", "1÷3 ="},
        {{"Delete", "1", "0", "0", "0", "0", "0", "0", "Return"}, "1e+06", "1000000 ="},
        {{"Return"}, "0", "Xəta"},
        {{"5", "comma", "5", "equal", "x", "Shift_L", "Left"}, "5.5", "Xəta"},
        {{"BackSpace"}, "5.", "Xəta"},
        {{"Delete"}, "0", ""},
    };
    for (const Case& c : cases) {
        type(*w, c.keysyms);
        EXPECT_EQ(shown(w->display), c.display) << c.keysyms.front();
        EXPECT_EQ(shown(w->history), c.history) << c.keysyms.front();
    }
    // The buttons press their own values.
    for (const char* k : {"7", "*", "6", "="}) w->keys.at(k)->invoke();
    loop::settle();
    EXPECT_EQ(shown(w->display), "42");
    EXPECT_EQ(text_of(w->keys.at("*")->cget("text")), "×");
    EXPECT_EQ(text_of(w->keys.at("-")->cget("text")), "−");
}

TEST_F(CalculatorWindowTest, OneWindowAtATimeEscapeClosesItAndItsPlaceIsKept) {
    auto w = open();
    ASSERT_TRUE(w);
    type(*w, {"9", "minus"});
    // Opening again raises the same window with its expression intact.
    auto again = open();
    EXPECT_EQ(again, w);
    EXPECT_EQ(shown(w->display), "9-");
    tk({"wm", "geometry", w->win->path(), "+120+90"});
    ASSERT_TRUE(run_until([&] { return remembered() == "340x470+120+90"; }, 3000, 5)) << remembered();
    type(*w, {"Escape"});
    EXPECT_FALSE(CalculatorWindow::open_now());
    // A new opening starts empty, where the last one was left.
    auto fresh = open();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, w);
    EXPECT_EQ(shown(fresh->display), "0");
    EXPECT_EQ(shown(fresh->history), "");
    EXPECT_EQ(tk({"wm", "geometry", fresh->win->path()}), "340x470+120+90");
}

TEST_F(CalculatorWindowTest, Pictures) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        auto w = open();
        ASSERT_TRUE(w);
        type(*w, {"2", "0", "0", "plus", "1", "0", "percent", "Return"});
        loop::run_for(200);
        loop::screenshot(std::string("calculator_") + mode, w->win->path());
        w->close();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app
