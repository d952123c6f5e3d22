// A whole retail day driven through the window: the shift opened from the shifts screen,
// two sales, the X report, the close with the counted cash and a safe deposit, the Z
// report, and the same Z opened again later from the closed shifts with the same deposit.
#include "tests/app/screens/shifts/shifts_fixture.h"

#include "store/shift_report_text.h"
#include "tests/app/event_loop.h"

namespace varokan::app::shifts_test {
namespace {

using RetailDay = ShiftsTest;

bool has_line(const std::string& text, const std::string& line) {
    return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

TEST_F(RetailDay, OpenSellReportCloseWithSafeDepositAndZReport) {
    // Morning: the shift opens from the shifts screen with 50 in the drawer.
    open_shifts();
    press("▶  Növbə aç");
    open_from_panel("50");
    EXPECT_EQ(window->current_view, "pos");
    const Record shift = store().open_shift_for("admin1");
    ASSERT_TRUE(shift.is_object());
    const std::string id = text_of(shift["id"]);

    // Two sales: one in cash, one by card.
    sell(id, 30.0);
    sell(id, 20.0, "Kart");

    // The X report of the running shift.
    open_shifts();
    EXPECT_TRUE(shows("80.00 ₼")) << "50 opening + 30 cash sold";
    press("📄  X hesabat");
    ASSERT_EQ(window->reports.size(), 1u);
    const auto x = window->reports[0];
    EXPECT_FALSE(x.final);
    const std::string x_text = shift_report_text(x.shift, x.summ, false, "Bərəkət Market");
    EXPECT_TRUE(has_line(x_text, report_line("OLMALI", "80.00"))) << x_text;

    // Evening: 80 counted, 70 of it into the safe.
    dialogs->values = {std::string("80"), std::string("70")};
    press("⏹  Növbəni bağla (Z hesabat)");
    EXPECT_TRUE(dialogs->questions.empty()) << "the count matches";
    let_rebuild_run();
    ASSERT_EQ(window->reports.size(), 2u);
    const auto z = window->reports[1];
    EXPECT_TRUE(z.final);
    const std::string z_text = shift_report_text(z.shift, z.summ, true, "Bərəkət Market");
    for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
             {"Sayılan", "80.00"}, {"Seyfə qoyuldu", "70.00"}, {"Kassada qaldı", "10.00"}})
        EXPECT_TRUE(has_line(z_text, report_line(label, value))) << label << "\n" << z_text;
    loop::wait(250);
    loop::screenshot("retail_day_after_close", window->path());

    // The database: the shift closed with its count, one deposit, kept with the shift.
    const Record row = shift_row(id);
    EXPECT_EQ(row["status"], "closed");
    EXPECT_DOUBLE_EQ(number_of(row["counted_cash"]), 80.0);
    const Records moves = safe_moves(id);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["kind"], "z_in");
    EXPECT_DOUBLE_EQ(number_of(moves[0]["amount"]), 70.0);

    // Later: the same Z from the closed shifts shows the same deposit and what stayed.
    open_shifts();
    ListTable* table = screen().closed_table();
    ASSERT_NE(table, nullptr);
    table->select_only(id);
    loop::give_focus(table->path());
    tk({"event", "generate", table->path(), "<Return>"});
    loop::settle();
    ASSERT_EQ(window->reports.size(), 3u);
    const auto later = window->reports[2];
    EXPECT_TRUE(later.final);
    const std::string later_text = shift_report_text(later.shift, later.summ, true, "Bərəkət Market");
    EXPECT_TRUE(has_line(later_text, report_line("Seyfə qoyuldu", "70.00"))) << later_text;
    EXPECT_TRUE(has_line(later_text, report_line("Kassada qaldı", "10.00"))) << later_text;
}

}  // namespace
}  // namespace varokan::app::shifts_test
