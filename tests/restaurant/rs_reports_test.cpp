// The restaurant's three report screens on a fresh restaurant whose front office paid its
// bills: the last evening of 2025 closed with a Z 0.50 short, the first evening of 2026
// still open. Each report for "Bu gün" and for a range typed across the new year, their
// workbooks read back, a Z printed again, a product's history ending on the report's
// closing stock, and a failed read that leaves no old figures under the new period's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/reports/rs_cash_report.h"
#include "restaurant/screens/reports/rs_sales_report.h"
#include "restaurant/screens/reports/rs_stock_history_dialog.h"
#include "restaurant/screens/reports/rs_stock_report.h"
#include "store/clock.h"
#include "store/sheet_reader.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::restaurant {
namespace {

// Runs the external unzip program and returns what it writes to stdout. A missing archive or
// member gives an empty string because stderr is discarded, so a failed find() in a test can also
// mean the file was never written. Both arguments sit in single quotes and must not contain one.
std::string unzip_member(const std::string& zip, const std::string& member) {
    const std::string cmd = "unzip -p '" + zip + "' '" + member + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        // Ends on the first read of zero bytes, which covers both end of output and a read error.
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The texts of a sheet's row (1-based), as a person reads them.
Texts row_texts(const Sheet& sheet, size_t row) {
    Texts out;
    // Row 0 and rows past the end give an empty list, so a whole-row comparison fails with a
    // readable difference instead of reading out of bounds.
    if (row == 0 || row > sheet.rows.size()) return out;
    for (const CellValue& c : sheet.rows[row - 1]) out.push_back(c.as_text());
    return out;
}

// Fixture shared by the report tests. SetUp plays two evenings through the real front office
// calls, so the expected figures below follow from evenings() and the flour recipe. Changing a
// quantity, price or time there changes the numbers in nearly every test.
class RsReportsTest : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        window->geometry("1600x900+0+0");  // the report bar's width on an office screen
        // Receipts are collected in window->prints instead of going to a printer; the print server
        // test turns this off again.
        window->catch_prints = true;
        table_dialogs = &varokan::testing::install_fake_table_dialogs(window->tables());
        flour = window->shop_store()->add_product({{"name", "Un"}, {"unit", "kq"}});
        // Written straight to the table, hence the reload before the recipe is saved. The cost of
        // 2 gives the stock report its money: 9.6 kq left is worth 19.20.
        sql("UPDATE products SET rs_kind = 'raw', cost = 2, category = 'Quru' WHERE id = ?", {flour});
        rs().reload_products();
        // One Plov takes 0.2 kq of flour, so the two sold on the last evening use 0.4.
        rs().rs_save_recipe(plov, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.2}}}), 1);
        evenings();
    }
    void TearDown() override {
        // The fake clock is set through a free function and would outlive this fixture, so it is
        // put back before the base class tears down.
        set_fake_now(std::nullopt);
        FoTest::TearDown();
    }
    void at(int y, int m, int d, int hh, int mm = 0) { set_fake_now(local_time(y, m, d, hh, mm)); }
    // Takes one bill from opening to payment and returns its id. The payment is made by whoever is
    // signed in at the front office, so a shift must be open and login() done first.
    std::string pay(const std::string& table, const std::string& dish, double qty,
                    const std::string& method, int guests = 1) {
        const std::string oid = open_bill(table, guests);
        hold_order(oid);
        add_line(oid, dish, qty);
        rs().rs_pay(oid, fo()._fo_actor(), method);
        return oid;
    }
    // 31.12.2025: 10 kq of flour received, the shift opened with 50.00, two Plov and a tea
    // paid in cash (19.00), the Z counted at 68.50. 01.01.2026: the shift opened with 20.00,
    // a kebab by card (12.00) and an ayran in cash (1.50); still open at 21:00.
    void evenings() {
        // The clock is moved before each step because the reports place shifts and movements by
        // these times; the receipt at 17:00 has to come first in the flour's history.
        at(2025, 12, 31, 17);
        window->shop_store()->add_receipt(
            Record::array({{{"product_id", flour}, {"quantity", 10}, {"cost", 2}}}), "Bazar", "Q-1");
        at(2025, 12, 31, 18);
        open_shift(CASHIER_PIN, 50);
        login(CASHIER_PIN);
        pay(tables[0], plov, 2, "Nağd", 2);
        at(2025, 12, 31, 18, 30);
        const std::string tea = open_bill(tables[1]);
        hold_order(tea);
        add_line(tea, cay, 1);
        rs().rs_pay(tea, fo()._fo_actor(), "Nağd");
        at(2025, 12, 31, 23);
        Record staff = fo()._fo_actor();
        // The drawer should hold 50.00 + 19.00 = 69.00, so counting 68.50 makes the Z 0.50 short.
        rs().rs_close_fo_shift(staff, 68.5);
        at(2026, 1, 1, 19);
        open_shift(CASHIER_PIN, 20);
        login(CASHIER_PIN);
        pay(tables[2], kabab, 1, "Kart", 3);
        pay(tables[3], ayran, 1, "Nağd");
        at(2026, 1, 1, 21);
        // Puts the front office back on its floor with no bill chosen before a test signs in as
        // administrator.
        fo()._fo_view = "floor";
        fo()._fo_oid.clear();
    }
    // Signs an administrator in on the report `view` and lets its bar load the period.
    template <class Screen>
    Screen& open(const std::string& view) {
        sign_in("Admin", view);
        app::loop::wait(60);
        auto* s = dynamic_cast<Screen*>(window->current_screen());
        EXPECT_NE(s, nullptr) << view;
        return *s;
    }
    // Replaces both dates and presses the bar's own button, so the text goes through the bar's
    // parsing. Nothing is checked here, which lets the same helper type ranges that must be
    // refused.
    void type_range(RsPeriodBar& bar, const std::string& from, const std::string& to) {
        for (auto [e, text] : {std::pair{bar.e1, from}, std::pair{bar.e2, to}}) {
            e->erase("0");
            e->insert("0", text);
        }
        bar.show->invoke();
        app::loop::settle();
    }
    std::vector<Texts> table_rows(app::ListTable& t) { return rows_of(t); }
    std::string note(const RsPeriodBar& bar) { return text_of(bar.note->cget("text")); }
    // A strip's labels alternate between value and caption, as in "0.00 ₼", "0 Z üzrə satış", so
    // the even positions are the values. A card with a third label would shift the rest.
    Texts stat_values(ui::Widget& strip) {
        Texts values = label_texts(strip), out;
        for (size_t i = 0; i < values.size(); i += 2) out.push_back(values[i]);
        return out;
    }
    // Exports through the bar's "Excel" to a file of the test's folder; its sheets.
    std::vector<Sheet> export_workbook(RsPeriodBar& bar, const std::string& name) {
        // The file name stays in `path` so that a test can open the same workbook again with
        // unzip_member(). The fake dialog's answer must be set before the button is pressed.
        path = (dir.path() / name).string();
        table_dialogs->save_answer = path;
        bar.excel->invoke();
        app::loop::settle();
        return _read_sheets(path);
    }
    // Messages are recorded as "kind|title|text", for example "info|Excel|...". With none recorded
    // the result is empty.
    std::string last_message() {
        const auto& m = dialogs().messages;
        return m.empty() ? "" : m.back();
    }

    // Set in SetUp from the fake installed on the window's tables; the fixture does not delete it.
    varokan::testing::FakeTableDialogs* table_dialogs = nullptr;
    // `flour` is the product's id and also its row id in the stock table; `path` is the last
    // exported workbook.
    std::string flour, path;
};

TEST_F(RsReportsTest, CashReportForTodayAndForARangeAcrossTheNewYear) {
    auto& s = open<RsCashReportScreen>("rep_cash");
    EXPECT_EQ(s.bar->seg->get(), "Bu gün");
    EXPECT_EQ(s.bar->e1->get(), "01.01.2026");
    EXPECT_EQ(s.bar->e2->get(), "01.01.2026");
    std::vector<Texts> rows = table_rows(*s.tree);
    ASSERT_EQ(rows.size(), 1u);
    // The first cell is the row's id, the same value the selection returns, so it is left out of
    // the comparison. The last cell is blank because an open shift has no counted cash to differ
    // from.
    EXPECT_EQ(Texts(rows[0].begin() + 1, rows[0].end()),
              (Texts{"X", "01.01  19:00", "açıqdır", "Rəşad Həsənov", "2", "1.50 ₼", "12.00 ₼",
                     "13.50 ₼", ""}));
    // The strip adds up closed shifts, so the open shift's 13.50 appears in the table but not
    // here.
    EXPECT_EQ(stat_values(*s.stats)[0], "0.00 ₼");
    EXPECT_EQ(label_texts(*s.stats)[1], "0 Z üzrə satış");
    EXPECT_EQ(s.tree->selection(), Texts{rows[0][0]});
    EXPECT_EQ(label_texts(*s.detail)[0], "Açıq növbə (X)");
    app::loop::screenshot("rs_cash_report_today");

    // The second date is typed without leading zeros and must come back as 01.01.2026 in the
    // title. A typed range matches no preset button, so the segment is cleared.
    type_range(*s.bar, "31.12.2025", "1.1.2026");
    EXPECT_EQ(s.bar->seg->get(), "");
    EXPECT_EQ(s.state.title, "Kassa hesabatı \u2014 31.12.2025 \u2013 01.01.2026");
    rows = table_rows(*s.tree);
    ASSERT_EQ(rows.size(), 2u);
    // The open shift stays on top and the closed Z follows it, so index 1 is the last evening of
    // 2025.
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_EQ(rows[1][3], "31.12  23:00");
    EXPECT_EQ(rows[1][9], "-0.50");
    EXPECT_NE(s.tree->call("item", {rows[1][0], "-tags"}).find("red"), std::string::npos);
    const Texts totals = stat_values(*s.stats);
    // Totals for the single Z: 19.00 sold, the full 19.00 in cash, and 68.50 - 69.00 = -0.50. The
    // open shift adds nothing even though it is inside the range.
    EXPECT_EQ(totals, (Texts{"19.00 ₼", "19.00 ₼", "0.00 ₼", "0.00 ₼", "0.00 ₼", "-0.50 ₼"}));
    s.tree->select_only(rows[1][0]);
    app::loop::settle();
    const Texts detail = label_texts(*s.detail);
    EXPECT_EQ(detail[0], "Z №1");
    EXPECT_NE(std::find(detail.begin(), detail.end(), "Rəşad Həsənov (2)"), detail.end());
    EXPECT_NE(std::find(detail.begin(), detail.end(), "OFİSİANTLAR"), detail.end());
    app::loop::screenshot("rs_cash_report_range");

    const std::vector<Sheet> book = export_workbook(*s.bar, "kassa.xlsx");
    // The suggested name carries today's date, not the dates of the period.
    EXPECT_EQ(table_dialogs->dialogs.back().initialfile, "Kassa_hesabati_" + app::today_digits() + ".xlsx");
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].name, "Z-lər");
    EXPECT_EQ(row_texts(book[0], 1), Texts{s.state.title});
    // The title is in row 1, the headings in row 3 and the data starts at row 4. Cell 13 is the
    // cash expected in the drawer, 14 the cash counted and 15 the difference.
    EXPECT_EQ(row_texts(book[0], 3)[13], "Kassada olmalı");
    const Texts open_row = row_texts(book[0], 4), z_row = row_texts(book[0], 5);
    EXPECT_EQ(Texts(open_row.begin(), open_row.begin() + 3),
              (Texts{"X", "01.01.2026 19:00", "açıqdır"}));
    EXPECT_EQ(open_row[13], "21.5");  // the drawer's 20.00 and the ayran's cash
    // No cash was counted for the open shift, so the row may end before this cell or hold an empty
    // one.
    EXPECT_TRUE(open_row.size() <= 14 || open_row[14].empty());
    EXPECT_EQ(Texts(z_row.begin(), z_row.begin() + 3), (Texts{"1", "31.12.2025 18:00", "31.12.2025 23:00"}));
    EXPECT_EQ(z_row[14], "68.5");
    EXPECT_EQ(z_row[15], "-0.5");
    // The frozen rows and the number format do not show in the cell texts, so they are looked for
    // in the workbook's XML.
    const std::string xml = unzip_member(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("topLeftCell=\"A4\""), std::string::npos) << "rows 1 to 3 frozen";
    EXPECT_NE(unzip_member(path, "xl/styles.xml").find("#,##0.00"), std::string::npos);
    EXPECT_EQ(last_message(), "info|Excel|Fayl yadda saxlanıldı:\n" + path);
}

TEST_F(RsReportsTest, AZIsPrintedAgainAndTheOpenShiftAsAnX) {
    auto& s = open<RsCashReportScreen>("rep_cash");
    type_range(*s.bar, "31.12.2025", "01.01.2026");
    const std::vector<Texts> rows = table_rows(*s.tree);
    ASSERT_EQ(rows.size(), 2u);
    // Nothing is selected by hand before this press: after a load the first row, the open shift,
    // is the one shown in the detail.
    press(*s.detail, "Çek printerində çap");
    s.tree->select_only(rows[1][0]);
    app::loop::settle();
    press(*s.detail, "Çek printerində çap");
    ASSERT_EQ(window->prints.size(), 2u);
    // The job is named after the shift's number even when it prints as an X, so the second shift
    // gives "z_2".
    EXPECT_EQ(window->prints[0].name, "z_2");
    auto printed_text = [&](size_t i) {
        std::string all;
        for (const auto& l : window->prints[i].lines) all += l.text + "\n";
        return all;
    };
    EXPECT_NE(printed_text(0).find("X HESABATI"), std::string::npos) << printed_text(0);
    EXPECT_NE(printed_text(1).find("Z HESABATI"), std::string::npos) << printed_text(1);
    EXPECT_EQ(window->prints[1].name, "z_1");
}

TEST_F(RsReportsTest, AZReachesThePrivatePrintServer) {
    // Printing must really leave the window here, to the queue set up on the next line. Where that
    // queue cannot be had, its `skip` holds the reason and the test is skipped.
    window->catch_prints = false;
    varokan::testing::CupsReceiptQueue queue(*window);
    if (!queue.skip.empty()) GTEST_SKIP() << queue.skip;
    ASSERT_TRUE(queue.added);
    auto& s = open<RsCashReportScreen>("rep_cash");
    type_range(*s.bar, "31.12.2025", "31.12.2025");
    const std::vector<Texts> rows = table_rows(*s.tree);
    // The range ends on 31.12.2025, yet the shift opened on 01.01.2026 is listed too, so the Z is
    // again at index 1.
    ASSERT_EQ(rows.size(), 2u);
    s.tree->select_only(rows[1][0]);
    app::loop::settle();
    press(*s.detail, "Çek printerində çap");
    const std::string job = queue.printed();
    EXPECT_NE(job.find("Z HESABATI"), std::string::npos) << job.substr(0, 200);
    EXPECT_NE(job.find("19.00"), std::string::npos);
}

TEST_F(RsReportsTest, SalesReportOpensOnTheRangeLastUsedAndWritesSixSheets) {
    {
        // The block ends the life of this reference before the next open() makes another screen
        // current.
        auto& cash = open<RsCashReportScreen>("rep_cash");
        type_range(*cash.bar, "31.12.2025", "01.01.2026");
    }
    auto& s = open<RsSalesReportScreen>("rep_sales");
    EXPECT_EQ(s.bar->seg->get(), "");
    EXPECT_EQ(s.bar->e1->get(), "31.12.2025");
    EXPECT_EQ(s.state.title, "Satış hesabatı \u2014 31.12.2025 \u2013 01.01.2026");
    const Texts cards = stat_values(*s.cards);
    // Turnover is 17 + 2 + 12 + 1.50 = 32.50, from four bills with 2 + 1 + 3 + 1 = 7 guests.
    EXPECT_EQ(Texts(cards.begin(), cards.begin() + 3), (Texts{"32.50 ₼", "4", "7"}));
    std::vector<Texts> rows = table_rows(*s.table);
    ASSERT_EQ(rows.size(), 4u);  // Plov, kebab, tea and ayran by net: 17, 12, 2, 1.5
    EXPECT_EQ(rows[0][1], "Plov");
    // The tab, the remembered tab and the redraw are set one by one here. `s.table` is
    // dereferenced again after draw() instead of keeping the earlier table.
    s.tabs->set("Ofisiantlar");
    window->rsr_memory.sales_tab = "Ofisiantlar";
    s.draw();
    rows = table_rows(*s.table);
    ASSERT_FALSE(rows.empty());
    // The block character is three bytes long in UTF-8, so three bytes make exactly the first
    // character of the bar.
    EXPECT_EQ(rows[0][5].substr(0, 3), "\u2588");
    app::loop::screenshot("rs_sales_report_range");
    const std::vector<Sheet> book = export_workbook(*s.bar, "satis.xlsx");
    // The workbook has its six sheets whichever tab is on screen; here the waiters' tab is
    // showing.
    ASSERT_EQ(book.size(), 6u);
    EXPECT_EQ(book[0].name, "Xülasə");
    EXPECT_EQ(row_texts(book[0], 4), (Texts{"Dövriyyə (xidmət daxil)", "32.5"}));
    EXPECT_EQ(book[1].name, "Yeməklər");
    EXPECT_EQ(row_texts(book[1], 4)[0], "Plov");
    EXPECT_EQ(book[5].name, "Zallar");

    // "Bu gün" there: the new day's two bills only, and the choice the next screen opens on.
    s.bar->preset("Bu gün");
    app::loop::settle();
    EXPECT_EQ(stat_values(*s.cards)[0], "13.50 ₼");
    EXPECT_EQ(window->rsr_memory.period, "Bu gün");
    app::loop::screenshot("rs_sales_report_today");
}

TEST_F(RsReportsTest, StockReportAndAProductsHistoryEndingOnItsClose) {
    auto& s = open<RsStockReportScreen>("rep_stock");
    // The new day moved no flour: with the switch on, nothing shows.
    EXPECT_TRUE(table_rows(*s.tree).empty());
    type_range(*s.bar, "31.12.2025", "01.01.2026");
    std::vector<Texts> rows = table_rows(*s.tree);
    ASSERT_EQ(rows.size(), 1u);
    // Opening 0, +10 received, -0.4 sold as two Plov of 0.2, closing 9.6 at cost 2 = 19.20. Kinds
    // of movement that did not occur show a dash.
    EXPECT_EQ(Texts(rows[0].begin() + 1, rows[0].end()),
              (Texts{"Un", "kq", "0", "+10", "-0.4", "\u2014", "\u2014", "\u2014", "9.6", "19.20 ₼"}));
    // The same movements in money at cost 2: 10 received is 20.00, 0.4 used is 0.80 and 9.6 left
    // is 19.20.
    EXPECT_EQ(stat_values(*s.cards),
              (Texts{"20.00 ₼", "0.80 ₼", "0.00 ₼", "0.00 ₼", "19.20 ₼"}));
    app::loop::screenshot("rs_stock_report_range");

    s.tree->select_only(flour);
    app::loop::settle();
    s.history();
    app::loop::settle();
    ui::Toplevel* win = dialog();
    ASSERT_NE(win, nullptr);
    app::ListTable* history = table_in(*win);
    ASSERT_NE(history, nullptr);
    const std::vector<Texts> moves = rows_of(*history);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(Texts(moves[0].begin() + 1, moves[0].end()),
              (Texts{"31.12  17:00", "Mal qəbulu", "Bazar · Q-1", "+10", "10"}));
    EXPECT_EQ(moves[1][2], "Satış");
    EXPECT_EQ(moves[1][3], "Plov");
    // Index 9 is the closing stock, counting the row id at index 0. The last running balance, 10 -
    // 0.4, must be the same 9.6.
    EXPECT_EQ(moves[1].back(), rows[0][9]) << "the balance ends on the report's close";
    app::loop::wait(150);
    app::loop::screenshot("rs_stock_history", win->path());
    win->destroy();
    app::loop::settle();

    const std::vector<Sheet> book = export_workbook(*s.bar, "stok.xlsx");
    ASSERT_EQ(book.size(), 1u);
    // The workbook holds plain numbers where the screen has signs and dashes: 10 for "+10" and 0
    // for a dash.
    EXPECT_EQ(row_texts(book[0], 4), (Texts{"Un", "Quru", "Xammal", "kq", "0", "10", "-0.4", "0",
                                            "0", "0", "9.6", "2", "19.2"}));
    // Leaving and coming back keeps the kind and the switch, not the search.
    window->rsr_memory.stock_kind = "Yarımfabrikat";
    window->rsr_memory.stock_moved = false;
    auto& again = open<RsStockReportScreen>("rep_stock");
    EXPECT_EQ(again.kinds->get(), "Yarımfabrikat");
    EXPECT_FALSE(again.moved->get());
}

TEST_F(RsReportsTest, AHistoryCutToItsLatestMovementsSaysSoAndStillEndsOnTheClose) {
    // 1,200 small sales of flour on the last evening: the store gives the latest 1,000.
    std::vector<Params> moves;
    // The minutes repeat every 60 rows, so twenty movements share each time between 20:00 and
    // 20:59, and time alone does not order them.
    for (int i = 0; i < 1200; ++i)
        moves.push_back({"2025-12-31T20:" + std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60) +
                             ":00",
                         flour, -0.001, "m" + std::to_string(i)});
    // The movements bypass the store's own sale path, so the product's stock is lowered by the
    // same 1200 x 0.001 = 1.2 in one transaction. Without that the stock would no longer match its
    // movements.
    rs().conn().transaction([&] {
        rs().conn().run_many(
            "INSERT INTO rs_stock_moves(created_at, product_id, delta, source_id) VALUES (?, ?, ?, ?)",
            moves);
        rs().conn().run("UPDATE products SET stock = stock - 1.2 WHERE id = ?", {flour});
    });
    rs().reload_products();
    auto& s = open<RsStockReportScreen>("rep_stock");
    type_range(*s.bar, "31.12.2025", "01.01.2026");
    const std::vector<Texts> rows = table_rows(*s.tree);
    ASSERT_EQ(rows.size(), 1u);
    // 9.6 - 1.2 = 8.4.
    EXPECT_EQ(rows[0][9], "8.4");
    s.tree->select_only(flour);
    s.history();
    app::loop::settle();
    ui::Toplevel* win = dialog();
    ASSERT_NE(win, nullptr);
    const std::vector<Texts> history = rows_of(*table_in(*win));
    // There are 1,202 movements with the receipt and the Plov, so the oldest 202 fall away.
    // Balances counted from zero over the rows shown would end at -1 instead of 8.4.
    ASSERT_EQ(history.size(), 1000u);
    EXPECT_EQ(history.back().back(), "8.4") << "the balance ends on the report's close";
    const Texts texts = label_texts(*win);
    // rfind() from position 0 tests for a prefix, so the rest of the notice may change freely.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("Siyahı kəsilib", 0) == 0; }),
              texts.end());
    win->destroy();
}

TEST_F(RsReportsTest, AFailedReadLeavesNoFiguresUnderTheNewPeriodsName) {
    auto& cash = open<RsCashReportScreen>("rep_cash");
    // There must be figures on screen beforehand, or finding the table empty later would prove
    // nothing.
    ASSERT_FALSE(table_rows(*cash.tree).empty());
    // The database loses the shifts' table (a damaged file, a server gone wrong).
    sql("ALTER TABLE shifts RENAME TO shifts_kept");
    // load() is called directly so that its exception reaches this check. Yesterday is 31.12.2025,
    // a day that does have a closed Z to show.
    EXPECT_ANY_THROW(cash.load(*rs_preset_period("Dünən", local_today())));
    EXPECT_TRUE(table_rows(*cash.tree).empty());
    EXPECT_TRUE(label_texts(*cash.stats).empty());
    EXPECT_EQ(label_texts(*cash.detail), Texts{"Z seçin"});
    EXPECT_EQ(note(*cash.bar), "Hesabat oxunmadı");
    EXPECT_TRUE(cash.state.rows.empty());
    EXPECT_EQ(cash.state.title, "");
    // Each table gets its name back before the next screen opens, so a later failure has one
    // cause.
    sql("ALTER TABLE shifts_kept RENAME TO shifts");

    auto& sales = open<RsSalesReportScreen>("rep_sales");
    ASSERT_NE(sales.table, nullptr);
    sql("ALTER TABLE sales RENAME TO sales_kept");
    EXPECT_ANY_THROW(sales.load(*rs_preset_period("Dünən", local_today())));
    // The sales screen drops its table altogether, so the pointer is null, whereas the cash and
    // stock screens keep theirs and empty it.
    EXPECT_EQ(sales.table, nullptr);
    EXPECT_TRUE(label_texts(*sales.cards).empty());
    EXPECT_TRUE(sales.state.report.is_null());
    EXPECT_EQ(note(*sales.bar), "Hesabat oxunmadı");
    sql("ALTER TABLE sales_kept RENAME TO sales");

    auto& stock = open<RsStockReportScreen>("rep_stock");
    // Today has no stock movements to show, so a range with a row is loaded first to have
    // something to clear.
    type_range(*stock.bar, "31.12.2025", "01.01.2026");
    ASSERT_FALSE(table_rows(*stock.tree).empty());
    sql("ALTER TABLE rs_stock_moves RENAME TO rs_stock_moves_kept");
    EXPECT_ANY_THROW(stock.load(*rs_preset_period("Dünən", local_today())));
    EXPECT_TRUE(table_rows(*stock.tree).empty());
    EXPECT_TRUE(label_texts(*stock.cards).empty());
    EXPECT_FALSE(stock.state.range.has_value());
    sql("ALTER TABLE rs_stock_moves_kept RENAME TO rs_stock_moves");
}

TEST_F(RsReportsTest, ARefusedTypedRangeKeepsTheReportAndTheMemory) {
    auto& s = open<RsCashReportScreen>("rep_cash");
    const std::vector<Texts> before = table_rows(*s.tree);
    // Three grounds for refusal: a day that does not exist, a two-digit year, and an end before
    // its start. The reversed pair comes last because the note checked after the loop is about
    // that one.
    const std::pair<const char*, const char*> bad[] = {
        {"31.02.2025", "01.01.2026"}, {"01.01.26", "01.01.2026"}, {"02.01.2026", "01.01.2026"}};
    for (const auto& [from, to] : bad) {
        type_range(*s.bar, from, to);
        EXPECT_EQ(table_rows(*s.tree), before) << from;
        EXPECT_EQ(window->rsr_memory.period, "Bu gün") << from;
        EXPECT_EQ(s.bar->e1->get(), from) << "what was typed stays";
    }
    EXPECT_EQ(note(*s.bar), "Son tarix əvvəlkindən kiçikdir");
    type_range(*s.bar, "01.01.2026", "01.01.2026");
    EXPECT_EQ(note(*s.bar), "");
    // The dates are today's, but typing them counts as a custom period and not as the "Bu gün"
    // preset.
    EXPECT_EQ(window->rsr_memory.period, "Xüsusi");
}

TEST_F(RsReportsTest, ReturnInADateEntryLoadsTheTypedRange) {
    auto& s = open<RsStockReportScreen>("rep_stock");
    EXPECT_TRUE(table_rows(*s.tree).empty());
    s.bar->e1->erase("0");
    s.bar->e1->insert("0", "31.12.2025");
    // Tk sends key events to the widget with the focus, so the inner entry must have it before
    // Return is generated. The second date is left as loaded, 01.01.2026.
    ASSERT_TRUE(app::loop::give_focus(s.bar->e2->entry_path()));
    tk({"event", "generate", s.bar->e2->entry_path(), "<KeyPress>", "-keysym", "Return"});
    app::loop::settle();
    EXPECT_EQ(s.state.title, "Stok hərəkəti — 31.12.2025 – 01.01.2026");
    EXPECT_EQ(table_rows(*s.tree).size(), 1u);
}

TEST_F(RsReportsTest, ExportIsRefusedWhileTheTechnicianSwitchedItOff) {
    auto& s = open<RsCashReportScreen>("rep_cash");
    // The switch is turned off after the screen has opened, so the refusal has to come when the
    // button is pressed.
    window->shop_store()->set_service_toggles(Record::array(), Record::array({"excel"}));
    // An answer is ready all the same: if a dialog did open, the export could go on to write this
    // file and the checks below would catch it.
    table_dialogs->save_answer = (dir.path() / "yox.xlsx").string();
    s.bar->excel->invoke();
    app::loop::settle();
    EXPECT_TRUE(table_dialogs->dialogs.empty()) << "no save dialog";
    EXPECT_EQ(last_message().rfind("info|Excel|", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "yox.xlsx"));
}

}  // namespace
}  // namespace varokan::restaurant
