// The supplier goods window and the row drill-downs of the reports screen: the window's rows,
// totals and tags against the store's goods of a supplier, goods without a supplier, a
// supplier with nothing sold, Escape and the grab, the table's spreadsheet button, and the
// handlers on the suppliers and goods tables (the totals row, no selection, ids out of the
// list, rows a filter left).
#include "app/screens/reports/supplier_goods_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/product_ledger/product_ledger_window.h"
#include "store/supplier_movement.h"
#include "tests/app/screens/reports/report_drill_fixture.h"
#include "tests/app/widget_walk.h"
#include "tests/store/xlsx_readback.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app::report_drill {
namespace {

// Reduces rows to the texts a user would see, leaving ids and tags to be checked on their own.
std::vector<Texts> values_of(const std::vector<TableRow>& rows) {
    std::vector<Texts> out;
    for (const TableRow& r : rows) {
        Texts cells;
        for (const Record& v : r.values) cells.push_back(text_of(v));
        out.push_back(cells);
    }
    return out;
}

// One piece sold, without a category. Cost is not passed in: the rows work it out as revenue minus
// profit. `stock` may be null for goods without a stock figure.
Record goods(const std::string& name, double revenue, double profit, Record stock) {
    return Record{{"name", name},       {"category", "—"},  {"qty", 1},
                  {"revenue", revenue}, {"profit", profit}, {"stock", stock}};
}

// Tea: cost 100 - 20 = 80, markup 20 / 80 = 25.0%, share 100 / 500 = 20.0%. Sugar has a cost of
// zero, so its markup is a dash. The totals use the sums, 420 / 80 = 525.0%, and not an average of
// the rows.
TEST(SupplierGoodsRows, TotalsFirstThenGoodsNumberedWithTheirPercents) {
    const std::vector<TableRow> rows = supplier_sales_rows(
        {goods("Çay", 100, 20, -2), goods("Qənd", 400, 400, 0), goods("Paket", 0, 0, nullptr)});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(
        values_of(rows),
        (std::vector<Texts>{
            {"", "CƏMİ", "", "3", "500.00 ₼", "80.00 ₼", "420.00 ₼", "", "525.0%", "100%"},
            {"1", "Çay", "—", "1", "100.00 ₼", "80.00 ₼", "20.00 ₼", "-2", "25.0%", "20.0%"},
            {"2", "Qənd", "—", "1", "400.00 ₼", "0.00 ₼", "400.00 ₼", "0", "—", "80.0%"},
            {"3", "Paket", "—", "1", "0.00 ₼", "0.00 ₼", "0.00 ₼", "—", "—", "0.0%"}}));
    EXPECT_EQ(rows[0].iid, "total");
    EXPECT_EQ(rows[0].tags, Texts{"total"});
    EXPECT_EQ(rows[1].iid, "1");
    EXPECT_EQ(rows[1].tags, Texts{"neg"}) << "stock below zero";
    EXPECT_TRUE(rows[2].tags.empty()) << "a stock of 0 is not below zero";
    EXPECT_TRUE(rows[3].tags.empty()) << "no stock figure";
}

// Each percentage needs a divisor: markup divides by cost and share by the supplier's turnover,
// and a zero divisor gives a dash. "Duz" has revenue 0 and profit -1.50, so its cost is 1.50 and
// its markup -100.0%.
TEST(SupplierGoodsRows, NoTurnoverGivesDashesButTheTotalStaysAHundredPercent) {
    const std::vector<Texts> none = values_of(supplier_sales_rows({}));
    EXPECT_EQ(none, (std::vector<Texts>{{"", "CƏMİ", "", "0", "0.00 ₼", "0.00 ₼", "0.00 ₼",
                                         "", "—", "100%"}}));
    const std::vector<Texts> zero =
        values_of(supplier_sales_rows({goods("Su", 0, 0, 4), goods("Duz", 0, -1.5, 1)}));
    EXPECT_EQ(zero[1][8], "—") << "nothing sold, nothing paid: no cost to mark up";
    EXPECT_EQ(zero[2][8], "-100.0%") << "a loss on a cost of 1.50";
    EXPECT_EQ(zero[1][9], "—") << "the supplier's turnover is zero";
    EXPECT_EQ(zero[2][9], "—");
    EXPECT_EQ(zero[0][9], "100%");
}

// Alfa has two goods sold in March and one more sale in April, and one March line has no product
// at all. The cases differ in stock, cost and period, so a wrong filter changes the visible rows.
class SupplierGoodsWindowTest : public ReportDrillTest {
  protected:
    void SetUp() override {
        ReportDrillTest::SetUp();
        const std::string alfa = supplier("Alfa");
        tea = add("Çay", 0);
        sugar = add("Qənd", 0);
        // The deliveries are what tie both goods to Alfa in this setup.
        receive(tea, "Alfa", alfa);
        receive(sugar, "Alfa", alfa);
        // Stocks are set after the deliveries, so they end at exactly -2 and 6 whatever receiving
        // did to them.
        varokan::testing::set_stock(db(), tea, -2);
        varokan::testing::set_stock(db(), sugar, 6);
        db().reload_products();
        // Unit price and unit cost are thirds on purpose of the arithmetic: 3 x 80/3 gives a cost
        // of 80.00, while a unit cost first rounded to 26.67 would give 80.01.
        sold("s1", "2026-03-05T10:00:00", 100,
             {{tea, "Çay", 100.0 / 3, 3, Record(100.0), Record(80.0 / 3)}});
        sold("s2", "2026-03-06T10:00:00", 400,
             {{sugar, "Qənd", 100, 4, Record(400.0), Record(0.0)}});
        // An empty product id makes this a line without a product, and its cost is null, so it
        // belongs to the goods without a supplier.
        sold("s3", "2026-03-07T10:00:00", 1.5, {{"", "Paket", 0.5, 3, Record(1.5), Record()}});
        sold("s4", "2026-04-02T10:00:00", 50, {{tea, "Çay", 50, 1, Record(50.0), Record(1.0)}});
    }
    // Closes whatever a test left open, including after a failed ASSERT, while the main window
    // still exists.
    void TearDown() override {
        if (auto w = SupplierGoodsWindow::open_now()) w->close();
        if (auto w = ProductLedgerWindow::open_now()) w->close();
        loop::settle();
        ReportDrillTest::TearDown();
    }
    std::vector<Texts> shown(ListTable& tree) {
        std::vector<Texts> out;
        for (const std::string& iid : tree.items()) out.push_back(tree.values(iid));
        return out;
    }
    std::string tea, sugar;
};

TEST_F(SupplierGoodsWindowTest, ADoubleClickOnASupplierRowOpensItsGoodsOfThePeriod) {
    ListTable& sups = report_table(2);
    // The names are matched to the table by row id: id "0" is the first name in the list and "1"
    // the second.
    bind_open_sup(*window, sups, {"Alfa", NO_SUPPLIER_LABEL}, MARCH);
    double_click(sups, "0");
    auto w = SupplierGoodsWindow::open_now();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->win->title(), "Alfa — satılan mallar");
    EXPECT_EQ(text_of(w->heading->cget("text")), "🏭  Alfa");
    // The line counts kinds of goods, here two, and not the seven pieces shown in the totals row.
    EXPECT_EQ(text_of(w->period_line->cget("text")), "Mart 2026 · 2 mal satılıb");
    EXPECT_EQ(
        shown(*w->tree),
        (std::vector<Texts>{
            {"", "CƏMİ", "", "7", "500.00 ₼", "80.00 ₼", "420.00 ₼", "", "525.0%", "100%"},
            {"1", "Qənd", "Ərzaq", "4", "400.00 ₼", "0.00 ₼", "400.00 ₼", "6", "—", "80.0%"},
            {"2", "Çay", "Ərzaq", "3", "100.00 ₼", "80.00 ₼", "20.00 ₼", "-2", "25.0%",
             "20.0%"}}))
        << "April's sale is not in the period";
    // The reply is split as a Tcl list and searched, so further tags on the row would not disturb
    // the check.
    const Texts tags = ui::split_list(w->tree->call("item", {"2", "-tags"}));
    EXPECT_NE(std::find(tags.begin(), tags.end(), "neg"), tags.end());
    EXPECT_EQ(ui::split_list(w->tree->call("item", {"total", "-tags"})).front(), "total");
    EXPECT_EQ(w->tree->call("tag", {"configure", "neg", "-background"}), "#fde2e2")
        << "the light look";
    // The grab comes a moment after opening, and the window is over the main one.
    loop::wait(250);
    EXPECT_EQ(ui::grab_current(), w->win->path());
    // Escape is sent to the table inside the window and still has to close the window and release
    // the grab.
    tk({"event", "generate", w->tree->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(SupplierGoodsWindow::open_now(), nullptr);
    EXPECT_EQ(ui::grab_current(), "");
}

TEST_F(SupplierGoodsWindowTest, GoodsWithoutASupplierOpenLikeAnyOther) {
    ListTable& sups = report_table(2);
    bind_open_sup(*window, sups, {"Alfa", NO_SUPPLIER_LABEL}, MARCH);
    // Opened with the keyboard this time; Enter works on the selected row, so the selection comes
    // first.
    sups.select_only("1");
    key_on(sups, "Return");
    auto w = SupplierGoodsWindow::open_now();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->win->title(), std::string(NO_SUPPLIER_LABEL) + " — satılan mallar");
    const std::vector<Texts> rows = shown(*w->tree);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][1], "Paket");
    EXPECT_EQ(rows[1][7], "—") << "a sale line without a product has no stock";
    // Closed before the grab comes: no grab follows.
    w->close();
    loop::wait(250);
    EXPECT_EQ(ui::grab_current(), "");
}

TEST_F(SupplierGoodsWindowTest, ASupplierWithNothingSoldShowsOnlyTheTotals) {
    supplier("Boş");
    // Opened directly, without a suppliers table, since a supplier with no sales in the period has
    // no row to click in the fixture's list.
    auto w = SupplierGoodsWindow::_report_supplier_window(*window, "Boş", MARCH);
    loop::settle();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text_of(w->period_line->cget("text")), "Mart 2026 · 0 mal satılıb");
    EXPECT_EQ(shown(*w->tree), (std::vector<Texts>{{"", "CƏMİ", "", "0", "0.00 ₼", "0.00 ₼",
                                                    "0.00 ₼", "", "—", "100%"}}));
}

TEST_F(SupplierGoodsWindowTest, TheExcelButtonSavesTheShownRows) {
    auto w = SupplierGoodsWindow::_report_supplier_window(*window, "Alfa", MARCH);
    loop::settle();
    const std::string path = dir.file("alfa.xlsx");
    // Presets the path the save dialog will return, so the export runs without waiting for a user.
    table_dialogs->save_answer = path;
    ui::Button* excel = nullptr;
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(w->win))
        if (text_of(b->cget("text")) == "📥  Excel") excel = b;
    ASSERT_NE(excel, nullptr);
    excel->invoke();
    loop::settle();
    const varokan::testing::XlsxReadback wb(path);
    const auto cells = wb.cells(wb.sheets().at(0));
    // Sheet row 1 holds the headings and row 2 the totals, then sugar and tea in the window's
    // order. The missing B5 proves that nothing follows the two goods.
    EXPECT_EQ(cells.at("B1").value, "Mal");
    EXPECT_EQ(cells.at("J1").value, "Ümumi satış payı");
    EXPECT_EQ(cells.at("B2").value, "CƏMİ");
    EXPECT_EQ(cells.at("B4").value, "Çay");
    EXPECT_FALSE(cells.count("B5"));
}

// A store that cannot read the goods: the error goes to the window's handling of unexpected
// errors, and no window is left half-built.
TEST_F(SupplierGoodsWindowTest, AFailedReadLeavesNoWindow) {
    ListTable& sups = report_table(1);
    bind_open_sup(*window, sups, {"Alfa"}, MARCH);
    // Renaming the table makes the query for the goods fail. It gets its name back before the
    // checks, so a failed check cannot leave the store broken for teardown.
    db().conn().run("ALTER TABLE sale_items RENAME TO sale_items_gone");
    // Both counts are taken just before the click, so the checks measure what this one click
    // added: one error and no child window.
    const int64_t errors = ui::Tk::get().errors_reported();
    const size_t children = window->children().size();
    double_click(sups, "0");
    db().conn().run("ALTER TABLE sale_items_gone RENAME TO sale_items");
    EXPECT_EQ(ui::Tk::get().errors_reported(), errors + 1);
    EXPECT_EQ(SupplierGoodsWindow::open_now(), nullptr);
    EXPECT_EQ(window->children().size(), children);
}

// The handlers open nothing, silently, for no selection, the totals row or an id beyond the list.
TEST_F(SupplierGoodsWindowTest, TheTotalsRowNoSelectionAndIdsOutsideTheListOpenNothing) {
    ListTable& sups = report_table(3);
    EXPECT_EQ(selected_row_index(sups, 3), std::nullopt) << "nothing selected";
    // An id is valid when it is a number below the count: "2" fits a list of three but not a list
    // of two, where the last index is 1. "total" is not a number and gives nothing.
    const struct {
        const char* iid;
        size_t count;
        std::optional<size_t> index;
    } cases[] = {{"total", 3, std::nullopt}, {"0", 3, 0}, {"2", 3, 2}, {"2", 2, std::nullopt}};
    for (const auto& c : cases) {
        sups.select_only(c.iid);
        EXPECT_EQ(selected_row_index(sups, c.count), c.index) << c.iid << " of " << c.count;
    }
    // One name is bound to a table of three rows, so row "2" points beyond the list and must be
    // ignored, not read out of bounds.
    bind_open_sup(*window, sups, {"Alfa"}, MARCH);
    sups.select_only("total");
    key_on(sups, "Return");
    sups.select_only("2");
    key_on(sups, "Return");
    double_click(sups, "total");
    EXPECT_EQ(SupplierGoodsWindow::open_now(), nullptr);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(SupplierGoodsWindowTest, AGoodsRowOpensItsLedgerAlsoAfterAFilterHidRows) {
    ListTable& goods_tab = report_table(2);
    // Ids and names are parallel lists indexed by row id, so "1" means tea in both.
    bind_open_ledger(*window, goods_tab, {sugar, tea}, {"Qənd", "Çay"});
    // The filter leaves the totals and the second row, which keeps its id.
    TableKit::_tree_fill(goods_tab, {{"total", Record::array({"CƏMİ"}), {"total"}},
                                     {"1", Record::array({"Çay"}), {}}});
    loop::settle();
    // Tea is now the first product shown but keeps id "1". Going by position instead of id would
    // open sugar's ledger.
    double_click(goods_tab, "1");
    auto ledger = ProductLedgerWindow::open_now();
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->win->title(), "Çay — malın hərəkəti");
    // Closed before the totals row is tried, because the last check expects no open ledger and
    // would otherwise find this one.
    ledger->close();
    loop::settle();
    goods_tab.select_only("total");
    key_on(goods_tab, "Return");
    EXPECT_EQ(ProductLedgerWindow::open_now(), nullptr);
}

}  // namespace
}  // namespace varokan::app::report_drill
