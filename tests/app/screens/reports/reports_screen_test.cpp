// The reports screen in the retail window, as an administrator: the first visit, periods
// chosen in the menu, typed (with both messages) and picked in the calendar, the cards and
// every tab's table and totals against the store's own report rows, the goods filter and the
// negative-stock chip, what a later visit remembers, a cashier refused, and pictures in the
// light and the dark appearance.
#include "app/screens/reports/reports_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/periods/range_calendar.h"
#include "app/screens/product_ledger/product_ledger_window.h"
#include "app/screens/reports/report_cards.h"
#include "app/screens/reports/supplier_goods_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "net/remote_store.h"
#include "tests/app/days.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/loopback_shop.h"
#include "tests/app/option_menu_choice.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/variable.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;

// Drives the real main window over the store's own data, with the clock held at one moment and
// dialogs replaced by a recorder. Tests act through Tk events, menu choices and button calls, then
// read widget texts back and compare them with figures worked out from the same store, so data
// goes in through add() and sold() and comes out through table(), labels() and shown_cards().
class ReportsScreenTest : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    ReportsScreenTest() : ShellFixture("1500x900") {}
    void SetUp() override {
        // Friday 20 March 2026, 10:00.
        set_fake_now(local_time(2026, 3, 20, 10, 0));
        // The clock is already pinned when the base fixture starts, so a date read while the
        // window is being built falls on the same Friday as the expected periods.
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->_build_layout();
        // The shop's rows go in through db(), so this has to come after open_own_store() has given
        // the window a store.
        add_shop();
        loop::settle();
    }
    // The pinned time is lifted after the base fixture has finished, so teardown still runs at the
    // fixed date and the next test does not inherit it.
    void TearDown() override {
        ShellFixture::TearDown();
        set_fake_now(std::nullopt);
    }
    // The cast to a reference throws std::bad_cast when the window holds some other kind of store,
    // so db() cannot be used while the LAN test has the remote store in place.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // Returns the new product's id. The price of 5.0 is the same for all goods here and does not
    // enter the report figures, because sold() writes its own net amount and unit cost.
    std::string add(const std::string& name, const std::string& category, double stock, double cost) {
        return varokan::testing::add_product_with(
            db(), varokan::testing::product(name, 5.0, category), {{"stock", stock}, {"cost", cost}});
    }
    // A completed sale of one line at `at`.
    void sold(const std::string& id, const std::string& at, const std::string& pid,
              const std::string& name, double qty, double net, Record cost,
              const std::string& cashier = "Aysel Quliyeva") {
        // The whole amount is stored as the cash part and nothing as the card part, which is why
        // the screen is later expected to show cash at 100%.
        varokan::testing::insert_row(db(), "sales",
                                     {{"id", id},
                                      {"created_at", at},
                                      {"total", net},
                                      {"subtotal", net},
                                      {"status", "completed"},
                                      {"payment_method", "Nəğd"},
                                      {"cash_part", net},
                                      {"card_part", 0},
                                      {"cashier", cashier}});
        // The unit price is derived from the net amount, so `qty` must not be zero. `cost` is for
        // one unit: two teas at a cost of 2 add 4 to the period's cost. A null cost adds nothing,
        // as the total of 5.50 (4 for tea, 1.50 for milk) shows.
        varokan::testing::insert_row(db(), "sale_items",
                                     {{"sale_id", id},
                                      {"product_id", pid},
                                      {"name", name},
                                      {"price", net / qty},
                                      {"quantity", qty},
                                      {"net", net},
                                      {"cost", cost}});
    }
    // March: tea and sugar on the 2nd (sugar has no cost and a negative stock), milk on
    // the 19th by another cashier; February: one tea.
    void add_shop() {
        tea = add("Çay Azərçay", "İçki", 7, 2);
        sugar = add("Şəkər", "Baqqal", -2, 0);
        milk = add("Süd", "Süd məhsulları", 3, 1.5);
        db().reload_products();
        sold("s1", "2026-03-02T10:00:00", tea, "Çay Azərçay", 2, 10, 2);
        sold("s2", "2026-03-02T10:05:00", sugar, "Şəkər", 3, 3, Record());
        sold("s3", "2026-03-19T12:00:00", milk, "Süd", 1, 2.5, 1.5, "Leyla Məmmədova");
        // This sale lies outside March. It shows up when the period is last month, this year or a
        // typed range reaching back into February, and would spoil the March totals if the lower
        // bound were ignored.
        sold("s4", "2026-02-10T09:00:00", tea, "Çay Azərçay", 1, 5, 2);
    }
    // Goes through the window's own navigation, so access checks and remembered choices apply. The
    // cast throws if another screen is showing, so a test that expects a refusal must not use this
    // helper. Tests take a fresh reference after navigating away instead of keeping the earlier
    // one.
    ReportsScreen& open() {
        window->_navigate("reports");
        loop::settle();
        return dynamic_cast<ReportsScreen&>(*window->current_screen());
    }
    static std::string text(ui::Widget* w) { return w->cget("text").get<std::string>(); }
    // The texts of the labels under `w`, in widget order.
    static Texts labels(ui::Widget* w) {
        Texts out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(w)) out.push_back(text(l));
        return out;
    }
    static bool has_label(ui::Widget* w, const std::string& t) {
        const Texts all = labels(w);
        return std::find(all.begin(), all.end(), t) != all.end();
    }
    // The table as it stands: each item's id and cell texts.
    static std::vector<std::pair<std::string, Texts>> table(ReportsScreen& s) {
        std::vector<std::pair<std::string, Texts>> out;
        for (const std::string& iid : s.tree->items()) out.emplace_back(iid, s.tree->values(iid));
        return out;
    }
    // Brings a report table into the same shape as table(), so one comparison covers row ids, row
    // order and cell texts. Both sides use the application's own formatting, so this checks that
    // the right rows reach the screen; the literal figures in the tests pin the numbers
    // themselves.
    static std::vector<std::pair<std::string, Texts>> expected(const ReportTabTable& t) {
        std::vector<std::pair<std::string, Texts>> out;
        for (const TableRow& r : report_items(t)) {
            Texts cells;
            for (const Record& v : r.values) cells.push_back(text_of(v));
            out.emplace_back(r.iid, cells);
        }
        return out;
    }
    // Looks for known tag names inside Tk's reply and returns them in the fixed order of the list
    // below. Comparing the result with a single tag therefore also proves that the other two are
    // absent.
    Texts tags(ReportsScreen& s, const std::string& iid) {
        const std::string all = s.tree->call("item", {iid, "-tags"});
        Texts out;
        for (const char* t : {"total", "neg", "nocost"})
            if (all.find(t) != std::string::npos) out.push_back(t);
        return out;
    }
    // Chooses `value` in an option menu as the user does.
    void choose(ui::OptionMenu* m, const std::string& value) { varokan::testing::choose_in_menu(m, value); }
    // A click on the segment `value` of a segmented button.
    void click_segment(ui::SegmentedButton* b, const std::string& value) {
        const auto& values = b->values();
        const int i = static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
        // std::find gives the end position for an unknown value, so `i` equals the size and the
        // check stops here before a span is asked for. A failed ASSERT leaves this helper but not
        // the test that called it.
        ASSERT_LT(i, static_cast<int>(values.size())) << value;
        // The middle of the segment is clicked: a span from 40 to 100 would give x = 70, well away
        // from the neighbours' edges.
        const int x = (b->segment_span(i).first + b->segment_span(i).second) / 2;
        tk({"event", "generate", b->path(), "<ButtonPress-1>", "-x", x, "-y", 8, "-button", 1});
        tk({"event", "generate", b->path(), "<ButtonRelease-1>", "-x", x, "-y", 8, "-button", 1});
        loop::settle();
    }
    // Replaces the field's text without pressing Enter. The report stays as it was until
    // press_return() or the show button asks for the typed days.
    void type_day(ui::Entry* e, const std::string& day) {
        e->erase("0", "end");
        e->insert("0", day);
    }
    void press_return(ui::Entry* e) {
        // Tk sends key events to the widget that has the focus, so the inner entry is focused
        // before the key is generated.
        loop::give_focus(e->entry_path());
        tk({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", "Return"});
        loop::settle();
    }
    // The summary card row's texts as the store's summary of `range` gives them.
    Texts store_cards(const std::string& start, const std::string& end) {
        // Lays the cards out flat as title, value and subtitle, so card n (from 0) takes positions
        // 3n to 3n+2. Position 7 is the value of the third card, and 10 and 11 are the value and
        // subtitle of the fourth.
        Texts out;
        for (const SummaryCard& c :
             summary_cards(db().report_summary(start, end), db().report_products(start, end))) {
            out.push_back(c.title);
            out.push_back(c.value);
            out.push_back(c.sub);
        }
        return out;
    }
    // Relies on the cards' labels coming first in the body: five cards of three texts make 15. The
    // minimum keeps resize() from padding a shorter list with empty strings. On an empty body the
    // result is empty, so it must not be indexed then.
    Texts shown_cards(ReportsScreen& s) {
        Texts all = labels(s.rep_body);
        all.resize(std::min<std::size_t>(all.size(), 15));
        return all;
    }

    // Records the messages the window would have shown, as kind, title and text joined with "|".
    // Set anew in SetUp().
    FakeDialogs* dialogs = nullptr;
    std::string tea, sugar, milk;
};

// The end is midnight after the last day and is itself outside the period, so a sale late on 20
// March still counts. The label shows 20.03 while the bound is 21 March 00:00.
const char* const MARCH_START = "2026-03-01T00:00:00";
const char* const MARCH_END = "2026-03-21T00:00:00";

TEST_F(ReportsScreenTest, AFirstVisitShowsThisMonthWithItsCardsAndGoods) {
    ReportsScreen& s = open();
    EXPECT_EQ(s.period_menu->get(), "Bu ay");
    EXPECT_EQ(s.period_menu->values(), REPORT_PERIODS());
    EXPECT_EQ(s.rep_from->get(), "01.03.2026");
    EXPECT_EQ(s.rep_to->get(), "20.03.2026");
    EXPECT_EQ(s.rep_from->cget("state"), "disabled");
    EXPECT_EQ(s.rep_to->cget("state"), "disabled");
    // The range is optional and is dereferenced on the next line, so the test has to stop here if
    // no report was drawn.
    ASSERT_TRUE(s._rep_range);
    EXPECT_EQ(*s._rep_range, (ReportRange{MARCH_START, MARCH_END, "Bu ay (01.03.2026 — 20.03.2026)"}));

    // The cards read the store's summary: 15.50 of turnover, three sales, 6 goods of 3 kinds.
    const Texts cards = shown_cards(s);
    EXPECT_EQ(cards, store_cards(MARCH_START, MARCH_END));
    // Literal values stand beside the comparison with the store, because that comparison alone
    // would also pass if both sides were wrong in the same way.
    EXPECT_EQ(cards[1], "15.50 ₼");
    EXPECT_EQ(cards[7], "3 çek");
    EXPECT_EQ(cards[10], "6");
    EXPECT_EQ(cards[11], "3 növ");
    EXPECT_TRUE(has_label(s.rep_body, " 15.50 ₼ (100%)"));  // all cash

    EXPECT_EQ(s.tab_bar->values(), report_tabs_shown());
    EXPECT_EQ(s.tab_bar->get(), "Məhsullar");
    ASSERT_NE(s.tree, nullptr);
    const Records goods = db().report_products(MARCH_START, MARCH_END);
    // The loop further down indexes goods and rows together, so both sizes are settled first:
    // three goods plus the totals row make four rows.
    ASSERT_EQ(goods.size(), 3u);
    const auto rows = table(s);
    ASSERT_EQ(rows.size(), 4u);
    // Worked from add_shop(): pieces 2 + 3 + 1 = 6, turnover 10 + 3 + 2.50 = 15.50, cost 4 + 0 +
    // 1.50 = 5.50, profit 10.00, and a markup of 10 / 5.50 = 181.8%.
    EXPECT_EQ(rows[0], (std::pair<std::string, Texts>{
                           "total", {"", "CƏMİ", "", "0", "6", "0", "15.50 ₼", "5.50 ₼",
                                     "10.00 ₼", "", "181.8%", "100%"}}));
    // Row i + 1 belongs to goods i because the totals row stands first. Cell 1 is the name, 6 the
    // turnover and 8 the profit.
    for (std::size_t i = 0; i < goods.size(); ++i) {
        EXPECT_EQ(rows[i + 1].second[1], text_of(goods[i]["name"]));
        EXPECT_EQ(rows[i + 1].second[6], fmt_money(goods[i]["revenue"]));
        EXPECT_EQ(rows[i + 1].second[8], fmt_money(goods[i]["profit"]));
    }
    // A row's id is its position in this list, which is how a row leads back to its product. The
    // order follows turnover (10, 3, 2.50), so tea is "0", sugar "1" and milk "2".
    EXPECT_EQ(s._rep_prod_pids, (Texts{tea, sugar, milk}));
    EXPECT_EQ(tags(s, "total"), Texts{"total"});
    EXPECT_EQ(tags(s, "1"), Texts{"neg"});  // sugar: stock -2 and no cost, "neg" only
    EXPECT_EQ(rows[2].second[9], "-2");
    ASSERT_NE(s.neg_chip, nullptr);
    EXPECT_EQ(text(s.neg_chip), "  Mənfi qalıq: 1  ");
    EXPECT_EQ(s.nocost_chip, nullptr);
    EXPECT_TRUE(has_label(s.rep_tools, "2 klik — malın hərəkəti"));
    // Errors raised inside Tk callbacks are counted and do not reach the test as exceptions, so
    // the count has to be checked separately.
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(ReportsScreenTest, EveryTabShowsTheStoreRowsWithItsTotals) {
    ReportsScreen& s = open();
    const std::string a = MARCH_START, b = MARCH_END;
    click_segment(s.tab_bar, "Kateqoriyalar");
    EXPECT_EQ(table(s), expected(categories_table(db().report_categories(a, b))));
    EXPECT_EQ(table(s)[0].second, (Texts{"CƏMİ", "6", "15.50 ₼", "5.50 ₼", "10.00 ₼", "181.8%", "100%"}));
    EXPECT_EQ(s.neg_chip, nullptr);  // only the goods tab marks rows

    click_segment(s.tab_bar, "Firmalar");
    EXPECT_EQ(table(s), expected(suppliers_table(db().report_suppliers(a, b))));
    // No product in this shop was given a supplier, so the whole turnover falls into the one row
    // for goods without a supplier.
    EXPECT_EQ(table(s)[1].second[0], "Firma göstərilməyib");
    EXPECT_TRUE(has_label(s.rep_table, SUPPLIER_NOTE));

    click_segment(s.tab_bar, "Kassirlər");
    EXPECT_EQ(table(s), expected(cashiers_table(db().report_cashiers(a, b))));
    EXPECT_EQ(table(s).size(), 2u);  // no totals row
    // Two receipts of 10 and 3 make 13.00. With no totals row, the first cashier is row 0 here,
    // while other tabs start their data at row 1.
    EXPECT_EQ(table(s)[0].second, (Texts{"Aysel Quliyeva", "2", "13.00 ₼", "0.00 ₼", "0.00 ₼ (0)"}));

    click_segment(s.tab_bar, "Satıcılar");
    EXPECT_EQ(table(s), expected(sellers_table(db().report_seller_sales(a, b), true)));
    EXPECT_TRUE(has_label(s.rep_table, SELLER_NOTE));

    click_segment(s.tab_bar, "Günlər");
    const auto days = table(s);
    EXPECT_EQ(days, expected(days_table(db().report_daily(a, b))));
    ASSERT_EQ(days.size(), 21u);  // the totals row and every day of the period, oldest first
    EXPECT_EQ(days[0].second, (Texts{"CƏMİ", "3", "15.50 ₼", "0.00 ₼", "10.00 ₼", "181.8%"}));
    EXPECT_EQ(days[1].second[0], "01.03.2026");
    // The 2nd alone: turnover 10 + 3 = 13, cost 4 for the two teas and nothing for sugar, profit
    // 9, and a markup of 9 / 4 = 225.0%.
    EXPECT_EQ(days[2].second, (Texts{"02.03.2026", "2", "13.00 ₼", "0.00 ₼", "9.00 ₼", "225.0%"}));
    EXPECT_EQ(days[20].second[0], "20.03.2026");
    EXPECT_NE(s.chart, nullptr);  // 20 days: the chart stands above the table

    click_segment(s.tab_bar, "Bonuslar");
    // This tab has no list table, so `tree` is null and table() must not be called on it.
    EXPECT_EQ(s.tree, nullptr);
    EXPECT_TRUE(s.rep_tools->children().empty());
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(ReportsScreenTest, ATabSwitchKeepsThePeriodOfTheLastRefreshAndALaterVisitTheTabAndPeriod) {
    ReportsScreen& s = open();
    // Choosing the custom period opens the two fields and moves the focus there, but leaves the
    // drawn report and its range alone.
    choose(s.period_menu, "Xüsusi");
    EXPECT_EQ(s.rep_from->cget("state"), "normal");
    EXPECT_EQ(s.rep_from->get(), "01.03.2026");  // the dates of the period shown before
    EXPECT_EQ(focus_asked(), s.rep_from->entry_path());
    type_day(s.rep_from, "01.02.2026");
    // Switching tabs draws from the stored range and does not read the fields, so a half-typed
    // period cannot leak into the table.
    click_segment(s.tab_bar, "Günlər");
    EXPECT_EQ(table(s).size(), 21u);  // still March: the typed days were not shown yet
    press_return(s.rep_to);
    EXPECT_EQ(s._rep_range->label, "01.02.2026 — 20.03.2026");
    // 28 days of February and 20 of March make 48, plus the totals row. The end date was left as
    // the previous period had filled it in.
    EXPECT_EQ(table(s).size(), 49u);  // 48 days and the totals row

    window->_navigate("dashboard");
    loop::settle();
    ReportsScreen& again = open();
    EXPECT_EQ(again.period_menu->get(), "Xüsusi");
    // The choice of a custom period is remembered but its days are not. With empty fields there is
    // no period to report on, so the body stays empty until days are typed and shown.
    EXPECT_EQ(again.rep_from->get(), "");
    EXPECT_EQ(again.rep_from->cget("state"), "normal");
    EXPECT_EQ(focus_asked(), again.rep_from->entry_path());
    EXPECT_TRUE(again.rep_body->children().empty());
    // Nothing is drawn yet, so the remembered tab is read from the screen's own field here and
    // from the tab bar once a report is up.
    EXPECT_EQ(again.rep_tab, "Günlər");
    type_day(again.rep_from, "10.02.2026");
    type_day(again.rep_to, "10.02.2026");
    again.show_button->invoke();
    loop::settle();
    EXPECT_EQ(again.tab_bar->get(), "Günlər");
    EXPECT_EQ(table(again).size(), 2u);
    EXPECT_EQ(again.chart, nullptr);  // one day: no chart
}

TEST_F(ReportsScreenTest, NamedPeriodsFromTheMenuAndTypedDaysWithBothMessages) {
    ReportsScreen& s = open();
    choose(s.period_menu, "Keçən ay");
    EXPECT_EQ(s.rep_from->get(), "01.02.2026");
    // 2026 is not a leap year, so last month ends on the 28th, and the matching store range ends
    // at midnight on 1 March.
    EXPECT_EQ(s.rep_to->get(), "28.02.2026");
    EXPECT_EQ(s.rep_to->cget("state"), "disabled");
    EXPECT_EQ(s._rep_range->label, "Keçən ay (01.02.2026 — 28.02.2026)");
    EXPECT_EQ(shown_cards(s), store_cards("2026-02-01T00:00:00", "2026-03-01T00:00:00"));
    ASSERT_EQ(table(s).size(), 2u);
    EXPECT_EQ(table(s)[1].second[1], "Çay Azərçay");

    choose(s.period_menu, "Xüsusi");
    // Taken after the switch to custom, while last month's report is still on screen. Each
    // rejected input below must leave exactly these texts and the old range label.
    const Texts before = shown_cards(s);
    // The first three share the format message: year-first order, an empty end, and a well-formed
    // day that does not exist. The last has two valid days in the wrong order and gets the other
    // message.
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {{"2026-03-01", "05.03.2026", "Tarixi gg.aa.iiii formatında yazın (məs. 01.09.2026)"},
                 {"01.03.2026", "", "Tarixi gg.aa.iiii formatında yazın (məs. 01.09.2026)"},
                 {"31.02.2026", "05.03.2026", "Tarixi gg.aa.iiii formatında yazın (məs. 01.09.2026)"},
                 {"05.03.2026", "04.03.2026", "Son tarix başlanğıcdan əvvəl ola bilməz"}};
    for (const Case& c : cases) {
        type_day(s.rep_from, c.from);
        type_day(s.rep_to, c.to);
        press_return(s.rep_from);
        EXPECT_EQ(text(s.rep_err), c.message) << c.from << " " << c.to;
        EXPECT_EQ(shown_cards(s), before);  // the report drawn before stays
        EXPECT_EQ(s._rep_range->label, "Keçən ay (01.02.2026 — 28.02.2026)");
    }
    // Surrounding spaces and missing leading zeros are accepted, and the label shows the day
    // normalised to 02.03.2026. Start and end on the same day form a valid one-day period.
    type_day(s.rep_from, " 2.3.2026 ");
    type_day(s.rep_to, "02.03.2026");
    s.show_button->invoke();
    loop::settle();
    EXPECT_EQ(text(s.rep_err), "");
    EXPECT_EQ(s._rep_range->label, "02.03.2026 — 02.03.2026");
    EXPECT_EQ(table(s).size(), 3u);  // tea and sugar of the 2nd

    // "Göstər" on a named period works it out from the date of now.
    choose(s.period_menu, "Bu gün");
    EXPECT_TRUE(shown_cards(s)[7] == "0 çek");
    // The clock moves to the evening of the 19th, after the milk sale at noon. The open report
    // does not follow by itself; the count goes from 0 to 1 receipt when the show button works the
    // period out again.
    set_fake_now(local_time(2026, 3, 19, 18, 0));
    s.show_button->invoke();
    loop::settle();
    EXPECT_EQ(s._rep_range->label, "Bu gün (19.03.2026 — 19.03.2026)");
    EXPECT_EQ(shown_cards(s)[7], "1 çek");
}

TEST_F(ReportsScreenTest, TheCalendarPicksACustomPeriodAndItsAllChoiceThisYear) {
    ReportsScreen& s = open();
    CalendarKit& kit = window->kits().calendar();
    s.cal_button->invoke();
    loop::settle();
    ASSERT_NE(kit._cal_open(), nullptr);
    // Two clicks mark the ends of the span and go() confirms it. The calendar is fetched again for
    // each step and not held in a variable.
    kit._cal_open()->click(ymd(2026, 3, 2));
    kit._cal_open()->click(ymd(2026, 3, 3));
    kit._cal_open()->go();
    loop::settle();
    EXPECT_EQ(s.period_menu->get(), "Xüsusi");
    EXPECT_EQ(s._rep_range->label, "02.03.2026 — 03.03.2026");
    EXPECT_EQ(s.rep_from->cget("state"), "disabled");  // as it was before the pick
    // Tea and sugar from the 2nd plus the totals row; nothing was sold on the 3rd.
    EXPECT_EQ(table(s).size(), 3u);

    s.cal_button->invoke();
    loop::settle();
    ASSERT_NE(kit._cal_open(), nullptr);
    // The choice of all dates arrives as a span with both ends empty. The screen turns it into the
    // current year up to today, not into an unbounded period.
    kit._cal_open()->done(DaySpan{std::nullopt, std::nullopt});  // "Hamısı"
    loop::settle();
    EXPECT_EQ(s.period_menu->get(), "Bu il");
    EXPECT_EQ(s.rep_from->get(), "01.01.2026");
    EXPECT_EQ(s._rep_range->label, "Bu il (01.01.2026 — 20.03.2026)");
    // February's tea joins the March tea in one row, so the longer period still lists three goods
    // and the totals.
    EXPECT_EQ(table(s).size(), 4u);

    // The menu kept "Bu ay" through the first pick; the calendar's "Bu il" is kept now.
    window->_navigate("dashboard");
    loop::settle();
    EXPECT_EQ(open().period_menu->get(), "Bu il");
}

TEST_F(ReportsScreenTest, TheGoodsFilterSearchesNameAndCategoryAndTheChipShowsNegativeStock) {
    ReportsScreen& s = open();
    // Reads `s.tree` at the time of the call, so it keeps working after a tab switch has replaced
    // the table.
    const auto ids = [&] { return s.tree->items(); };
    ASSERT_NE(s.goods_search, nullptr);
    EXPECT_EQ(s.goods_search->placeholder(), "🔍 Mal axtar (ad, kateqoriya)");
    // The table holds the path of its search box; the letter typed in the table further down ends
    // up in that box.
    EXPECT_EQ(s.tree->_vr_search, s.goods_search->path());
    s.goods_search->insert("0", "süd");
    loop::settle();
    // The filter drops rows but does not renumber them: milk keeps id "2" although it is now the
    // first of the goods. Opening a row by its id depends on this.
    EXPECT_EQ(ids(), (Texts{"total", "2"}));
    EXPECT_EQ(s.tree->values("total")[6], "15.50 ₼");  // totals stay those of the period
    s.goods_search->erase("0", "end");
    s.goods_search->insert("0", "içki");  // the category
    loop::settle();
    EXPECT_EQ(ids(), (Texts{"total", "0"}));

    // Escape empties the search; the chip then keeps only the negative rows.
    loop::give_focus(s.goods_search->entry_path());
    tk({"event", "generate", s.goods_search->entry_path(), "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    EXPECT_EQ(s.goods_search->get(), "");
    EXPECT_EQ(ids().size(), 4u);
    // Search text is put in before the chip is clicked, so the result has to satisfy both the text
    // and the negative-stock choice.
    s.goods_search->insert("0", "şəkər");
    tk({"event", "generate", s.neg_chip->path(), "<ButtonPress-1>", "-x", 5, "-y", 5, "-button", 1});
    tk({"event", "generate", s.neg_chip->path(), "<ButtonRelease-1>", "-x", 5, "-y", 5, "-button", 1});
    loop::settle();
    EXPECT_EQ(s.goods_mode->get(), "Mənfidə olanlar");
    EXPECT_EQ(ids(), (Texts{"total", "1"}));
    // Clearing empties the search text and returns the focus to its box, but leaves the segment
    // choice alone, so sugar is still the sole product listed.
    s.goods_clear->invoke();
    loop::settle();
    EXPECT_EQ(ids(), (Texts{"total", "1"}));  // the choice stays
    EXPECT_EQ(focus_asked(), s.goods_search->entry_path());
    click_segment(s.goods_mode, "Mənfidə olmayanlar");
    EXPECT_EQ(ids(), (Texts{"total", "0", "2"}));
    click_segment(s.goods_mode, "Hamısı");
    EXPECT_EQ(ids().size(), 4u);

    // A letter typed in the table goes into the search box.
    s.goods_clear->invoke();
    loop::settle();
    loop::give_focus(s.tree->path());
    tk({"event", "generate", s.tree->path(), "<KeyPress>", "-keysym", "s"});
    loop::settle();
    EXPECT_EQ(s.goods_search->get(), "s");
    EXPECT_EQ(ids(), (Texts{"total", "1", "2"}));  // "s" in the search keys of Şəkər and Süd
    s.goods_clear->invoke();
    loop::settle();

    // A switch of tab and back starts the filter afresh.
    click_segment(s.goods_mode, "Mənfidə olanlar");
    // Leaving the goods tab and coming back builds its tools anew, so the segment choice made just
    // before must be gone and the four rows back.
    click_segment(s.tab_bar, "Günlər");
    click_segment(s.tab_bar, "Məhsullar");
    EXPECT_EQ(s.goods_mode->get(), "Hamısı");
    EXPECT_EQ(ids().size(), 4u);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(ReportsScreenTest, APeriodWithoutSalesShowsTheEmptyMessageAndNoTools) {
    ReportsScreen& s = open();
    // No sale was added for 20 March, the pinned date, so this period is empty without touching
    // the data.
    choose(s.period_menu, "Bu gün");
    for (const char* tab : {"Məhsullar", "Kateqoriyalar", "Firmalar", "Kassirlər"}) {
        click_segment(s.tab_bar, tab);
        EXPECT_EQ(s.tree, nullptr) << tab;
        EXPECT_TRUE(has_label(s.rep_table, "Bu dövrdə məlumat yoxdur")) << tab;
        EXPECT_TRUE(s.rep_tools->children().empty()) << tab;
    }
    // The sellers' note stands above the message; the days tab lists the one day, no chart.
    click_segment(s.tab_bar, "Satıcılar");
    EXPECT_EQ(labels(s.rep_table), (Texts{SELLER_NOTE, "Bu dövrdə məlumat yoxdur"}));
    click_segment(s.tab_bar, "Günlər");
    ASSERT_NE(s.tree, nullptr);
    // The days tab lists days even without sales, so 20 March and the totals row remain where the
    // other tabs have no table.
    EXPECT_EQ(table(s).size(), 2u);
    EXPECT_EQ(s.chart, nullptr);
}

TEST_F(ReportsScreenTest, ACashierIsRefusedTheReports) {
    window->set_signed_in_user(
        Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Leyla Məmmədova"}});
    loop::settle();
    window->_navigate("reports");
    loop::settle();
    // A pointer cast gives null for any other screen, which is the expected outcome here; open()
    // would throw.
    EXPECT_EQ(dynamic_cast<ReportsScreen*>(window->current_screen()), nullptr);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "warning|İcazə yoxdur|Bu bölməyə giriş icazəniz yoxdur.");
}

// On a LAN client the server decides by the session's user: a window that takes a cashier
// for an administrator opens the screen, and the server refuses its figures.
TEST_F(ReportsScreenTest, OnALanClientTheServerRefusesACashiersReports) {
    varokan::testing::LoopbackShop server(dir.path() / "server");
    // Takes the window's own store out and keeps it alive in `own`, so it can be put back before
    // the test ends.
    std::unique_ptr<StoreInterface> own = window->replace_store(nullptr);
    window->replace_store(net::open_remote_store(
        net::RemoteTarget{"market", "127.0.0.1", server.port(), varokan::testing::LoopbackShop::JOIN, 10,
                          false},
        std::make_shared<net::MemoryPairingBook>()));
    StoreInterface& remote = *window->shop_store();
    // The administrator signs in first because the cashier's account is added through this
    // session. Signing in as the cashier afterwards changes who the server sees, while the window
    // is then told it has an administrator.
    ASSERT_TRUE(remote.authenticate("admin1", "123").is_object());
    remote.add_user("kassa1", "4321", "Kassir", "Leyla Məmmədova");
    ASSERT_TRUE(remote.authenticate("kassa1", "4321").is_object());
    window->set_signed_in_user(
        Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    ReportsScreen& s = open();
    EXPECT_FALSE(s._rep_range);
    EXPECT_TRUE(s.rep_body->children().empty());
    ASSERT_FALSE(dialogs->messages.empty());
    // Searching from position 0 for the prefix checks the kind and title of the warning and leaves
    // the rest of the text open.
    EXPECT_EQ(dialogs->messages.back().rfind("warning|İcazə yoxdur|", 0), 0u) << dialogs->messages.back();
    // The shop's own store back first: the dashboard reads its figures as it opens.
    window->replace_store(std::move(own));
    window->_navigate("dashboard");
    loop::settle();
}

// Enter on a row of the suppliers table opens that supplier's goods of the period, and on
// a row of the goods table that product's movements.
TEST_F(ReportsScreenTest, RowsOfTheSuppliersAndGoodsTablesOpenTheirWindows) {
    ReportsScreen& s = open();
    // Enter acts on the selected row, so the row is selected first and the table focused for the
    // key to arrive. A failed ASSERT leaves the lambda, not the test.
    const auto enter_on = [&](const std::string& iid) {
        s.tree->select_only(iid);
        ASSERT_TRUE(loop::give_focus(s.tree->path()));
        tk({"event", "generate", s.tree->path(), "<KeyPress>", "-keysym", "Return"});
        loop::settle();
    };
    click_segment(s.tab_bar, "Firmalar");
    // Row 0 is the totals row, so row 1 is the first supplier.
    enter_on(table(s)[1].first);
    auto sup = SupplierGoodsWindow::open_now();
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->win->title(), "Firma göstərilməyib — satılan mallar");
    sup->close();
    loop::settle();

    click_segment(s.tab_bar, "Məhsullar");
    // The row is looked up by product name, so the test does not depend on where the sort order
    // puts tea.
    std::string tea_row;
    for (const auto& [iid, cells] : table(s))
        if (cells.size() > 1 && cells[1] == "Çay Azərçay") tea_row = iid;
    ASSERT_FALSE(tea_row.empty());
    enter_on(tea_row);
    auto ledger = ProductLedgerWindow::open_now();
    ASSERT_NE(ledger, nullptr);
    EXPECT_NE(ledger->win->title().find("Çay Azərçay"), std::string::npos) << ledger->win->title();
    ledger->close();
    loop::settle();
}

// A suite name of its own lets the pictures be run or left out by a test filter. Deriving from the
// screen fixture gives them the same shop.
class ReportsPictures : public ReportsScreenTest {};

TEST_F(ReportsPictures, LightAndDark) {
    ReportsScreen& s = open();
    loop::wait(250);
    loop::screenshot("reports_goods_light");
    click_segment(s.tab_bar, "Günlər");
    loop::wait(250);
    loop::screenshot("reports_days_light");
    // The screen is opened again after the change of theme and a new reference taken. It comes
    // back on the remembered days tab, which is why the dark pictures are made in the opposite
    // order.
    window->_toggle_theme();
    loop::settle();
    ReportsScreen& dark = open();
    loop::wait(250);
    loop::screenshot("reports_days_dark");
    click_segment(dark.tab_bar, "Məhsullar");
    loop::wait(250);
    loop::screenshot("reports_goods_dark");
}

}  // namespace
}  // namespace varokan::app
