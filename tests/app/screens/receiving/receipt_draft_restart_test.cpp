// The draft of a receipt across a real restart of the program: the receipt typed into the
// window and saved by itself, then the window, its store and the interpreter all ended and
// a new window started over the same data folder; the draft's lines, figures, supplier and
// header come back exactly into the new window's form and confirm into stock and debt.
#include "tests/app/screens/receiving/receipt_life_fixture.h"

#include "ui/tcl.h"

namespace varokan::app::receiving_test {
namespace {

class ReceiptDraftRestartTest : public ReceiptLifeTest {
  protected:
    // Everything of the running program goes; a new one starts on the same files.
    void restart_program() {
        window.reset();  // the window closes its store
        ui::Tk::shutdown();
        before_window();
        make_window("market");
        window->geometry("1366x768");
        prepare_window();
    }
};

TEST_F(ReceiptDraftRestartTest, TheDraftSavedByItselfComesBackExactlyInANewProgram) {
    open_form();
    type_and_enter("4760001000011");
    type_and_enter("4760001000035");
    set_line(0, "2,5", "12345.678", "0,5");
    set_line(1, "4", "1.6051");
    choose_supplier("Azərsun MMC");
    set_text(form().paid, "12,50");
    set_text(form().note, "səhər malı");
    screen()._recv_recalc();
    ASSERT_TRUE(run_until([&] { return draft().is_object() && draft()["note"] == "səhər malı"; }, 5000))
        << "saved by itself after the last change";

    restart_program();
    EXPECT_TRUE(recv().recv_lines.empty()) << "a new program remembers nothing of its own";
    open_receiving();
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul") << "the draft opens the form";
    ASSERT_EQ(recv().recv_lines.size(), 2u);
    const struct {
        std::string pid, qty, cost, gift;
    } expected[] = {{id_of(milk), "2,5", "12345.678", "0,5"}, {id_of(sugar), "4", "1.6051", ""}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ReceivingLine& ln = recv().recv_lines[i];
        EXPECT_EQ(line_pid(ln), expected[i].pid) << i;
        EXPECT_EQ(ln.qty, expected[i].qty) << i;
        EXPECT_EQ(ln.cost, expected[i].cost) << i;
        EXPECT_EQ(ln.gift == "0" ? "" : ln.gift, expected[i].gift) << i;
    }
    EXPECT_EQ(form().supplier_e->get(), "Azərsun MMC");
    EXPECT_EQ(form().paid->get(), "12,50");
    EXPECT_EQ(form().note->get(), "səhər malı");
    loop::wait(200);
    loop::screenshot("receipt_draft_after_restart", window->path());

    // Confirmed in the new program: the costs and the supplier's debt are the draft's.
    screen()._recv_confirm();
    loop::settle();
    const Records receipts = store().list_receipts();
    ASSERT_EQ(receipts.size(), 1u);
    const Record r = store().get_receipt(receipts[0]["id"]);
    EXPECT_EQ(text_of(r["supplier_id"]), azersun);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["cost"]), 12345.678);
    EXPECT_DOUBLE_EQ(number_of(r["items"][1]["cost"]), 1.6051);
    // The free part is stock but not paid for.
    const double total = money((2.5 - 0.5) * 12345.678 + 4 * 1.6051);
    EXPECT_DOUBLE_EQ(number_of(r["total"]), total);
    EXPECT_DOUBLE_EQ(product_field(milk, "stock"), 2.5);
    EXPECT_DOUBLE_EQ(product_field(sugar, "stock"), 4);
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(azersun)["debt"]), money(total - 12.5));
    EXPECT_EQ(stored_draft(), "") << "the confirmed receipt's draft is gone";
}

}  // namespace
}  // namespace varokan::app::receiving_test
