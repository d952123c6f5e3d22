// The dashboard's sales chart, top goods and category cards on a bare window with a context
// of their own: their golden texts, the chart read back item by item from its canvas, the
// reads they make and keep, their switches remembered across a rebuild of the page, and a
// store that cannot answer shown as such.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/kits/bar_chart.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/screens/dashboard/category_card.h"
#include "app/screens/dashboard/dashboard_memory.h"
#include "app/screens/dashboard/sales_card.h"
#include "app/screens/dashboard/top_goods_card.h"
#include "app/shell/screen_memory.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using loop::settle;
using varokan::testing::texts_under;
using varokan::testing::widgets_under;

// A store that notes the dashboard reads asked of it, answers them from the test's records
// when it has them, and fails them all while `failing`.
class PeriodCardsStore : public DataStore {
  public:
    using DataStore::DataStore;
    // Each override notes the call first, then gives the test's answer if there is one, and
    // otherwise asks the real store, which is empty in these tests. Leaving an answer unset is
    // thus the way to test a shop without sales.
    Records dash_chart(const Record& period) override {
        note("chart " + text_of(period));
        if (chart) return *chart;
        return DataStore::dash_chart(period);
    }
    Record dash_top(const Record& period, const Record& n) override {
        note("top " + text_of(period) + " " + text_of(n));
        if (top) return *top;
        return DataStore::dash_top(period, n);
    }
    // The note leaves `top_n` out, so the expected category calls name the period alone.
    Record dash_categories(const Record& period, const Record& top_n) override {
        note("cats " + text_of(period));
        if (cats) return *cats;
        return DataStore::dash_categories(period, top_n);
    }
    std::vector<std::string> calls;
    bool failing = false;
    std::optional<Records> chart;
    std::optional<Record> top, cats;

  private:
    // The call is recorded before the throw, so a failed read shows up in `calls` too. The tests
    // that check a failed read is not repeated depend on this order.
    void note(const std::string& call) {
        calls.push_back(call);
        if (failing) throw std::runtime_error("disk I/O error");
    }
};

using Texts = std::vector<std::string>;

// Goods rows "Mal 1" ... "Mal n", by quantity n down to 1.
Record goods(int n) {
    Record rows = Record::array();
    // Quantity falls while revenue rises: goods(3) gives quantities 3, 2, 1 and revenues 10, 20,
    // 30. The two measures therefore rank the goods in opposite orders, and a mix-up between them
    // is visible.
    for (int i = 1; i <= n; ++i)
        rows.push_back(Record{
            {"name", "Mal " + std::to_string(i)}, {"qty", n + 1 - i}, {"revenue", 10.0 * i}});
    return rows;
}

// Builds single dashboard cards on a bare page, backed by a store that counts reads. What a card
// remembers lives in `ctx` and survives new_page, while the widgets and the noted calls do not;
// the tests on remembered switches are built on that split.
class PeriodCards : public varokan::testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        window->geometry("1300x900+0+0");
        // The database file lies in the fixture's own directory, so each test begins with an empty
        // shop.
        store = std::make_unique<PeriodCardsStore>("market", (dir.path() / "shop.db").string());
        ctx.store = store.get();
        ctx.user = Record{{"username", "admin1"}, {"role", "Admin"}};
        ctx.other_look = &look;
        new_page();
    }
    // An empty page of the shape the dashboard gives its rows: the second row (5 : 3) and
    // the third (three equal columns). The cards' memory stays.
    void new_page() {
        // The old page goes before the new one is packed, since both would share the window. `row`
        // and `trio` pointed into it and are replaced below, so card handles from before this call
        // must not be used for widgets afterwards.
        if (page) page->destroy();
        window->configure(Record{{"fg_color", look._bg()}});
        page = window->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        page->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 22}, {"pady", 18}});
        row = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 14})}});
        // With the uniform group the widths follow 5 : 3 whatever the cards contain, even while
        // one of the two columns is still empty.
        row->columnconfigure(0, Record{{"weight", 5}, {"uniform", "r2"}});
        row->columnconfigure(1, Record{{"weight", 3}, {"uniform", "r2"}});
        trio = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        trio->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});
        for (int c = 0; c < 3; ++c)
            trio->columnconfigure(c, Record{{"weight", 1}, {"uniform", "tr"}});
        // Cleared last, so that a test's next check of `calls` sees just the reads made for the
        // new page.
        store->calls.clear();
    }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // A click on the segment showing `value`, as the user makes it.
    void pick(ui::SegmentedButton* s, const std::string& value) {
        // A value that is not among the segments gives an index equal to the size. ASSERT_LT then
        // leaves the helper before segment_span is asked for a segment that does not exist. The
        // assertion returns from this function alone; the calling test goes on.
        const auto& values = s->values();
        const int i =
            static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
        ASSERT_LT(i, static_cast<int>(values.size())) << value;
        // The middle of the segment is clicked, away from its borders with the neighbours.
        const int x = (s->segment_span(i).first + s->segment_span(i).second) / 2;
        // The pointer enters and moves before the button goes down, in the order a real click
        // produces, so handlers that track the pointer are in the right state at the press.
        for (const char* e : {"<Enter>", "<Motion>", "<ButtonPress-1>", "<ButtonRelease-1>"})
            tk({"event", "generate", s->path(), e, "-x", x, "-y", 10});
        settle();
    }
    // The canvas items of `type` ("line", "rectangle", "oval", "text") in drawing order.
    Texts items(ui::Widget* canvas, const std::string& type) {
        Texts out;
        // Tk lists the items of "find all" from the bottom of the stack upwards. That is the
        // drawing order as long as nothing is raised or lowered afterwards.
        for (const std::string& id : ui::split_list(tk({canvas->path(), "find", "all"})))
            if (tk({canvas->path(), "type", id}) == type) out.push_back(id);
        return out;
    }
    Texts canvas_texts(ui::Widget* canvas) {
        Texts out;
        for (const std::string& id : items(canvas, "text"))
            out.push_back(tk({canvas->path(), "itemcget", id, "-text"}));
        return out;
    }
    // Tk answers with the numbers in one list. For a rectangle they are left, top, right, bottom,
    // which is how the indexes 0, 1 and 3 are used in the chart test.
    std::vector<double> coords(ui::Widget* canvas, const std::string& id) {
        std::vector<double> out;
        for (const std::string& c : ui::split_list(tk({canvas->path(), "coords", id})))
            out.push_back(std::stod(c));
        return out;
    }
    SalesCard sales(const Record& dd = Record::object()) {
        // `dd` holds the page's own figures, which the card falls back on when the store fails;
        // the default empty record means there is no fallback. The settle afterwards gives the
        // canvas its real size before a test measures it.
        SalesCard c = _sales_card(ctx, row, dd);
        settle();
        return c;
    }
    TopGoodsCard top(const Record& ex = Record::object()) {
        TopGoodsCard c = _top_goods_card(ctx, row, ex);
        settle();
        return c;
    }
    CategoryCard cats(const Record& dd = Record::object()) {
        CategoryCard c = _category_card(ctx, trio, dd, look._accent());
        settle();
        return c;
    }
    // The rows of the top goods list: the texts of each grid row, left to right.
    std::vector<Texts> top_rows(const TopGoodsCard& c) {
        std::vector<Texts> out;
        // The texts come as one flat list and are cut into threes: line, quantity, revenue. This
        // holds for a list of goods; a single message such as the unread text is no full group and
        // yields no rows.
        const Texts all = texts_under(c.state->list);
        for (std::size_t i = 0; i + 3 <= all.size(); i += 3)
            out.push_back({all[i], all[i + 1], all[i + 2]});
        return out;
    }
    DashboardMemory& memory() { return ctx.screen_memory.dash; }

    // `store` is declared before `ctx`, which keeps a bare pointer to it. Members are destroyed in
    // reverse order, so the context goes before the store it points to.
    std::unique_ptr<PeriodCardsStore> store;
    varokan::testing::FakeContext ctx;
    ui::Frame* page = nullptr;
    ui::Frame* row = nullptr;
    ui::Frame* trio = nullptr;
};

TEST_F(PeriodCards, CardsTakeTheirPlacesInTheirRows) {
    // The cards are built while this table is filled in, all on the same page. Tk reports the
    // sticky sides in its own order, hence "nesw" in the expected text.
    struct Case {
        ui::Widget* card;
        ui::Widget* row;
        const char* place;
    } cases[] = {
        {sales().card, row,
         "-column 0 -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx {0 14} "
         "-pady 0 -sticky nesw"},
        {top().card, row,
         "-column 1 -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 0 -pady 0 "
         "-sticky nesw"},
        {cats().card, trio,
         "-column 2 -row 0 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 0 -pady 0 "
         "-sticky nesw"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(tk({"grid", "info", k.card->path()}), "-in " + k.row->path() + " " + k.place);
}

// ----- The sales dynamics card -----

TEST_F(PeriodCards, SalesFirstBuildShowsTheLastSevenDaysEndingToday) {
    // Nothing was picked before, so the card starts at seven days and asks the store for "7". The
    // choice is written to the memory by the build itself, without a click.
    const SalesCard c = sales();
    EXPECT_EQ(c.period->values(), (Texts{"Bu gün", "7 gün", "30 gün"}));
    EXPECT_EQ(c.period->get(), "7 gün");
    EXPECT_EQ(store->calls, Texts{"chart 7"});
    const Texts labels = canvas_texts(c.canvas);  // an empty shop: labels only, no values
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels.back(), "Bu gün");
    EXPECT_EQ(memory().chart_period, "7 gün");
}

TEST_F(PeriodCards, SalesChartIsDrawnItemByItemFromTheStoresPoints) {
    // The values cover the cases of the text above a bar: a plain number, a zero that gets none,
    // 2.5 which is rounded to the even "2", and 12345.6 which becomes "12 346" with its thousands
    // set apart.
    store->chart = Records{Record::array({"B.e", 40.0}), Record::array({"Ç.a", 0.0}),
                           Record::array({"Çər", 2.5}), Record::array({"Bu gün", 12345.6})};
    const SalesCard c = sales();
    const int w = std::stoi(tk({"winfo", "width", c.canvas->path()}));
    const int h = std::stoi(tk({"winfo", "height", c.canvas->path()}));
    EXPECT_EQ(h, 250);
    // The expected places are worked out from the canvas size as it was really laid out, with 4
    // for the number of bars, so the test holds for any window width.
    const BarLayout l = bar_layout(w, h, 4);

    EXPECT_EQ(items(c.canvas, "line").size(), 4u);  // three guide lines and the base line
    // Values over the positive bars, then every label; the last bar's texts in the accent.
    EXPECT_EQ(canvas_texts(c.canvas), (Texts{"40", "B.e", "Ç.a", "2", "Çər", "12 346", "Bu gün"}));
    // Every bar's label is drawn after its value, so index 1 is "B.e", the first bar's label, and
    // the last item is the last bar's label.
    const Texts texts = items(c.canvas, "text");
    EXPECT_EQ(tk({c.canvas->path(), "itemcget", texts.back(), "-fill"}), look._accent());
    EXPECT_EQ(tk({c.canvas->path(), "itemcget", texts[1], "-fill"}), look._muted());

    // The tallest bar reaches the top guide line; its body starts at its slot's left edge.
    const Texts rects = items(c.canvas, "rectangle");
    ASSERT_FALSE(rects.empty());
    // The last bar ends with two rectangles, first its body and then the strip under its rounded
    // top. The body is therefore the last but one.
    const std::vector<double> last = coords(c.canvas, rects[rects.size() - 2]);  // the last body
    // The last of four bars sits in slot 3, counted from zero: the side padding, three full slots,
    // then half of what the bar leaves free in its own slot.
    EXPECT_NEAR(last[0], l.pad + 3 * l.slot + (l.slot - l.bar_width) / 2, 1);
    EXPECT_NEAR(last[3], l.base_y, 1);
    const std::vector<double> cap =
        coords(c.canvas, rects.back());  // the strip under its rounded top
    EXPECT_NEAR(cap[1], l.top, 1);
    EXPECT_EQ(tk({c.canvas->path(), "itemcget", rects.back(), "-fill"}), look._accent());
    // Seven texts and no item tagged "unread" show that a chart that was read carries no failure
    // message on top of its bars.
    EXPECT_TRUE(items(c.canvas, "text").size() == 7u &&
                tk({c.canvas->path(), "find", "withtag", "unread"}).empty());
}

TEST_F(PeriodCards, SalesChartFollowsTheCanvasSizeWithoutAskingTheStore) {
    store->chart = Records{Record::array({"10", 5.0}), Record::array({"11", 10.0})};
    const SalesCard c = sales();
    // Index 2 is the right end of the first guide line, which follows the canvas width. The window
    // grows by 300 px and the chart has 5 of 8 shares of the row, so the line should gain around
    // 187 px, well over the 100 asked for below.
    const double before = coords(c.canvas, items(c.canvas, "line").front())[2];
    window->geometry("1600x900+0+0");
    settle();
    // Settling alone may come before a redraw that waits on a timer, so the loop runs a little
    // longer before the line is measured.
    loop::run_for(100);
    const double after = coords(c.canvas, items(c.canvas, "line").front())[2];
    EXPECT_GT(after, before + 100);
    EXPECT_EQ(canvas_texts(c.canvas), (Texts{"5", "10", "10", "11"}));
    // One read for two drawings: the resize redraws the points the card kept and does not go back
    // to the store.
    EXPECT_EQ(store->calls, Texts{"chart 7"});
}

TEST_F(PeriodCards, SalesPeriodIsRememberedAcrossARebuildOfThePage) {
    Records month;
    // Twenty-nine dated days with zero-padded names and "Bu gün" make thirty points. All values
    // are above zero, so the missing value texts are due to the number of bars and not to empty
    // days.
    for (int d = 1; d <= 29; ++d)
        month.push_back(Record::array({(d < 10 ? "0" : "") + std::to_string(d) + ".05", 3.0 * d}));
    month.push_back(Record::array({"Bu gün", 7.0}));
    // The card is built before the test's answer is set, so its first read comes from the empty
    // shop and the thirty points can only arrive through the click.
    SalesCard c = sales();
    store->chart = month;
    pick(c.period, "30 gün");
    EXPECT_EQ(store->calls, (Texts{"chart 7", "chart 30"}));
    EXPECT_EQ(memory().chart_period, "30 gün");
    Texts labels = canvas_texts(c.canvas);
    ASSERT_EQ(labels.size(), 30u);  // thirty bars carry no value texts
    EXPECT_EQ(labels.front(), "01.05");
    EXPECT_EQ(labels.back(), "Bu gün");

    new_page();
    c = sales();
    EXPECT_EQ(c.period->get(), "30 gün");
    // A single read for thirty days shows that the remembered period is applied before the card
    // asks, not by drawing seven days first and switching.
    EXPECT_EQ(store->calls, Texts{"chart 30"});
    EXPECT_EQ(canvas_texts(c.canvas).size(), 30u);
}

TEST_F(PeriodCards, SalesChartThatCouldNotBeReadNeverShowsAnotherPeriod) {
    store->failing = true;
    // Seven days of the page's figures, oldest first: (week day, net sales).
    const Record dd{{"days", Record::array({Record::array({3, 1.0}), Record::array({4, 2.0}),
                                            Record::array({5, 0.0}), Record::array({6, 0.0}),
                                            Record::array({0, 4.0}), Record::array({1, 0.0}),
                                            Record::array({2, 6.5})})}};
    // The page's figures cover seven days, so they can stand in for that period alone. Week days
    // count from 0 for "B.e", which makes 3 "C.a" and 2 "Çər"; days without sales keep their
    // label, and 6.5 is rounded to the even "6". For the other periods a message is shown in place
    // of wrong figures.
    struct Case {
        const char* period;
        Record dd;
        Texts texts;  // on the canvas
    } cases[] = {
        {"7 gün", dd, {"1", "C.a", "2", "Cüm", "Şən", "Baz", "4", "B.e", "Ç.a", "6", "Çər"}},
        {"Bu gün", dd, {SALES_CHART_UNREAD}},
        {"30 gün", dd, {SALES_CHART_UNREAD}},
        {"7 gün", Record::object(), {SALES_CHART_UNREAD}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.period) + " " + k.dd.dump());
        new_page();
        // The period is set after the page is rebuilt and before the card is made, because the
        // card reads the memory while it is being built.
        memory().chart_period = k.period;
        const SalesCard c = sales(k.dd);
        EXPECT_EQ(canvas_texts(c.canvas), k.texts);
        // A case that expects one text is an unread case, as the readable one has eleven. From
        // this follow no bars and an item tagged "unread", while the four lines of the empty chart
        // are still drawn.
        const bool unread = k.texts.size() == 1;
        EXPECT_EQ(items(c.canvas, "rectangle").empty(), unread);
        EXPECT_EQ(tk({c.canvas->path(), "find", "withtag", "unread"}).empty(), !unread);
        EXPECT_EQ(items(c.canvas, "line").size(), 4u);
    }
    // A null record, not just an empty one, has to come out as unread.
    EXPECT_EQ(chart_fallback("7", Record()).unread, true);
}

// ----- The top-selling goods card -----

TEST_F(PeriodCards, TopGoodsFirstBuildServesTodaysTenFromThePageRead) {
    // The page has already read today's ten by both measures, which is exactly what the card's
    // default switches ask for, so it makes no read of its own.
    const Record ex{{"top_qty", goods(10)}, {"top_rev", goods(10)}};
    const TopGoodsCard c = top(ex);
    EXPECT_EQ(c.metric->get(), "Say");
    EXPECT_EQ(c.period->get(), "Bu gün");
    EXPECT_EQ(c.count->get(), "10");
    EXPECT_TRUE(store->calls.empty());
    EXPECT_EQ(dynamic_cast<ui::ScrollableFrame*>(c.state->list), nullptr);
    const std::vector<Texts> rows = top_rows(c);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (Texts{"1.  Mal 1", "10", "10.00 ₼"}));
    EXPECT_EQ(rows[9], (Texts{"10.  Mal 10", "1", "100.00 ₼"}));
    EXPECT_TRUE(texts_under(c.card).front() == "Ən çox satılanlar");

    // Fewer than ten goods sold today: the store is asked for ten.
    new_page();
    // Three goods are not a full ten. The card does not take the short list as the whole answer
    // and reads for itself.
    top(Record{{"top_qty", goods(3)}, {"top_rev", goods(3)}});
    EXPECT_EQ(store->calls, Texts{"top day 10"});
}

TEST_F(PeriodCards, TopGoodsMetricRedrawsFromTheReadItKeeps) {
    Record answer{{"qty", goods(3)}, {"rev", Record::array()}};
    // The revenue list is the quantity list backwards, so after the switch Mal 3 must lead with
    // quantity 1 and 30.00 ₼.
    for (int i = 3; i >= 1; --i) answer["rev"].push_back(goods(3)[i - 1]);
    store->top = answer;
    TopGoodsCard c = top();
    EXPECT_EQ(store->calls, Texts{"top day 10"});
    // Three rows of three labels. Index 1 is the first row's quantity and index 2 its revenue; the
    // bold one is the measure the list is sorted by.
    auto labels = widgets_under<ui::Label>(c.state->list);
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(varokan::ui::font_spec(labels[1]->cget("font")).bold, true);
    EXPECT_EQ(varokan::ui::font_spec(labels[2]->cget("font")).bold, false);

    pick(c.metric, "Satış");
    EXPECT_EQ(store->calls, Texts{"top day 10"});  // no new read
    EXPECT_EQ(memory().top_metric, "Satış");
    EXPECT_EQ(top_rows(c)[0], (Texts{"1.  Mal 3", "1", "30.00 ₼"}));
    // The labels are looked up again because the switch draws the list anew; the pointers taken
    // earlier belong to the previous drawing.
    labels = widgets_under<ui::Label>(c.state->list);
    EXPECT_EQ(varokan::ui::font_spec(labels[1]->cget("font")).bold, false);
    EXPECT_EQ(varokan::ui::font_spec(labels[2]->cget("font")).bold, true);
}

TEST_F(PeriodCards, TopGoodsCountAndPeriodReadAgainAndMoreThanTenScroll) {
    const Record ex{{"top_qty", goods(10)}, {"top_rev", goods(10)}};
    store->top = Record{{"qty", goods(30)}, {"rev", goods(30)}};
    TopGoodsCard c = top(ex);
    pick(c.count, "30");
    EXPECT_EQ(store->calls, Texts{"top day 30"});
    // The list widget itself changes with the count: more than ten rows get a scrollable frame,
    // ten a plain one. It is therefore reached through `c.state` each time and not kept in a
    // variable.
    EXPECT_NE(dynamic_cast<ui::ScrollableFrame*>(c.state->list), nullptr);
    EXPECT_EQ(top_rows(c).size(), 30u);
    pick(c.count, "10");  // one read is kept: today's ten come from the page read again
    EXPECT_EQ(store->calls, Texts{"top day 30"});
    EXPECT_EQ(dynamic_cast<ui::ScrollableFrame*>(c.state->list), nullptr);
    pick(c.period, "7 gün");
    EXPECT_EQ(store->calls, (Texts{"top day 30", "top 7 10"}));
    // The only list frame is the one shown.
    EXPECT_EQ(c.box->children().size(), 1u);
}

TEST_F(PeriodCards, TopGoodsLinesAreCutToThirtyFourCharacters) {
    const std::string forty = "Şokoladlı peçenye Çərəzçi ailə paketi 1k";
    ASSERT_EQ(char_count(forty), 40u);
    struct Case {
        // The limit applies to the whole line, rank included. "7.  " takes 4 characters and leaves
        // 30 for the name, "50.  " takes 5 and leaves 29; both lines end at 34. A short name is
        // left as it is.
        int rank;
        std::string want;
    } cases[] = {
        {7, "7.  " + cut_chars(forty, 30)}, {50, "50.  " + cut_chars(forty, 29)}, {1, "1.  Çay"}};
    for (const Case& k : cases) {
        const std::string got = top_goods_line(k.rank, k.rank == 1 ? "Çay" : forty);
        // Lengths are counted in characters, not bytes, since letters such as "ş" and "ə" take two
        // bytes in UTF-8.
        EXPECT_EQ(got, k.want) << k.rank;
        EXPECT_LE(char_count(got), 34u);
    }
    Record rows = goods(7);
    rows[6]["name"] = forty;
    store->top = Record{{"qty", rows}, {"rev", rows}};
    const TopGoodsCard c = top();
    EXPECT_EQ(top_rows(c)[6][0], "7.  " + cut_chars(forty, 30));
}

TEST_F(PeriodCards, TopGoodsThatCouldNotBeReadSaySoAndAreNotAskedAgainForTheMetric) {
    store->failing = true;
    TopGoodsCard c = top();
    EXPECT_EQ(texts_under(c.state->list), Texts{TOP_GOODS_UNREAD});
    // The failed answer is kept for its period and count like a good one. The other measure would
    // come from the same read, so the switch shows the message again without a second call.
    pick(c.metric, "Satış");
    EXPECT_EQ(texts_under(c.state->list), Texts{TOP_GOODS_UNREAD});
    EXPECT_EQ(store->calls, Texts{"top day 10"});
    // Support finds the failure in the error log.
    std::ifstream log(error_log_path());
    const std::string logged((std::istreambuf_iterator<char>(log)),
                             std::istreambuf_iterator<char>());
    // The logged line names the card, the period and count that were asked for, and the store's
    // own error text, so the failing read can be told from the others.
    EXPECT_NE(logged.find("Ən çox satılanlar (day, 10) oxunmadı: disk I/O error"),
              std::string::npos);
    // Another period tries again; a period with no sales says so.
    store->failing = false;
    store->top = Record{{"qty", Record::array()}, {"rev", Record::array()}};
    pick(c.period, "30 gün");
    EXPECT_EQ(store->calls, (Texts{"top day 10", "top 30 10"}));
    EXPECT_EQ(texts_under(c.state->list), Texts{TOP_GOODS_EMPTY});
    // A row whose figures the store left out shows dashes, never 0.00 ₼.
    const Record blank =
        Record::array({Record{{"name", "Un"}, {"qty", nullptr}, {"revenue", nullptr}}});
    // Changing the answer has no effect until the next read, which the period switch below
    // triggers.
    store->top = Record{{"qty", blank}, {"rev", blank}};
    pick(c.period, "7 gün");
    EXPECT_EQ(texts_under(c.state->list), (Texts{"1.  Un", "—", "—"}));
}

TEST_F(PeriodCards, TopGoodsSwitchesAreRememberedAcrossARebuildOfThePage) {
    store->top = Record{{"qty", goods(12)}, {"rev", goods(12)}};
    TopGoodsCard c = top();
    pick(c.metric, "Satış");
    pick(c.period, "7 gün");
    pick(c.count, "50");
    // Three clicks add two reads: the measure is served from the read the card holds, while a new
    // period and a new count each need their own.
    EXPECT_EQ(store->calls, (Texts{"top day 10", "top 7 10", "top 7 50"}));

    new_page();
    c = top();
    EXPECT_EQ(c.metric->get(), "Satış");
    EXPECT_EQ(c.period->get(), "7 gün");
    EXPECT_EQ(c.count->get(), "50");
    EXPECT_EQ(store->calls, Texts{"top 7 50"});  // read afresh for the new page
    // The shop has sold twelve goods, so a request for fifty shows twelve rows without padding.
    EXPECT_EQ(top_rows(c).size(), 12u);
}

// ----- The category shares card -----

TEST_F(PeriodCards, CategoriesReadEachPeriodOncePerPage) {
    store->cats = Record{
        {"rows", Record::array({Record::array({"Süd", 30.0}), Record::array({"Çörək", 10.0})})},
        {"total", 40.0}};
    const CategoryCard c = cats();
    EXPECT_EQ(c.period->get(), "30 gün");
    EXPECT_EQ(store->calls, Texts{"cats 30"});
    // Unlike the top goods card, which holds a single read, this one holds an answer per period.
    // Going back to thirty days makes no third call.
    pick(c.period, "Bu gün");
    pick(c.period, "30 gün");
    EXPECT_EQ(store->calls, (Texts{"cats 30", "cats day"}));
    EXPECT_EQ(texts_under(c.list), (Texts{"1. Süd", "75%", "30.00 ₼", "2. Çörək", "25%",
                                          "10.00 ₼", "Cəmi: 40.00 ₼"}));
    EXPECT_EQ(texts_under(c.card).front(), "🏷  Kateqoriyalar");
}

TEST_F(PeriodCards, CategoriesShowSixRowsTheirSharesOfAllAndTheTotal) {
    const std::string forty = "Məişət kimyası və təmizlik vasitələri xx";
    ASSERT_EQ(char_count(forty), 40u);
    // Seven categories sold; the store gives six and the total of all seven (100).
    store->cats =
        Record{{"rows", Record::array({Record::array({forty, 40.0}), Record::array({"Süd", 13.5}),
                                       Record::array({"Çörək", 12.5}), Record::array({"Çay", 12.0}),
                                       Record::array({"Su", 11.6}), Record::array({"Duz", 0.4})})},
               {"total", 100.0}};
    const CategoryCard c = cats();
    const Texts t = texts_under(c.list);
    // Six rows of name, share and amount make 18 texts, and the total line is the nineteenth.
    ASSERT_EQ(t.size(), 19u);
    // The name is cut to 25 characters whatever the number in front of it takes, unlike the top
    // goods line, where both share one limit.
    EXPECT_EQ(t[0], "1. " + cut_chars(forty, 25));
    // Shares stand at every third place from index 1. Halves go to the even number, so 13.5 gives
    // 14% and 12.5 gives 12%, and 0.4 falls to 0% though the row is still shown.
    const Texts shares{t[1], t[4], t[7], t[10], t[13], t[16]};
    EXPECT_EQ(shares, (Texts{"40%", "14%", "12%", "12%", "12%", "0%"}));
    EXPECT_EQ(t[2], "40.00 ₼");
    EXPECT_EQ(t[17], "0.40 ₼");
    EXPECT_EQ(t.back(), "Cəmi: 100.00 ₼");
    // Rows 18 px from the card's sides and the total 10 px above its bottom, while the list
    // keeps off the card's border and rounded corners.
    ui::Widget* first = c.list->children().front().get();
    ui::Widget* total = c.list->children().back().get();
    EXPECT_EQ(first->root_x() - c.card->root_x(), 18);
    EXPECT_EQ(c.card->root_x() + c.card->width() - (first->root_x() + first->width()), 18);
    EXPECT_EQ(c.card->root_y() + c.card->height() - (total->root_y() + total->height()), 10);
    // The list begins 8 px inside the card and the rows 18 px, so the list itself adds the
    // remaining 10 px on the left.
    EXPECT_EQ(c.list->root_x() - c.card->root_x(), 8);

    // Each row's bar: its own colour, as wide as its share, at least 2% of the track.
    const std::vector<std::string> colors{look._accent(), COLOR_BLUE, COLOR_AMBER,
                                          COLOR_RED,      "#8b5cf6",  COLOR_TEAL};
    // The widths use the exact shares, not the rounded texts: 12.5 gives 0.125 beside "12%". The
    // last share would be 0.004 and is raised to 0.02, so that the bar stays visible.
    const std::vector<double> widths{0.40, 0.135, 0.125, 0.12, 0.116, 0.02};
    std::vector<ui::Frame*> bars;
    // The coloured bars are told from the other frames by their geometry manager: they are placed,
    // because their width is a fraction of the track.
    for (ui::Frame* f : widgets_under<ui::Frame>(c.list))
        if (f->manager() == "place") bars.push_back(f);
    ASSERT_EQ(bars.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(text_of(bars[i]->cget("fg_color")), colors[i]) << i;
        const std::string info = tk({"place", "info", bars[i]->path()});
        const auto at = info.find("-relwidth ");
        ASSERT_NE(at, std::string::npos);
        // The search text "-relwidth " is 10 characters long, so the number begins 10 places after
        // the match; stod stops at the space behind it.
        EXPECT_NEAR(std::stod(info.substr(at + 10)), widths[i], 1e-9) << i;
    }
}

TEST_F(PeriodCards, ShareTexts) {
    struct Case {
        double share;
        // 12.5 and 13.5 are an exact pair of halves: rounding to even gives 12 and 14, where
        // rounding up would give 13 and 14. The outer cases show that a small share may read 0%
        // and one just below the whole 100%.
        const char* want;
    } cases[] = {{12.5, "12%"}, {13.5, "14%"}, {0.4, "0%"}, {99.6, "100%"}, {0, "0%"}};
    for (const Case& k : cases) EXPECT_EQ(share_text(k.share), k.want) << k.share;
    EXPECT_EQ(category_line(1, "Süd"), "1. Süd");
}

TEST_F(PeriodCards, CategoriesOfAPeriodWithoutSalesSaySo) {
    // A total of zero leaves nothing to divide by, so the card shows its message in place of rows
    // and leaves out the total line as well.
    store->cats = Record{{"rows", Record::array()}, {"total", 0}};
    const CategoryCard c = cats();
    EXPECT_EQ(texts_under(c.list), Texts{CATEGORIES_EMPTY});
    EXPECT_NE(tk({"pack", "info", c.list->children().front()->path()}).find("-pady 20"),
              std::string::npos);
}

TEST_F(PeriodCards, CategoriesThatCouldNotBeReadAreNeverShownAsNoSales) {
    store->failing = true;
    // The page's figures carry no total, so the shares are taken from their sum: 30 of 40 is 75%.
    // They cover thirty days, which is why the other periods below have nothing to fall back on.
    const Record dd{
        {"cats", Record::array({Record::array({"Süd", 30.0}), Record::array({"Çay", 10.0})})}};
    const CategoryCard c = cats(dd);
    // Thirty days fall back on the page's own five largest: shares of those.
    EXPECT_EQ(texts_under(c.list), (Texts{"1. Süd", "75%", "30.00 ₼", "2. Çay", "25%",
                                          "10.00 ₼", "Cəmi: 40.00 ₼"}));
    pick(c.period, "Bu gün");
    EXPECT_EQ(texts_under(c.list), Texts{CATEGORIES_UNREAD});
    pick(c.period, "7 gün");
    pick(c.period, "Bu gün");
    // The second visit to "Bu gün" shows the message without another call: a failure is remembered
    // for its period until the page is built again.
    EXPECT_EQ(texts_under(c.list), Texts{CATEGORIES_UNREAD});
    EXPECT_EQ(store->calls, (Texts{"cats 30", "cats day", "cats 7"}));

    // Without the page's figures either, thirty days cannot be shown.
    new_page();
    const CategoryCard again = cats(Record::object());
    // The rebuilt card opens on the period picked last, so thirty days has to be chosen by hand to
    // reach the case without page figures.
    EXPECT_EQ(again.period->get(), "Bu gün");
    pick(again.period, "30 gün");
    EXPECT_EQ(texts_under(again.list), Texts{CATEGORIES_UNREAD});
}

TEST_F(PeriodCards, CategoryPeriodIsRememberedAcrossARebuildOfThePage) {
    store->cats = Record{{"rows", Record::array({Record::array({"Süd", 5.0})})}, {"total", 5.0}};
    CategoryCard c = cats();
    pick(c.period, "7 gün");
    EXPECT_EQ(memory().cat_period, "7 gün");
    new_page();
    c = cats();
    EXPECT_EQ(c.period->get(), "7 gün");
    // The new page asks for the remembered period alone; the default thirty days is not read
    // first.
    EXPECT_EQ(store->calls, Texts{"cats 7"});
}

// ----- Pictures -----

class PeriodCardsPictures : public PeriodCards {};

TEST_F(PeriodCardsPictures, LightAndDark) {
    store->chart = Records{Record::array({"C.a", 120.0}),    Record::array({"Cüm", 340.5}),
                           Record::array({"Şən", 80.0}),     Record::array({"Baz", 0.0}),
                           Record::array({"B.e", 410.0}),    Record::array({"Ç.a", 260.0}),
                           Record::array({"Bu gün", 190.25})};
    Record rows =
        Record::array({Record{{"name", "Süd 1 l"}, {"qty", 42}, {"revenue", 84.0}},
                       Record{{"name", "Çörək"}, {"qty", 35}, {"revenue", 28.0}},
                       Record{{"name", "Qaymaq 200 q"}, {"qty", 12.5}, {"revenue", 56.25}}});
    store->top = Record{{"qty", rows}, {"rev", rows}};
    store->cats = Record{
        {"rows",
         Record::array({Record::array({"Süd məhsulları", 410.0}), Record::array({"Çörək", 220.0}),
                        Record::array({"İçkilər", 130.0}), Record::array({"Digər", 40.0})})},
        {"total", 800.0}};
    // The mode is switched before the page is rebuilt, because new_page and the cards take their
    // colours from the look while they are being built.
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        new_page();
        sales();
        top();
        cats();
        // A third row holds the same three cards in their failed state. They fit side by side
        // because the cards choose columns 0, 1 and 2 themselves: sales, top goods, categories.
        auto* failing_row = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        failing_row->pack(Record{{"fill", "x"}});
        for (int col = 0; col < 3; ++col)
            failing_row->columnconfigure(col, Record{{"weight", 1}, {"uniform", "f"}});
        // The store fails just while these three cards are built, since they read during their
        // construction. With empty page figures none of them has a fallback, so all three show
        // their unread message.
        store->failing = true;
        memory().chart_period = "30 gün";
        _sales_card(ctx, failing_row, Record::object());
        _category_card(ctx, failing_row, Record::object(), look._accent());
        _top_goods_card(ctx, failing_row, Record::object());
        store->failing = false;
        // The memory outlasts the page, so without this reset the upper sales card of the dark
        // picture would open on thirty days.
        memory().chart_period = "7 gün";
        settle();
        loop::screenshot(std::string("dash_cards_") + mode);
    }
}

}  // namespace
}  // namespace varokan::app
