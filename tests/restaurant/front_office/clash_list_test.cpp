// The manager's list of terminal clashes in the front office: its key on the top bar for a
// manager only, the clashes newest first with their time, kind, staff member and text, and
// the store refusing the list to anyone else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "restaurant/store/table_clashes.h"
#include "store/clock.h"
#include "store/errors.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Puts clash rows straight into rs_pay_clashes and opens the list by this key on the top bar,
// which also serves to check who is shown it. The list is then read back as table rows, labels and
// selection. Access is checked at each step: the key, the dialog opened directly, and the store's
// own method.
constexpr const char* KEY = "Ziddiyyətlər";

class ClashList : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        // Fixes the clock before the shift is opened, at a time later than both clashes used
        // below.
        set_fake_now(local_time(2026, 12, 27, 12, 30));
        open_shift();
    }
    void TearDown() override {
        // The fake time is not part of the fixture object, so it is lifted here to keep it from
        // reaching later tests.
        set_fake_now(std::nullopt);
        FoTest::TearDown();
    }
    void clash(const std::string& at, const std::string& kind, const std::string& who,
               const std::string& details) {
        sql("INSERT INTO rs_pay_clashes (created_at, kind, order_id, staff_name, details) "
            "VALUES (?, ?, 'o1', ?, ?)",
            {at, kind, who, details});
    }
};

TEST_F(ClashList, AManagerOpensTheClashesNewestFirstFromTheTopBar) {
    const std::string table_text =
        "Masa 2: oflayn açılan №903 (Nigar Əliyeva) — stolda artıq açıq hesab var: №901 "
        "(Elvin {Məmmədov}). Hesabları birləşdirin və ya ayrıca bağlayın.";
    // The older clash is inserted first and gets number 1, so the list has to turn the order
    // round. The braces, brackets and dollar sign in the two texts mean something to Tcl and must
    // be shown as they are.
    clash("2026-12-27T11:05:10", "Front office: ikiqat ödəniş?", "Nigar Əliyeva",
          "Masa 1 №4 artıq bağlanmışdı (paid); oflayn alınan 8.50 ₼ satış kimi yazıldı [x] $y");
    clash("2026-12-27T12:20:00", TABLE_CLASH, "Nigar Əliyeva", table_text);
    enter_as(MANAGER_PIN);
    press(*window, KEY);
    ui::Toplevel* dlg = dialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(tk({"wm", "title", dlg->path()}), "Terminal ziddiyyətləri");
    app::ListTable* t = table_in(*dlg);
    ASSERT_NE(t, nullptr);
    // The year and the seconds are dropped from the time, and the first clash's kind loses its
    // "Front office: " prefix.
    const std::vector<Texts> expected = {
        {"2", "27.12 12:20", "stolda iki hesab", "Nigar Əliyeva", table_text},
        {"1", "27.12 11:05", "ikiqat ödəniş?", "Nigar Əliyeva",
         "Masa 1 №4 artıq bağlanmışdı (paid); oflayn alınan 8.50 ₼ satış kimi yazıldı [x] $y"},
    };
    EXPECT_EQ(rows_of(*t), expected);
    EXPECT_TRUE(app::contains(label_texts(*dlg), "2 ziddiyyət"));
    // The newest is chosen and its whole text shown under the list; another row, its own.
    EXPECT_EQ(t->selection(), Texts{"2"});
    EXPECT_TRUE(app::contains(label_texts(*dlg), table_text));
    t->select_only("1");
    // The text under the list follows the selection once the event loop has run.
    app::loop::settle();
    EXPECT_TRUE(app::contains(label_texts(*dlg), expected[1][4]));
    EXPECT_FALSE(app::contains(label_texts(*dlg), table_text));
    app::loop::screenshot("fo_clash_list", dlg->path());
    press(*dlg, "Bağla");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ClashList, WithoutClashesTheListSaysSo) {
    enter_as(MANAGER_PIN);
    press(*window, KEY);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(table_in(*dialog())->items().empty());
    EXPECT_TRUE(app::contains(label_texts(*dialog()), "Ziddiyyət yoxdur"));
}

TEST_F(ClashList, OnlyAManagerHasTheKeyAndTheStoreRefusesTheListToOthers) {
    // With a clash stored, an empty list cannot be the reason that no dialog opens.
    clash("2026-12-27T12:20:00", TABLE_CLASH, "Nigar Əliyeva", "Masa 2: iki hesab");
    for (const char* pin : {WAITER_PIN, CASHIER_PIN}) {
        SCOPED_TRACE(pin);
        const Record staff = enter_as(pin);
        EXPECT_FALSE(app::contains(button_texts(*window), KEY));
        // Calls the method past the missing key: the dialog must refuse by itself.
        fo()._fo_clashes_dialog();
        app::loop::settle();
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_THROW(rs().rs_pay_clashes(staff), PermissionError);
    }
    enter_as(MANAGER_PIN);
    // Shows that the key is found when it is there, so its absence above is due to the role.
    EXPECT_TRUE(app::contains(button_texts(*window), KEY));
}

}  // namespace
}  // namespace varokan::restaurant
