// The dashboard's computers panel drawn under Xvfb: its card and head, the lines of a
// server's tills from the server's registry on a pinned clock (a till turning offline at
// the timer's next pass, another one's failed operations opening from its red value), the
// single computer's note, passes that redraw only on a change, and the loop ending with its
// body.
#include <gtest/gtest.h>

#include <chrono>

#include "app/screens/dashboard/computers_panel.h"
#include "net/lan_dispatch.h"
#include "store/clock.h"
#include "tests/app/fake_context.h"
#include "tests/app/widget_kit_fixture.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using std::chrono::seconds;

const TimePoint PANEL_T0 = local_time(2026, 3, 14, 9, 41, 0);

// What a drawn line shows: its name label and its value label.
struct PanelLine {
    std::string name, value, value_color, cursor;
};

class ComputersPanel : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        ctx.other_look = &look;
        make_trio();
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        KitTest::TearDown();
    }
    void make_trio() {
        trio = row->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        trio->pack(Record{{"fill", "x"}});
        for (int c = 0; c < 3; ++c)
            trio->columnconfigure(c, Record{{"weight", 1}, {"uniform", "trio"}});
    }
    void hello(const std::string& machine, TimePoint at, const Record& info) {
        set_fake_now(at);
        registry.hello(Record{{"kind", "hello"}, {"machine", machine}, {"_ip", "10.0.0.9"},
                              {"info", info}});
    }
    // This computer serves the network: the panel reads the registry's copy.
    void serve() { ctx.lan_terminals = registry.snapshot(); }
    CompBox* build(const Record& today_sales = Record::array()) {
        body = computers_panel(ctx, trio, today_sales);
        loop::settle();
        return body;
    }
    // The line frames of the body: those holding two labels.
    std::vector<ui::Widget*> line_rows() {
        std::vector<ui::Widget*> out;
        for (const auto& c : body->children())
            if (c->children().size() == 2) out.push_back(c.get());
        return out;
    }
    std::vector<PanelLine> shown() {
        std::vector<PanelLine> out;
        for (ui::Widget* r : line_rows()) {
            ui::Widget* name = r->children()[0].get();
            ui::Widget* value = r->children()[1].get();
            out.push_back({text_of(name->cget("text")), text_of(value->cget("text")),
                           text_of(value->cget("text_color")),
                           tk({value->path(), "cget", "-cursor"})});
        }
        return out;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const PanelLine& s : shown()) out.push_back(s.name + " | " + s.value);
        return out;
    }
    std::vector<ui::Widget*> children_now() {
        std::vector<ui::Widget*> out;
        for (const auto& c : body->children()) out.push_back(c.get());
        return out;
    }
    // Three tills: one online with failed operations, one offline, one online and idle.
    void three_tills() {
        hello("pc-b", PANEL_T0 - seconds(8),
              Record{{"name", "Kassa 2"}, {"user", "Nigar Məmmədova"}, {"failed", 2},
                     {"errors", Record::array({Record{{"kind", "sale"}, {"reason", "Mal yoxdur"}}})}});
        hello("pc-c", PANEL_T0 - seconds(75), Record{{"name", "Kassa 3"}});
        hello("pc-d", PANEL_T0 - seconds(3), Record{{"name", "Kassa 4"}, {"user", "Rəşad"}});
        set_fake_now(PANEL_T0);
        serve();
    }
    // The page's width and two more cards beside the panel, as the dashboard lays them out.
    void page_look() {
        window->geometry("1280x600+0+0");
        for (int c = 1; c < 3; ++c) {
            auto* other = trio->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                       {"corner_radius", 16},
                                                       {"border_width", 1},
                                                       {"border_color", look._border()}});
            other->grid(Record{{"row", 0}, {"column", c}, {"sticky", "nsew"},
                               {"padx", Record::array({0, c == 1 ? 14 : 0})}});
        }
        loop::settle();
    }
    std::string& pending() { return ctx.screen_memory.dash.term_after; }

    varokan::testing::FakeContext ctx;
    net::TerminalRegistry registry;
    ui::Frame* trio = nullptr;
    CompBox* body = nullptr;
};

TEST_F(ComputersPanel, AServersPanelListsItsTillsAndOpensFailedOperations) {
    three_tills();
    build(Record::array({Record{{"terminal", "Kassa 4"}}, Record{{"terminal", ""}},
                         Record{{"terminal", "Kassa 4"}}}));
    // The card sits in the first column with 14 px to its right, the head says "şəbəkə".
    ui::Widget* card = trio->children().at(0).get();
    const auto grid = ui::split_list(tk({"grid", "info", card->path()}));
    EXPECT_NE(std::find(grid.begin(), grid.end(), "-padx"), grid.end());
    EXPECT_EQ(grid[std::find(grid.begin(), grid.end(), "-padx") - grid.begin() + 1], "0 14");
    EXPECT_EQ(grid[std::find(grid.begin(), grid.end(), "-sticky") - grid.begin() + 1], "nesw");
    bool head_found = false;
    for (const auto& part : card->children())
        for (const auto& w : part->children())
            if (text_of(w->cget("text")) == "şəbəkə") head_found = true;
    EXPECT_TRUE(head_found);

    const std::string text = look._text();
    const std::vector<PanelLine> want = {
        {"●  Kassa 1 (server)", "1 çek", text, ""},
        {"●  Kassa 2 · Nigar", "⚠ 2 xəta  ›", COLOR_RED, "hand2"},
        {"○  Kassa 3", "09:39-dən oflayn", COLOR_RED, ""},
        {"●  Kassa 4 · Rəşad", "2 çek", text, ""},
    };
    const std::vector<PanelLine> got = shown();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].value, want[i].value);
        EXPECT_EQ(got[i].value_color, want[i].value_color);
        EXPECT_EQ(got[i].cursor, want[i].cursor);
    }
    // Each line is followed by a 1 px divider in the border colour, then the 8 px spacer;
    // a server has no note.
    const auto kids = children_now();
    ASSERT_EQ(kids.size(), 2 * want.size() + 1);
    for (size_t i = 1; i < kids.size() - 1; i += 2) {
        EXPECT_EQ(kids[i]->cget("fg_color"), Record(look._border()));
        EXPECT_EQ(kids[i]->height(), 1);
    }
    EXPECT_EQ(kids.back()->height(), 8);
    // A server arms its next pass.
    EXPECT_FALSE(pending().empty());

    // A click on the red value hands on the till's record as it was drawn; a click on an
    // ordinary value does nothing.
    std::vector<Record> opened;
    body->on_errors = [&](const Record& t) { opened.push_back(t); };
    click(line_rows()[3]->children()[1]->path());
    EXPECT_TRUE(opened.empty());
    click(line_rows()[1]->children()[1]->path());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["name"], "Kassa 2");
    EXPECT_EQ(opened[0]["errors"][0]["reason"], "Mal yoxdur");
    page_look();
    screenshot("computers_panel_server_light");
}

TEST_F(ComputersPanel, ATillTurnsOfflineAtTheTimersPassAndTheLoopEndsWithTheBody) {
    hello("pc-b", PANEL_T0, Record{{"name", "Kassa 2"}});
    set_fake_now(PANEL_T0 + seconds(29));
    serve();
    build();
    EXPECT_EQ(names(), (Texts{"●  Kassa 1 (server) | bu kompüter", "●  Kassa 2 | 0 çek"}));
    const std::string first = pending();
    ASSERT_FALSE(first.empty());

    // 30 s after its hello the till is offline; the 5 s timer's pass shows it.
    set_fake_now(PANEL_T0 + seconds(31));
    wait(5300);
    EXPECT_EQ(names(),
              (Texts{"●  Kassa 1 (server) | bu kompüter", "○  Kassa 2 | 09:41-dən oflayn"}));
    EXPECT_NE(pending(), first);
    EXPECT_FALSE(pending().empty());

    // A new build takes the loop over: the old body's pending pass is cancelled.
    CompBox* old = body;
    const std::string old_pass = pending();
    build();
    EXPECT_NE(pending(), old_pass);
    EXPECT_THROW(tk({"after", "info", old_pass}), ui::TclError);
    (void)old;

    // With its body gone the loop ends: nothing runs at its time.
    const std::string last = pending();
    trio->children().back()->destroy();
    body = nullptr;
    EXPECT_THROW(tk({"after", "info", last}), ui::TclError);
    wait(5300);
}

TEST_F(ComputersPanel, APassRedrawsOnlyWhenItsLinesChanged) {
    three_tills();
    build();
    const auto before = children_now();
    std::vector<std::string> paths;
    for (ui::Widget* w : before) paths.push_back(w->path());
    body->_comp_fill();
    loop::settle();
    ASSERT_EQ(children_now().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(children_now()[i]->path(), paths[i]);

    // A change in one till's error list alone draws nothing new either.
    hello("pc-b", PANEL_T0 - seconds(8),
          Record{{"name", "Kassa 2"}, {"user", "Nigar Məmmədova"}, {"failed", 2},
                 {"errors", Record::array({Record{{"reason", "a"}}, Record{{"reason", "b"}}})}});
    set_fake_now(PANEL_T0);
    serve();
    body->_comp_fill();
    EXPECT_EQ(children_now()[0]->path(), paths[0]);

    // A queued operation on another till redraws every line.
    hello("pc-d", PANEL_T0 - seconds(3), Record{{"name", "Kassa 4"}, {"user", "Rəşad"}, {"pending", 1}});
    set_fake_now(PANEL_T0);
    serve();
    body->_comp_fill();
    loop::settle();
    EXPECT_NE(children_now()[0]->path(), paths[0]);
    EXPECT_EQ(names().back(), "●  Kassa 4 · Rəşad | ⏳ 1 göndərilir");
}

TEST_F(ComputersPanel, ASingleComputerShowsItsNoteAndFillsOnce) {
    build(Record::array({Record{{"terminal", "Kassa 1"}}, Record{{"terminal", "Kassa 1"}}}));
    EXPECT_EQ(names(), (Texts{"●  Kassa 1 (bu kompüter) | 2 çek"}));
    EXPECT_TRUE(pending().empty());
    bool head_found = false;
    for (const auto& part : trio->children().at(0)->children())
        for (const auto& w : part->children())
            if (text_of(w->cget("text")) == "bu gün") head_found = true;
    EXPECT_TRUE(head_found);
    const auto kids = children_now();
    ASSERT_EQ(kids.size(), 4u);  // line, divider, note, spacer
    EXPECT_EQ(text_of(kids[2]->cget("text")),
              "Şəbəkədə server deyil — digər kassalar burada görünmür");
    EXPECT_EQ(kids[2]->cget("text_color"), Record(look._muted()));

    // One other till of today's receipts: two lines and no note.
    trio->children().back()->destroy();
    build(Record::array({Record{{"terminal", "Kassa 1"}}, Record{{"terminal", "Kassa 7"}}}));
    EXPECT_EQ(names(), (Texts{"●  Kassa 1 (bu kompüter) | 1 çek", "●  Kassa 7 | 1 çek"}));
    EXPECT_EQ(children_now().size(), 5u);
}

TEST_F(ComputersPanel, TodaysEntriesNotReadShowADashAndSaySo) {
    build(nullptr);
    EXPECT_EQ(names(), (Texts{"●  Kassa 1 (bu kompüter) | —"}));
    const auto kids = children_now();
    ASSERT_EQ(kids.size(), 5u);  // line, divider, note, the unread note, spacer
    EXPECT_EQ(text_of(kids[3]->cget("text")), "Bugünkü çeklər oxunmadı — saylar göstərilmir");
}

TEST_F(ComputersPanel, LooksRightInTheDarkTheme) {
    ui::set_appearance_mode("dark");
    window->configure(Record{{"fg_color", look._bg()}});
    row->configure(Record{{"fg_color", look._bg()}});
    trio->destroy();
    make_trio();
    three_tills();
    build(Record::array({Record{{"terminal", "Kassa 4"}}}));
    const auto got = shown();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].value_color, COLOR_TEXT_DARK);
    EXPECT_EQ(got[2].value_color, COLOR_RED);
    EXPECT_EQ(children_now()[1]->cget("fg_color"), Record(COLOR_BORDER_DARK));
    page_look();
    screenshot("computers_panel_server_dark");
}

}  // namespace
}  // namespace varokan::app
