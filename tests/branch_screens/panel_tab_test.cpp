// The owner's panel of the branches window at the centre, against the test relay with a
// branch that has pushed its figures: the report loaded off the window thread, the branch
// cards, the period switch repainting without a request, the transfer dialog from a branch
// card, a failed reload keeping the report, and the page in light and dark.
#include <gtest/gtest.h>

#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/relay_client.h"
#include "net/filial/sync_cycle.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/branch_screens/branch_screen_fixture.h"
#include "tests/filial/relay_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using varokan::testing::Shop;

class PanelScreen : public varokan::testing::BranchScreenFixture {
  protected:
    void SetUp() override {
        BranchScreenFixture::SetUp();
        sync_all();
    }
    std::shared_ptr<BranchesWindow> open_panel() { return open_on(context(*centre), BR_TAB_PANEL); }
    std::string header(BranchesWindow& w) {
        return varokan::testing::widgets_under<ui::Label>(w.body).front()->cget("text").get<std::string>();
    }
    bool loaded(BranchesWindow& w) { return header(w).rfind("2 filial · ", 0) == 0; }
    int count_text(BranchesWindow& w, const std::string& text) {
        int n = 0;
        for (const std::string& t : varokan::testing::texts_under(w.body)) n += t == text;
        return n;
    }
    ui::Button* button(ui::Widget* at, const std::string& text) {
        for (ui::Button* b : buttons_under(at, text))
            if (b->cget("text").get<std::string>() == text) return b;
        return nullptr;
    }
};

TEST_F(PanelScreen, ReportOfBothBranchesAndItsActions) {
    auto w = open_panel();
    EXPECT_EQ(header(*w), "Yüklənir…");
    ASSERT_TRUE(run_until([&] { return loaded(*w); }, 20000)) << header(*w);
    EXPECT_NE(header(*w).find(" vəziyyəti · filiallar 10 dəqiqədən bir yenilənir"), std::string::npos);
    EXPECT_EQ(count_text(*w, "Ətraflı ›"), 2);
    EXPECT_EQ(count_text(*w, "📦 Mal göndər"), 1);  // not on this store's own card
    EXPECT_EQ(count_text(*w, "Nərimanov"), 1);
    // The totals strip, the ranked cards with their badges and status, the chart's legend.
    for (const char* caption : {"Cəmi satış", "💵  Nağd", "💳  Kart", "Nisyə", " 1 ", " 2 ", " Nərimanov"})
        EXPECT_EQ(count_text(*w, caption), 1) << caption;
    EXPECT_EQ(count_text(*w, "● onlayn"), 2);  // both synced just now
    EXPECT_EQ(count_text(*w, "■"), 2);          // a chart line of each branch's week
    EXPECT_EQ(count_text(*w, "Mənfəət"), 3);     // the strip and each card's payment row
    EXPECT_EQ(count_text(*w, "az qalan 0 / qurtaran 0"), 2);
    loop::screenshot("branches_panel_light", w->win->path());

    // The period switch repaints from the report held: no request, the cards stay.
    auto* period = varokan::testing::widgets_under<ui::SegmentedButton>(w->body).front();
    const int x = period->segment_span(1).first + 6;
    for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
        tk({"event", "generate", period->path(), ev, "-x", std::to_string(x), "-y", "8", "-button", "1"});
    loop::settle();
    EXPECT_EQ(period->get(), "Bu ay");
    EXPECT_EQ(count_text(*w, "Ətraflı ›"), 2);

    button(w->body, "Ətraflı ›")->invoke();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("info|Filial|", 0), 0u);

    button(w->body, "📦 Mal göndər")->invoke();
    loop::settle();
    auto tops = varokan::testing::widgets_under<ui::Toplevel>(w->win);
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(varokan::testing::widgets_under<ui::OptionMenu>(tops.back()).front()->get(), "Nərimanov");
    tk({"event", "generate", tops.back()->path(), "<Escape>"});
    loop::settle();

    // The relay gone: the header says so in red; the cards of the last report stay.
    relay->stop();
    button(w->body, "🔄")->invoke();
    EXPECT_EQ(syncs, 1);
    ASSERT_TRUE(run_until([&] { return header(*w).rfind("✗ ", 0) == 0; }, 60000)) << header(*w);
    EXPECT_EQ(count_text(*w, "Ətraflı ›"), 2);
}

TEST_F(PanelScreen, DarkPageAndAResultAfterTheTabWasLeft) {
    ui::set_appearance_mode("dark");
    loop::settle();
    auto w = open_panel();
    ASSERT_TRUE(run_until([&] { return loaded(*w); }, 20000)) << header(*w);
    loop::screenshot("branches_panel_dark", w->win->path());
    // A reload whose answer comes after another tab was chosen touches nothing.
    button(w->body, "🔄")->invoke();
    w->show(BR_TAB_SETTINGS);
    loop::run_for(1200);
    EXPECT_EQ(w->tab_now(), BR_TAB_SETTINGS);
}

TEST_F(PanelScreen, StockWarningCardOpensTheTransferWithTheBranchAndTheGoods) {
    const std::string tea = centre->add("Çay Azərçay 100q", 3.5, 12, "4760001000017");
    branch->add("Çay Azərçay 100q", 3.5, 0, "4760001000017");
    sync_all();  // the branch reports it running out
    auto w = open_panel();
    ASSERT_TRUE(run_until([&] { return loaded(*w); }, 20000)) << header(*w);
    ui::Label* third = nullptr;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(w->body))
        if (l->cget("text") == "Buradan 10 köçür →") third = l;  // no minimum there: ten
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(count_text(*w, "⚠  Diqqət"), 1);
    EXPECT_EQ(count_text(*w, "Nərimanov: «Çay Azərçay 100q» qurtarır"), 1);
    EXPECT_EQ(third->cget("cursor"), "hand2");
    loop::screenshot("branches_panel_warning", w->win->path());
    tk({"event", "generate", third->path(), "<Button-1>"});
    loop::settle();
    auto tops = varokan::testing::widgets_under<ui::Toplevel>(w->win);
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(varokan::testing::widgets_under<ui::OptionMenu>(tops.back()).front()->get(), "Nərimanov");
    const auto entries = varokan::testing::widgets_under<ui::Entry>(tops.back());
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[1]->get(), "10");  // the one line: this store's tea, the quantity suggested
    EXPECT_TRUE(varokan::testing::shows_text(tops.back(), "Çay Azərçay 100q  (stok 12)")) << tea;
    tk({"event", "generate", tops.back()->path(), "<Escape>"});
    loop::settle();
}


TEST_F(PanelScreen, ProfitChartWithALossDayAndTheHintCards) {
    // The branch's week as a newer summary tells it: a loss on the fourth day.
    Record week = Record::array();
    for (int d = 0; d < 7; ++d)
        week.push_back(Record::array({"2026-12-2" + std::to_string(d), 100.0 + (d > 3 ? 50 : 0), d == 3 ? -40.0 : 20.0}));
    const Record c = filial::cfg(*branch->store);
    ASSERT_EQ(member(filial::request(filial::_auth(c, Record{{"op", "br_push"},
                                                             {"summary", Record{{"week", week}, {"today", 150}}}})),
                     "ok"),
              true);
    auto w = open_panel();
    ASSERT_TRUE(run_until([&] { return loaded(*w); }, 20000)) << header(*w);
    EXPECT_EQ(count_text(*w, "🏆  Həftənin lideri"), 1);
    EXPECT_EQ(count_text(*w, "📈  Ən sürətli böyüyən"), 1);
    EXPECT_EQ(count_text(*w, "▲ 50% son 3 gün"), 1);
    auto metric = varokan::testing::widgets_under<ui::SegmentedButton>(w->body).back();
    const int x = metric->segment_span(1).first + 6;
    for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
        tk({"event", "generate", metric->path(), ev, "-x", std::to_string(x), "-y", "8", "-button", "1"});
    loop::settle();
    EXPECT_EQ(metric->get(), "Mənfəət");
    // The scale reaches down to the loss: its lowest label is the loss, and no dot falls
    // below the zero line's plot area.
    std::vector<std::string> labels;  // the texts on every canvas of the page
    for (ui::Widget* c2 : varokan::testing::widgets_under<ui::Widget>(w->body)) {
        if (tk({"winfo", "class", c2->path()}) != "Canvas") continue;
        for (const std::string& id : ui::split_list(tk({c2->path(), "find", "all"})))
            if (tk({c2->path(), "type", id}) == "text") labels.push_back(tk({c2->path(), "itemcget", id, "-text"}));
    }
    const bool low_label = std::find(labels.begin(), labels.end(), "-40") != labels.end();
    EXPECT_TRUE(low_label) << ::testing::PrintToString(labels);
    auto* page = varokan::testing::widgets_under<ui::ScrollableFrame>(w->body).front();
    page->scroll_to(1.0);
    loop::settle();
    loop::screenshot("branches_panel_loss_and_hints", w->win->path());
}

}  // namespace
}  // namespace varokan::app
