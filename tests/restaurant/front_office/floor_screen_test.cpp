// The hall floor in the real window: the hall chooser and the hall it remembers, the
// legend's short note, the tiles of each state, the tile refresh on the layer's one timer,
// and opening a table from a tap.
#include "restaurant/front_office/floor_screen.h"

#include <gtest/gtest.h>

#include "tests/restaurant/front_office/floor_fixture.h"
#include "ui/frame.h"

namespace varokan::restaurant {
namespace {

class FloorScreenTest : public FloorTest {
  protected:
    void SetUp() override {
        FloorTest::SetUp();
        waiter = staff("Leyla", "waiter", "1111");
    }
    // The title the top bar would show, built into two frames of its own.
    std::pair<ui::Widget*, ui::Widget*> title() {
        auto* left = window->make<ui::Frame>();
        auto* mid = window->make<ui::Frame>();
        floor().title(left, mid);
        return {left, mid};
    }
    Record waiter;
};

TEST_F(FloorScreenTest, NoHallShowsOnlyTheEmptyMessageAndSetsNoTimer) {
    enter(waiter);
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_FALSE(fo()._fo_hall.has_value());
    ASSERT_NE(floor().tiles(), nullptr);
    EXPECT_EQ(label_texts(*floor().tiles()), Texts{"Bu zalda stol yoxdur"});
    EXPECT_TRUE(fo()._fo_job.empty());
    auto [left, mid] = title();
    EXPECT_TRUE(button_texts(*mid).empty());
    EXPECT_EQ(label_texts(*left), (Texts{"●", "Restoran"}));
}

TEST_F(FloorScreenTest, HallChooserKeepsTheLastHallOverAReentry) {
    const std::string main_hall = hall("Əsas zal", 0);
    const std::string terrace = hall("Terras", 1);
    table(main_hall, "Masa 1");
    table(terrace, "T1");
    window->settings["business_name"] = "Çinar";
    enter(waiter);
    EXPECT_EQ(fo()._fo_hall, main_hall);

    auto [left, mid] = title();
    EXPECT_EQ(label_texts(*left), (Texts{"●", "Çinar"}));
    EXPECT_EQ(button_texts(*mid), (Texts{"Əsas zal", "Terras"}));
    press(*mid, "Terras");
    EXPECT_EQ(fo()._fo_hall, terrace);
    EXPECT_EQ(label_texts(*tiles().at(0)).at(0), "T1");

    fo()._fo_exit();
    enter(waiter);
    EXPECT_EQ(fo()._fo_hall, terrace);
    auto [left2, mid2] = title();
    auto* current = dynamic_cast<ui::Button*>(find(*mid2, "Button", "Terras"));
    auto* other = dynamic_cast<ui::Button*>(find(*mid2, "Button", "Əsas zal"));
    ASSERT_TRUE(current && other);
    EXPECT_EQ(text_of(current->cget("text_color")), ACCENT);
    EXPECT_EQ(text_of(current->cget("font")["weight"]), "bold");
    EXPECT_EQ(text_of(current->cget("fg_color")), window->_raise());
    EXPECT_EQ(text_of(other->cget("text_color")), window->_muted());
    EXPECT_EQ(text_of(other->cget("fg_color")), "transparent");

    // The remembered hall deleted in the setup: the first hall takes its place.
    sql("DELETE FROM rs_tables WHERE hall_id = ?", {terrace});
    sql("DELETE FROM rs_halls WHERE id = ?", {terrace});
    fo()._fo_floor();
    EXPECT_EQ(fo()._fo_hall, main_hall);
}

TEST_F(FloorScreenTest, TilesWearTheirStateAndTexts) {
    const std::string h = hall("Əsas zal");
    // A name that would run as a script if it were pasted into one.
    const std::string free_table = table(h, "Kabinet [exit] $x {", 0, 6, "cabin");
    const std::string own = table(h, "Masa 2", 1);
    const std::string printed = table(h, "Masa 3", 2);
    const std::string open_own = bill(own, waiter, {{"guests", 3}, {"discount_pct", 10}, {"service_pct", 5}});
    bill_line(open_own, 50.0, 2);
    bill_line(open_own, 7.0, 1, false);
    const std::string printed_bill = bill(printed, waiter, {{"bill_printed", 1}});
    bill_line(printed_bill, 10.0);
    enter(waiter);

    const auto t = tiles();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(fill_of(t[0]), window->_card());
    EXPECT_EQ(number_of(t[0]->cget("border_width")), 1);
    EXPECT_EQ(texts_of(t[0]), (Texts{"Kabinet [exit] $x {", "Kabinet  ·  6 yer"}));
    EXPECT_EQ(fill_of(t[1]), ACCENT);
    EXPECT_EQ(number_of(t[1]->cget("border_width")), 0);
    // 107.00 less 10 % is 96.30, plus 5 % service 4.82: 101.12.
    EXPECT_EQ(texts_of(t[1]), (Texts{"Masa 2", fmt_money(101.12), "Leyla  ·  0 dəq  ·  3 nəf.",
                                     "● göndərilməyib"}));
    EXPECT_EQ(fill_of(t[2]), OCHRE);
    EXPECT_EQ(texts_of(t[2]).size(), 3u);  // no corner mark: nothing waits to be sent
}

TEST_F(FloorScreenTest, TheShortNoteLivesFourSecondsOnItsOwnFloor) {
    enter(waiter);
    EXPECT_EQ(text_of(floor().flash_label()->cget("text")), "");
    floor().show("Ödəniş qəbul edildi");
    app::loop::wait(2500);
    floor().show("Növbə açıldı");
    ui::Widget* note = floor().flash_label();
    // The first note's timer comes due now and finds its own label gone.
    app::loop::wait(2000);
    EXPECT_EQ(text_of(note->cget("text")), "Növbə açıldı");
    app::loop::wait(2200);
    EXPECT_EQ(text_of(note->cget("text")), "");
}

TEST_F(FloorScreenTest, TheRefreshKeepsOneTimerRedrawsOnlyTilesAndStopsOffTheFloor) {
    const std::string h = hall("Əsas zal");
    const std::string t1 = table(h, "Masa 1");
    enter(waiter);
    const std::string first = fo()._fo_job;
    ASSERT_TRUE(pending(first));
    ui::Widget* note = floor().flash_label();
    EXPECT_EQ(fill_of(tiles().at(0)), window->_card());

    // A bill opened on another terminal shows at the next drawing, and only the tiles change.
    bill(t1, waiter);
    fire(first);
    EXPECT_EQ(fill_of(tiles().at(0)), ACCENT);
    EXPECT_EQ(floor().flash_label(), note);
    const std::string second = fo()._fo_job;
    EXPECT_NE(second, first);
    EXPECT_FALSE(pending(first));
    EXPECT_TRUE(pending(second));

    // A drawing from elsewhere replaces the pending timer instead of adding one.
    floor()._fo_draw_tiles();
    EXPECT_FALSE(pending(second));
    EXPECT_TRUE(pending(fo()._fo_job));

    // Leaving the floor cancels the refresh, and a late drawing does nothing.
    const std::string last = fo()._fo_job;
    fo()._fo_pin_screen();
    EXPECT_FALSE(pending(last));
    EXPECT_EQ(floor().tiles(), nullptr);
    const std::string pin_job = fo()._fo_job;
    floor()._fo_draw_tiles();
    EXPECT_EQ(fo()._fo_job, pin_job);
}

TEST_F(FloorScreenTest, ColumnsFollowTheWindowWidth) {
    const std::string h = hall("Əsas zal");
    for (int i = 0; i < 7; ++i) table(h, "Masa " + std::to_string(i + 1), i);
    window->geometry("863x700+0+0");
    app::loop::wait(100);
    enter(waiter);
    const auto t = tiles();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_NE(tk({"grid", "info", t[6]->path()}).find("-column 0 -row 2"), std::string::npos);
    EXPECT_NE(tk({"grid", "info", t[2]->path()}).find("-column 2 -row 0"), std::string::npos);
}

TEST_F(FloorScreenTest, ATapOnAFreeTableOpensOneBillAndTheNextTapTheSame) {
    const std::string h = hall("Əsas zal");
    const std::string t1 = table(h, "Masa 1");
    enter(waiter);
    // A tap on the tile's seat line counts as a tap on the tile.
    auto* seats = find(*tiles().at(0), "Label", "4 yer");
    ASSERT_NE(seats, nullptr);
    tap(seats);
    ASSERT_EQ(open_bills(t1), 1);
    const Record bill_row =
        rs().conn().query_one("SELECT id, waiter_id, guests FROM rs_orders WHERE table_id = ?", {t1});
    EXPECT_EQ(bill_row["waiter_id"], waiter["id"]);
    EXPECT_EQ(number_of(bill_row["guests"]), 1);
    EXPECT_TRUE(dialogs().messages.empty());

    fo()._fo_floor();
    app::loop::settle();
    tap(tiles().at(0));
    EXPECT_EQ(open_bills(t1), 1);
}

TEST_F(FloorScreenTest, ATableDeletedAfterTheDrawingIsRefusedAndNothingIsWritten) {
    const std::string h = hall("Əsas zal");
    const std::string t1 = table(h, "Masa 1");
    enter(waiter);
    sql("DELETE FROM rs_tables WHERE id = ?", {t1});
    tap(tiles().at(0));
    EXPECT_EQ(dialogs().messages, Texts{"warning|Front office|Stol tapılmadı"});
    EXPECT_EQ(open_bills(t1), 0);
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(FloorScreenTest, ABillHeldElsewhereOfflineIsOnlyShown) {
    const Record manager = staff("Rauf", "manager", "2222");
    enter(manager);
    const Record row{{"id", "t9"},
                     {"name", "Masa 9"},
                     {"order", {{"id", "o9"}, {"waiter_id", manager["id"]},
                                {"waiter_name", "Rauf"}, {"ro", true}}}};
    floor()._fo_table_click(row);
    EXPECT_EQ(dialogs().messages,
              Texts{"info|Oflayn rejim|🔒 Masa 9 başqa kompüterdə açılıb (Rauf, " + fmt_money(0.0) +
                    ").\n\nOflayn rejimdə yalnız bu kompüterdə açılmış stollar dəyişdirilir — "
                    "əlaqə qayıdanda açın."});
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(FloorScreenTest, AWaiterBoundToOwnTablesIsToldWhoseTableItIs) {
    sql("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_waiter_own', '1')");
    const Record other = staff("Nigar", "waiter", "3333");
    const std::string h = hall("Əsas zal");
    const std::string t1 = table(h, "Masa 2");
    bill(t1, other);
    enter(waiter);
    EXPECT_EQ(fill_of(tiles().at(0)), window->_raise());
    tap(tiles().at(0));
    EXPECT_EQ(dialogs().messages,
              Texts{"info|Front office|Masa 2 — Nigar ofisiantının stoludur."});
    EXPECT_EQ(fo()._fo_view, "floor");
}

}  // namespace
}  // namespace varokan::restaurant
