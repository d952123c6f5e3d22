// One waiter's whole road through the front office on the real window, the way the hands
// give it: the PIN typed on the keyboard, a tap on a free table, dishes tapped on the menu, a
// kitchen note, sending, a void of a sent line with the manager's PIN and a reason, and
// leaving for the floor. After every step the database is read back; a picture of each
// screen is kept.
#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "tests/restaurant/front_office/road_fixture.h"

namespace varokan::restaurant {
namespace {

class WaiterRoad : public RoadTest {
  protected:
    Records lines() {
        return rows(
            "SELECT name, qty, sent, void, note, void_reason, void_by FROM rs_order_items "
            "WHERE order_id = ? ORDER BY id",
            {oid});
    }
    std::string oid;
};

TEST_F(WaiterRoad, PinFloorTableDishesNoteSendVoidAndLeave) {
    window->global_keys()._bind_global_keys();
    enter(true);
    app::loop::screenshot("fo_road_1_pin");

    // The PIN on the keyboard: the floor of the hall, signed in as the waiter.
    type_pin(WAITER_PIN);
    ASSERT_EQ(fo()._fo_view, "floor");
    EXPECT_EQ(fo()._fo_staff["id"], waiter);
    app::loop::screenshot("fo_road_2_floor");

    // A tap on a free table opens a new bill there, held by this terminal.
    ui::Widget* masa = tile_of("Masa 2");
    ASSERT_NE(masa, nullptr);
    tap(masa);
    ASSERT_EQ(fo()._fo_view, "order");
    oid = fo()._fo_oid;
    Record bill =
        one("SELECT table_id, waiter_id, status, lock_term FROM rs_orders WHERE id = ?", {oid});
    EXPECT_EQ(bill["table_id"], tables[1]);
    EXPECT_EQ(bill["waiter_id"], waiter);
    EXPECT_EQ(bill["status"], "open");
    EXPECT_EQ(bill["lock_term"], fo()._fo_term_id());

    // Dishes from the menu: two taps on one dish make one line of two.
    chip_tap("Əsas yeməklər");
    dish_tap("Plov");
    dish_tap("Plov");
    const std::string drink = text_of(scalar("SELECT name FROM products WHERE id = ?", {cay}));
    chip_tap("İçkilər");
    dish_tap(drink);
    Records l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["name"], "Plov");
    EXPECT_DOUBLE_EQ(number_of(l[0]["qty"]), 2);
    EXPECT_EQ(l[1]["name"], drink);

    // A kitchen note on the first line, from the question dialog.
    select_line("Plov");
    answer_questions({"acısız"});
    press_button("Qeyd");
    EXPECT_EQ(lines()[0]["note"], "acısız");
    app::loop::screenshot("fo_road_3_order");

    // Sending: every line goes to the kitchen.
    press_button(text_of(screen()._fo_send_btn->cget("text")));
    for (const Record& line : lines()) EXPECT_EQ(number_of(line["sent"]), 1) << line.dump();
    EXPECT_EQ(text_of(screen()._fo_send_btn->cget("text")), "Göndərilib  ✓");

    // A void of the sent drink: the waiter may not, the manager's PIN and a reason allow it.
    select_line(drink);
    answer_questions({std::string(MANAGER_PIN), "Qonaq imtina etdi"});
    press_button("Sil / ləğv");
    l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(number_of(l[1]["void"]), 1);
    EXPECT_EQ(l[1]["void_reason"], "Qonaq imtina etdi");
    EXPECT_EQ(l[1]["void_by"], "Kamran Quliyev");
    EXPECT_EQ(fo()._fo_staff["id"], waiter) << "the waiter stays at the terminal";
    EXPECT_EQ(count_sessions(), 1) << "the manager's PIN opened a session for the void alone";
    app::loop::screenshot("fo_road_4_void");

    // Leaving: nothing is unsent, so the floor follows at once and the lock is given up.
    press_button("←  Zal");
    EXPECT_EQ(fo()._fo_view, "floor");
    bill = one("SELECT status, lock_at FROM rs_orders WHERE id = ?", {oid});
    EXPECT_EQ(bill["status"], "open");
    EXPECT_TRUE(bill["lock_at"].is_null());
    ui::Widget* again = tile_of("Masa 2");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(fill_of(again), ACCENT);
    app::loop::screenshot("fo_road_5_floor");
}

}  // namespace
}  // namespace varokan::restaurant
