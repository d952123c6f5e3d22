// Held sales in tabs: opening, switching, closing under the cart-delete permission and
// dropping the tab of a paid sale; a rebuilt screen continuing every tab as it stood; the
// tab strip; the plain checkout; and what logging out and the exit question do with the
// held sales.
#include "app/look/colors.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using Lines = std::vector<size_t>;

// The sale being worked on lives in till().cart() and the customer, bonus and gift card beside it;
// held_sales() keeps a record for each tab and the index of the current one. The current tab's
// record is brought up to date when the till leaves the tab or the screen is rebuilt, so in
// between it may be older than the live cart. Most checks here turn on that difference. The
// helpers set the cart directly, which redraws nothing.
class HeldTabs : public PosTest {
  protected:
    // A sale is paid at once, in full, with the method asked for.
    void SetUp() override {
        // The paying till is put in place before the base SetUp and taken away after the base
        // TearDown, so it stands for as long as the fixture does.
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        open_shift();
        open_pos();
    }
    void TearDown() override {
        // Done here and not at the end of the picture tests, so that light mode comes back even
        // when an assertion has ended a test early.
        ui::set_appearance_mode("light");
        PosTest::TearDown();
        pos_test_till = nullptr;
    }
    // The product must exist, since the result of the look-up is dereferenced unchecked. A null
    // "disc" is a line without a discount of its own. Equal arguments give equal lines, which lets
    // tests compare whole carts.
    CartLine line(const std::string& pid, double qty) {
        return cart_line_of(Record{{"product", *db().product_by_id(pid)}, {"quantity", qty}, {"disc", nullptr}});
    }
    // A cart of `n` lines, the goods in turn, each line with a quantity of 2 or more (so a
    // count of lines is told apart from a sum of quantities).
    Cart cart_of(size_t n) {
        // Line k takes goods[k % 3] with a quantity of 2 + k, so cart_of(2) is 2 plov and 3 milk:
        // two lines, five units. From the fourth line on the goods repeat as separate lines,
        // because they are added to the list directly.
        const std::string goods[] = {plov, milk, tea};
        Cart cart;
        for (size_t k = 0; k < n; ++k) cart.push_back(line(goods[k % 3], 2.0 + static_cast<double>(k)));
        return cart;
    }
    // Tabs whose carts have the given numbers of lines, tab `current` current.
    void make_tabs(const Lines& lines, int current) {
        // Starts from the one tab a fresh screen has, which takes the first count; opening another
        // tab stores the cart of the tab before it. Callers that have used tabs already must drop
        // them and rebuild first, or the counts land on the wrong tabs.
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k) till()._pos_new_tab();
            till().cart().lines = cart_of(lines[k]);
        }
        // Leaving the last tab stores its cart. When `current` is the last tab this switch does
        // nothing, and that tab's goods are in the live cart alone.
        till().held_sales()._pos_switch_tab(current);
    }
    // The line count of every tab, the live cart for the current one.
    Lines tab_lines() {
        // The record of the current tab may be out of date, so its count is taken from the live
        // cart. The tabs must exist: after logging out there are none until the sale screen has
        // been opened again.
        Lines out;
        for (int k = 0; k < static_cast<int>(till().held_sales()._pos_tabs->size()); ++k)
            out.push_back(k == till().held_sales()._pos_tab_idx ? till().cart().size()
                                                   : (*till().held_sales()._pos_tabs)[k].cart.size());
        return out;
    }
    std::string scan_text() { return text_of(page()->scan_msg); }
    std::vector<std::string> strip_texts() {
        // The strip is drawn again first, because tests change the cart and the customer without
        // telling it.
        till().held_sales()._render_pos_tabs();
        std::vector<std::string> out;
        for (ui::Button* b : all<ui::Button>(page()->pos_tabs_frame)) out.push_back(text_of(b));
        return out;
    }
    // The running number gives each customer an id of its own, so the same name can be added
    // several times in one test. The record is read back from the store, so that it compares equal
    // to what the till would hold.
    Record customer(const std::string& name, double bonus = 0.0) {
        const std::string id = "c" + std::to_string(++customers_);
        varokan::testing::insert_customer(db(), id, name, Record{{"bonus", bonus}});
        return store().get_customer(id);
    }
    int customers_ = 0;
};

TEST_F(HeldTabs, OpeningSwitchingClosingAndPayingFollowTheRulesOfTheTabs) {
    struct Case {
        const char* what;
        Lines start;
        int current;
        std::string action;  // "new", "close", "switch 0"..., "pay"
        std::deque<bool> answers;
        Lines lines;  // the tabs afterwards
        int now;      // the current tab afterwards
        std::string question;  // "" none
        std::string flash;
    };
    // The scripted dialogs note a question as its title, a bar and its text. The sale is named by
    // its place counted from 1, so tab index 2 is asked about as "Satış 3".
    const std::string close_q = "Satışı bağla|Satış ";
    // When a tab goes, closed or paid, the one to its left becomes current: index 2 gives 1, and
    // index 1 gives 0. The first has none to its left, so index 0 stays and now means the next
    // sale. The only tab is emptied and not removed, so there is at least one at any time. A
    // question is asked just for a tab with goods, and paying asks none.
    const Case cases[] = {
        {"hold a cart", {2}, 0, "new", {}, {2, 0}, 1, "", ""},
        {"hold an empty cart", {0}, 0, "new", {}, {0, 0}, 1, "", ""},
        {"the sixth tab", {1, 0, 0, 0, 2}, 4, "new", {}, {1, 0, 0, 0, 2, 0}, 5, "", ""},
        {"no seventh tab", {1, 0, 0, 0, 0, 2}, 5, "new", {}, {1, 0, 0, 0, 0, 2}, 5, "",
         "Ən çox 6 açıq satış ola bilər"},
        {"switch", {1, 2, 3}, 2, "switch 0", {}, {1, 2, 3}, 0, "", ""},
        {"close the only empty tab", {0}, 0, "close", {}, {0}, 0, "", ""},
        {"close the only tab with goods", {3}, 0, "close", {true}, {0}, 0,
         close_q + "1-dəki mallar silinəcək. Davam edilsin?", ""},
        {"close the first of three", {1, 2, 3}, 0, "close", {true}, {2, 3}, 0,
         close_q + "1-dəki mallar silinəcək. Davam edilsin?", ""},
        {"close the last of three", {1, 2, 3}, 2, "close", {true}, {1, 2}, 1,
         close_q + "3-dəki mallar silinəcək. Davam edilsin?", ""},
        {"close an empty middle tab", {1, 0, 3}, 1, "close", {}, {1, 3}, 0, "", ""},
        {"No keeps the tab", {1, 2, 3}, 1, "close", {false}, {1, 2, 3}, 1,
         close_q + "2-dəki mallar silinəcək. Davam edilsin?", ""},
        {"pay the second of three", {1, 2, 3}, 1, "pay", {}, {1, 3}, 0, "", ""},
        {"pay the first of two", {2, 1}, 0, "pay", {}, {1}, 0, "", ""},
        {"pay the only tab", {2}, 0, "pay", {}, {0}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from one empty tab: the tabs of the case before are dropped, then the
        // page is built anew, which also takes away a notice still on the message line.
        till().drop_held_sales();
        window->_invalidate_views();
        open_pos();
        make_tabs(c.start, c.current);
        // Cleared after the tabs are made, so that what is compared below comes from the action
        // alone.
        dialogs->questions.clear();
        dialogs->answers = c.answers;
        if (c.action == "new") till()._pos_new_tab();
        if (c.action == "close") till().held_sales()._pos_close_tab();
        if (c.action == "pay") till()._checkout();
        // The index follows the seven characters of "switch ", so "switch 0" gives 0.
        if (c.action.rfind("switch ", 0) == 0) till().held_sales()._pos_switch_tab(std::stoi(c.action.substr(7)));
        EXPECT_EQ(tab_lines(), c.lines);
        EXPECT_EQ(till().held_sales()._pos_tab_idx, c.now);
        // The whole list is compared, so a case without a question fails if one was asked, and a
        // case with one fails if it was asked twice.
        EXPECT_EQ(dialogs->questions, c.question.empty() ? Texts{} : Texts{c.question});
        EXPECT_EQ(scan_text(), c.flash);
        if (!c.flash.empty()) {
            EXPECT_EQ(page()->scan_msg->cget("text_color"), COLOR_AMBER);
        }
    }
    // Every pay above recorded one sale; no refusal stopped one.
    EXPECT_EQ(varokan::testing::count_rows(db(), "sales"), 3);
    EXPECT_TRUE(dialogs->messages.empty());
}

// The key is sent to the search entry, where the cashier's focus usually is, to show that typing
// there does not swallow it. The two lines go into the first tab and the new, empty one becomes
// current.
TEST_F(HeldTabs, F8HoldsTheSaleFromAnywhereOnTheSaleScreen) {
    till().cart().lines = cart_of(2);
    loop::give_focus(page()->search_entry->path());
    ui::Tk::get().call({"event", "generate", page()->search_entry->path(), "<KeyPress-F8>"});
    loop::settle();
    ASSERT_EQ(till().held_sales()._pos_tabs->size(), 2u);
    EXPECT_EQ(till().held_sales()._pos_tab_idx, 1);
    EXPECT_EQ(tab_lines(), (Lines{2, 0}));
}

TEST_F(HeldTabs, TheTabsLeftOfAClosedOneKeepTheirSalesAndTheRightOnesMoveLeft) {
    make_tabs({1, 2, 3}, 1);
    // Copied before the closing, because the third tab is at index 1 afterwards.
    const Cart third = till().held_sales()._pos_tabs->at(2).cart.lines;
    till().held_sales()._pos_close_tab();
    ASSERT_EQ(till().held_sales()._pos_tabs->size(), 2u);
    EXPECT_EQ(till().held_sales()._pos_tab_idx, 0);
    // The live cart now holds the left neighbour's sale, and not merely its index.
    EXPECT_EQ(till().cart().lines, cart_of(1));
    EXPECT_EQ(till().held_sales()._pos_tabs->at(1).cart.lines, third);
}

TEST_F(HeldTabs, SwitchingAwayAndBackRestoresTheCustomerDiscountBonusAndGiftCard) {
    const Record aysel = customer("Aysel Məmmədova", 5);
    const Record rule = {{"type", "percent"}, {"value", 10}};
    // Asks the till anew at each call, so that it tells which card is active at that moment.
    const auto card_code = [&] { return varokan::text_of(member(till()._cart_gift_active(), "code")); };
    till().cart().lines = cart_of(2);
    till().cart().discount = discount_rule_of(rule);
    till().cart_customer = aysel;
    till().cart_bonus = 1.5;
    till()._cart_gift_take(Record{{"code", "G1"}, {"balance", 5.0}});
    // Opening a tab has to store the five parts of the sale, namely lines, discount, customer,
    // bonus and gift card, and then reset them. One left behind would be charged to the next
    // customer.
    till()._pos_new_tab();
    EXPECT_TRUE(till().cart().empty());
    EXPECT_TRUE(!till().cart().discount);
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_TRUE(till().till_state().cart_gift.is_null()) << "the empty sale opened starts without it";
    // The new sale takes a card of its own.
    till().cart().lines = cart_of(1);
    // Both sales now have a card, so a mix-up on switching would show as the wrong code, not as a
    // missing one.
    till()._cart_gift_take(Record{{"code", "G2"}, {"balance", 3.0}});
    till().held_sales()._pos_switch_tab(0);
    EXPECT_EQ(till().cart().lines, cart_of(2));
    EXPECT_EQ(to_record(till().cart().discount), rule);
    EXPECT_EQ(till().cart_customer, aysel);
    EXPECT_EQ(till().cart_bonus, 1.5);
    EXPECT_EQ(card_code(), "G1") << "the held sale's card comes back with it";
    till().held_sales()._pos_switch_tab(1);
    EXPECT_EQ(card_code(), "G2");
    // The paid sale's tab goes, and the held one is taken up with its card.
    till()._after_sale();
    // Finishing the sale in tab 1 removes that tab and loads tab 0 in full, so the card in use
    // must be G1 again and not the one of the paid sale.
    EXPECT_EQ(till().cart().lines, cart_of(2));
    EXPECT_EQ(card_code(), "G1");
}

// The record has one line and the live cart three. Storing on this click would make the record
// three, and loading would throw away two lines the cashier has just added; neither may happen.
TEST_F(HeldTabs, ClickingTheCurrentTabStoresNothing) {
    make_tabs({1, 2}, 0);
    till().cart().lines = cart_of(3);
    till().held_sales()._pos_switch_tab(0);
    EXPECT_EQ(till().held_sales()._pos_tabs->at(0).cart.size(), 1u);  // the record is as it was
    EXPECT_EQ(till().cart().size(), 3u);
}

TEST_F(HeldTabs, ARebuiltScreenContinuesEveryTabAsItStood) {
    make_tabs({3, 2}, 1);
    // Going back to the first tab stores the two lines of the second, which until now were in the
    // live cart alone.
    till().held_sales()._pos_switch_tab(0);
    // Tab 1 loses a line (a new list in the live cart), tab 2 keeps its record.
    Cart fewer = till().cart().lines;
    fewer.erase(fewer.begin() + 1);
    till().cart().lines = fewer;
    window->_invalidate_views();
    open_pos();
    // The live cart of two lines must win over the record of three stored earlier: reloading the
    // record on a rebuild would bring back the line just removed.
    EXPECT_EQ(till().held_sales()._pos_tab_idx, 0);
    EXPECT_EQ(till().cart().lines, fewer);
    EXPECT_EQ(tab_lines(), (Lines{2, 2}));
    // A line added after the rebuild and a cleared customer survive the next one as well.
    till().cart().lines.push_back(line(tea, 1));
    till().cart_customer = nullptr;
    window->_invalidate_views();
    open_pos();
    EXPECT_EQ(tab_lines(), (Lines{3, 2}));
    // Leaving the first tab writes its live cart into its record, and the tea added after the
    // rebuild has to be the last line there.
    till().held_sales()._pos_switch_tab(1);
    EXPECT_EQ(tab_lines(), (Lines{3, 2}));
    EXPECT_EQ(till().held_sales()._pos_tabs->at(0).cart.lines.back(), line(tea, 1));
}

// With the shift closed open_pos() builds no sale screen and page() is null, yet the tabs stay.
// The second tab counts 0: its cart was cleared, and the rebuild must not fill it again from an
// older record.
TEST_F(HeldTabs, WithoutAShiftTheRebuildKeepsTheSaleToo) {
    make_tabs({2, 1}, 1);
    till().cart().lines.clear();  // the cart cleared
    varokan::testing::run_sql(db(), "UPDATE shifts SET status = 'closed'");
    window->_invalidate_views();
    open_pos();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(tab_lines(), (Lines{2, 0}));
}

// Closing a tab with goods deletes them from a cart, so it asks for the same code as deleting a
// line does. The first call to _cart_del_ok() makes sure that this user is asked at all, since
// otherwise the refusal below would prove nothing.
TEST_F(HeldTabs, ClosingAHeldSaleIsRefusedWhenThePermissionIs) {
    make_tabs({1, 3, 2}, 1);
    store().set_pos_code("cartdel", "4321");
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Kassir Bir"}});
    till()._cart_del_ok("yoxlama");
    ASSERT_EQ(dialogs->prompts.size(), 1u) << "a cashier is asked for the code";
    dialogs->prompts.clear();
    // A yes is ready for a question, so nothing but the wrong code, 1111 in place of 4321, can
    // keep the tab open.
    dialogs->answer = true;
    dialogs->values = {std::string("1111")};
    till().held_sales()._pos_close_tab();
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_NE(dialogs->prompts[0].find("Gözlədilən satış 2 bağlanır (3 mal)"), std::string::npos);
    EXPECT_EQ(tab_lines(), (Lines{1, 3, 2}));
    EXPECT_EQ(till().held_sales()._pos_tab_idx, 1);
    // The audit entry names the sale, its number of lines and the user. The list is compared
    // whole, so one wrong code leaves one entry, and the earlier check has left none.
    EXPECT_EQ(varokan::testing::audit_details(db(), "Səbətdən silmə kodu səhv"),
              (Texts{"Gözlədilən satış 2 bağlanır (3 mal) • kassir1"}));
}

TEST_F(HeldTabs, TheStripNamesEveryTabAndOffersHoldingUpToSix) {
    // The hold button stands in the strip outside the classic layout.
    window->_invalidate_views();
    set_layout("col");
    open_pos();
    EXPECT_EQ(strip_texts(), (Texts{"🛒 Satış", "＋ Gözlət F8"}));  // one sale: nothing to close
    till().cart().lines = cart_of(2);
    till().cart_customer = customer("Aysel Məmmədova");
    // With a single sale the strip shows neither a number nor the customer, just the count of
    // lines.
    EXPECT_EQ(strip_texts(), (Texts{"🛒 Satış · 2", "＋ Gözlət F8"}));
    till()._pos_new_tab();
    till().cart_customer = customer("Məhəmmədəli Quliyev");
    // With two or more tabs each has its number, the count of its lines unless it is empty, and
    // the customer's first name cut to eight letters: "Məhəmmədəli" becomes "Məhəmməd". The cut
    // goes by letters and not by bytes, as "ə" takes two bytes in UTF-8.
    EXPECT_EQ(strip_texts(),
              (Texts{"Satış 1 · 2 · Aysel", "Satış 2 · Məhəmməd", "✕", "＋ Gözlət F8"}));
    auto tabs = all<ui::Button>(page()->pos_tabs_frame);
    EXPECT_EQ(tabs[1]->cget("fg_color"), COLOR_EMERALD);
    EXPECT_NE(tabs[0]->cget("fg_color"), COLOR_EMERALD);

    tabs[0]->invoke();  // a tab button switches to its tab
    EXPECT_EQ(till().held_sales()._pos_tab_idx, 0);
    EXPECT_EQ(till().cart().size(), 2u);
    // Two tabs and four more make six, the limit. Holding is then switched off on the button
    // itself, besides the notice _pos_new_tab() gives.
    for (int k = 0; k < 4; ++k) till()._pos_new_tab();
    // Called for the redrawing; the texts are not needed.
    strip_texts();
    ui::Button* hold = button(page()->pos_tabs_frame, "＋ Gözlət F8");
    EXPECT_EQ(hold->cget("state"), "disabled");
    button(page()->pos_tabs_frame, "✕")->invoke();  // the empty sixth tab closes at once
    EXPECT_EQ(till().held_sales()._pos_tabs->size(), 5u);
    strip_texts();
    EXPECT_EQ(button(page()->pos_tabs_frame, "＋ Gözlət F8")->cget("state"), "normal");
}

TEST_F(HeldTabs, ThePlainCheckoutRecordsTheCartAndStartsTheNextSale) {
    // An empty cart ends the checkout without a sale and without a message.
    till()._checkout();  // an empty cart: nothing at all
    EXPECT_EQ(varokan::testing::count_rows(db(), "sales"), 0);
    EXPECT_TRUE(dialogs->messages.empty());

    const Record aysel = customer("Aysel Məmmədova", 5);
    till().cart().lines = cart_of(2);  // 2 × 0.80 + 3 × 2.35 = 8.65
    till().cart().discount = discount_rule_of(Record{{"type", "amount"}, {"value", 0.65}});
    till().cart_customer = aysel;
    till().cart_bonus = 1.0;
    till().pos_seller_var = "Əli";
    page()->search_var->set("süd");
    till().checkout()._checkout_with(std::string("Kart"));
    const Records sales = store().query_sales();
    ASSERT_EQ(sales.size(), 1u);
    // The list of sales is used for the id; the sale is then read in full, with its items.
    const Record sale = store().get_sale(sales[0]["id"]);
    // 8.65 less the discount of 0.65 is 8.00, and less the bonus of 1.00 it is 7.00, all of it on
    // the card.
    EXPECT_EQ(sale["total"], 7.0);
    EXPECT_EQ(sale["card_part"], 7.0);
    EXPECT_EQ(sale["payment_method"], "Kart");
    EXPECT_EQ(sale["customer_id"], aysel["id"]);
    EXPECT_EQ(sale["bonus_used"], 1.0);
    EXPECT_EQ(sale["seller"], "Əli");
    EXPECT_EQ(sale["cashier_username"], "admin1");
    EXPECT_EQ(sale["shift_id"], window->access()._my_shift()["id"]);
    ASSERT_EQ(sale["items"].size(), 2u);
    EXPECT_EQ(sale["items"][1]["quantity"], 3);
    // The bonus used is taken from the customer's 5, which leaves 4.
    EXPECT_EQ(number_of(store().get_customer(aysel["id"])["bonus"]), 4.0);
    // The next sale starts empty, with no seller and an empty search.
    EXPECT_TRUE(till().cart().empty());
    EXPECT_TRUE(!till().cart().discount);
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_EQ(till().pos_seller_var, "Satıcı seçilməyib");
    EXPECT_EQ(till()._pos_seller_last, "Satıcı seçilməyib");
    EXPECT_EQ(page()->search_var->get(), "");
    // The tab's record has to be empty as well as the live cart, or a later change of tabs could
    // bring the paid goods back.
    EXPECT_TRUE(till().held_sales()._pos_tabs->at(0).cart.empty());
    EXPECT_EQ(window->times_scheduled("_pos_sub_refresh"), 1);
}

// Two refusals at different points, a credit sale with no customer and a closed shift. Each gives
// one message, records no sale and leaves the cart as it was, so the cashier can put the cause
// right and try again.
TEST_F(HeldTabs, ARefusedSaleKeepsTheCart) {
    till().cart().lines = cart_of(2);
    till().checkout()._checkout_with(std::string("Nisyə"));  // credit without a customer
    EXPECT_EQ(varokan::testing::count_rows(db(), "sales"), 0);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "error|Satış|Nisyə üçün müştəri seçilməlidir");
    EXPECT_EQ(till().cart().lines, cart_of(2));

    dialogs->messages.clear();
    varokan::testing::run_sql(db(), "UPDATE shifts SET status = 'closed'");
    till()._checkout();
    EXPECT_EQ(varokan::testing::count_rows(db(), "sales"), 0);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // The kind and the title are fixed here; the text after them is left open.
    EXPECT_EQ(dialogs->messages[0].rfind("warning|Növbə bağlıdır|", 0), 0u);
    EXPECT_EQ(till().cart().lines, cart_of(2));
}

TEST_F(HeldTabs, TheExitQuestionCountsTheGoodsOfEveryCart) {
    struct Case {
        Lines tabs;
        int current;
        std::string warning;  // "" none
    };
    // With goods in one cart the short wording is used, whether that cart is the current one or
    // held. With more, the empty carts are left out and the lines are added up: {2, 0, 3} gives 2
    // carts and 5 goods, although their quantities come to 14.
    const Case cases[] = {
        {{0}, 0, ""},
        {{0, 0, 0}, 1, ""},
        {{3}, 0, "🛒 Səbətdə 3 mal var, çek vurulmayıb — çıxsanız səbət itəcək."},
        {{0, 2, 0}, 0, "🛒 Səbətdə 2 mal var, çek vurulmayıb — çıxsanız səbət itəcək."},
        {{2, 0, 3}, 1, "🛒 2 səbətdə cəmi 5 mal var, çek vurulmayıb — çıxsanız itəcək."},
        {{1, 1, 1}, 2, "🛒 3 səbətdə cəmi 3 mal var, çek vurulmayıb — çıxsanız itəcək."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs.size());
        till().drop_held_sales();
        window->_invalidate_views();
        open_pos();
        make_tabs(c.tabs, c.current);
        const Texts items = window->closing().closing_items();
        // The cart warning stands first when there is one. Other warnings may be in the list
        // without it, so the first item is told by its sign.
        const bool warned = !items.empty() && items[0].rfind("🛒", 0) == 0;
        EXPECT_EQ(warned ? items[0] : "", c.warning);
    }
    // The live cart counts, not the record stored at the last change of tab.
    till().cart().lines.push_back(line(plov, 1));
    // Follows from the last case, {1, 1, 1} with the third tab current: the added line makes 4,
    // while the stored records do not know of it yet.
    EXPECT_EQ(window->closing().closing_items()[0], "🛒 3 səbətdə cəmi 4 mal var, çek vurulmayıb — çıxsanız itəcək.");
}

// The current cart is empty and two held ones have goods, so the question speaks of two waiting
// sales and says nothing of the current cart.
TEST_F(HeldTabs, LoggingOutAsksAboutHeldSalesAndDropsThem) {
    make_tabs({0, 2, 1}, 0);
    dialogs->answer = false;
    window->closing()._logout();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("• Gözləyən 2 satış var"), std::string::npos);
    EXPECT_EQ(dialogs->questions[0].find("• Səbətdə"), std::string::npos);
    EXPECT_EQ(till().held_sales()._pos_tabs->size(), 3u);  // No: nothing dropped

    dialogs->answer = true;
    // Set so that the check below shows a customer being dropped, and not one that was missing
    // from the start.
    till().cart_customer = customer("Aysel Məmmədova");
    window->closing()._logout();
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_FALSE(till().held_sales()._pos_tabs);
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_TRUE(window->cart.empty());
    EXPECT_TRUE(window->closing().closing_items().empty());  // nobody signed in, no cart left

    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    window->_build_layout();
    open_pos();
    // The next user to sign in starts with one empty tab and sees nothing of the sales held
    // before.
    EXPECT_EQ(tab_lines(), (Lines{0}));
    EXPECT_EQ(till().held_sales()._pos_tab_idx, 0);
}

// Showing the login panel drops the sales by itself, without going through _logout() and its
// question. With no tabs left, sale_cart_lines() still gives one entry, that of the live cart.
TEST_F(HeldTabs, TheLoginPanelDropsTheHeldSales) {
    make_tabs({1, 2}, 1);
    window->show_login_panel();
    EXPECT_FALSE(till().held_sales()._pos_tabs);
    EXPECT_TRUE(window->cart.empty());
    EXPECT_EQ(till().sale_cart_lines(window->cart), (Lines{0}));
}

class HeldTabsPictures : public HeldTabs {};

TEST_F(HeldTabsPictures, TheStripInEveryLayoutLightAndDark) {
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col", "dock", "big"}) {
            ui::set_appearance_mode(mode);
            // make_tabs() needs a single empty tab to start from, so the tabs of the picture
            // before are dropped ahead of the rebuild.
            till().drop_held_sales();
            window->_invalidate_views();
            set_layout(layout);
            open_pos();
            make_tabs({2, 0, 3}, 2);
            till().cart_customer = customer("Aysel Məmmədova");
            // The customer was set directly, so the strip has to be drawn again to show the name.
            till().held_sales()._render_pos_tabs();
            loop::wait(150);
            const std::string name = std::string("held_tabs_") + (*layout ? layout : "classic") + "_" + mode;
            picture(name);
            loop::screenshot(name + "_cart", page()->_pos_cart_frame->path());
        }
}

// The strip at its fullest: six tabs, a count of two digits and customers' names on two of them.
TEST_F(HeldTabsPictures, SixTabsWithGoodsAndCustomers) {
    make_tabs({2, 1, 12, 3, 1, 2}, 3);
    till().cart_customer = customer("Aysel Məmmədova");
    // Leaving the fourth tab stores its customer with it, so the name stays on that tab while the
    // sixth gets its own.
    till().held_sales()._pos_switch_tab(5);
    till().cart_customer = customer("Məhəmmədəli Quliyev");
    till().held_sales()._render_pos_tabs();
    loop::wait(150);
    loop::screenshot("held_tabs_six_cart", page()->_pos_cart_frame->path());
}

}  // namespace
}  // namespace varokan::app::pos_test
