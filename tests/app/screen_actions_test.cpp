// The names the window's keys are handed to screens under, and the sale screen's reading
// of them.
#include "app/screen_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/pos/till_keys.h"

namespace varokan::app {
namespace {

// Each row is checked in both directions, so a name misspelt in one of the two conversions fails
// here even if the other is right. A new action needs its own row, since the loop tests only what
// the table lists.
TEST(ScreenActions, EachActionKeepsItsNameBothWays) {
    const std::pair<ScreenAction, const char*> rows[] = {
        {ScreenAction::Search, "search"},     {ScreenAction::Checkout, "checkout"},
        {ScreenAction::Return, "return"},     {ScreenAction::Discount, "discount"},
        {ScreenAction::Customer, "customer"}, {ScreenAction::Hold, "hold"},
        {ScreenAction::Price, "price"},       {ScreenAction::Products, "products"},
        {ScreenAction::Payout, "payout"},     {ScreenAction::Debt, "debt"},
        {ScreenAction::Unit, "unit"},         {ScreenAction::Pay, "pay"},
        {ScreenAction::CashIn, "cashin"},     {ScreenAction::Wish, "wish"},
        {ScreenAction::Insert, "insert"},     {ScreenAction::Escape, "escape"},
        {ScreenAction::Key, "key"},           {ScreenAction::Control, "control"},
    };
    for (const auto& [action, name] : rows) {
        EXPECT_EQ(screen_action_name(action), name);
        EXPECT_EQ(screen_action_of(name), action) << name;
    }
    // Matching is exact: a capital letter, a leading blank or an added underscore gives no action,
    // and neither does the empty name or the name of a key such as F5.
    for (const char* unknown : {"", "Pay", "CHECKOUT", " search", "cash_in", "F5"})
        EXPECT_EQ(screen_action_of(unknown), std::nullopt) << unknown;
}

// A live sale screen noting the operations its keys run.
class NotingTill : public TillKeys {
  public:
    std::vector<std::string> calls;
    bool _pos_alive() const override { return true; }
    void _select_search() override { calls.push_back("search"); }
    void _checkout(bool) override { calls.push_back("checkout"); }
    // Noted as "hold", so the case below shows that the hold action ends in the new-tab operation.
    void _pos_new_tab() override { calls.push_back("hold"); }
    // Answers Break while the other operations return nothing, so the pay case proves that this
    // answer comes back through _till_key. The key is noted too, as in "pay:F12".
    ui::Flow _pay_key_hit(const std::string& key) override {
        calls.push_back("pay:" + key);
        return ui::Flow::Break;
    }
};

TEST(ScreenActions, TheSaleScreenRunsANamedKeyAndLeavesOtherNamesToTheWindow) {
    const ui::Event event{};
    struct Case {
        const char* action;
        const char* key;
        // std::nullopt is a key the till did not take, which differs from Go, the answer for a key
        // it ran.
        KeyAnswer answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"checkout", "F5", ui::Flow::Go, {"checkout"}},
        {"search", "F2", ui::Flow::Go, {"search"}},
        {"hold", "F8", ui::Flow::Go, {"hold"}},
        {"pay", "F12", ui::Flow::Break, {"pay:F12"}},
        // Names that are no action, or the actions of other screens, are not the till's.
        {"Checkout", "F5", std::nullopt, {}},
        {"", "F5", std::nullopt, {}},
        {"insert", "Insert", std::nullopt, {}},
        {"escape", "Escape", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // A new till for each case, so calls holds only what this one key ran.
        NotingTill till;
        EXPECT_EQ(till._till_key(ScreenKey{c.action, c.key, event}), c.answer) << c.action;
        EXPECT_EQ(till.calls, c.calls) << c.action;
    }
}

}  // namespace
}  // namespace varokan::app
