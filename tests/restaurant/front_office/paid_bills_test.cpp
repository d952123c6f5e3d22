// Today's paid bills: the list since midnight with the day's count and sum, and copies of
// a chosen bill's receipt printed as the store holds the bill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_tree.h"
#include "devices/charsets.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "tests/restaurant/looks.h"
#include "tests/restaurant/printed_lines.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Drives the window of paid bills with a cashier signed in and the clock fixed at midday on 27
// December 2026. Bills get there in two ways: paid_row() writes closed rows straight into
// rs_orders with chosen times and sums, while paid_bill() opens, fills and pays one through the
// store so that its receipt has lines to print. A test puts its bills in place, calls open(), then
// works on the returned table and on dialog(). What is printed is read from window->prints when
// catch_prints is set, and from the spooler's jobs otherwise.
class PaidBills : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        // The clock is fixed before the sign-in so that everything in the test falls on one day:
        // rows dated 2026-12-27 are today's and those of 2026-12-26 are not.
        set_fake_now(local_time(2026, 12, 27, 12, 30));
        enter_as(CASHIER_PIN);
    }
    void TearDown() override {
        // The fake time is shared by the whole process, so it is cleared here or the tests that
        // run afterwards would still see it.
        set_fake_now(std::nullopt);
        FoTest::TearDown();
    }
    // Opens the window; its table.
    app::ListTable* open() {
        // The events are settled before the lookup so that the window is built. With no window the
        // result is null, which is why callers assert on it before using the table.
        fo()._fo_paid_dialog();
        app::loop::settle();
        ui::Toplevel* dlg = dialog();
        return dlg ? table_in(*dlg) : nullptr;
    }
    void paid_row(const std::string& id, int number, const std::string& table,
                  const std::string& closed_at, double total, const std::string& payment = "Nağd",
                  const std::string& waiter = "Nigar Əliyeva") {
        // One time serves as both opening and closing time. The row has no order lines, sale or
        // shift behind it, so it suits the list but not a receipt.
        sql("INSERT INTO rs_orders (id, number, table_name, waiter_name, status, opened_at, "
            "closed_at, payment, total) VALUES (?, ?, ?, ?, 'paid', ?, ?, ?, ?)",
            {id, number, table, waiter, closed_at, closed_at, payment, total});
    }
    // A bill of Masa 2 with Plov and two teas, paid in cash through the store.
    std::string paid_bill() {
        // Paying needs an open shift: the store turns a payment down without one.
        open_shift();
        const std::string oid = open_bill(tables[1]);
        add_line(oid, plov);
        add_line(oid, cay, 2);
        rs().rs_pay(oid, fo()._fo_actor(), "Nağd");
        return oid;
    }
};

TEST_F(PaidBills, NoBillTodayShowsAnEmptyList) {
    app::ListTable* t = open();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->items().empty());
    ui::Toplevel* dlg = dialog();
    EXPECT_EQ(tk({"wm", "title", dlg->path()}), "Bağlanmış hesablar");
    EXPECT_EQ(label_texts(*dlg), (Texts{"Bu gün bağlanan hesablar", "0 hesab  ·  0.00 ₼"}));
    press(*dlg, "Bağla");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(PaidBills, TodaysBillsAreListedNewestFirstWithTheirSum) {
    // Closed ten minutes before midnight, so it must stay out. Counting its 99 would turn the sum
    // of 49.75 into 148.75.
    paid_row("y1", 41, "Masa 4", "2026-12-26T23:50:00", 99);
    paid_row("p1", 1, "Masa 2", "2026-12-27T00:10:00", 12.5);
    // Brackets, a dollar sign and braces mean something to Tcl, so this row shows that names reach
    // the table as plain text and are not evaluated or split.
    paid_row("p2", 2, "Masa [1] $x", "2026-12-27T11:45:30", 30, "Qarışıq", "Elvin {Məmmədov}");
    paid_row("p3", 3, "Masa 3", "2026-12-27T09:05:00", 7.25, "Kart");
    // Opened today but not paid: it must neither be listed nor add its 5 to the sum.
    sql("INSERT INTO rs_orders (id, number, table_name, status, opened_at, total) "
        "VALUES ('o1', 4, 'Masa 1', 'open', '2026-12-27T10:00:00', 5)");
    app::ListTable* t = open();
    ASSERT_NE(t, nullptr);
    // The order follows the closing time (11:45, 09:05, 00:10), not the bill number or the order
    // of insertion. The first cell is the bill's id, and the time loses its seconds, so 11:45:30
    // shows as 11:45.
    const std::vector<Texts> expected = {
        {"p2", "2", "Masa [1] $x", "Elvin {Məmmədov}", "11:45", "Qarışıq", fmt_money(30)},
        {"p3", "3", "Masa 3", "Nigar Əliyeva", "09:05", "Kart", fmt_money(7.25)},
        {"p1", "1", "Masa 2", "Nigar Əliyeva", "00:10", "Nağd", fmt_money(12.5)},
    };
    EXPECT_EQ(rows_of(*t), expected);
    // 30 + 7.25 + 12.5 = 49.75 over three bills.
    EXPECT_TRUE(app::contains(label_texts(*dialog()), "3 hesab  ·  49.75 ₼"));
    // The columns and their headings.
    Texts headings;
    for (const app::ColumnDef& c : t->columns()) headings.push_back(c.id + ":" + c.heading);
    EXPECT_EQ(headings, (Texts{"no:№", "t:Stol", "w:Ofisiant", "time:Saat", "pay:Ödəniş",
                               "sum:Cəm"}));
}

TEST_F(PaidBills, ACopyOfTheChosenReceiptPrintsAndTheWindowStays) {
    const std::string oid = paid_bill();
    const Record bill = rs().rs_order(oid);
    // Counted after the payment, so that only an entry made by the copies could change the number.
    const int64_t audit = scalar("SELECT COUNT(*) FROM audit_log").get<int64_t>();
    window->catch_prints = true;
    app::ListTable* t = open();
    ASSERT_NE(t, nullptr);
    ui::Toplevel* dlg = dialog();

    press(*dlg, "Çeki təkrar çap et");
    EXPECT_TRUE(window->prints.empty()) << "no row chosen: nothing happens";
    EXPECT_TRUE(dialogs().messages.empty());

    // Rows are selected by bill id, the same id the store gave when the bill was opened.
    t->select_only(oid);
    press(*dlg, "Çeki təkrar çap et");
    press(*dlg, "Çeki təkrar çap et");
    ASSERT_EQ(window->prints.size(), 2u);
    for (const auto& p : window->prints) {
        EXPECT_EQ(p.name, "cek_" + text_of(bill["number"]));
        EXPECT_EQ(p.printer, "");
        // Guards the index below: a shorter receipt ends the test here instead of reading past the
        // end of the lines.
        ASSERT_GT(p.lines.size(), 3u);
        EXPECT_EQ(p.lines[2].text, "ÇEK — SURƏT");
        // The expected lines are built from the bill as read before the window opened, so the copy
        // has to match the stored bill line by line and not just carry the right heading.
        const std::vector<devices::EscposLine> made = fo()._fo_check_lines(bill, false, true);
        ASSERT_EQ(p.lines.size(), made.size());
        for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(p.lines[i].text, made[i].text);
    }
    EXPECT_EQ(dialog(), dlg) << "the window stays open for more copies";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM audit_log").get<int64_t>(), audit)
        << "a copy is written nowhere";
}

// catch_prints stays off here, so the receipt goes all the way to the spooler as bytes.
TEST_F(PaidBills, ACopyReachesTheReceiptPrinterAsOneJob) {
    const std::string oid = paid_bill();
    app::ListTable* t = open();
    ASSERT_NE(t, nullptr);
    t->select_only(oid);
    press(*dialog(), "Çeki təkrar çap et");
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Xprinter");
    // The dish name is put through the receipt encoding before the comparison, because the printed
    // texts come from encoded bytes.
    const Texts printed = printed::printed_texts(spooler.jobs[0].bytes);
    EXPECT_TRUE(app::contains(printed, devices::encode_receipt("Plov", "ascii")));

    // A printer that fails is told in a box; the window stays.
    spooler.refused_reason = "kağız bitib";
    press(*dialog(), "Çeki təkrar çap et");
    // The count is still the one from the first print: the refused job is not added.
    EXPECT_EQ(spooler.jobs.size(), 1u);
    ASSERT_EQ(dialogs().messages.size(), 1u);
    // Only the start of the message is compared, so the wording after the line break is left open.
    EXPECT_EQ(dialogs().messages[0].rfind("error|Çap|Çapa göndərmək alınmadı:\n", 0), 0u);
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(PaidBills, ABillThisComputerCannotReadIsToldNotPrinted) {
    paid_row("p1", 1, "Masa 2", "2026-12-27T10:00:00", 12.5);
    window->catch_prints = true;
    app::ListTable* t = open();
    ASSERT_NE(t, nullptr);
    // The row is deleted after the list was filled, so the table still offers p1 while the store
    // no longer has the bill.
    sql("DELETE FROM rs_orders WHERE id = 'p1'");
    t->select_only("p1");
    press(*dialog(), "Çeki təkrar çap et");
    EXPECT_TRUE(window->prints.empty());
    EXPECT_EQ(dialogs().messages,
              Texts{"info|Oflayn rejim|Bu çekin sətirləri bu kompüterdə yoxdur — əlaqə "
                    "qayıdanda çap edin."});
}

class PaidBillsPictures : public PaidBills, public ::testing::WithParamInterface<Shot> {};

TEST_P(PaidBillsPictures, TheDaysList) {
    // Mode, scaling and window size are set before the list is opened, so the dialog is built with
    // them from the start.
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");
    paid_row("p1", 1, "Masa 2", "2026-12-27T00:10:00", 12.5);
    paid_row("p2", 2, "Teras · Masa 11", "2026-12-27T11:45:30", 1234.5, "Qarışıq",
             "Elvin Məmmədov");
    paid_row("p3", 3, "Masa 3", "2026-12-27T09:05:00", 7.25, "Kart");
    app::ListTable* t = open();
    ASSERT_NE(t, nullptr);
    t->select_only("p3");
    app::loop::wait(250);
    ui::Toplevel* dlg = dialog();
    app::loop::screenshot("fo_paid_bills" + GetParam().tail(), dlg->path());
    // The right and bottom edges of both buttons must lie inside the dialog, so that no scaling
    // pushes them out of reach.
    for (const char* text : {"Çeki təkrar çap et", "Bağla"}) {
        ui::Widget* key = find(*dlg, "Button", text);
        ASSERT_NE(key, nullptr);
        EXPECT_LE(key->root_y() + key->height(), dlg->root_y() + dlg->height()) << text;
        EXPECT_LE(key->root_x() + key->width(), dlg->root_x() + dlg->width()) << text;
    }
    dlg->destroy();
}

// The picture test runs once for each look that shots() returns, and shot_name names each run.
INSTANTIATE_TEST_SUITE_P(Looks, PaidBillsPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
