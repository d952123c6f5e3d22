/*
 * Sends awkward text, throwing callbacks, key events and a dying widget through the C++ wrapper
 * round Tcl/Tk. Commands go to the interpreter as lists of words through tk(), and outcomes come
 * back as strings or through locals that the callbacks change. Events and timers run only when the
 * loop turns, so the tests turn it themselves before they check.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "tests/app/event_loop.h"

namespace varokan::ui::testing {

using TclBinding = UiTest;

TEST_F(TclBinding, UserTextReachesTkAsTextAndRunsNothing) {
    // Texts a shop could type into a product name or note.
    const std::vector<std::string> texts = {"[exit 3]",
                                            "$env(HOME)",
                                            "{unbalanced",
                                            "back\\slash",
                                            "a; destroy .",
                                            "\"quoted\" [set x 1]",
                                            "Çay ₼ 📴 [puts hi]"};
    tk({"set", "::touched", "no"});
    // One round of Tcl substitution would change these: "[exit 3]" would end the test process, and
    // "back\slash" would lose its backslash.
    for (const auto& t : texts) {
        auto* label = root->make<Label>(Record{{"text", t}});
        settle();
        EXPECT_EQ(tk({label->path(), "itemcget", label->text_item(), "-text"}), t);
        var_set("::probe", t);
        EXPECT_EQ(var_get("::probe"), t);
    }
    EXPECT_EQ(tk({"set", "::touched"}), "no");
    EXPECT_EQ(tk({"winfo", "exists", "."}), "1");
}

TEST_F(TclBinding, ExceptionInACallbackGoesToTheHookAndTheLoopGoesOn) {
    std::vector<std::string> seen;
    Tk::get().set_error_hook(
        [&](const std::string&, const std::string& what) { seen.push_back(what); });
    std::string cmd = Tk::get().command([] { throw std::runtime_error("Xəta oldu"); });
    // The exception must not come out through the interpreter, so the call returns normally and
    // the hook gets the what() text.
    EXPECT_NO_THROW(tk({cmd}));
    bool later = false;
    Tk::get().after(1, [&] { later = true; });
    Tk::get().wait_until([&] { return later; });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Xəta oldu");
    // A Tcl error in a timer script goes the same way.
    tk({"after", "0", "error {tcl failed}"});
    // Runs the due timer and then the error report that Tcl queues for it.
    tk({"update"});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "tcl failed");
}

TEST_F(TclBinding, EventCallbackSeesFieldsAndBreakStopsLaterBindings) {
    auto* label = root->make<Label>(Record{{"text", "x"}});
    label->pack();
    settle();
    Event got;
    label->bind("<KeyPress>", [&](const Event& e) {
        got = e;
        return Flow::Break;
    });
    bool toplevel_saw = false;
    // A widget's binding tags include its toplevel, so this one would run after the label's own if
    // that did not return Break.
    tk({"bind", ".", "<KeyPress>", Tk::get().command([&] { toplevel_saw = true; })});
    app::loop::give_focus(label->path());
    // State 4 is X's Control bit, which control() reads.
    tk({"event", "generate", label->path(), "<KeyPress>", "-keysym", "a", "-state", 4});
    settle();
    EXPECT_EQ(got.keysym, "a");
    EXPECT_TRUE(got.control());
    EXPECT_EQ(got.widget, label->path());
    EXPECT_FALSE(toplevel_saw);
}

TEST_F(TclBinding, WidgetCallbacksAndTimersEndWithTheWidget) {
    auto* label = root->make<Label>(Record{{"text", "x"}});
    int runs = 0;
    label->after(30, [&] { ++runs; });
    label->bind("<Button-1>", [&](const Event&) {
        ++runs;
        return Flow::Go;
    });
    const size_t commands_before = split_list(tk({"info", "commands", "::vr_*"})).size();
    label->destroy();
    const size_t commands_after = split_list(tk({"info", "commands", "::vr_*"})).size();
    EXPECT_LT(commands_after, commands_before);
    // 60 ms is well past the label's 30 ms timer, so one that outlived the widget would have shown
    // up in the count or as an error.
    tk({"after", "60", "set ::waited 1"});
    tk({"vwait", "::waited"});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
