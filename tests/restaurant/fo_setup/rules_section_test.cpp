// The front-office rules section: the switches as stored, the service charge line, and
// the save that writes the three rules together.
#include <gtest/gtest.h>

#include "tests/restaurant/fo_setup/fs_fixture.h"

namespace varokan::restaurant {
namespace {

// Checks that the three front-office switches and the service charge line show what is stored, and
// that the switches reach the store only through the save. Values are stored before the page
// opens, since that is when the section reads them. The save writes all three rules at once, so
// the tests compare them as one list. The last tests cover the click on a rule's text and the
// place of the card in its column.
class RulesSection : public FsTest {
  protected:
    fs::RulesSection& rules() { return page().rules(); }
    // In the order own, pay, tickets. A rule that was never saved reads as "", which differs from
    // the "0" of one saved as off.
    Texts stored() { return {meta("rs_waiter_own"), meta("rs_waiter_pay"), meta("rs_tickets")}; }
};

TEST_F(RulesSection, SwitchesShowTheStoredRules) {
    struct Case {
        const char* own;
        const char* pay;
        const char* tickets;
        bool on[3];
    };
    // Only "1" turns a switch on; "yes" and the empty text both show as off.
    const Case cases[] = {
        {"1", "0", "1", {true, false, true}},
        {"0", "1", "0", {false, true, false}},
        {"yes", "", "1", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.own) + c.pay + c.tickets);
        window->_set_meta("rs_waiter_own", c.own);
        window->_set_meta("rs_waiter_pay", c.pay);
        window->_set_meta("rs_tickets", c.tickets);
        open_page();
        EXPECT_EQ(rules().waiter_own->get(), c.on[0]);
        EXPECT_EQ(rules().waiter_pay->get(), c.on[1]);
        EXPECT_EQ(rules().tickets->get(), c.on[2]);
    }
}

TEST_F(RulesSection, NothingStoredShowsEverySwitchOffAndNoServiceCharge) {
    open_page();
    EXPECT_FALSE(rules().waiter_own->get());
    EXPECT_FALSE(rules().waiter_pay->get());
    EXPECT_FALSE(rules().tickets->get());
    EXPECT_EQ(text(rules().service), "Xidmət haqqı: 0% — Parametrlər → Restoranın qaydaları");
}

TEST_F(RulesSection, ServiceChargeLineTable) {
    // The percentage is written without needless decimals: 10 gives "10", while 12.5 and 7.25 keep
    // theirs.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {10, "10"}, {12.5, "12.5"}, {7.25, "7.25"}, {30, "30"}};
    for (const auto& [pct, shown] : cases)
        EXPECT_EQ(fs::service_line(pct),
                  std::string("Xidmət haqqı: ") + shown + "% — Parametrlər → Restoranın qaydaları");
    rs().rs_save_settings(12.5, false);
    open_page();
    EXPECT_EQ(text(rules().service), fs::service_line(12.5));
}

TEST_F(RulesSection, OnlySaveWritesAndItWritesAllThreeEachTime) {
    open_page();
    rules().waiter_own->select();
    rules().tickets->select();
    EXPECT_EQ(stored(), (Texts{"", "", ""}));
    window->_navigate("home");
    app::loop::settle();
    EXPECT_EQ(stored(), (Texts{"", "", ""}));

    // The two switches turned on above were never saved, so the page opens with them off again.
    // That is why the save below stores "0" for both.
    open_page();
    rules().waiter_pay->select();
    press(*rules().msg->parent(), "Yadda saxla");
    EXPECT_EQ(stored(), (Texts{"0", "1", "0"}));
    EXPECT_EQ(text(rules().msg), "✓ Yadda saxlanıldı");
    EXPECT_EQ(color(rules().msg), SAGE);
    rules().waiter_own->select();
    rules().save();
    EXPECT_EQ(stored(), (Texts{"1", "1", "0"}));
    // One entry for each save, not one for each rule: two saves of three rules make 2, not 6.
    EXPECT_EQ(audit_rows("Front office qaydaları"), 2);
    EXPECT_EQ(text(rules().msg), "✓ Yadda saxlanıldı");
}

TEST_F(RulesSection, AClickOnARulesTextMovesItsSwitch) {
    open_page();
    // The rule's text is the second child of the row that holds the switch; the check of its
    // wording guards against a changed order.
    ui::Widget* caption = rules().tickets->parent()->children()[1].get();
    EXPECT_EQ(text(caption), "Göndəriləndə hazırlanma yerlərinə (mətbəx, bar …) çek çap olunsun");
    // The first click turns the switch on and the second turns it off again. The click moves this
    // switch alone and, like a click on the switch itself, stores nothing.
    for (bool on : {true, false}) {
        tk({"event", "generate", caption->path(), "<Button-1>"});
        app::loop::settle();
        EXPECT_EQ(rules().tickets->get(), on);
    }
    EXPECT_FALSE(rules().waiter_own->get());
    EXPECT_EQ(meta("rs_tickets"), "");
}

TEST_F(RulesSection, StationsFollowTheRulesInTheRightColumn) {
    open_page();
    ui::Widget* rules_card = rules().msg->parent()->parent();
    ui::Widget* column = rules_card->parent();
    const auto& cards = column->children();
    // The count comes first because the checks below index the cards by position: staff, rules,
    // stations.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[1].get(), rules_card);
    EXPECT_EQ(cards[2].get(), page().stations().rows_area->parent()->parent());
    EXPECT_EQ(cards[0].get(), page().staff().box()->parent());
}

}  // namespace
}  // namespace varokan::restaurant
