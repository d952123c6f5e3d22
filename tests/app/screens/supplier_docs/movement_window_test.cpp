// The supplier movement table over the suppliers test window: its rows and cards for the
// month, a drill into one supplier's goods and back, a typed range and a wrong date, the
// hidden columns kept in the shop's settings, the export read back, and a picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/table_tree.h"
#include "app/periods/calendar_kit.h"
#include "app/periods/range_calendar.h"
#include "app/screens/supplier_docs/movement_rows.h"
#include "app/screens/supplier_docs/movement_window.h"
#include "store/clock.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::app::suppliers_test {
namespace {

// Drives the real movement window over the fixture's store: a test records suppliers and receipts,
// opens the dialog, lets the event loop settle and then reads cells back from the table. Row ids
// are positions, so "0" is the first row in both the supplier view and the goods view. The
// optional sup tells the views apart, being empty at the top level and holding the supplier's name
// after a drill. The info line carries the hint, the date warning and the result of an export.
class MovementWindowTest : public SuppliersTest {
  protected:
    // The tests leave their window open, and a failed ASSERT would leave it too, so it is closed
    // here. The loop settles before the fixture beneath is taken down.
    void TearDown() override {
        if (auto w = SupplierMovementWindow::open_now()) w->close();
        loop::settle();
        SuppliersTest::TearDown();
    }
    std::string info() { return text_of(SupplierMovementWindow::open_now()->info->cget("text")); }
};

TEST_F(MovementWindowTest, SuppliersThenOneSuppliersGoodsAndBack) {
    const std::string alfa = supplier("Alfa MMC");
    // 10 pieces at 1.25 with nothing paid give 12.50 received and 12.50 owed, the two sums checked
    // below.
    receipt(alfa, 10, 1.25, 0, "QA-1");
    _supplier_movement_dialog(*window);
    loop::settle();
    auto w = SupplierMovementWindow::open_now();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->tree->items(), (Texts{"0"}));
    const Texts cells = w->tree->values("0");
    EXPECT_EQ(cells[0], "Alfa MMC");
    EXPECT_EQ(cells[2], fmt_money(12.5));
    EXPECT_EQ(cells[3], "—") << "nothing sold";
    // Goods came in and none were sold, so the share is a known 0% and not a dash. With stock
    // left, that also makes this the one slow row the hint counts.
    EXPECT_EQ(cells[6], "0%");
    EXPECT_EQ(cells[10], fmt_money(12.5)) << "the debt";
    EXPECT_EQ(info().rfind("İki klik — firmanın malları.", 0), 0u);
    EXPECT_NE(info().find("🟠 1 sətir ləng satılır"), std::string::npos);
    EXPECT_EQ(ui::Tk::get().call({"winfo", "ismapped", w->back->path()}), "0") << "no way back at the top";
    loop::screenshot("supplier_movement_window", w->win->path());

    // open_sup takes its supplier from the selected row, so the selection has to come first.
    w->tree->select_only("0");
    w->open_sup();
    loop::settle();
    ASSERT_EQ(w->sup.value_or(""), "Alfa MMC");
    EXPECT_EQ(text_of(w->title->cget("text")), "📊  Alfa MMC");
    EXPECT_EQ(w->tree->values("0")[0], "Süd Atena 1L");
    EXPECT_EQ(w->tree->values("0")[1], fmt_qty(10.0));
    loop::screenshot("supplier_movement_goods", w->win->path());
    w->open_sup();
    EXPECT_EQ(w->sup.value_or(""), "Alfa MMC") << "no deeper level";
    w->go_back();
    EXPECT_FALSE(w->sup);

    // A typed range of last year has no movement; a wrong date falls back to the month.
    w->d1->insert("0", "01.01.2020");
    w->d2->insert("0", "31.12.2020");
    w->custom();
    // An empty preset means that the typed dates are in force.
    EXPECT_EQ(w->per->get(), "");
    EXPECT_EQ(w->tree->values("0")[2], "—");
    // The second date still holds 31.12.2020, so one unreadable date is enough to drop the whole
    // typed range. The receipt was recorded during this test, which is why its 12.50 returns with
    // the current month.
    w->d1->erase("0");
    w->d1->insert("0", "31.02.2026");
    w->custom();
    EXPECT_EQ(info(), MOVEMENT_BAD_DATE);
    EXPECT_EQ(w->per->get(), "Bu ay");
    EXPECT_EQ(w->tree->values("0")[2], fmt_money(12.5));

    // A range picked in the calendar is written into the two dates and shown at once.
    w->cal->invoke();
    RangeCalendar* picker = window->kits().calendar()._cal_open();
    ASSERT_NE(picker, nullptr);
    using namespace std::chrono;
    // Calling done directly stands in for clicking two days. The first entry still holds the wrong
    // date at this point, so the checks below also show that it gets replaced.
    picker->done(DaySpan{year{2020} / 1 / 1, year{2020} / 12 / 31});
    loop::settle();
    EXPECT_EQ(w->d1->get(), "01.01.2020");
    EXPECT_EQ(w->d2->get(), "31.12.2020");
    EXPECT_EQ(w->per->get(), "");
    EXPECT_EQ(w->tree->values("0")[2], "—");
}

// Two suppliers of one name (an older database may hold them): one row, owing what both owe.
TEST_F(MovementWindowTest, NamesakesOweTheirDebtsTogether) {
    const std::string alfa = supplier("Alfa MMC");
    // The namesake is inserted by SQL with a fixed id, which the second receipt then uses.
    db().conn().run("INSERT INTO suppliers(id, name, created_at) VALUES ('alfa-old', 'Alfa MMC', "
                       "'2025-01-01T10:00:00')");
    receipt(alfa, 10, 1.25, 0, "QA-1");
    receipt("alfa-old", 4, 1.25, 0, "QA-2");
    double owed = 0;
    // The store's own debts are added up first, 12.5 + 5 = 17.5, so that a failure further down
    // points at the merging of rows and not at the data.
    for (const Record& s : store().list_suppliers(false, true, nullptr, nullptr)) owed += number_of(s["debt"]);
    ASSERT_DOUBLE_EQ(owed, 17.5) << "12.5 and 5 owed in the file";
    _supplier_movement_dialog(*window);
    loop::settle();
    auto w = SupplierMovementWindow::open_now();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->tree->items(), (Texts{"0"}));
    EXPECT_EQ(w->tree->values("0")[0], "Alfa MMC");
    EXPECT_EQ(w->tree->values("0")[2], fmt_money(17.5)) << "both receipts";
    EXPECT_EQ(w->tree->values("0")[10], fmt_money(17.5)) << "both debts";
    loop::screenshot("supplier_movement_namesakes", w->win->path());
}

TEST_F(MovementWindowTest, HiddenColumnsAndTheExport) {
    const std::string alfa = supplier("Alfa MMC");
    receipt(alfa, 10, 1.25);
    // The setting is stored before the window opens, so the first layout already has to follow it.
    store().set_meta("mv_hidden_sup", "pr,,st,n");
    _supplier_movement_dialog(*window);
    loop::settle();
    auto w = SupplierMovementWindow::open_now();
    ASSERT_TRUE(w);
    const Texts shown = w->tree->displayed();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "pr"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "n"), 1) << "the name always shows";
    // The supplier view has 11 columns; "pr" and "st" are hidden and the request to hide "n" is
    // ignored, which leaves 9.
    EXPECT_EQ(shown.size(), 9u);

    // The process id keeps test processes running side by side from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("movement_" + std::to_string(::getpid()) + ".csv")).string();
    w->export_to(path);
    std::ifstream in(path);
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    EXPECT_NE(header.find("Mənfəət"), std::string::npos) << "hidden columns are written too";
    EXPECT_NE(row.find("Alfa MMC"), std::string::npos);
    EXPECT_EQ(info(), "✓ Saxlanıldı: " + path);
    std::filesystem::remove(path);
    // A folder that does not exist has to end in a message on the info line, not in an exception
    // out of export_to.
    w->export_to("/no/such/folder/x.xlsx");
    EXPECT_EQ(info().rfind("Saxlanmadı: ", 0), 0u);
}

}  // namespace
}  // namespace varokan::app::suppliers_test
