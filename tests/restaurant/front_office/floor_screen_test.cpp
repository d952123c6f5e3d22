// The hall floor in the real window: the hall chooser and the hall it remembers, the
// legend's short note, the tiles of each state, the tile refresh on the layer's one timer,
// and opening a table from a tap within the staff member's rights.
#include "restaurant/front_office/floor_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/restaurant/front_office/floor_fixture.h"

namespace varokan::restaurant {
namespace {

class FloorScreenTest : public FloorTest {
  protected:
    // The hall pill of `name` in the top bar.
    ui::Button* pill(const std::string& name) {
        return dynamic_cast<ui::Button*>(find(*fo().layer(), "Button", name));
    }
};

TEST_F(FloorScreenTest, NoHallShowsOnlyTheEmptyMessageAndSetsNoTimer) {
    no_halls();
    window->settings["business_name"] = "";
    enter_as(WAITER_PIN);
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_FALSE(fo()._fo_hall.has_value());
    ASSERT_NE(floor().tiles(), nullptr);
    EXPECT_EQ(label_texts(*floor().tiles()), Texts{"Bu zalda stol yoxdur"});
    EXPECT_TRUE(fo()._fo_job.empty());
    const Texts shown = label_texts(*fo().layer());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Restoran"), shown.end());
}

TEST_F(FloorScreenTest, AHallWithoutTablesShowsTheEmptyMessage) {
    const std::string empty = add_hall("Terras", 1);
    add_table(empty, "T1");  // a hall the chooser knows of, then its last table goes
    fo()._fo_hall = empty;
    sql("DELETE FROM rs_tables WHERE hall_id = ?", {empty});
    enter_as(WAITER_PIN);
    EXPECT_EQ(label_texts(*floor().tiles()), Texts{"Bu zalda stol yoxdur"});
    EXPECT_TRUE(fo()._fo_job.empty());
}

TEST_F(FloorScreenTest, HallChooserKeepsTheLastHallOverAReentry) {
    const std::string terrace = add_hall("Terras", 1);
    add_table(terrace, "T1");
    enter_as(WAITER_PIN);
    EXPECT_EQ(fo()._fo_hall, hall);
    ASSERT_NE(pill("Zal"), nullptr);
    ASSERT_NE(pill("Terras"), nullptr);
    press(*fo().layer(), "Terras");
    EXPECT_EQ(fo()._fo_hall, terrace);
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(label_texts(*tiles()[0]).at(0), "T1");

    fo()._fo_exit();
    enter_as(WAITER_PIN);
    EXPECT_EQ(fo()._fo_hall, terrace);
    ui::Button* current = pill("Terras");
    ui::Button* other = pill("Zal");
    ASSERT_TRUE(current && other);
    EXPECT_EQ(text_of(current->cget("text_color")), ACCENT);
    EXPECT_EQ(text_of(current->cget("font")["weight"]), "bold");
    EXPECT_EQ(text_of(current->cget("fg_color")), window->_raise());
    EXPECT_EQ(text_of(other->cget("text_color")), window->_muted());
    EXPECT_EQ(text_of(other->cget("font")["weight"]), "normal");
    EXPECT_EQ(text_of(other->cget("fg_color")), "transparent");

    // The remembered hall deleted in the setup: the first hall takes its place.
    sql("DELETE FROM rs_tables WHERE hall_id = ?", {terrace});
    sql("DELETE FROM rs_halls WHERE id = ?", {terrace});
    fo()._fo_floor();
    EXPECT_EQ(fo()._fo_hall, hall);
}

TEST_F(FloorScreenTest, TilesWearTheirStateAndTexts) {
    no_halls();
    const std::string h = add_hall("Zal");
    // A name that would run as a script if it were pasted into one.
    add_seated(h, "Kabinet [exit] $x {", 0, 6, "cabin");
    const std::string own = add_seated(h, "Masa 2", 1, 4);
    const std::string printed = add_seated(h, "Masa 3", 2, 4);
    const std::string open_own =
        bill(own, waiter, {{"guests", 3}, {"discount_pct", 10}, {"service_pct", 5}});
    bill_line(open_own, 50.0, 2);
    bill_line(open_own, 7.0, 1, false);
    const std::string printed_bill = bill(printed, waiter, {{"bill_printed", 1}});
    bill_line(printed_bill, 10.0);
    enter_as(WAITER_PIN);

    const auto t = tiles();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(fill_of(t[0]), window->_card());
    EXPECT_EQ(number_of(t[0]->cget("border_width")), 1);
    EXPECT_EQ(texts_of(t[0]), (Texts{"Kabinet [exit] $x {", "Kabinet  ·  6 yer"}));
    EXPECT_EQ(fill_of(t[1]), ACCENT);
    EXPECT_EQ(number_of(t[1]->cget("border_width")), 0);
    // 107.00 less 10 % is 96.30, plus 5 % service 4.82: 101.12.
    // The waiter's line whole, or cut with "…" where the tile is too narrow for it.
    Texts open_texts = texts_of(t[1]);
    ASSERT_EQ(open_texts.size(), 4u);
    const std::string full = "Nigar Əliyeva  ·  0 dəq  ·  3 nəf.";
    std::string& line = open_texts[2];
    if (line != full && line.size() > 3 && line.substr(line.size() - 3) == "…" &&
        full.rfind(line.substr(0, line.size() - 3), 0) == 0)
        line = full;
    EXPECT_EQ(open_texts, (Texts{"Masa 2", fmt_money(101.12), full, "● göndərilməyib"}));
    EXPECT_EQ(fill_of(t[2]), OCHRE);
    EXPECT_EQ(texts_of(t[2]).size(), 3u);  // no corner mark: nothing waits to be sent
    // The mark stays clear of the table's name and inside the tile.
    ui::Widget* name = find(*t[1], "Label", "Masa 2");
    ui::Widget* mark = find(*t[1], "Label", "● göndərilməyib");
    EXPECT_GE(mark->root_y(), name->root_y() + name->height());
    EXPECT_LE(mark->root_y() + mark->height(), t[1]->root_y() + t[1]->height());

    // A tap on the corner mark opens the tile's bill.
    tap(find(*t[1], "Label", "● göndərilməyib"));
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, open_own);
}

// Two terminals opened one table without the server: the tile holds both bills' amount
// and says there are two, and a tap gathers them into one bill to work on.
TEST_F(FloorScreenTest, ATableWithTwoBillsShowsBothAndATapGathersThem) {
    no_halls();
    const std::string h = add_hall("Zal");
    const std::string table = add_seated(h, "Masa 2", 0, 4);
    const std::string first = bill(table, waiter, {{"number", 901}});
    bill_line(first, 10.0, 2);
    const std::string second = bill(table, waiter2, {{"number", 902}});
    bill_line(second, 4.0);
    enter_as(MANAGER_PIN);
    app::loop::screenshot("fo_floor_two_bills");

    const auto t = tiles();
    ASSERT_EQ(t.size(), 1u);
    const Texts texts = texts_of(t[0]);
    ASSERT_EQ(texts.size(), 4u) << Record(texts).dump();
    EXPECT_EQ(texts[1], fmt_money(24.0));
    EXPECT_EQ(texts[3], "⚠ 2 hesab");
    tap(find(*t[0], "Label", "⚠ 2 hesab"));
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(open_bills(table), 1);
}

TEST_F(FloorScreenTest, AnotherWaitersBillIsGreyedOnlyForAWaiterBoundToOwnTables) {
    const std::string others = bill(tables[0], waiter2);
    sql("UPDATE rs_orders SET bill_printed = 1 WHERE id = ?", {others});
    struct Case {
        const char* pin;
        bool waiter_own;
        std::string fill;
    };
    const Case cases[] = {{WAITER_PIN, true, window->_raise()},
                          {WAITER_PIN, false, OCHRE},
                          {CASHIER_PIN, true, OCHRE},
                          {MANAGER_PIN, true, OCHRE}};
    for (const Case& c : cases) {
        rule("rs_waiter_own", c.waiter_own);
        enter_as(c.pin);
        EXPECT_EQ(fill_of(tiles().at(0)), c.fill) << c.pin << " " << c.waiter_own;
    }
}

TEST_F(FloorScreenTest, TheShortNoteLivesFourSecondsOnItsOwnFloor) {
    enter_as(WAITER_PIN);
    ASSERT_NE(floor().flash_label(), nullptr);
    EXPECT_EQ(text_of(floor().flash_label()->cget("text")), "");
    floor().show("Ödəniş qəbul edildi");
    app::loop::wait(2500);
    floor().show("Növbə açıldı");
    ui::Widget* note = floor().flash_label();
    // The first note's timer comes due meanwhile and finds its own label gone.
    app::loop::wait(2000);
    EXPECT_EQ(text_of(note->cget("text")), "Növbə açıldı");
    app::loop::wait(2200);
    EXPECT_EQ(text_of(note->cget("text")), "");
}

TEST_F(FloorScreenTest, TheRefreshKeepsOneTimerRedrawsOnlyTilesAndStopsOffTheFloor) {
    enter_as(WAITER_PIN);
    const std::string first = fo()._fo_job;
    ASSERT_TRUE(pending(first));
    ui::Widget* note = floor().flash_label();
    ui::Widget* top = find(*fo().layer(), "Button", "Kilidlə");
    EXPECT_EQ(fill_of(tiles().at(0)), window->_card());

    // A bill opened on another terminal shows at the next drawing; only the tiles change.
    bill(tables[0], waiter2);
    fire(first);
    EXPECT_EQ(fill_of(tiles().at(0)), ACCENT);
    EXPECT_EQ(floor().flash_label(), note);
    EXPECT_EQ(find(*fo().layer(), "Button", "Kilidlə"), top);
    const std::string second = fo()._fo_job;
    EXPECT_NE(second, first);
    EXPECT_TRUE(pending(second));

    // A drawing from elsewhere replaces the pending timer instead of adding one.
    floor()._fo_draw_tiles();
    EXPECT_FALSE(pending(second));
    EXPECT_TRUE(pending(fo()._fo_job));

    // Leaving the floor cancels the refresh, and a late drawing does nothing.
    const std::string last = fo()._fo_job;
    fo()._fo_lock();
    app::loop::settle();
    EXPECT_EQ(fo()._fo_view, "pin");
    EXPECT_FALSE(pending(last));
    EXPECT_EQ(floor().tiles(), nullptr);
    const std::string pin_job = fo()._fo_job;
    floor()._fo_draw_tiles();
    EXPECT_EQ(fo()._fo_job, pin_job);
}

TEST_F(FloorScreenTest, TheRefreshBuildsTheBarAndLegendAgainWhenTheLinkChanges) {
    enter_as(WAITER_PIN);
    const auto shows = [&](const std::string& text) {
        return app::contains(label_texts(*fo().layer()), text);
    };
    const auto refresh = [&] {
        fire(fo()._fo_job);
        app::loop::settle();
    };
    // The server goes away with two writes waiting: the next refresh says so in the bar and
    // the legend, and keeps one timer.
    window->offline = true;
    window->pending = {2, 0};
    refresh();
    EXPECT_TRUE(shows("📴 Oflayn · 2 gözləyir"));
    EXPECT_TRUE(shows("📴 Oflayn: yalnız bu kompüterdə açılmış stollar dəyişdirilir"));
    EXPECT_TRUE(pending(fo()._fo_job));
    // One write sent: the count follows; an unchanged link redraws only the tiles.
    window->pending = {1, 0};
    refresh();
    EXPECT_TRUE(shows("📴 Oflayn · 1 gözləyir"));
    ui::Widget* top = find(*fo().layer(), "Button", "Kilidlə");
    refresh();
    EXPECT_EQ(find(*fo().layer(), "Button", "Kilidlə"), top);
    // Work queued between two refreshes: the offline band's tick brings the bar's count
    // along with its own, so the two never name different counts.
    window->pending = {4, 0};
    EXPECT_NE(window->_offline_text().find("4 əməliyyat göndəriləcək"), std::string::npos);
    EXPECT_TRUE(shows("📴 Oflayn · 4 gözləyir"));
    // The server back and nothing waiting: the floor no longer says it is offline.
    window->offline = false;
    window->pending = {0, 0};
    refresh();
    EXPECT_FALSE(shows("📴 Oflayn · 4 gözləyir"));
    EXPECT_FALSE(shows("📴 Oflayn: yalnız bu kompüterdə açılmış stollar dəyişdirilir"));
    EXPECT_TRUE(shows("Nigar Əliyeva"));
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_TRUE(pending(fo()._fo_job));
}

TEST_F(FloorScreenTest, SevenTablesInThreeColumns) {
    for (int i = 5; i <= 7; ++i) add_table(hall, "Masa " + std::to_string(i), i);
    window->geometry("863x700+0+0");
    app::loop::wait(100);
    enter_as(WAITER_PIN);
    const auto t = tiles();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_NE(tk({"grid", "info", t[2]->path()}).find("-column 2 -row 0"), std::string::npos);
    EXPECT_NE(tk({"grid", "info", t[6]->path()}).find("-column 0 -row 2"), std::string::npos);
}

TEST_F(FloorScreenTest, ATapOnAFreeTableOpensOneBillAndTheNextTapTheSame) {
    const Record staff = enter_as(WAITER_PIN);
    // A tap on the tile's seat line counts as a tap on the tile.
    ui::Widget* seats = find(*tiles().at(0), "Label", "4 yer");
    ASSERT_NE(seats, nullptr);
    tap(seats);
    ASSERT_EQ(open_bills(tables[0]), 1);
    const Record row =
        one("SELECT id, waiter_id, guests FROM rs_orders WHERE table_id = ?", {tables[0]});
    EXPECT_EQ(row["waiter_id"], staff["id"]);
    EXPECT_EQ(number_of(row["guests"]), 1);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, text_of(row["id"]));

    fo()._fo_floor();
    app::loop::settle();
    EXPECT_EQ(texts_of(tiles().at(0)).at(1), fmt_money(0.0));
    tap(tiles().at(0));
    EXPECT_EQ(open_bills(tables[0]), 1);
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, text_of(row["id"]));
}

TEST_F(FloorScreenTest, ATableDeletedAfterTheDrawingIsRefusedAndNothingIsWritten) {
    enter_as(WAITER_PIN);
    sql("DELETE FROM rs_tables WHERE id = ?", {tables[0]});
    tap(tiles().at(0));
    EXPECT_EQ(dialogs().messages, Texts{"warning|Front office|Stol tapılmadı"});
    EXPECT_EQ(open_bills(tables[0]), 0);
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(FloorScreenTest, ABillHeldElsewhereOfflineIsOnlyShownEvenToAManager) {
    const Record staff = enter_as(MANAGER_PIN);
    const Record row{
        {"id", tables[0]},
        {"name", "Masa 1"},
        {"order",
         {{"id", "o9"}, {"waiter_id", staff["id"]}, {"waiter_name", "Kamran"}, {"ro", true}}}};
    floor()._fo_table_click(row);
    EXPECT_EQ(
        dialogs().messages,
        Texts{"info|Oflayn rejim|🔒 Masa 1 başqa kompüterdə açılıb (Kamran, " + fmt_money(0.0) +
              ").\n\nOflayn rejimdə yalnız bu kompüterdə açılmış stollar dəyişdirilir — "
              "əlaqə qayıdanda açın."});
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(FloorScreenTest, AWaiterBoundToOwnTablesIsToldWhoseTableItIs) {
    rule("rs_waiter_own", true);
    bill(tables[1], waiter2);
    enter_as(WAITER_PIN);
    tap(tiles().at(1));
    EXPECT_EQ(dialogs().messages,
              Texts{"info|Front office|Masa 2 — Elvin Məmmədov ofisiantının stoludur."});
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_EQ(text_of(scalar("SELECT lock_term FROM rs_orders WHERE table_id = ?", {tables[1]})),
              "");
}

TEST_F(FloorScreenTest, OthersTablesOpenForACashierAManagerOrAFreeWaiter) {
    const std::string oid = bill(tables[1], waiter2);
    struct Case {
        const char* pin;
        bool waiter_own;
    };
    for (const Case& c :
         {Case{CASHIER_PIN, true}, Case{MANAGER_PIN, true}, Case{WAITER_PIN, false}}) {
        rule("rs_waiter_own", c.waiter_own);
        enter_as(c.pin);
        tap(tiles().at(1));
        EXPECT_TRUE(dialogs().messages.empty()) << c.pin;
        EXPECT_EQ(fo()._fo_oid, oid) << c.pin;
        EXPECT_EQ(open_bills(tables[1]), 1);
        EXPECT_EQ(scalar("SELECT waiter_id FROM rs_orders WHERE id = ?", {oid}), waiter2);
    }
}

}  // namespace
}  // namespace varokan::restaurant
