// The roads of a reservation through the retail window as a user walks them: made from
// the product menu with a cash deposit, the reserved goods scanned at the till and sold to
// the reserving customer (the deposit taken off at checkout, the reservation sold), the
// reservations panel from the till's key, and a wish noted with Ctrl+Q and read in the
// list. Each step is checked in the database; pictures of the windows are kept for a
// person to look at.
#include <memory>

#include "app/list_tables/table_tree.h"
#include "app/screens/products/products_screen.h"
#include "app/screens/reservations/reservation_dialog.h"
#include "app/screens/reservations/reservations_panel.h"
#include "app/screens/reservations/wish_windows.h"
#include "devices/escpos.h"
#include "store/clock.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/screens/reservations/reservation_fixture.h"
#include "tests/app/screens/pos/reserve_warning_answer.h"
#include "tests/app/screens/products/product_menu_clicks.h"

namespace varokan::app::pos_test {
namespace {

class ReservationRoads : public ReservationWindowTest {
  protected:
    bool scripted_pay() const override { return true; }
};

TEST_F(ReservationRoads, FromTheProductMenuToTheTill) {
    window->_navigate("products");
    loop::settle();
    auto* screen = dynamic_cast<ProductsScreen*>(window->current_screen());
    ASSERT_NE(screen, nullptr);
    const Texts entries = varokan::testing::right_click(*screen, milk);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "📌  Bron et…"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "📌  Bronlar"), entries.end());
    varokan::testing::choose(*screen, "📌  Bron et…");
    std::shared_ptr<ReserveDialog> d = ReserveDialog::last.lock();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->product->get(), "Süd 1 L");
    type(d->qty, "15");
    type(d->name, "Aynur Həsənova");
    type(d->phone, "0501112233");
    type(d->deposit, "10");
    loop::wait(400);
    loop::screenshot("reservation_new_from_products", d->win->path());
    d->ok->invoke();
    d.reset();
    loop::settle();
    const Record r = dynamic_cast<DataStore&>(store()).conn().query_one("SELECT * FROM reservations");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["product_id"], milk);
    EXPECT_DOUBLE_EQ(number_of(r["deposit"]), 10);
    EXPECT_EQ(r["shift_id"], window->access()._my_shift()["id"]);
    EXPECT_EQ(desk.drawer_openings, std::vector<bool>{false}) << "the cash deposit opens the drawer";

    // At the till: 20 in stock, 15 held; the sixth milk warns and is sold to the holder.
    open_pos();
    ASSERT_TRUE(till()._add_to_cart(milk, 5));
    when_warned(till(), [](ReserveWarning& w) {
        loop::wait(400);
        loop::screenshot("reservation_warning_at_till", w.win->path());
        w.picks.at(0)->invoke();
    });
    ASSERT_TRUE(till()._add_to_cart(milk));
    till()._checkout();
    const Record sold = dynamic_cast<DataStore&>(store()).conn().query_one("SELECT * FROM reservations");
    EXPECT_EQ(sold["status"], "sold");
    const Records sales = store().query_sales();
    ASSERT_EQ(sales.size(), 1u);
    const Record sale = store().get_sale(sales[0]["id"]);
    EXPECT_DOUBLE_EQ(number_of(sale["prepaid_part"]), 10.0) << "the deposit paid first";
    EXPECT_EQ(sold["sale_id"], sale["id"]);
}

TEST_F(ReservationRoads, TheTillsKeyOpensThePanelAndANewReservation) {
    open_pos();
    till()._reserve_panel();
    std::shared_ptr<ReservationsPanel> p = ReservationsPanel::last.lock();
    ASSERT_TRUE(p);
    p->add->invoke();
    std::shared_ptr<ReserveDialog> d = ReserveDialog::last.lock();
    ASSERT_TRUE(d);
    d->p_pick(d->p_sugg("çay").at(0));
    type(d->name, "Rəşad");
    d->ok->invoke();
    d.reset();
    loop::wait(400);
    EXPECT_EQ(p->tree->items().size(), 1u) << "the panel refilled";
    loop::screenshot("reservations_panel", p->win->path());
    p->close();
}

TEST_F(ReservationRoads, AWishNotedWithCtrlQIsListed) {
    open_pos();
    page()->search_var->set("Kefir Atena 1 L");
    ui::Tk::get().call({"event", "generate", page()->search_entry->entry_path(), "<Control-q>"});
    std::shared_ptr<WishAddDialog> d = WishAddDialog::last.lock();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name->get(), "Kefir Atena 1 L");
    type(d->note, "2 ədəd, 050 111 22 33");
    loop::wait(400);
    loop::screenshot("wish_entry_dialog", d->win->path());
    d->save->invoke();
    d.reset();
    EXPECT_EQ(text_of(page()->scan_msg), "📝 Qeyd olundu: Kefir Atena 1 L");
    store().wish_add("kefir atena 1 l");
    WishListWindow::open(*window);
    std::shared_ptr<WishListWindow> w = WishListWindow::last.lock();
    ASSERT_TRUE(w);
    const Texts ids = w->tree->items();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(w->tree->values(ids[0])[1], "2 dəfə");
    loop::wait(400);
    loop::screenshot("wish_list_window", w->win->path());
    w->close();
}

// The real print layer: the drawer pulse of a cash deposit taken, and of it paid back, as
// raw jobs of a print server of the test's own, read back byte for byte.
TEST_F(ReservationRoads, ACashDepositPulsesTheDrawerTakenAndPaidBack) {
    window->fake_desk = nullptr;
    varokan::testing::CupsReceiptQueue queue(*window);
    if (!queue.skip.empty()) GTEST_SKIP() << queue.skip;
    ASSERT_TRUE(queue.added) << queue.cups->log();
    window->settings["cash_drawer"] = "1";
    open_pos();
    auto d = ReserveDialog::open(*window, product(milk), {}, reservation_services(*window));
    type(d->name, "Aynur");
    type(d->deposit, "7");
    d->ok->invoke();
    d.reset();
    EXPECT_EQ(varokan::testing::wait_for_file(queue.cups->file("cek.bin.job1")), std::string(devices::DRAWER_JOB));
    const std::string id = varokan::text_of(dynamic_cast<DataStore&>(store()).conn().scalar("SELECT id FROM reservations"));
    auto p = ReservationsPanel::open(*window, reservation_services(*window), {});
    p->tree->select_only(id);
    dialogs->answers = {true};
    p->refund->invoke();
    EXPECT_EQ(dynamic_cast<DataStore&>(store()).conn().scalar("SELECT status FROM reservations"), "refunded");
    EXPECT_EQ(varokan::testing::wait_for_file(queue.cups->file("cek.bin.job2")), std::string(devices::DRAWER_JOB));
    p->close();
}

}  // namespace
}  // namespace varokan::app::pos_test
