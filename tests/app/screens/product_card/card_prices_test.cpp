// The card's cost, markup and sale price following each other as they are typed.
#include <gtest/gtest.h>

#include "tests/app/screens/product_card/card_form_fixture.h"

namespace varokan::app::card_testing {
namespace {

// One action of the user: the text typed into an entry ('c' cost, 'm' markup, 'p' price),
// or, for a text in angle brackets, only the release of that key there.
struct Step {
    // Any letter other than 'c' or 'm' ends up at the price entry, because field() has no separate
    // case for a wrong one.
    char field;
    std::string text;
};

// A row of the tables below: the steps run in order on one freshly opened form, and the three
// texts are compared only after the last step.
struct PriceCase {
    const char* what;
    std::vector<Step> steps;
    Texts want;  // cost, markup and price texts afterwards
};

class CardPricesTest : public CardFormFixture {
  protected:
    ui::Entry* field(char c) { return c == 'c' ? f.cost_e : c == 'm' ? f.mk_e : f.price_e; }
    void run(const std::vector<Step>& steps) {
        // A bracketed text loses its first and last character, so "<Tab>" releases the key Tab.
        // The emptiness test comes first because front() may not be called on an empty string.
        for (const Step& s : steps) {
            ui::Entry* e = field(s.field);
            if (!s.text.empty() && s.text.front() == '<')
                release(e, s.text.substr(1, s.text.size() - 2));
            else
                type(e, s.text);
        }
    }
    // These are the raw entry texts, not numbers, so "25%" or "12,5" must stay exactly as typed
    // and a price of 4 must read "4", not "4.00".
    Texts shown() { return {f.cost_e->get(), f.mk_e->get(), f.price_e->get()}; }
    // Each case gets its own form, so no text carries over. EXPECT rather than ASSERT lets
    // close_form run after a mismatch too.
    void check(const std::vector<PriceCase>& cases, const Opening& o = {}) {
        for (const PriceCase& c : cases) {
            open_form(o);
            run(c.steps);
            EXPECT_EQ(shown(), c.want) << c.what;
            close_form();
        }
    }
};

TEST_F(CardPricesTest, NewProductRulesFollowTheTypedTexts) {
    // The markup is a percentage of the cost, shown with at most one decimal: (4 - 3) / 3 gives
    // 33.3, and 3 × 1.333 = 3.999 becomes 4 as money. 99.99 against 100 is -0.01%, which rounds to
    // zero but keeps its sign as "-0". A cost that can't be read, is missing or is zero gives no
    // price.
    check({
        {"cost alone", {{'c', "10"}}, {"10", "", ""}},
        {"markup sets the price", {{'c', "10"}, {'m', "25"}}, {"10", "25", "12.5"}},
        {"a new cost keeps the markup",
         {{'c', "10"}, {'m', "25"}, {'c', "12"}},
         {"12", "25", "15"}},
        {"price sets the markup", {{'c', "3"}, {'p', "4"}}, {"3", "33.3", "4"}},
        {"3 × 1.333 is 4", {{'c', "3"}, {'m', "33.3"}}, {"3", "33.3", "4"}},
        {"price under cost", {{'c', "10"}, {'p', "8"}}, {"10", "-20", "8"}},
        {"a hair under cost", {{'c', "100"}, {'p', "99.99"}}, {"100", "-0", "99.99"}},
        {"price at cost", {{'c', "3"}, {'p', "3"}}, {"3", "0", "3"}},
        {"negative markup", {{'c', "3"}, {'m', "-150"}}, {"3", "-150", "-1.5"}},
        {"percent sign", {{'c', "10"}, {'m', "25%"}}, {"10", "25%", "12.5"}},
        {"percent sign after a blank", {{'c', "10"}, {'m', "25 %"}}, {"10", "25 %", "12.5"}},
        {"decimal comma", {{'c', "12,5"}, {'m', "20"}}, {"12,5", "20", "15"}},
        {"thousands separator", {{'c', "1,234.50"}, {'m', "20"}}, {"1,234.50", "20", ""}},
        {"inner blank", {{'c', "1 000"}, {'m', "20"}}, {"1 000", "20", ""}},
        {"no cost: markup does nothing", {{'m', "20"}}, {"", "20", ""}},
        {"zero cost: markup does nothing", {{'c', "0"}, {'m', "20"}}, {"0", "20", ""}},
        {"no cost: a price clears the markup", {{'m', "20"}, {'p', "5"}}, {"", "", "5"}},
        {"unreadable markup keeps the price",
         {{'c', "2"}, {'p', "3"}, {'m', "abc"}, {'c', "4"}},
         {"4", "abc", "3"}},
    });
}

// The price is rounded as money, half away from zero on the decimal value.
TEST_F(CardPricesTest, ProposedPriceIsRoundedAsMoney) {
    // The first three products fall exactly on a half: 0.625, 2.625 and 0.525. Rounding half to
    // even would give 0.62, 2.62 and 0.52. The last, 1.38, needs no rounding.
    check({
        {"0.5 at 25%", {{'c', "0.5"}, {'m', "25"}}, {"0.5", "25", "0.63"}},
        {"2.5 at 5%", {{'c', "2.5"}, {'m', "5"}}, {"2.5", "5", "2.63"}},
        {"0.5 at 5%", {{'c', "0.5"}, {'m', "5"}}, {"0.5", "5", "0.53"}},
        {"1.2 at 15%", {{'c', "1.2"}, {'m', "15"}}, {"1.2", "15", "1.38"}},
    });
}

// Keys that change no text run no rule: the shown markup is rounded, and deriving the
// price back from it would change a price nobody touched.
TEST_F(CardPricesTest, KeysThatChangeNothingLeaveThePrice) {
    // Here 20 over 13 is 53.846%, shown as 53.8. Deriving the price back from that would give 13 ×
    // 1.538 = 19.994, so 19.99 would replace the typed 20. Only the typed 50 may move it, to 19.5.
    check({
        {"focus keys",
         {{'c', "13"}, {'p', "20"}, {'c', "<Tab>"}, {'c', "<Return>"}, {'c', "<KP_Enter>"}},
         {"13", "53.8", "20"}},
        {"arrow in the markup",
         {{'c', "13"}, {'p', "20"}, {'m', "<Right>"}, {'m', "<Left>"}},
         {"13", "53.8", "20"}},
        {"arrow in the cost", {{'c', "13"}, {'p', "20"}, {'c', "<Home>"}}, {"13", "53.8", "20"}},
        {"a real change still counts",
         {{'c', "13"}, {'p', "20"}, {'m', "<Right>"}, {'m', "50"}},
         {"13", "50", "19.5"}},
    });
}

TEST_F(CardPricesTest, ExistingProductOpensWithItsMarkup) {
    const Record p = product(Record{{"name", "Çay Azerçay 100 q"}, {"cost", 2}, {"price", 2.5}});
    // The markup is worked out on opening, before any key: (2.5 - 2) / 2 is 25%. Raising the cost
    // to 4 then keeps the 25 and moves the price to 5.
    check({{"opening", {}, {"2", "25", "2.5"}},
           {"the price follows the cost", {{'c', "4"}}, {"4", "25", "5"}}},
          Opening{p});
    // With the price kept, the other side gives way: (2.5 - 4) / 4 is -37.5%.
    check({{"keep price: the markup follows", {{'c', "4"}}, {"4", "-37.5", "2.5"}}},
          Opening{p, true});
}

TEST_F(CardPricesTest, LockedFieldsAreNeverRewritten) {
    const Record p = product(Record{{"name", "Qənd 1 kq"}, {"cost", 2}, {"price", 2.5}});
    Opening cost_locked{p};
    cost_locked.lock_cost = true;
    // A locked cost can still be read: 2 plus 50% gives the price 3.
    check({{"markup from the shown cost", {{'m', "50"}}, {"2", "50", "3"}}}, cost_locked);
    // A copy of cost_locked, so here the cost is locked as well as the prices.
    Opening all_locked = cost_locked;
    all_locked.lock_prices = true;
    check({{"the markup shows all the same", {}, {"2", "25", "2.5"}}}, all_locked);
    Opening prices_locked{p};
    prices_locked.lock_prices = true;
    // Without the lock, a cost of 4 would move the price to 5.
    check({{"a new cost writes neither", {{'c', "4"}}, {"4", "25", "2.5"}}}, prices_locked);
    // The two options are combined because keep price alone would rewrite the markup to -37.5; the
    // lock has to win.
    prices_locked.keep_price = true;
    check({{"nor with keep price", {{'c', "4"}}, {"4", "25", "2.5"}}}, prices_locked);
}

}  // namespace
}  // namespace varokan::app::card_testing
