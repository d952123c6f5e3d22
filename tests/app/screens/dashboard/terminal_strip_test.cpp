// The terminal strip: its chip texts and order from till records on a pinned clock, and the
// strip drawn under Xvfb in a test host from a registry fed by hellos: colours and the click
// of a till with failed operations, the title alone without tills, passes that redraw only on
// a change, one pending pass shared with the computers panel, and the loop ending with the
// strip.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "app/screens/dashboard/computers_panel.h"
#include "app/screens/dashboard/terminal_strip.h"
#include "net/lan_dispatch.h"
#include "store/clock.h"
#include "tests/app/fake_context.h"
#include "tests/app/widget_kit_fixture.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Checks chip texts and order through plain function calls, then drives a live strip with a
// controlled clock and registry. In the strip tests hello() feeds the registry, serve_at() sets
// the clock and hands a snapshot to the context, and show() or _term_strip_fill() makes the strip
// read both. That order matters, since hello() leaves the clock at the hello's own time. The id of
// the waiting pass sits in ctx.screen_memory.dash.term_after, which the computers panel uses too.
// Tests that wait 5300 ms let the real five-second timer fire while the program's clock stays
// where it was set.
const TimePoint STRIP_T0 = local_time(2026, 3, 14, 14, 5, 0);

// A till at rest: nothing queued or failed, first and last report at the same time. Keys in
// `extra` replace these defaults one by one, so a failed count of 4 alone leaves the errors list
// empty.
Record till(const std::string& name, const std::string& last, const Record& extra = Record::object()) {
    Record t{{"name", name}, {"last", last}, {"since", last}, {"user", ""}, {"pending", 0},
             {"failed", 0}, {"errors", Record::array()}};
    t.update(extra);
    return t;
}

const Record ONE_ERROR = Record::array({Record{{"name", "add_sale"}, {"error", "ValueError: x"}}});

TEST(TermChips, TextsFollowTheTillsState) {
    // Apart from the unreadable time, the last report is at 14:05:00, so `now` sets its age.
    // Thirty seconds is the limit: 29.9 s is online, 30 s offline. The text names the time of the
    // last report, not the clock: at 14:06:30 it still says 14:05.
    const std::string at = iso_seconds(STRIP_T0);
    const struct {
        const char* what;
        Record t;
        TimePoint now;
        std::string text;
        bool online, opens;
    } cases[] = {
        {"online, a user, three queued", till("Kassa 2", at, {{"user", "Kassir 1"}, {"pending", 3}}),
         STRIP_T0 + seconds(5), "●  Kassa 2 • Kassir 1 — ⏳ 3 oflayn satış göndərilir", true, false},
        {"online, one failed and its list", till("Kassa 4", at, {{"failed", 1}, {"errors", ONE_ERROR}}),
         STRIP_T0, "●  Kassa 4 — ⚠ 1 xəta  ›", true, true},
        {"offline, two failed and the list",
         till("Kassa 3", at, {{"failed", 2}, {"errors", ONE_ERROR}}), STRIP_T0 + seconds(90),
         "🔴  Kassa 3 — oflayn (14:05-dən) — ⚠ 2 xəta  ›", false, true},
        {"29.9 s is online", till("Kassa 5", at), STRIP_T0 + milliseconds(29900), "●  Kassa 5", true, false},
        {"exactly 30 s is offline", till("Kassa 5", at), STRIP_T0 + seconds(30),
         "🔴  Kassa 5 — oflayn (14:05-dən)", false, false},
        {"offline hides the queued sales", till("Kassa 6", at, {{"pending", 5}, {"user", "Nigar"}}),
         STRIP_T0 + seconds(40), "🔴  Kassa 6 • Nigar — oflayn (14:05-dən)", false, false},
        {"failed without a list does not open", till("Kassa 7", at, {{"failed", 4}}), STRIP_T0,
         "●  Kassa 7 — ⚠ 4 xəta", true, false},
        {"a list without the count opens", till("Kassa 8", at, {{"errors", ONE_ERROR}}), STRIP_T0,
         "●  Kassa 8  ›", true, true},
        {"an unreadable time is offline without one", till("Kassa 9", "dünən"), STRIP_T0,
         "🔴  Kassa 9 — oflayn", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TermChip> chips = term_chips({&c.t}, c.now);
        ASSERT_EQ(chips.size(), 1u);
        EXPECT_EQ(chips[0].text, c.text);
        EXPECT_EQ(chips[0].online, c.online);
        // A chip opens by having a till record in errors_till. The list decides that, not the
        // count: four failed with an empty list still warns but does not open, and one listed
        // error with a count of 0 opens without a warning.
        EXPECT_EQ(!chips[0].errors_till.is_null(), c.opens);
        if (c.opens) {
            EXPECT_EQ(chips[0].errors_till, c.t);
        }
    }
}

// Names compare character by character: Kassa 10 precedes Kassa 2 because 1 is less than 2, and
// kassa 1 comes last because small k (0x6B) follows capital K (0x4B). For equal names `since`
// decides; the map's own order would put 0-late first.
TEST(TermChips, OrderIsByCodePointThenFirstReport) {
    const std::map<std::string, Record> terminals = {
        {"a", till("Kassa 2", "2026-03-14T10:00:00")},
        {"b", till("kassa 1", "2026-03-14T10:00:00")},
        {"c", till("Kassa 10", "2026-03-14T10:00:00")},
        // two tills of one name: the one that first reported later comes second, whatever
        // its key
        {"0-late", till("Kassa 3", "2026-03-14T11:00:00", {{"user", "ikinci"}})},
        {"z-early", till("Kassa 3", "2026-03-14T09:00:00", {{"user", "birinci"}})},
    };
    std::vector<std::string> order;
    for (const Record* t : term_order(terminals)) order.push_back(field(*t, "name") + "/" + field(*t, "user"));
    EXPECT_EQ(order, (Texts{"Kassa 10/", "Kassa 2/", "Kassa 3/birinci", "Kassa 3/ikinci", "kassa 1/"}));
}

TEST(TermChips, TheSignatureChangesWithTheMinuteButNotWithTheErrorsContent) {
    Record t = till("Kassa 2", "2026-03-14T14:05:10", {{"failed", 1}, {"errors", ONE_ERROR}});
    // The report is 2 s old here and 1 s old in the last check, so the till is online in both and
    // only the minute differs, 14:05 against 14:06. With the count kept at 1, even a longer list
    // leaves the signature alone.
    const TermSignature before = term_signature({&t}, STRIP_T0 + seconds(12));
    Record other_reason = t;
    other_reason["errors"] = Record::array({Record{{"error", "başqa"}}, Record{{"error", "daha biri"}}});
    EXPECT_EQ(term_signature({&other_reason}, STRIP_T0 + seconds(12)), before);
    Record next_minute = t;
    next_minute["last"] = "2026-03-14T14:06:01";
    EXPECT_NE(term_signature({&next_minute}, STRIP_T0 + seconds(62)), before);
}

class TermStripTest : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        ctx.other_look = &look;
    }
    // Without the reset the fake time would stay set for later tests in the same process.
    void TearDown() override {
        set_fake_now(std::nullopt);
        KitTest::TearDown();
    }
    // The clock is set first because the registry stamps a hello with the current time. A second
    // hello from the same machine updates its till and adds no other.
    void hello(const std::string& machine, TimePoint at, const Record& info) {
        set_fake_now(at);
        registry.hello(Record{{"kind", "hello"}, {"machine", machine}, {"_ip", "10.0.0.7"}, {"info", info}});
    }
    // The clock at `at` and the server's registry as the strip reads it.
    void serve_at(TimePoint at) {
        set_fake_now(at);
        ctx.lan_terminals = registry.snapshot();
    }
    // At 14:05:00 these reports are 4, 120 and 2 seconds old, so Kassa 3 alone is offline, last
    // seen at 14:03.
    void three_tills() {
        hello("pc-2", STRIP_T0 - seconds(4), Record{{"name", "Kassa 2"}, {"user", "Kassir 1"}, {"pending", 3}});
        hello("pc-3", STRIP_T0 - seconds(120),
              Record{{"name", "Kassa 3"}, {"failed", 2},
                     {"errors", Record::array({Record{{"name", "add_sale"}, {"error", "ValueError: x"}}})}});
        hello("pc-4", STRIP_T0 - seconds(2), Record{{"name", "Kassa 4"}});
        serve_at(STRIP_T0);
    }
    TermStrip* show() {
        strip = term_strip_show(ctx, row);
        strip->pack(Record{{"fill", "x"}});
        loop::settle();
        return strip;
    }
    struct Shown {
        std::string text, color, fill, cursor;
    };
    std::vector<Shown> chips() {
        std::vector<Shown> out;
        for (const auto& c : strip->children()) {
            // The title and the note have no children, while a chip's frame holds its label: that
            // tells them apart.
            if (c->children().empty()) continue;
            ui::Widget* label = c->children()[0].get();
            out.push_back({text_of(label->cget("text")), text_of(label->cget("text_color")),
                           text_of(c->cget("fg_color")), tk({label->path(), "cget", "-cursor"})});
        }
        return out;
    }
    // A redraw makes new widgets with new paths, so equal paths before and after a pass mean that
    // the chips were left as they were.
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        for (const auto& c : strip->children()) out.push_back(c->path());
        return out;
    }
    std::string& pending() { return ctx.screen_memory.dash.term_after; }
    bool timer_waits(const std::string& id) {
        // Tk's after info raises an error for an id that has fired or been cancelled, and that
        // error is the answer no.
        try {
            tk({"after", "info", id});
            return true;
        } catch (const ui::TclError&) {
            return false;
        }
    }
    void dark() {
        ui::set_appearance_mode("dark");
        window->configure(Record{{"fg_color", look._bg()}});
        row->configure(Record{{"fg_color", look._bg()}});
    }

    varokan::testing::FakeContext ctx;
    net::TerminalRegistry registry;
    TermStrip* strip = nullptr;
};

TEST_F(TermStripTest, ChipsShowEachTillAndOpenOnlyFailedOperations) {
    three_tills();
    show();
    const auto& kids = strip->children();
    ASSERT_EQ(kids.size(), 4u);  // the title and three chips
    EXPECT_EQ(kids[0]->cget("text"), Record("🖧  Kompüterlər:"));
    EXPECT_EQ(kids[0]->cget("text_color"), Record(look._text()));
    const std::string green = look._tint(COLOR_EMERALD, 0.16), red = look._tint(COLOR_RED, 0.16);
    const std::vector<Shown> want = {
        {"●  Kassa 2 • Kassir 1 — ⏳ 3 oflayn satış göndərilir", COLOR_EMERALD, green, ""},
        {"🔴  Kassa 3 — oflayn (14:03-dən) — ⚠ 2 xəta  ›", COLOR_RED, red, "hand2"},
        {"●  Kassa 4", COLOR_EMERALD, green, ""},
    };
    const std::vector<Shown> got = chips();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].color, want[i].color);
        EXPECT_EQ(got[i].fill, want[i].fill);
        EXPECT_EQ(got[i].cursor, want[i].cursor);
    }
    // The first chip stands right of the title, on its line.
    EXPECT_GT(kids[1]->root_x(), kids[0]->root_x() + kids[0]->width());
    EXPECT_LT(std::abs(kids[1]->root_y() + kids[1]->height() / 2 - kids[0]->root_y() - kids[0]->height() / 2), 3);

    std::vector<Record> opened;
    // Replacing the handler collects the records passed to it. Index 0 is the title, so kids[1] is
    // Kassa 2, without errors, and kids[2] is Kassa 3.
    strip->on_errors = [&](const Record& t) { opened.push_back(t); };
    click(kids[1]->children()[0]->path());
    EXPECT_TRUE(opened.empty());
    click(kids[2]->children()[0]->path());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["name"], "Kassa 3");
    EXPECT_EQ(opened[0]["errors"][0]["error"], "ValueError: x");
    screenshot("terminal_strip_light");
}

TEST_F(TermStripTest, ChipsThatDoNotFitGoOnTheNextLineAndComeBackWhenThereIsRoom) {
    for (int i = 1; i <= 6; ++i)
        hello("pc-" + std::to_string(i), STRIP_T0 - seconds(i),
              Record{{"name", "Kassa " + std::to_string(i)}, {"user", "Kassir " + std::to_string(i)}, {"pending", i}});
    serve_at(STRIP_T0);
    show();
    // Every part lies wholly inside the strip, and the strip is as tall as its lines.
    auto lines = [&] {
        std::set<int> tops;
        const int left = strip->root_x(), right = left + strip->width();
        for (const auto& part : strip->children()) {
            EXPECT_GE(part->root_x(), left);
            EXPECT_LE(part->root_x() + part->width(), right);
            EXPECT_LE(part->root_y() + part->height(), strip->root_y() + strip->height());
            tops.insert(part->root_y() - strip->root_y());
        }
        return tops.size();
    };
    const size_t narrow = lines();
    EXPECT_GE(narrow, 3u);
    EXPECT_EQ(chips().size(), 6u);
    screenshot("terminal_strip_lines");
    // Wider, the same chips take fewer lines, without being drawn again.
    const std::vector<std::string> drawn = paths();
    // The resize alone must make the strip lay out its chips again, with no call to
    // _term_strip_fill; the wait lets Tk deliver the new size.
    window->geometry("1600x600+0+0");
    wait(100);
    EXPECT_LT(lines(), narrow);
    EXPECT_EQ(paths(), drawn);
}

TEST_F(TermStripTest, WithoutAServerOrTillsTheStripSaysSo) {
    show();  // this computer serves no network
    ASSERT_EQ(strip->children().size(), 2u);
    EXPECT_EQ(strip->children()[1]->cget("text"),
              Record("hələ qoşulan kassa yoxdur (kassalar v2.19+ olmalıdır)"));
    EXPECT_EQ(strip->children()[1]->cget("text_color"), Record(look._muted()));
    // Beside the title, on its line.
    ui::Widget* title = strip->children()[0].get();
    ui::Widget* note = strip->children()[1].get();
    EXPECT_EQ(note->root_x(), title->root_x() + title->width() + 6);
    EXPECT_LT(std::abs(note->root_y() + note->height() / 2 - title->root_y() - title->height() / 2), 3);
    EXPECT_FALSE(pending().empty());  // it keeps looking for tills

    // The server's first till appears at the next pass.
    hello("pc-2", STRIP_T0, Record{{"name", "Kassa 2"}});
    serve_at(STRIP_T0 + seconds(1));
    // A pass comes 5 s after the last, so 5.3 s cover one but not two. The clock stands 1 s after
    // the hello, hence online.
    wait(5300);
    ASSERT_EQ(chips().size(), 1u);
    EXPECT_EQ(chips()[0].text, "●  Kassa 2");
}

TEST_F(TermStripTest, PassesRedrawOnlyOnAChangeAndKeepOneTimer) {
    three_tills();
    show();
    const std::vector<std::string> drawn = paths();
    // A copy, because pending() returns a reference to the id that the next pass overwrites.
    const std::string first = pending();
    // A second call within 5 s cancels the first timer: one pass waits.
    _term_strip_fill(ctx);
    EXPECT_FALSE(timer_waits(first));
    EXPECT_TRUE(timer_waits(pending()));
    EXPECT_EQ(paths(), drawn);  // nothing changed, nothing redrawn

    // Another try of the offline till's refused sale changes nothing shown.
    hello("pc-3", STRIP_T0 - seconds(120),
          Record{{"name", "Kassa 3"}, {"failed", 2}, {"errors", Record::array({Record{{"error", "başqa"}}})}});
    // hello() left the clock at 14:03, so it is put back before the pass. The last report and the
    // count are as before, and the reason is not part of the signature.
    serve_at(STRIP_T0);
    _term_strip_fill(ctx);
    EXPECT_EQ(paths(), drawn);

    // At the timer's pass 30 s after its hello Kassa 4 shows offline.
    serve_at(STRIP_T0 + seconds(28));
    // Kassa 4 reported at 14:04:58 and the clock now reads 14:05:28, exactly 30 s later; the text
    // says 14:04. Kassa 2, at 32 s, goes offline in the same pass.
    wait(5300);
    EXPECT_NE(paths(), drawn);
    ASSERT_EQ(chips().size(), 3u);
    EXPECT_EQ(chips()[2].text, "🔴  Kassa 4 — oflayn (14:04-dən)");
}

TEST_F(TermStripTest, TheComputersPanelAndTheStripCancelEachOthersPass) {
    three_tills();
    auto* trio = row->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    trio->pack(Record{{"fill", "x"}});
    CompBox* panel = computers_panel(ctx, trio, Record::array());
    // The panel and the strip keep their timer id in one place. Whichever is filled last cancels
    // the waiting pass and arms its own, so one pass waits at a time.
    const std::string panel_pass = pending();
    ASSERT_TRUE(timer_waits(panel_pass));
    show();
    EXPECT_FALSE(timer_waits(panel_pass));
    const std::string strip_pass = pending();
    EXPECT_TRUE(timer_waits(strip_pass));
    panel->_comp_fill();
    EXPECT_FALSE(timer_waits(strip_pass));
    EXPECT_TRUE(timer_waits(pending()));
}

TEST_F(TermStripTest, TheLoopEndsWithTheStripAndANewStripStartsItAgain) {
    three_tills();
    show();
    const std::string pass = pending();
    strip->destroy();
    // The widget is gone after destroy(), so the fixture's pointer is cleared; show() sets it
    // again below.
    strip = nullptr;
    EXPECT_FALSE(timer_waits(pass));
    // A pass asked for now finds no strip: nothing is armed.
    _term_strip_fill(ctx);
    EXPECT_TRUE(pending().empty());

    show();
    // The title and three chips: a new strip draws the tills from the snapshot still in the
    // context, with no new hello.
    EXPECT_EQ(strip->children().size(), 4u);
    EXPECT_TRUE(timer_waits(pending()));
}

TEST_F(TermStripTest, LooksRightInTheDarkTheme) {
    // The mode is switched before show(), so the strip is drawn dark from the start; a change of
    // theme under a live strip is not tested here.
    dark();
    three_tills();
    show();
    const std::vector<Shown> got = chips();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].fill, look._tint(COLOR_RED, 0.16));
    EXPECT_EQ(strip->children()[0]->cget("text_color"), Record(COLOR_TEXT_DARK));
    screenshot("terminal_strip_dark");
}

}  // namespace
}  // namespace varokan::app
