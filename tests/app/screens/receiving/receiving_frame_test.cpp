// The frame of the receiving screen on the window: the header's receipt chip, and the
// receipt header's typed texts kept over rebuilds of the screen until the receipt is
// recorded.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include <optional>
#include <stdexcept>

#include "app/look/look.h"
#include "store/editions.h"

namespace varokan::app::receiving_test {
namespace {

class ReceivingFrameTest : public ReceivingTest {
  protected:
    void fill(ui::Entry* e, const std::string& text) {
        e->remove_placeholder();
        e->erase("0", "end");
        e->insert("0", text);
    }
    Texts header() {
        const ReceiptFormWidgets& f = screen().form();
        return {f.supplier_e->get(), f.paid->get(), f.note->get()};
    }
    void rebuild_through_the_list() {
        screen()._switch_recv_tab("Qaimələr");
        loop::settle();
        screen()._switch_recv_tab("Yeni qəbul");
        loop::settle();
    }
};

TEST_F(ReceivingFrameTest, TheChipShowsTheNextInvoiceNumberOnTheReceiptOnly) {
    open_receiving();
    ASSERT_NE(screen().recv_chip(), nullptr);
    EXPECT_EQ(screen().recv_chip()->cget("text"), "");
    loop::wait(200);
    loop::screenshot("receiving_frame_list", window->path());
    start_new_receipt();
    const std::string number = store().next_invoice_no();
    EXPECT_EQ(screen().recv_chip()->cget("text"), "  Qaimə № " + number + "  ");
    Look& look = window->look();
    EXPECT_EQ(screen().recv_chip()->cget("fg_color"), look._tint(look._accent(), 0.18));
    EXPECT_EQ(screen().form().invoice->get(), number);
}

TEST_F(ReceivingFrameTest, ARebuildKeepsTheTypedHeaderUntilTheReceiptIsRecorded) {
    const std::string azersun = text_of(store().add_supplier("Azərsun MMC", "")[0]);
    open_new_receipt();
    fill(screen().form().supplier_e, "Azər");
    fill(screen().form().paid, "50");
    fill(screen().form().note, "gec gəldi");
    rebuild_through_the_list();
    EXPECT_EQ(header(), (Texts{"Azər", "50", "gec gəldi"}));
    EXPECT_EQ(screen().form().debt_lbl->cget("text"), "bu adda firma yoxdur — ＋ ilə əlavə edin");

    // A supplier just made comes into the box; the paid amount and the note stay.
    recv()._recv_last_supplier = "Azərsun MMC";
    screen().show_receiving();
    loop::settle();
    EXPECT_EQ(header(), (Texts{"Azərsun MMC", "50", "gec gəldi"}));
    EXPECT_EQ(text_of(screen().supplier()._recv_sup_id), azersun);

    // Recorded: the next receipt starts with the supplier only.
    type_and_enter("4760001000011");
    screen()._recv_confirm();
    loop::settle();
    ASSERT_TRUE(recv().recv_lines.empty());
    start_new_receipt();
    EXPECT_EQ(header(), (Texts{"Azərsun MMC", "", ""}));
}

TEST_F(ReceivingFrameTest, LeavingTheScreenAndComingBackKeepsTheTypedHeader) {
    store().add_supplier("Azərsun MMC", "");
    open_new_receipt();
    type_and_enter("4760001000011");
    ASSERT_EQ(recv().recv_lines.size(), 1u);
    fill(screen().form().supplier_e, "Azərsun MMC");
    screen().supplier()._recv_supplier_changed();
    fill(screen().form().paid, "50");
    fill(screen().form().note, "gec gəldi");
    // What was typed last is kept as it is typed: the key that ended it is released there.
    ASSERT_TRUE(loop::give_focus(screen().form().note->entry_path()));
    ui::Tk::get().call({"event", "generate", screen().form().note->entry_path(), "<KeyRelease>", "-keysym", "i"});
    loop::settle();
    const auto leave_and_return = [this] {
        window->_navigate("dashboard");
        loop::settle();
        open_receiving();
    };
    leave_and_return();
    EXPECT_EQ(header(), (Texts{"Azərsun MMC", "50", "gec gəldi"}));
    EXPECT_EQ(recv().recv_lines.size(), 1u);

    // Shown again and left again without a key typed: still kept.
    leave_and_return();
    EXPECT_EQ(header(), (Texts{"Azərsun MMC", "50", "gec gəldi"}));
    rebuild_through_the_list();
    leave_and_return();
    EXPECT_EQ(header(), (Texts{"Azərsun MMC", "50", "gec gəldi"}));

    // Recorded: the next receipt, after leaving and coming back, has the supplier only.
    screen()._recv_confirm();
    loop::settle();
    ASSERT_TRUE(recv().recv_lines.empty());
    leave_and_return();
    start_new_receipt();
    EXPECT_EQ(header(), (Texts{"Azərsun MMC", "", ""}));
}

TEST_F(ReceivingFrameTest, AFailingTotalsLineLeavesTheBalanceLineSet) {
    const std::string sid = text_of(store().add_supplier("Azərsun MMC", "")[0]);
    store().add_supplier_opening_debt(sid, 10);
    open_new_receipt();
    // A supplier box whose totals cannot be shown (as while the form is still being built).
    auto* box = screen().page()->make<ui::Entry>(Record::object());
    auto* line = screen().page()->make<ui::Label>(Record{{"text", ""}});
    SupplierChoice choice(*window, recv(),
                          SupplierChoice::Hooks{[] { throw std::runtime_error("cəm yoxdur"); }, {}});
    choice.attach(box, line, nullptr);
    fill(box, " azərsun mmc ");
    EXPECT_NO_THROW(choice._recv_supplier_changed());
    EXPECT_EQ(line->cget("text"), "əvvəlki borc: " + fmt_money(10.0));
    EXPECT_EQ(choice._recv_cur_debt, std::optional<double>(10.0));
    EXPECT_EQ(recv()._recv_last_supplier, "azərsun mmc");
    fill(box, "azər");
    choice._recv_supplier_changed();
    EXPECT_EQ(choice._recv_cur_debt, std::nullopt);
}

TEST_F(ReceivingFrameTest, ScreenshotOfTheReceiptForm) {
    store().add_supplier("Azərsun MMC", "");
    open_new_receipt();
    fill(screen().form().supplier_e, "Azərsun MMC");
    screen().supplier()._recv_supplier_changed();
    for (const char* code : {"4760001000011", "4760001000028", "4760001000035", "4760001000011"})
        type_and_enter(code);
    loop::wait(300);
    loop::screenshot("receiving_frame_form", window->path());
    EXPECT_EQ(recv().recv_lines.size(), 3u);
}

}  // namespace
}  // namespace varokan::app::receiving_test
