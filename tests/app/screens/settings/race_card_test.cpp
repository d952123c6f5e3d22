// The race settings card on the bonus page: its rows from the stored settings (defaults
// with nothing stored), each switch saving its own key alone, the period choice, and the
// prize trimmed and cut when confirmed, never while typed.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/screens/race/race_settings.h"
#include "app/screens/settings/sale_rules/bonus_page.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/settings/own_store_page_test.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::app {
namespace {

// Drives the card's controls and reads the result back from the JSON text under race_cfg. card()
// opens the bonus page anew, so what it shows has come through the store, and stored() parses the
// text afresh on each call. A test therefore changes one control and then checks both that field
// and its neighbours.
class RaceCardTest : public testing_pages::OwnStorePageTest {
  protected:
    RaceCard& card() { return *open_on<BonusPage>(*window, "bonus").race; }
    RaceSettings stored() { return race_settings_of(text_of(window->shop_store()->get_meta("race_cfg", ""))); }
    // Searches from the grandparent of the period control, which must hold the switches too, and
    // matches by variable name. Gives null when no switch is bound to the variable.
    static ui::Switch* switch_of(RaceCard& c, const ui::Variable& v) {
        for (ui::Switch* s : varokan::testing::widgets_under<ui::Switch>(c.period->parent()->parent()))
            if (text_of(s->cget("variable")) == v.name()) return s;
        return nullptr;
    }
};

TEST_F(RaceCardTest, NothingStoredShowsTheDefaults) {
    RaceCard& c = card();
    EXPECT_EQ(c.cashiers_var.get(), "1");
    EXPECT_EQ(c.sellers_var.get(), "0");
    EXPECT_EQ(c.pos_var.get(), "1");
    EXPECT_EQ(c.admins_var.get(), "0");
    EXPECT_EQ(c.period->get(), "Bu gün");
    EXPECT_EQ(c.prize->get(), "");
    EXPECT_EQ(c.prize->placeholder(), "50 ₼ bonus");
    EXPECT_FALSE(loop::screenshot("race_settings_card").empty());
}

TEST_F(RaceCardTest, EachControlSavesItsOwnKey) {
    // The cashiers and admins keys are missing and take their defaults, on and off, so the first
    // toggle of cashiers turns it off. The stored sellers, prize and period must survive each
    // save.
    window->shop_store()->set_meta("race_cfg", R"({"sellers": true, "prize": "köhnə", "period": "month"})");
    RaceCard& c = card();
    ui::Switch* cashiers = switch_of(c, c.cashiers_var);
    ASSERT_NE(cashiers, nullptr);
    cashiers->toggle();
    EXPECT_FALSE(stored().cashiers);
    EXPECT_TRUE(stored().sellers);
    EXPECT_EQ(stored().prize, "köhnə");
    EXPECT_EQ(stored().period, "month");
    cashiers->toggle();
    EXPECT_TRUE(stored().cashiers);
    switch_of(c, c.admins_var)->toggle();
    EXPECT_TRUE(stored().admins);
    // The handler is given the visible caption and must store the key "week", not the caption.
    c.period_chosen("Bu həftə");
    EXPECT_EQ(stored().period, "week");
    EXPECT_EQ(stored().prize, "köhnə");
}

TEST_F(RaceCardTest, ThePrizeIsSavedTrimmedAndCutOnConfirm) {
    RaceCard& c = card();
    // Trimming has to come before cutting: without the two spaces the first 60 characters are all
    // p. Cutting first would leave only 58 of them.
    const std::string prize = "  " + std::string(60, 'p') + "qqqqqqqq";  // 70 in all
    c.prize->insert("0", prize);
    EXPECT_EQ(stored().prize, "") << "typing alone saves nothing";
    c.prize_confirmed();
    EXPECT_EQ(stored().prize, std::string(60, 'p'));
    RaceCard& again = card();
    EXPECT_EQ(again.prize->get(), std::string(60, 'p'));
    again.prize->erase("0");
    // Confirming an emptied field overwrites the old prize with empty text.
    again.prize_confirmed();
    EXPECT_EQ(stored().prize, "");
}

}  // namespace
}  // namespace varokan::app
